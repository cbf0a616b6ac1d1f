// "Level5" as the game ships it, reached from the hub and the bakery picker with a fresh store
// and played by pointer through both passes in one run: the batter, three moulds and the oven,
// the cone over 105 spots and the two cake layers, the reload; then the coating, the dough, the
// stick and the face, seven wrappers and seven toppings, the decoration, the box, the customer
// and the level-up panel, whose Next leads back to the picker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bakery_test.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "support/harness.hpp"
#include "support/play_bakery_level5.hpp"
#include "support/scene_player.hpp"

namespace {

namespace l5 = test::bakery::level5;
using game::LevelManagerr;

class Level5Scene : public bakery_test::BakerySceneTest {
protected:
    // Home, the bakery family, the picker's "Level5" button.
    void comeFromTheHub() {
        ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
        h.frames(1);
        p.click("Canvas/Families/Bakery");
        ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Selection"; }, 3.0f)) << p.scene();
        h.frames(1);
        p.click("Canvas/Levels/Level5");
        ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level5"; }, 3.0f)) << p.scene();
        h.frames(2);
    }

    LevelManagerr& level() { return *LevelManagerr::Instance(); }
    int stored() { return eng::prefs().GetInt("Level5A", -1); }
    bool collider(const std::string& path) { return p.at(path).get<eng::ColliderBox>()->enabled(); }
    int shownChildren(const std::string& group) {
        int n = 0;
        for (eng::SceneObject* c : p.at(group).children()) n += c->isActiveSelf();
        return n;
    }
    int shownPieces() {
        int n = 0;
        for (int i = 0; i < 7; ++i) n += p.shown("Kitchen/pinPlate/piece" + std::to_string(i));
        return n;
    }
    test::ScenePlayer p{h};
};

TEST_F(Level5Scene, BothPassesFromThePickerToTheLevelUpPanelAndBack) {
    comeFromTheHub();
    ASSERT_EQ(stored(), 0) << "the picker clears the pass key";
    EXPECT_TRUE(p.shown("Kitchen/ToolParent1/sugar")) << "the first pass uses all eight tools";
    EXPECT_FALSE(p.shown("Kitchen/ToolParent1/liquid"));

    // ---- first pass
    l5::makeTheBatter(p);
    EXPECT_FALSE(p.shown("Kitchen/ToolParent1/whisk")) << "the tools leave for the moulds";
    l5::fillAndBakeTheMoulds(p);
    for (const char* mould : {"ShapedBowl", "ShapedBowl2", "ShapedBowl3"}) {
        const std::string m = std::string("Kitchen/Moulds/") + mould;
        EXPECT_TRUE(l5::locked(p, m)) << mould << " is in the oven";
        // The batter's end whitens the first two batters only; the third stays where it filled.
        EXPECT_GE(p.at(m).child(0).get<eng::SpriteView>()->color.a, 0.9f) << mould << " is full";
    }
    EXPECT_FALSE(p.shown("Canvas/ovenButton")) << "the bar is full";
    EXPECT_FLOAT_EQ(p.at("Kitchen/oven/Door").localScale().x, 1.0f) << "the door closed on the third mould";

    l5::maskTheCake(p);
    EXPECT_EQ(shownChildren(l5::kCake + "/spots"), 0) << "105 spots cleared";
    EXPECT_EQ(p.at(l5::kCake + "/spots").childCount(), 105);
    EXPECT_TRUE(l5::locked(p, "Kitchen/cone")) << "the cone leaves";
    EXPECT_EQ(level().counter, 0);
    EXPECT_TRUE(l5::offered(p, l5::kCake + "/layer1")) << "the first layer is offered";
    EXPECT_FALSE(collider(l5::kCake + "/layer2"));

    const LevelManagerr* firstPass = LevelManagerr::Instance();
    l5::stackTheLayers(p);
    EXPECT_TRUE(l5::locked(p, l5::kCake + "/layer2")) << "the second layer is on the cake";
    EXPECT_NEAR(p.at(l5::kCake + "/layer1").localPosition().y, 0.58f, 1e-3f);
    // 4 s of scaled time (3 s, the cake away, 1 s) before the key is written and the scene reloads.
    h.seconds(2.9f);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(LevelManagerr::Instance(), firstPass);
    ASSERT_TRUE(p.waitFor([&] { return LevelManagerr::Instance() != firstPass; }, 0.6f)) << "the reload";
    EXPECT_EQ(stored(), 1);
    ASSERT_EQ(p.scene(), "Level5");
    h.frames(2);

    // ---- second pass
    EXPECT_TRUE(p.shown("Kitchen/ToolParent1/liquid")) << "the second pass's liquid takes the milk's place";
    EXPECT_FALSE(p.shown("Kitchen/ToolParent1/sugar"));
    EXPECT_FALSE(p.shown(l5::kCake));
    l5::makeTheCoatingBatter(p);
    l5::coatTheCake(p);
    EXPECT_FLOAT_EQ(p.at(l5::kCake + "/rubbed").get<eng::SpriteView>()->color.a, 1.0f) << "the coat is rubbed in";
    EXPECT_FALSE(p.shown(l5::kCake + "/coat"));
    EXPECT_FALSE(p.shown("Kitchen/ToolParent1/liquid")) << "the tools left with the pour";
    l5::kneadRollAndColour(p);
    EXPECT_TRUE(l5::offered(p, "Kitchen/stick")) << "both colourings done";
    l5::stickAndFace(p);
    EXPECT_TRUE(level().isLast);
    EXPECT_TRUE(p.at(l5::kStickCake).child(5).isActiveSelf()) << "the face on the stick cake";
    l5::wrapSeven(p);
    ASSERT_TRUE(p.waitFor([&] { return l5::offered(p, "Kitchen/pinPlate/piece6"); }, 6.0f)) << "the seventh wrapper's piece";
    EXPECT_EQ(shownPieces(), 7);
    EXPECT_EQ(level().counter, 0) << "no eighth wrapper";
    for (int w = 0; w < 7; ++w) EXPECT_FALSE(collider("Kitchen/pinPlate/Wrapers/wraper" + std::to_string(w))) << w;
    EXPECT_FALSE(collider("Kitchen/pinPlate")) << "only the pieces take drops now";
    h.seconds(0.5f);
    EXPECT_NEAR(p.at(l5::kStickCake).localPosition().x, -1.89f, 1e-3f) << "the stick cake is back";

    l5::placeTheToppings(p);
    EXPECT_EQ(shownChildren(l5::kStickCake + "/places"), 7) << "seven toppings on the cake";
    EXPECT_EQ(shownPieces(), 0);
    EXPECT_EQ(level().counter, 0);
    EXPECT_TRUE(p.waitFor([&] { return p.shown("Canvas/buttonGrid"); }, 2.0f)) << "the decoration begins";

    const int parts = p.at(l5::kStickCake).childCount();
    l5::decorate(p);
    // The tap places one, and so does the press on the done button: placement stays on until a
    // category is chosen again.
    EXPECT_EQ(p.at(l5::kStickCake).childCount(), parts + 2);
    EXPECT_TRUE(p.shown("box"));
    EXPECT_LT(p.where("Kitchen/pinPlate/Wrapers/wraper0").y, -10.0f) << "the used wrappers left with the plate";

    eng::SceneObject& cake = p.at(l5::kStickCake);
    l5::boxAndServe(p);
    EXPECT_EQ(cake.parent(), &p.at("box")) << "the cake went into the box";
    EXPECT_FALSE(p.shown("box")) << "handed over";
    EXPECT_FALSE(p.shown("Canvas/ribbonGrid"));
    EXPECT_TRUE(p.at("Kitchen/chef").child(1).isActiveSelf()) << "the customer served";
    EXPECT_FALSE(p.at("Kitchen/chef").child(0).isActiveSelf());
    EXPECT_FALSE(p.shown("Canvas/LevelUp"));
    EXPECT_TRUE(p.waitFor([&] { return p.shown("Canvas/LevelUp"); }, 3.1f / 1.3f)) << "the level-up 3 s later";
    EXPECT_EQ(stored(), 1) << "the level keeps its pass key";
    EXPECT_EQ(h.scriptErrors(), std::vector<std::string>());

    l5::next(p);
    EXPECT_TRUE(p.waitFor([&] { return p.scene() == "Selection"; }, 3.0f)) << p.scene();
    h.frames(2);
    EXPECT_EQ(stored(), 0) << "the picker clears it again";
}

}  // namespace
