// The first bakery scene as the game ships it ("Level2"), reached from the bakery picker and
// played by pointer: the batter, the mould into the oven, the chocolate sauce, the cupcake and
// the decoration, the box handed to the customer, and the level-up panel's buttons.
#include "bakery_test.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/play_bakery.hpp"
#include "support/pointer.hpp"
#include "support/scene_player.hpp"

namespace {

using eng::SceneObject;
namespace play = test::bakery;

using bakery_test::kPassKeys;

// Plays the shipped scene through pointer input and checks what the player would see: active
// objects, colliders, sprite colours, sound counts and stored passes. A test enters through the
// picker, lets the play functions carry out a station's gestures, then reads the scene before the
// next station builds on it. The closing stretch from cupcake to level-up is shared by the full
// run and the resumed one, so it expects the cupcake station to be open already. After a test the
// harness's script error list has to be empty.
class Level2Scene : public bakery_test::BakerySceneTest {
protected:
    // From the picker, as a player comes in; `stored` are pass keys written 1 once the picker
    // has cleared them (a later visit).
    void enterFromSelection(std::initializer_list<const char*> stored = {}) {
        // A failed ASSERT leaves just this function: gtest marks the test failed, but the calling
        // test body runs on.
        ASSERT_TRUE(h.engine().loadSceneNow("Selection")) << h.log().back();
        h.frames(1);
        // This has to sit between the picker's first frame and the click: earlier, the picker
        // would clear the keys again; later, the level would already be starting without them.
        for (const char* key : stored) eng::prefs().SetInt(key, 1);
        p.click("Canvas/Levels/Level2");
        ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level2"; }, 2.5f)) << p.scene();
        h.frames(1);
    }

    SceneObject& at(const std::string& path) { return p.at(path); }
    // Asked for anew on each call, so no reference is held across a scene load.
    game::LevelManagerr& level() { return *game::LevelManagerr::Instance(); }
    bool offered(const std::string& path) {
        SceneObject& o = at(path);
        // Both components must be enabled; whether the object is active in the tree is not looked
        // at, which is what shown() is for.
        return o.get<eng::ColliderBox>()->enabled() && o.get<game::ScaleHelper>()->enabled();
    }
    bool locked(const std::string& path) { return play::locked(p, path); }
    float alpha(const std::string& path) { return at(path).get<eng::SpriteView>()->color.a; }
    bool shown(const std::string& path) { return p.shown(path); }
    // The count runs on from earlier steps, since these tests do not clear the media log; compare
    // it with a count taken just before the action.
    int played(const char* what) { return h.engine().media().count(what, "play"); }

    // From the cupcake station to the level-up: cupcake, decoration, box and customer, with
    // what the player sees after each.
    void cupcakeToTheLevelUp() {
        play::bakeTheCupcake(p);
        SceneObject& cake = at("mainCake");
        // The two lookups together show a move: the cupcake has left its tool parent and hangs
        // under the cake, rather than being hidden or copied.
        ASSERT_EQ(at("ToolParent3").findChild("CupCake"), nullptr) << "the cupcake went onto the cake";
        EXPECT_NE(cake.findChild("CupCake"), nullptr);
        ASSERT_TRUE(shown("Canvas/buttonGrid"));

        // Taken after the cupcake has joined the cake, so the difference of 4 is decorations
        // alone: 3 taps plus the press on the done button.
        const int before = cake.childCount();
        play::decorateTheCake(p);
        ASSERT_EQ(cake.childCount(), before + 4) << "three taps, and the done button's press places one more";
        EXPECT_EQ(at("DecoPrefabe").get<eng::SpriteView>()->sprite,
                  at("Canvas/Grid0/Decoration01/Picture01").get<eng::UiImage>()->sprite);
        EXPECT_FALSE(level().isDeco);
        EXPECT_TRUE(shown("box"));

        play::boxTheCake(p);
        EXPECT_EQ(cake.parent(), &at("box"));
        // Counted again because boxing is pointer work too, and a press would add a fifth
        // decoration if decorating were still on.
        EXPECT_EQ(cake.childCount(), before + 4) << "nothing placed after done";
        EXPECT_TRUE(at("box/SideLeft/SideLeftClosed").isActiveSelf());
        EXPECT_TRUE(shown("Canvas/ribbonGrid"));
        EXPECT_FALSE(cake.isActiveInTree());
        EXPECT_TRUE(offered("box"));
        EXPECT_FALSE(locked("box"));
        ASSERT_TRUE(shown("chef/waiting")) << "the customer waits";
        EXPECT_FALSE(shown("Canvas/LevelUp"));

        const int completions = played("CompletionSound");
        p.drop("box", p.where("chef"), 6, 2);
        EXPECT_FALSE(at("box").isActiveSelf());
        EXPECT_FALSE(shown("Canvas/ribbonGrid"));
        EXPECT_TRUE(shown("chef/served"));
        EXPECT_FALSE(shown("chef/waiting"));
        EXPECT_EQ(played("CompletionSound"), completions + 1);
        // The two waits bracket the 3 s delay: at 2.9 the panel must still be hidden, at 2.9 + 0.2
        // = 3.1 it must be there.
        play::waitScaled(p, 2.9f);
        EXPECT_FALSE(shown("Canvas/LevelUp")) << "3 s after the customer";
        play::waitScaled(p, 0.2f);
        EXPECT_TRUE(shown("Canvas/LevelUp"));
    }

