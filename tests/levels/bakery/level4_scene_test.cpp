// "Level4" and "Level5" from their scene files, played with the pointer as the player does:
// pours, whisk, the bowl onto the tray, kneading, rolling, cutting and colouring, the stick and
// the face, the coating and the wrappers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bakery_test.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/play_bakery_level4.hpp"
#include "support/pointer.hpp"
#include "support/scene_player.hpp"

namespace {

using eng::SceneObject;
using game::LevelManagerr;

class BakeryScenes : public bakery_test::BakerySceneTest {
protected:
    void open(const std::string& scene) {
        ASSERT_TRUE(h.engine().loadSceneNow(scene)) << h.log().back();
        h.frames(2);
        ASSERT_NE(LevelManagerr::Instance(), nullptr);
    }
    // From the bakery picker, as the player comes.
    void openFromPicker(const std::string& scene) {
        ASSERT_TRUE(h.engine().loadSceneNow("Selection")) << h.log().back();
        h.seconds(1.0f);
        test::click(h, at("Canvas/Levels/" + scene));
        h.seconds(2.0f);
        ASSERT_EQ(h.engine().activeSceneName(), scene);
        ASSERT_NE(LevelManagerr::Instance(), nullptr);
    }
    LevelManagerr& level() { return *LevelManagerr::Instance(); }
    SceneObject& at(const std::string& path) {
        SceneObject* o = eng::findByPath(h.engine(), path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    SceneObject& tool(int slot) { return *level().MixingTool.at(slot); }
    bool barShown() { return level().statusSlider->object().isActiveSelf(); }

    // Waits (at most `seconds`) until `done` holds.
    bool waitFor(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    // Presses the item (once it has come to rest), carries it onto the target and holds it
    // there until `done` (a bar step's end); then lets go.
    void work(SceneObject& item, SceneObject& target, const std::function<bool()>& done, float seconds = 15.0f) {
        h.seconds(1.0f);  // the item slides into place
        test::pressOn(h, item);
        test::dragTo(h, test::aimPoint(target), 8);
        EXPECT_TRUE(waitFor(done, seconds)) << item.name << " on " << target.name;
        test::release(h);
        h.frames(2);
    }
    void pourInto(int slot, SceneObject& target) {
        SceneObject& t = tool(slot);
        work(t, target, [&] { return !barShown(); });
    }
    // A bar step: it shows the bar while it works and hides it when it ends.
    void barStep(SceneObject& item, SceneObject& target) {
        bool began = false;
        work(item, target, [&] {
            began = began || barShown();
            return began && !barShown();
        });
    }
    // Drops the item on the target.
    void drop(SceneObject& item, SceneObject& target) {
        h.seconds(1.0f);
        test::pressOn(h, item);
        test::dragTo(h, test::aimPoint(target), 8);
        test::hold(h, 3);
        test::release(h);
        h.frames(2);
    }
    // Sweeps the held brush over every spot of the group, one after another.
    void brush(SceneObject& item, SceneObject& spots) {
        h.seconds(1.0f);
        test::pressOn(h, item);
        for (SceneObject* s : spots.children()) {
            test::dragTo(h, test::aimPoint(*s), 3);
            test::hold(h, 2);
        }
        test::release(h);
        h.frames(2);
    }
    int shownSpots(SceneObject& group) {
        int n = 0;
        for (SceneObject* s : group.children()) n += s->isActiveSelf();
        return n;
    }
    // Both colourings of the flat dough, the stick into it and the dough onto the stick cake.
    void colourStickAndFace() {
        SceneObject& flat = *level().flatDough;
        ASSERT_TRUE(flat.child(2).isActiveSelf());
        brush(tool(15), flat.child(2));
        ASSERT_TRUE(flat.child(1).isActiveSelf());
        brush(tool(14), flat.child(1).child(0));
        SceneObject& stick = tool(16);
        ASSERT_TRUE(stick.isActiveSelf());
        drop(stick, *level().dough);
        EXPECT_TRUE(level().isLast);
        EXPECT_TRUE(level().dough->child(2).isActiveSelf());
        drop(*level().dough, *level().mainCake2);
        EXPECT_TRUE(level().mainCake2->child(5).isActiveSelf());
    }
};

TEST_F(BakeryScenes, Level4FirstPassCutsAndColoursTheDoughThenBakes) {
    namespace l4 = test::bakery::level4;
    openFromPicker("Level4");
    test::ScenePlayer p(h);
    l4::mixTheDough(p, false);
    ASSERT_TRUE(level().Tray->isActiveSelf());
    l4::kneadRollAndCut(p);
    EXPECT_FALSE(tool(0).isActiveSelf());
    SceneObject& d = *level().dough;
    EXPECT_NEAR(d.localScale().x, 0.51f, 1e-4f);
    EXPECT_FLOAT_EQ(d.child(1).get<eng::SpriteView>()->color.a, 1.0f);
    EXPECT_TRUE(at("Kitchen/Tray/cutTarget").child(0).isActiveSelf());
    // 45 spots on the seven pieces.
    l4::colourThePieces(p);
    EXPECT_FALSE(level().dough->isActiveSelf());
    ASSERT_TRUE(level().pinPlate->isActiveSelf());
    for (SceneObject* piece : level().pinPlate->children()) EXPECT_EQ(shownSpots(piece->child(0)), 0) << piece->name;
    EXPECT_TRUE(level().MixingTool[14]->get<game::MakingDrag>()->isStop);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 0);
    h.seconds(3.0f / 1.3f);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 1);
    h.frames(2);
    // The second pass: the batter for the mould.
    ASSERT_NE(LevelManagerr::Instance(), nullptr);
    EXPECT_TRUE(tool(4).isActiveSelf());
    EXPECT_TRUE(level().bowl->isActiveSelf());
    EXPECT_FALSE(level().Tray->isActiveSelf());
}

TEST_F(BakeryScenes, Level4ThirdPassColoursTwiceAndPutsTheFaceOnItsStick) {
    namespace l4 = test::bakery::level4;
    eng::prefs().SetInt("isSecond", 1);
    eng::prefs().SetInt("isThird", 1);
    open("Level4");
    test::ScenePlayer p(h);
    EXPECT_TRUE(tool(2).isActiveSelf());
    EXPECT_FALSE(tool(4).isActiveSelf());
    l4::mixTheDough(p, true);
    l4::kneadRollAndColour(p);
    l4::stickAndFace(p);
    EXPECT_TRUE(level().isLast);
    EXPECT_TRUE(level().dough->child(2).isActiveSelf());
    EXPECT_TRUE(level().mainCake2->child(5).isActiveSelf());
    EXPECT_TRUE(level().bg3->isActiveSelf());
    EXPECT_FALSE(level().Tray->isActiveSelf());
    SceneObject& cake = *level().mainCake2;
    const int before = cake.childCount();
    l4::decorate(p);
    // One on the cake, one where the done button was pressed: every press places one until
    // the decoration is done.
    EXPECT_EQ(cake.childCount(), before + 2);
    l4::boxAndServe(p);
    EXPECT_EQ(cake.parent(), &at("box"));
    SceneObject& chef = *level().chef;
    EXPECT_FALSE(at("box").isActiveSelf());
    EXPECT_FALSE(at("Canvas/ribbonGrid").isActiveSelf());
    EXPECT_TRUE(chef.child(1).isActiveSelf());
    EXPECT_FALSE(chef.child(0).isActiveSelf());
    EXPECT_FALSE(level().LevelUp->isActiveSelf());
    h.seconds(3.1f / 1.3f);
    EXPECT_TRUE(level().LevelUp->isActiveSelf());
}

// The whole of "Level4" as a player meets it: from the hub's bakery button and the picker,
// fresh prefs, through its three passes in one run, each reload started by its own key, to
// the customer, the level-up panel and on to "Level5".
TEST_F(BakeryScenes, Level4FromTheHubThroughItsThreePassesToTheCustomerAndOnToLevel5) {
    namespace l4 = test::bakery::level4;
    test::ScenePlayer p(h);
    auto keys = [] {
        return std::vector<int>{eng::prefs().GetInt("isSecond", -1), eng::prefs().GetInt("isThird", -1)};
    };
    // Runs frames until the scene has been loaded once more than `before` loads; whether it was.
    auto reloaded = [&](long long before) {
        p.waitFor([&] { return h.engine().sceneLoadCount() > before; }, 6.0f);
        return h.engine().sceneLoadCount() == before + 1 && p.scene() == "Level4" && LevelManagerr::Instance();
    };
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    p.click("Canvas/Families/Bakery");
    ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Selection"; }, 3.0f)) << p.scene();
    h.seconds(1.0f);
    p.click("Canvas/Levels/Level4");
    ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level4" && LevelManagerr::Instance(); }, 3.0f)) << p.scene();
    EXPECT_EQ(keys(), (std::vector<int>{0, 0})) << "the picker starts the level at its first pass";

    // First pass: dough, cut, seven pieces coloured.
    l4::playFirstPass(p);
    for (int piece = 0; piece < 7; ++piece)
        EXPECT_EQ(shownSpots(p.at("Kitchen/pinPlate/piece" + std::to_string(piece) + "/spots")), 0) << piece;
    EXPECT_TRUE(level().MixingTool.at(14)->get<game::MakingDrag>()->isStop) << "the brush is done";
    const long long firstPass = h.engine().sceneLoadCount();
    EXPECT_EQ(keys(), (std::vector<int>{0, 0})) << "stored when the pass changes, not before";
    ASSERT_TRUE(reloaded(firstPass)) << "the first pass ends in a reload";
    EXPECT_EQ(keys(), (std::vector<int>{1, 0}));
    h.frames(2);
    EXPECT_TRUE(p.shown("Kitchen/ToolParent1/egg")) << "the second pass uses every ingredient";
    EXPECT_FALSE(p.shown("Kitchen/Tray"));

    // Second pass: batter, mould, oven, cone mask, toppings.
    l4::mixTheBatter(p);
    EXPECT_FLOAT_EQ(p.at("Kitchen/bowl/layer7").get<eng::SpriteView>()->color.a, 1.0f) << "whisked";
    l4::bakeTheCake(p);
    ASSERT_TRUE(p.waitFor([&] { return p.shown("Kitchen/cone"); }, 3.0f)) << "the cake out, the cone in";
    EXPECT_FALSE(p.shown("Kitchen/oven")) << "the oven leaves with the baked cake";
    EXPECT_FALSE(p.shown("Canvas/ovenButton"));
    EXPECT_FALSE(p.shown("bg2"));
    ASSERT_TRUE(p.shown("Kitchen/mainCake"));
    EXPECT_TRUE(p.waitFor([&] { return std::abs(p.where("Kitchen/mainCake").y + 1.54f) < 1e-3f; }, 1.0f))
        << "the cake slides into place";
    l4::pipeTheCake(p);
    EXPECT_EQ(shownSpots(p.at("Kitchen/mainCake/coneSpots")), 0);
    EXPECT_TRUE(level().cone->get<game::MakingDrag>()->isStop) << "the cone leaves after the 35th spot";
    ASSERT_TRUE(p.waitFor([&] { return p.where("Kitchen/pinPlate").x < 3.4f; }, 2.0f)) << "the plate comes in";
    for (int piece = 0; piece < 7; ++piece) {
        const std::string path = "Kitchen/pinPlate/piece" + std::to_string(piece);
        EXPECT_EQ(shownSpots(p.at(path + "/spots")), 0) << "the colouring's spots are off the pieces";
        EXPECT_TRUE(p.at(path).get<eng::ColliderBox>()->enabled()) << piece;
    }
    const long long secondPass = h.engine().sceneLoadCount();
    for (int piece = 0; piece < 6; ++piece) {
        l4::setThePiece(p, piece);
        EXPECT_EQ(shownSpots(p.at("Kitchen/mainCake/places")), piece + 1) << "each piece sets its place";
    }
    EXPECT_EQ(keys(), (std::vector<int>{1, 0}));
    l4::setThePiece(p, 6);
    ASSERT_TRUE(reloaded(secondPass)) << "the seventh piece reloads the scene";
    EXPECT_EQ(keys(), (std::vector<int>{1, 1}));
    h.frames(2);
    EXPECT_TRUE(p.shown("Kitchen/ToolParent1/sugar")) << "the third pass";
    EXPECT_FALSE(p.shown("Kitchen/ToolParent1/egg"));

    // Third pass: dough, two colourings, stick, face, decoration, box and the customer.
    l4::playThirdPass(p);
    EXPECT_TRUE(p.shown("Kitchen/chef/served"));
    EXPECT_FALSE(p.shown("Kitchen/chef/waiting"));
    EXPECT_FALSE(p.shown("box"));
    EXPECT_FALSE(p.shown("Canvas/LevelUp"));
    ASSERT_TRUE(p.waitFor([&] { return p.shown("Canvas/LevelUp"); }, 3.0f)) << "the level-up panel";
    EXPECT_EQ(keys(), (std::vector<int>{1, 1}));
    l4::next(p);
    EXPECT_TRUE(p.waitFor([&] { return p.scene() == "Level5"; }, 2.0f)) << p.scene();

    EXPECT_EQ(h.scriptErrors(), std::vector<std::string>());
}

TEST_F(BakeryScenes, Level5SecondPassCoatsTheCakeThenMakesTheStickCakeAndItsWrappers) {
    // Stored as the first pass's end stores it (the picker clears the pass keys).
    eng::prefs().SetInt("Level5A", 1);
    open("Level5");
    SceneObject& bowl = *level().bowl;
    EXPECT_TRUE(tool(17).isActiveSelf());
    EXPECT_FALSE(tool(2).isActiveSelf());
    pourInto(0, bowl);
    pourInto(1, bowl);
    pourInto(17, bowl);
    barStep(tool(7), bowl);
    SceneObject& cake = *level().mainCake;
    ASSERT_TRUE(cake.isActiveSelf());
    // The coating: the bowl poured over the cake, then rubbed in.
    barStep(bowl, cake);
    EXPECT_EQ(level().BowlLayers[12]->get<eng::SpriteView>()->color, (eng::Color{1, 1, 1, 1}));
    ASSERT_TRUE(level().RubTool->isActiveSelf());
    barStep(*level().RubTool, cake);
    EXPECT_FALSE(level().BowlLayers[12]->isActiveSelf());
    ASSERT_TRUE(level().dough->isActiveSelf());
    ASSERT_TRUE(waitFor([&] { return level().KneadHand->isActiveSelf(); }, 2.0f));
    SceneObject& d = *level().dough;
    barStep(*level().KneadHand, d);
    ASSERT_TRUE(tool(12).isActiveSelf());
    barStep(tool(12), d);
    colourStickAndFace();
    // Seven wrappers, one at a time, each adding a piece to the plate.
    SceneObject& plate = *level().pinPlate;
    for (int w = 0; w < 7; ++w) {
        SceneObject& wrapper = *level().Wrapers[w];
        ASSERT_TRUE(waitFor([&] { return wrapper.isActiveSelf(); }, 5.0f)) << w;
        drop(wrapper, plate);
        ASSERT_TRUE(waitFor([&] { return plate.child(w).isActiveSelf(); }, 3.0f)) << w;
    }
    ASSERT_TRUE(waitFor([&] { return plate.child(0).get<eng::ColliderBox>()->enabled(); }, 3.0f));
    EXPECT_EQ(level().counter, 0);
    EXPECT_FALSE(plate.get<eng::ColliderBox>()->enabled());
    h.seconds(1.0f);
    EXPECT_NEAR(level().mainCake2->localPosition().x, -1.89f, 1e-3f);
}

}  // namespace
