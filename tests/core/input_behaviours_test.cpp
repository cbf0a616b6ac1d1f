/*
 * Drives swipe, button, hint-hand and particle scripts through simulated pointer input and scene
 * loads, then checks their visible effects. Swipe and button events are bound by name to a
 * recorder that writes to the engine log, so those tests count and match log lines. The hand and
 * flower tests look at object state instead. Input reaches the scripts only as frames run, so each
 * test sets the pointer or presses first, advances, and then checks.
 */
#include "core/input_behaviours.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Logs "got <what>" for every call, so tests can read which events were raised.
class Recorder : public eng::SceneScript {
    ENGINE_COMPONENT(Recorder)
public:
    void Got(const std::string& what) { eng::log("got " + what); }
    // Registers the method under the text "Got", the name the bindings below use to find it.
    static void describe(eng::Describe<Recorder>& d) { d.method("Got", &Recorder::Got); }
};

// ---- Swipes --------------------------------------------------------------------------------------

struct SwipeCase {
    const char* name;
    glm::vec2 move;        // screen pixels from press to release
    const char* expected;  // the one event raised, or "" for none
    // GoogleTest finds this through the argument's type and prints the case name instead of raw
    // bytes.
    friend void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }
};

class Swipes : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipes, RaiseTheEventOfTheAxisWithinThirtyDegrees) {
    const SwipeCase& c = GetParam();
    test::Harness h;
    SceneObject& log = h.object("Log");
    log.add<Recorder>();
    auto& swipe = h.object("Swipe").add<game::SwipeControl>();
    // All four directions are allowed, so a missing event can only come from the angle or length
    // of the move.
    swipe.Left = swipe.Right = swipe.Up = swipe.Down = true;
    swipe.SwipeUp.addBinding(&log, "Got", std::string("Up"));
    swipe.SwipeDown.addBinding(&log, "Got", std::string("Down"));
    swipe.SwipeLeft.addBinding(&log, "Got", std::string("Left"));
    swipe.SwipeRight.addBinding(&log, "Got", std::string("Right"));

    eng::Input& input = h.engine().input();
    const glm::vec2 start(500.0f, 900.0f);
    input.setPointer(start, true);
    h.frames(3);
    // Position and release change together, so the script sees the whole move in the frame of the
    // release.
    input.setPointer(start + c.move, false);
    h.frames(1);

    // The prefix matches any direction, so a swipe that raised two events would fail even if one
    // was right. An empty expected string has '\0' as its first character and asks for no event.
    EXPECT_EQ(h.logCount("got "), c.expected[0] ? 1 : 0);
    if (c.expected[0]) {
        EXPECT_TRUE(h.logContains(std::string("got ") + c.expected));
    }
}

