#pragma once
// The shipped kitchen cake scenes under test: the scene files through the loader, the oven
// scenes of the cake-making levels as empty stand-ins, and a few ways to work the scenes with
// the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_cake/kitchen_cake.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace kt {

using eng::SceneObject;

inline const char* const kScenes[] = {"level1", "Level2N", "Level3N", "Level4N", "Level5N", "Level6N"};

class KitchenCakeScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenCakeScripts();
    }

    void SetUp() override {
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
        // The oven scenes belong to the cake-making levels.
        for (const char* oven : {"CakeMakingL2", "CakeMakingL3", "CakeMaking4", "Level6Oven", "Selection", "level2"})
            h.engine().registerScene(oven, [](eng::Engine&) {});
    }

    void load(const std::string& scene) {
        ASSERT_TRUE(h.engine().loadSceneNow(scene)) << h.log().back();
    }

    // The object at a scene path ("Canvas/arrowNext"), active or not.
    SceneObject& at(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* o = nullptr;
        for (auto& candidate : h.engine().objects())
            if (!candidate->parent() && candidate->name == path.substr(0, slash)) o = candidate.get();
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    // The engine's script error lines logged so far ("<Type> on "<object>" in <callback>: ...").
    int scriptErrors() { return static_cast<int>(h.scriptErrors().size()); }

    int stored(const char* key) { return h.engine().prefs().GetInt(key, -1); }
    int coins() { return h.engine().prefs().GetInt("TotalCoins", 0); }

    game::level1& lvl() { return *game::level1::Instance(); }
    float slider() { return at("Canvas/StatusSlider").get<eng::Slider>()->value(); }

    // Picks the tool up and passes it over the spots in order, then lets go.
    void spread(const std::string& tool, const std::vector<std::string>& spots) {
        SCOPED_TRACE(tool);
        test::pressOn(h, at(tool));
        for (const std::string& s : spots) {
            test::dragTo(h, at(s), 3);
            test::hold(h, 3);  // at least one physics step after the one that saw it enter
        }
        test::release(h);
    }
    // Drags the item onto its outline and lets go.
    void place(const std::string& item, const std::string& outline) {
        SCOPED_TRACE(item);
        test::pressOn(h, at(item));
        test::dragTo(h, at(outline), 4);
        test::hold(h, 3);
        test::release(h);
    }

    // The two cream layers with the pipes between them, from the first layer's offer on.
    void creamAndPipes() {
        const std::string a = "dollCake/creamSpotA", b = "dollCake/creamSpotB";
        ASSERT_TRUE(at("knife2").get<eng::ColliderBox>()->enabled());
        spread("knife2", {a + "0", a + "1", a + "2", a + "3"});
        EXPECT_EQ(at("dollCake/cream1").get<eng::SpriteView>()->maskMode, eng::MaskMode::None) << "the whole layer shows";
        h.seconds(3.0f);
        for (int j = 0; j < 4; ++j) {
            place("pipes/" + std::to_string(j), "dollCake/pipeOutline" + std::to_string(j));
            h.seconds(0.7f);
        }
        h.seconds(1.7f);
        EXPECT_TRUE(test::Near(at("pipes/4").localPosition(), {2.13f, -3.32f, 0.0f})) << "the fifth pipe comes after the fourth";
        place("pipes/4", "dollCake/pipeOutline4");
        h.seconds(1.9f);
        EXPECT_TRUE(lvl().isCreamTurn2);
        spread("knife2", {b + "0", b + "1", b + "2", b + "3"});
        h.seconds(3.2f);
    }

    // From the glitter's confirm: the dough onto the cake, the brush and the cut.
    void layBrushAndCut() {
        place("doughCake", "dollCake");
        EXPECT_FALSE(at("doughCake").isActiveSelf()) << "laid on the cake at once";
        h.seconds(2.2f);
        EXPECT_EQ(h.engine().media().count("dragSound", "play"), 1) << "one entry, one laying";
        work("brushR", "dollCake", 360);
        EXPECT_EQ(at("dollCake/cakeColor1").get<eng::SpriteView>()->color.a, 255.0f);
        EXPECT_EQ(at("dollCake/cakeColor0").get<eng::SpriteView>()->color.a, 0.0f);
        h.seconds(1.0f);
        spread("cutter", {"dollCake/cutSpot0", "dollCake/cutSpot1", "dollCake/cutSpot2"});
        EXPECT_FALSE(at("dollCake/cakeColor1").isActiveSelf());
        EXPECT_TRUE(at("dollCake/cakeColor2").get<eng::SpriteView>()->enabled());
    }

    // From the second cream layer's end: one glitter spray over three of the four spots, the
    // confirm, the roll, then the dough onto the cake, the brush and the cut.
    void glitterRollBrushAndCut(int spray) {
        const std::string g = std::to_string(spray);
        h.seconds(1.5f);
        spread("gridColor/slot" + g + "/glitter" + g,
               {"doughCake/glitterSpot0", "doughCake/glitterSpot1", "doughCake/glitterSpot2"});
        h.frames(40);
        test::click(h, at("Canvas/tickBtn2"));
        h.seconds(1.0f);
        work("roller", "doughCake", 480);
        h.seconds(3.0f);
        layBrushAndCut();
        h.seconds(2.0f);
    }

    // From the cut's end: the second bowl's powder and water, three sprays, the mix, the pour
    // onto the tray and its brush, until the next arrow. In "Level5N" a used spray rests tilted
    // and small, and the panel is hidden when the grander comes.
    void secondBowlToTheTray(bool level5N = false) {
        h.seconds(2.1f);
        work("powder", "bowl2", 300);
        EXPECT_EQ(at("bowl2/l0").get<eng::SpriteView>()->color.a, 255.0f);
        h.seconds(2.4f);
        work("jug", "bowl2", 300);
        h.seconds(1.2f);
        for (int g = 4; g <= 6; ++g) {
            SCOPED_TRACE(g);
            work("gridColor2/slot" + std::to_string(g) + "/glitter" + std::to_string(g), "bowl2", 300);
            EXPECT_EQ(at("bowl2/l" + std::to_string(g - 2)).get<eng::SpriteView>()->color.a, 255.0f);
            SceneObject& spray = at("gridColor2/slot" + std::to_string(g) + "/glitter" + std::to_string(g));
            EXPECT_NEAR(spray.eulerAngles().z, level5N ? 40.0f : 0.0f, 1e-3f);
            EXPECT_NEAR(spray.localScale().x, level5N ? 0.53631f : 1.0f, 1e-5f);
            h.seconds(0.8f);
        }
        h.seconds(1.5f);
        EXPECT_EQ(at("gridColor2").isActiveSelf(), !level5N);
        work("grander", "bowl2/bowlCollider2", 590);
        EXPECT_EQ(at("bowl2/l5").get<eng::SpriteView>()->color.a, 255.0f);
        EXPECT_EQ(at("bowl2/l0").get<eng::SpriteView>()->color.a, 0.0f);
        h.seconds(1.1f);
        EXPECT_TRUE(at("handIndi").isActiveSelf()) << "the hint asks for the bowl over the tray";
        work("bowl2", "tray2", 300);
        h.seconds(1.0f);
        work("brushR2", "tray2", 360);
        EXPECT_EQ(at("tray2/brushed").get<eng::SpriteView>()->color.a, 255.0f);
        EXPECT_EQ(at("tray2/raw").get<eng::SpriteView>()->color.a, 0.0f);
        h.seconds(2.3f);
    }

    // The six groceries into the basket, then back to the kitchen.
    void shop() {
        test::click(h, at("Canvas/arrowNext"));
        EXPECT_FALSE(at("Canvas/arrowNext").isActiveSelf()) << "the arrow hides itself";
        EXPECT_TRUE(at("Canvas/StatusSlider").isActiveSelf());
        h.seconds(3.3f);
        ASSERT_TRUE(at("bgBack/0").isActiveSelf()) << "the groceries are offered";

        // An item let go beside the basket comes back and counts for nothing.
        SceneObject& first = at("bgBack/0");
        const glm::vec3 shelf = first.position();
        test::pressOn(h, first);
        EXPECT_TRUE(at("handIndi").isActiveSelf());
        test::dragTo(h, at("bgBack/basket").position() + glm::vec3(-2.2f, 2.5f, 0.0f), 4);
        test::release(h);
        h.frames(40);
        EXPECT_EQ(first.position(), shelf);
        EXPECT_EQ(lvl().itemDropCount, 0);
        EXPECT_FALSE(at("handIndi").isActiveSelf());

        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            test::pressOn(h, at("bgBack/" + std::to_string(i)));
            test::dragTo(h, at("bgBack/basket"), 4);
            test::release(h);
            EXPECT_FALSE(at("bgBack/" + std::to_string(i)).isActiveSelf()) << "it went into the basket";
            EXPECT_TRUE(at("bgBack/book/tick" + std::to_string(i)).isActiveSelf());
            h.seconds(0.7f);
        }
        EXPECT_EQ(coins(), 1) << "one coin for the whole basket";
        EXPECT_EQ(lvl().itemCount, 0);
        EXPECT_EQ(lvl().itemDropCount, 0);
        h.seconds(1.4f);
        ASSERT_TRUE(at("Canvas/arrowBack").isActiveSelf());
        test::click(h, at("Canvas/arrowBack"));
        h.seconds(3.1f);
        EXPECT_TRUE(at("table2").isActiveSelf());
    }

    // From the next arrow after the tray's brush: the tray into the fridge, the button held until
    // the bar is full, the tray out again, until the back arrow.
    void coolTheTray() {
        ASSERT_TRUE(at("Canvas/arrowNext").isActiveSelf());
        test::click(h, at("Canvas/arrowNext"));
        h.seconds(3.5f);
        place("tray2", "bgBack/fridge");
        h.seconds(3.0f);
        test::pressOn(h, at("btnFridge"));
        test::hold(h, 500);
        test::release(h);
        h.seconds(3.5f);
        EXPECT_TRUE(at("Canvas/arrowBack").isActiveSelf());
    }

    // Picks the tool up, holds it over the target for `frames` frames and lets go.
    void work(const std::string& tool, const std::string& target, int frames) {
        SCOPED_TRACE(tool);
        test::pressOn(h, at(tool));
        test::dragTo(h, at(target), 4);
        test::hold(h, frames);
        test::release(h);
    }

    test::Harness h;
};

}  // namespace kt
