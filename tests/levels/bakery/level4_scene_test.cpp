// "Level4" and "Level5" from their scene files, played with the pointer as the player does:
// pours, whisk, the bowl onto the tray, kneading, rolling, cutting and colouring, the stick and
// the face, the coating and the wrappers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::LevelManagerr;

class BakeryScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
        game::registerBakeryScripts();
    }
    void SetUp() override {
        eng::prefs().DeleteAll();
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    }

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
    // Flour, water (and sugar in the third pass), the whisk: the tray comes in.
    void batter(bool withSugar) {
        SceneObject& bowl = *level().bowl;
        pourInto(0, bowl);
        pourInto(1, bowl);
        if (withSugar) pourInto(2, bowl);
        barStep(tool(7), bowl);
        ASSERT_TRUE(level().Tray->isActiveSelf());
    }
    // The bowl onto the tray, kneading and rolling.
    void dough() {
        SceneObject& tray = *level().Tray;
        drop(*level().bowl, tray);
        ASSERT_TRUE(waitFor([&] { return level().KneadHand->isActiveSelf(); }, 4.0f));
        EXPECT_FALSE(tool(0).isActiveSelf());
        SceneObject& d = *level().dough;
        barStep(*level().KneadHand, d);
        EXPECT_NEAR(d.localScale().x, 0.51f, 1e-4f);
        barStep(tool(12), d);
        EXPECT_FLOAT_EQ(d.child(1).get<eng::SpriteView>()->color.a, 1.0f);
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

    // The decoration on the stick cake, the cake into the box, the box closed and handed to the
    // customer: the level-up panel follows.
    void decorateBoxAndServe() {
        h.seconds(1.0f);
        ASSERT_TRUE(at("Canvas/buttonGrid").isActiveSelf());
        test::click(h, at("Canvas/buttonGrid/0"));
        h.seconds(0.5f);
        test::click(h, at("Canvas/Grid0/Decoration01"));
        ASSERT_TRUE(level().isDeco);
        h.seconds(1.0f);
        SceneObject& cake = *level().mainCake2;
        const int before = cake.childCount();
        test::tapAt(h, cake.position());
        EXPECT_EQ(cake.childCount(), before + 1);
        test::click(h, at("Canvas/DecoDone"));
        h.seconds(1.0f);
        drop(cake, at("box"));
        EXPECT_EQ(cake.parent(), &at("box"));
        test::click(h, at("Canvas/boxButton"));
        test::click(h, at("Canvas/boxButton"));
        SceneObject& chef = *level().chef;
        ASSERT_TRUE(chef.isActiveSelf());
        ASSERT_TRUE(at("Canvas/ribbonGrid").isActiveSelf());
        drop(at("box"), chef);
        EXPECT_FALSE(at("box").isActiveSelf());
        EXPECT_FALSE(at("Canvas/ribbonGrid").isActiveSelf());
        EXPECT_TRUE(chef.child(1).isActiveSelf());
        EXPECT_FALSE(chef.child(0).isActiveSelf());
        EXPECT_FALSE(level().LevelUp->isActiveSelf());
        h.seconds(3.1f / 1.3f);
        EXPECT_TRUE(level().LevelUp->isActiveSelf());
    }

    test::Harness h;
};

TEST_F(BakeryScenes, Level4FirstPassCutsAndColoursTheDoughThenBakes) {
    openFromPicker("Level4");
    batter(false);
    dough();
    // The cutter.
    SceneObject& cutTarget = at("Kitchen/Tray/cutTarget");
    barStep(tool(13), cutTarget);
    EXPECT_TRUE(cutTarget.child(0).isActiveSelf());
    EXPECT_FALSE(level().dough->isActiveSelf());
    ASSERT_TRUE(level().pinPlate->isActiveSelf());
    // 45 spots on the seven pieces.
    for (SceneObject* piece : level().pinPlate->children()) {
        SceneObject& spots = piece->child(0);
        brush(tool(14), spots);
        EXPECT_EQ(shownSpots(spots), 0) << piece->name;
    }
    EXPECT_TRUE(level().MixingTool[14]->get<game::MakingDrag>()->isStop);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 0);
    h.seconds(3.0f / 1.3f);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 1);
    h.frames(2);
    // The second pass: the batter for the moulds.
    ASSERT_NE(LevelManagerr::Instance(), nullptr);
    EXPECT_TRUE(tool(4).isActiveSelf());
    EXPECT_TRUE(level().bowl->isActiveSelf());
    EXPECT_FALSE(level().Tray->isActiveSelf());
}

TEST_F(BakeryScenes, Level4ThirdPassColoursTwiceAndPutsTheFaceOnItsStick) {
    eng::prefs().SetInt("isSecond", 1);
    eng::prefs().SetInt("isThird", 1);
    open("Level4");
    EXPECT_TRUE(tool(2).isActiveSelf());
    EXPECT_FALSE(tool(4).isActiveSelf());
    batter(true);
    dough();
    colourStickAndFace();
    EXPECT_TRUE(level().bg3->isActiveSelf());
    EXPECT_FALSE(level().Tray->isActiveSelf());
    decorateBoxAndServe();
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
