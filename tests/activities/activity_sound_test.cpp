// The activity steps' one way to make a sound: whatever is missing, the sound is skipped with
// one log line and the caller goes on.
#include <gtest/gtest.h>

#include "activities/activity_sound.hpp"
#include "activities/step_components.hpp"
#include "activity_fixture.hpp"

namespace {

TEST(ActivitySound, ASoundThatCannotPlayIsSkippedWithOneLineAndTheStepGoesOn) {
    activitytest::registerScripts();
    struct Case {
        const char* what;
        bool panel, player;
        const char* expected;  // the log line's reason
    };
    // The cases walk the path to a sound one link at a time: no panel, a panel with no player
    // linked, then a linked player without the requested clip. Each stops at a different link and
    // must log that link's reason.
    for (const Case& c : {Case{"no panel", false, false, "no settings panel in the scene"},
                          Case{"panel before it found the player", true, false, "no audio player found yet"},
                          Case{"a clip number the player lacks", true, true, "the audio player has no clip 7"}}) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        game::MyClickControl* step = nullptr;
        activitytest::Calls* calls = nullptr;
        h.loadScene("Level", [&](eng::Engine& e) {
            // The middle case does put a player in the scene but leaves the panel's link null, so
            // the reason depends on the link, not on whether a player exists.
            game::AudioManager* player = c.panel || c.player ? &soundtest::addPlayer(e) : nullptr;
            if (c.panel) soundtest::addPanel(e).audioMngr = c.player ? player : nullptr;
            eng::SceneObject& o = activitytest::element(e, "Box");
            step = &o.add<game::MyClickControl>();
            step->sprs = {&e.assets().sprite("BoxOpen")};
            step->isClickable = true;
            calls = &e.createObject("Target").add<activitytest::Calls>();
            step->OnComplete.addBinding(&calls->object(), "Hit");
        });
        // The last check counts the whole log, so lines written while loading must go first.
        h.clearLog();
        game::sound::oneShot(7);
        if (!c.player) {
            step->MyClick();  // the drop sound cannot play either
            EXPECT_EQ(h.logCount("Sound DropSnd skipped: " + std::string(c.expected)), 1);
            EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
        }
        EXPECT_EQ(h.logCount("Sound PlayAtOnce(7) skipped: " + std::string(c.expected)), 1);
        game::sound::stopAll();
        // The total is one line for oneShot, plus one for the click where no player is linked. It
        // is read after stopAll, so a line from that call would break it.
        EXPECT_EQ(static_cast<int>(h.log().size()), c.player ? 1 : 2) << "stopping nothing says nothing";
    }
}

}  // namespace