    // No step failed along the way (a failing step logs one line and the game goes on).
    void TearDown() override { EXPECT_EQ(h.scriptErrors(), std::vector<std::string>()); }

    // Built on the base fixture's harness, which as part of the base class exists before this
    // member and outlives it.
    test::ScenePlayer p{h};
};

TEST_F(Level2Scene, FromThePickerToTheLevelUpWhoseNextLoadsLevel3) {
    enterFromSelection();
    EXPECT_FLOAT_EQ(eng::clock::timeScale(), 1.3f);
    EXPECT_FALSE(shown("ToolParent2"));
    EXPECT_FALSE(shown("Canvas/statusSlider"));

    play::makeTheBatter(p);
    // Full alpha alone would also pass for a layer that is still tinted, so red is checked with
    // it.
    for (int layer = 0; layer < 8; ++layer) {
        const eng::Color c = level().BowlLayers[static_cast<std::size_t>(layer)]->get<eng::SpriteView>()->color;
        EXPECT_EQ(c.a, 1.0f) << layer;
        EXPECT_EQ(c.r, 1.0f) << layer;
    }
    EXPECT_FALSE(shown("ToolParent1/egg"));
    EXPECT_TRUE(shown("bowl/EggLayer"));
    EXPECT_TRUE(shown("bowl/Whirl"));
    // Fatal, because filling the mould starts by dragging the bowl.
    ASSERT_FALSE(locked("bowl")) << "the whisk's end frees the bowl";

    play::fillTheMould(p);
    EXPECT_TRUE(locked("bowl"));
    // Open and shut are read from the door's width: x scale 0 is open, 1 is shut.
    EXPECT_FLOAT_EQ(at("oven/OvenDoor").localScale().x, 0.0f) << "the door opens";
    EXPECT_TRUE(shown("bg2"));
    play::loadTheOven(p);
    EXPECT_FLOAT_EQ(at("oven/OvenDoor").localScale().x, 1.0f) << "the door shuts";
    EXPECT_TRUE(shown("Canvas/ovenButton"));
    EXPECT_NEAR(at("ShapedBowl").localPosition().x, 1.797f, 1e-3f);
    // The result is the number of frames the button was held; at 60 frames a second, 225 is 3.75
    // s. The match is exact, so a change in bar speed or time scale shows up here.
    EXPECT_EQ(play::bakeTheCake(p), 225);
    // The oven's routine leads on to the chocolate.
    ASSERT_TRUE(shown("ToolParent2"));
    EXPECT_FALSE(shown("oven"));
    EXPECT_FALSE(shown("bg2"));

    for (int piece = 0; piece < 4; ++piece) {
        // Checked at the start of each round, so from the second round on it also proves that the
        // finished sauce led to the next piece being offered.
        ASSERT_TRUE(offered("ToolParent2/chocolate" + std::to_string(piece))) << piece;
        const play::SauceFrames held = play::makeASauce(p, piece);
        EXPECT_EQ(held.crush, 361) << piece;
        EXPECT_EQ(held.stove, 225) << piece;
        EXPECT_FALSE(shown("ToolParent2/chocolate" + std::to_string(piece)));
        EXPECT_TRUE(locked("ToolParent2/crusher/cup")) << piece;
        EXPECT_FALSE(shown("Canvas/statusSlider"));
        // The jar has to be empty again after each round, or the next piece would start with the
        // last one's sauce showing.
        EXPECT_FLOAT_EQ(alpha("ToolParent2/Jar/Sauce"), 0.0f) << "the jar's wait clears the sauce";
    }
    EXPECT_TRUE(shown("Canvas/ConeWork"));
    EXPECT_FALSE(shown("chef"));
    EXPECT_FALSE(shown("ToolParent2"));
    EXPECT_EQ(level().counter, 0);

    play::openTheCupcakeStation(p);
    EXPECT_TRUE(shown("ToolParent3"));
    EXPECT_TRUE(shown("mainCake/ChocolateSauce"));
    EXPECT_TRUE(shown("chef"));
    cupcakeToTheLevelUp();
    // The default of -1 tells a key that was never written from one stored as 0, so this also
    // requires the picker's zeros to be present.
    for (const char* key : kPassKeys) EXPECT_EQ(eng::prefs().GetInt(key, -1), 0) << key << ": the scene stores nothing";

    p.click("Canvas/LevelUp/Next");
    EXPECT_TRUE(p.waitFor([&] { return p.scene() == "Level3"; }, 1.0f)) << p.scene();
    h.frames(1);
    EXPECT_TRUE(p.at("ToolParent1/Flour").get<eng::ColliderBox>()->enabled()) << "\"Level3\" from its start";
    for (const char* key : kPassKeys) EXPECT_EQ(eng::prefs().GetInt(key, -1), 0) << key;
}

TEST_F(Level2Scene, ToolZeroFollowsTheFingerAndSlidesBack) {
    enterFromSelection();
    SceneObject& flour = at("ToolParent1/flour");
    // A copy, so it keeps the resting place while the flour itself moves.
    const glm::vec3 home = flour.position();
    test::pressOn(h, flour);
    test::dragTo(h, glm::vec3(-4.0f, 0.0f, 0.0f), 4);
    EXPECT_NEAR(flour.position().y, 0.0f, 1e-3f);
    test::release(h);
    // The way back is a slide and not a jump, so it gets a second to finish before the position is
    // compared.
    h.seconds(1.0f);
    EXPECT_NEAR(flour.position().x, home.x, 1e-3f);
    EXPECT_NEAR(flour.position().y, home.y, 1e-3f);
    EXPECT_FLOAT_EQ(at("Canvas/statusSlider").get<eng::Slider>()->value(), 0.0f) << "nothing poured";
}

// A later visit with "cone" stored resumes at the cupcake; played to the level-up, its Replay
// clears the passes and starts from the batter, and its Home goes back to the picker.
TEST_F(Level2Scene, AStoredConeResumesAtTheCupcakeAndTheLevelUpsButtonsReplayOrGoHome) {
    // The rounds do not lean on each other: each loads the picker afresh, which clears the passes,
    // and then stores its own.
    for (const char* button : {"Replay", "Home"}) {
        SCOPED_TRACE(button);
        enterFromSelection({"cone", "isSecond"});
        EXPECT_TRUE(shown("ToolParent3")) << "a stored cone resumes after it";
        EXPECT_FALSE(shown("bowl"));
        EXPECT_FALSE(shown("Canvas/ConeWork"));
        cupcakeToTheLevelUp();
        // The pass is still stored at the level-up, so the zeros found below come from what the
        // button sets off and not from playing the level.
        EXPECT_EQ(eng::prefs().GetInt("cone", -1), 1);
        p.click(std::string("Canvas/LevelUp/") + button);
        h.frames(2);
        if (std::string(button) == "Replay") {
            // The scene had this name before the click as well, so the name alone proves no
            // restart; the cleared keys, the bowl and the offered flour do.
            ASSERT_EQ(p.scene(), "Level2");
            for (const char* key : kPassKeys) EXPECT_EQ(eng::prefs().GetInt(key, -1), 0) << key;
            EXPECT_TRUE(shown("bowl"));
            EXPECT_FALSE(shown("ToolParent3"));
            EXPECT_TRUE(offered("ToolParent1/flour"));
        } else {
            EXPECT_EQ(p.scene(), "Selection");
            EXPECT_EQ(eng::prefs().GetInt("cone", -1), 0) << "the picker clears the passes when it opens";
        }
    }
}

}  // namespace