// The angle from the nearest axis decides: (-100, 300) is about 18 degrees off up and (300, -120)
// about 22 off right, so both count. (300, -250) is about 40 off and the diagonal 45, so neither
// does. The 2-pixel case shows that even a tiny move counts, while no move at all has no
// direction.
INSTANTIATE_TEST_SUITE_P(Directions, Swipes,
                         ::testing::Values(SwipeCase{"Up", {0.0f, 300.0f}, "Up"},
                                           SwipeCase{"Down", {0.0f, -40.0f}, "Down"},
                                           SwipeCase{"Left", {-300.0f, 0.0f}, "Left"},
                                           SwipeCase{"Right", {2.0f, 0.0f}, "Right"},
                                           SwipeCase{"SlightlyOffUp", {-100.0f, 300.0f}, "Up"},
                                           SwipeCase{"SlightlyOffRight", {300.0f, -120.0f}, "Right"},
                                           SwipeCase{"Diagonal", {300.0f, 300.0f}, ""},
                                           SwipeCase{"FortyDegrees", {300.0f, -250.0f}, ""},
                                           SwipeCase{"NoMove", {0.0f, 0.0f}, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SwipeControl, ReportsOnlyTheDirectionsItsFlagsAllow) {
    test::Harness h;
    SceneObject& log = h.object("Log");
    log.add<Recorder>();
    auto& swipe = h.object("Swipe").add<game::SwipeControl>();
    // Only Down is allowed, while the swipe goes 400 pixels up. SwipeUp is bound all the same, so
    // a wrongly raised event would reach the log.
    swipe.Down = true;
    swipe.SwipeUp.addBinding(&log, "Got", std::string("Up"));
    eng::Input& input = h.engine().input();
    input.setPointer({500.0f, 500.0f}, true);
    h.frames(1);
    input.setPointer({500.0f, 900.0f}, false);
    h.frames(1);
    EXPECT_EQ(h.logCount("got "), 0);
}

// ---- Button ----------------------------------------------------------------------------------------

TEST(CustomButton, TapRaisesOnClickEvenWhileItsGroupStopsThePulse) {
    test::Harness h;
    SceneObject& log = h.object("Log");
    log.add<Recorder>();
    SceneObject& button = h.object("Play");
    button.add<eng::UiFrame>().size = {2.0f, 2.0f};
    button.add<eng::UiImage>();
    // Set before the button script is added, so no frame runs with the group interactable.
    button.add<eng::UiGroup>().interactable = false;
    auto& custom = button.add<game::CustomButton>();
    custom.OnClick.addBinding(&log, "Got", std::string("click"));
    h.frames(5);
    // A pulse would show as a changed scale after the five frames.
    EXPECT_EQ(button.localScale(), glm::vec3(1.0f)) << "no pulse while the group is not interactable";

    test::click(h, button);
    EXPECT_EQ(h.logCount("got click"), 1);
}

// ---- Hint hands -------------------------------------------------------------------------------------

TEST(OnOff, ShowsHandsWhilePressedForAtMostFiveSecondsAfterThePress) {
    test::Harness h;
    SceneObject& left = h.object("HandL");
    SceneObject& right = h.object("HandR");
    left.setActive(false);
    right.setActive(false);
    SceneObject& pan = h.object("Pan");
    pan.add<eng::ColliderBox>();
    // The empty entry in the middle checks that a gap in the list neither fails nor stops the
    // hands after it.
    pan.add<game::OnOff>().Hand = {&left, nullptr, &right};
    const auto shown = [&] { return left.isActiveSelf() && right.isActiveSelf(); };
    // Not the opposite of shown: with one hand on and the other off both are false, so either
    // check catches a half-done switch.
    const auto hidden = [&] { return !left.isActiveSelf() && !right.isActiveSelf(); };

    test::pressOn(h, pan);
    EXPECT_TRUE(shown());
    // About one second, well short of five, so the hands can only be hidden by the release.
    test::hold(h, 60);
    test::release(h);
    EXPECT_TRUE(hidden()) << "release hides";

    test::pressOn(h, pan);
    test::hold(h, 4 * 60);
    EXPECT_TRUE(shown());
    // 240 + 62 = 302 frames, just past the 300 that make five seconds.
    test::hold(h, 62);
    EXPECT_TRUE(hidden()) << "5 s after the press, though still held";

    test::release(h);
    test::pressOn(h, pan);
    EXPECT_TRUE(shown()) << "a new press shows them again";
    // Four seconds into the new press the hands must still be up, so time from the earlier press
    // must not carry over.
    test::hold(h, 4 * 60);
    EXPECT_TRUE(shown()) << "and restarts the 5 s";
    test::hold(h, 62);
    EXPECT_TRUE(hidden());
}

// ---- Persistent flowers -------------------------------------------------------------------------

void flowerScene(eng::Engine& e) {
    // Used for both scenes, so the second load brings a set with the same name and tag as the
    // first.
    SceneObject& set = e.createObject("Flowers");
    set.tag = "Respawn";
    auto& petals = e.createObject("Petals", &set).add<eng::ParticleEmitter>();
    petals.loop = true;
    set.add<game::FlowerParticle>().FlowerP = {&petals};
}

TEST(FlowerParticle, ASecondSceneKeepsTheFirstSetAndItsParticles) {
    test::Harness h;
    h.loadScene("Garden", flowerScene);
    // This pointer and petals are used again after the next load, which is valid only because the
    // set outlives its scene.
    SceneObject* first = eng::find("Flowers");
    ASSERT_NE(first, nullptr);
    auto* petals = first->findChild("Petals")->get<eng::ParticleEmitter>();
    EXPECT_FALSE(petals->object().isActiveSelf()) << "hidden until played";
    first->get<game::FlowerParticle>()->PlayFlowerParticle();
    EXPECT_TRUE(petals->object().isActiveSelf());
    EXPECT_TRUE(petals->isPlaying());

    h.loadScene("Kitchen", flowerScene);
    // Gives the newly loaded scene a frame to run before the sets are counted.
    h.frames(1);
    const auto sets = h.engine().findAllWithTag("Respawn");
    ASSERT_EQ(sets.size(), 1u);
    // One set is left, and comparing addresses shows it is the original and not its replacement.
    EXPECT_EQ(sets[0], first);
    EXPECT_TRUE(petals->isPlaying()) << "the first set's particles are not reset";
}

}  // namespace
