/*
 * Drives the small movement scripts (scale, turn, move, fade, heartbeat, pulse, bob) through
 * simulated time and compares the object's transform or alpha with hand-worked values. A test
 * builds a harness, puts a script on an object with `place`, lets frames or seconds pass and reads
 * the object back; no test waits on a real clock. The loop and fade tests run once per row of a
 * case table, whose functions hide which script or drawn component is in use. What matters in many
 * of them is the order of switching a script off and on relative to other tweens on the same
 * object.
 */
#include "core/motion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"

namespace {

using eng::LoopType;
using eng::SceneObject;
using eng::TweenKind;

// Adds T to a fresh inactive object, lets `configure` set its fields, then switches the
// object on, as a scene load would.
template <class T>
T& place(SceneObject& o, const std::function<void(T&)>& configure = {}) {
    // The object must be off before the component is added: scripts here start acting when
    // switched on, so fields set later would miss the first start.
    o.setActive(false);
    T& c = o.add<T>();
    if (configure) configure(c);
    o.setActive(true);
    return c;
}

// ---- Pausing and resuming across scripts ----------------------------------------------------

// A tween-loop helper configured to run its number from 0 to 1, linear, ping-pong, 1 s a leg;
// `before` is another script's tween already running when the helper is switched off, and
// `after` one started while it is off.
struct LoopCase {
    const char* name;
    std::function<eng::SceneScript&(SceneObject&)> add;
    // Maps whatever the helper animates to the 0 to 1 range, so one test body can serve the four
    // helpers; a z angle of 45 degrees, for example, reads as 0.5.
    std::function<float(const SceneObject&)> progress;
    // In each row `before` and `after` differ from one another and from the helper's own kind, so
    // a value read back belongs to one tween alone.
    TweenKind before;
    TweenKind after;
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

// The three fields have the same names in the helpers used here, which lets one template set them
// up. `target` is in the unit of the helper: a scale, angles in degrees or a position.
template <class T>
eng::SceneScript& addLoop(SceneObject& o, glm::vec3 target) {
    return place<T>(o, [&](T& c) {
        c.FinalScale = target;
        c.loopType = LoopType::pingPong;
        c.time = 1.0f;
    });
}

// ScaleHelper is given 0 as FinalScale and still has to rise to 1, so it runs from that value to
// the object's own scale. ScaleHelper2 runs the other way, from the object's scale to FinalScale.
const LoopCase kLoopCases[] = {
    {"ScaleHelper",
     [](SceneObject& o) -> eng::SceneScript& { return addLoop<game::ScaleHelper>(o, glm::vec3(0.0f)); },
     [](const SceneObject& o) { return o.localScale().x; }, TweenKind::MoveTo, TweenKind::RotateTo},
    {"ScaleHelper2",
     [](SceneObject& o) -> eng::SceneScript& {
         // The start value has to be in place before the helper is switched on, since the loop
         // begins at the object's current scale.
         o.setLocalScale(glm::vec3(0.0f));
         return addLoop<game::ScaleHelper2>(o, glm::vec3(1.0f));
     },
     [](const SceneObject& o) { return o.localScale().x; }, TweenKind::MoveTo, TweenKind::RotateTo},
    {"RotateHelper",
     [](SceneObject& o) -> eng::SceneScript& { return addLoop<game::RotateHelper>(o, glm::vec3(0.0f, 0.0f, 90.0f)); },
     [](const SceneObject& o) { return o.eulerAngles().z / 90.0f; }, TweenKind::MoveTo, TweenKind::ScaleTo},
    {"MoveHelperGen",
     [](SceneObject& o) -> eng::SceneScript& { return addLoop<game::MoveHelperGen>(o, glm::vec3(1.0f, 0.0f, 0.0f)); },
     [](const SceneObject& o) { return o.localPosition().x; }, TweenKind::ScaleTo, TweenKind::RotateTo},
};

// Other scripts' tweens: slow and linear, each on an axis the helpers leave alone.
void startOther(SceneObject& o, TweenKind kind) {
    eng::TweenSpec s;
    // The x parts repeat the current x so that the tween moves nothing the helper's progress is
    // read from. The targets for the three kinds are filled in together and `kind` decides which
    // one counts.
    s.position = glm::vec3(o.position().x, 10.0f, 0.0f);
    s.scale = glm::vec3(o.localScale().x, 5.0f, 1.0f);
    s.rotation = glm::vec3(0.0f, 0.0f, 90.0f);
    s.easeType = eng::Ease::linear;
    // Ten seconds outlast the whole test, so a value that stands still means a held tween and not
    // a finished one.
    s.time = 10.0f;
    o.engine().tweener().start(o, kind, s);
}
// Reads the axis that `startOther` moves for the same kind; the default branch serves RotateTo.
// The two functions have to be changed together.
float otherValue(const SceneObject& o, TweenKind kind) {
    switch (kind) {
        case TweenKind::MoveTo: return o.position().y;
        case TweenKind::ScaleTo: return o.localScale().y;
        default: return o.eulerAngles().z;
    }
}

class LoopHelperPause : public ::testing::TestWithParam<LoopCase> {};

// With a leg of 1 s, progress equals the seconds run: 0.5 at the first check, about 0.7 at the
// switch-off, still 0.7 after a second off, and 1.0 some 0.3 s after the switch-on. The tolerance
// of 0.04 is a little over two frames at 60 a second.
TEST_P(LoopHelperPause, OffFreezesEveryTweenOfTheObjectAndOnContinuesTheLoop) {
    const LoopCase& c = GetParam();
    test::Harness h;
    SceneObject& item = h.object("Item");
    eng::SceneScript& helper = c.add(item);

    h.seconds(0.5f);
    EXPECT_NEAR(c.progress(item), 0.5f, 0.04f);
    startOther(item, c.before);
    h.seconds(0.2f);

    helper.setEnabled(false);
    const float frozen = c.progress(item);
    const float otherFrozen = otherValue(item, c.before);
    // Started only after the switch-off, because the hold applies to the tweens that exist at that
    // moment.
    startOther(item, c.after);
    // Read before any frame passes, so that a later difference can only come from the tween
    // running.
    const float afterStart = otherValue(item, c.after);
    h.seconds(1.0f);
    EXPECT_FLOAT_EQ(c.progress(item), frozen) << "the helper's own tween holds";
    EXPECT_FLOAT_EQ(otherValue(item, c.before), otherFrozen) << "another script's tween holds too";
    EXPECT_NE(otherValue(item, c.after), afterStart) << "a tween started after the switch-off runs";

    // Switching on asks for the same loop again: it goes on from where it stood, so the leg
    // ends 0.3 s later instead of starting over.
    helper.setEnabled(true);
    // No conversion is needed from progress to time, as the leg lasts 1 s. Had the loop started
    // over, progress would be near 0.3 here.
    h.seconds(1.0f - frozen);
    EXPECT_NEAR(c.progress(item), 1.0f, 0.04f);
    // The other script's tween was held by the helper's switch-off, so it has to be released by
    // the switch-on as well.
    EXPECT_GT(otherValue(item, c.before), otherFrozen);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Helpers, LoopHelperPause, ::testing::ValuesIn(kLoopCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Breathing, SwitchingOffLeavesTheBreathRunning) {
    test::Harness h;
    SceneObject& cake = h.object("Cake");
    auto& breath = place<game::Breathing>(cake);
    h.seconds(0.25f);
    EXPECT_NEAR(cake.localScale().x, 1.025f, 0.003f);

    breath.setEnabled(false);
    h.seconds(0.2f);
    EXPECT_NEAR(cake.localScale().x, 1.045f, 0.003f);
    h.seconds(0.5f);
    EXPECT_NEAR(cake.localScale().x, 1.005f, 0.004f) << "ping-pong back";
}

TEST(ShakePosition, BumpsEveryTwoSecondsWhileOn) {
    test::Harness h;
    SceneObject& bell = h.object("Bell");
    auto& bump = place<game::ShakePosition>(bell);
    h.seconds(0.1f);
    EXPECT_GT(bell.position().y, 0.0f);
    h.seconds(1.0f);
    EXPECT_FLOAT_EQ(bell.position().y, 0.0f) << "a punch settles back";
    h.seconds(1.0f);
    // The absolute value is taken because a punch may swing to either side of the rest position.
    EXPECT_GT(std::abs(bell.position().y), 0.0f) << "the next bump, 2 s after the first";

    bump.setEnabled(false);
    const float held = bell.position().y;
    // Switched off at about 2.1 s and watched until 5.1 s, the bell would show both a bump that
    // went on and the one due at 4 s.
    h.seconds(3.0f);
    EXPECT_FLOAT_EQ(bell.position().y, held);
}

// ---- Fade ----------------------------------------------------------------------------------------

// What carries the alpha of a faded object: a sprite or a UI image.
struct FadeCase {
    const char* name;
    // Returns a reference into the component, so the test sees each change of the colour without
    // looking the component up again.
    std::function<eng::Color&(SceneObject&)> add;
    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }
};

const FadeCase kFadeCases[] = {
    {"Sprite", [](SceneObject& o) -> eng::Color& { return o.add<eng::SpriteView>().color; }},
    {"UiImage",
     [](SceneObject& o) -> eng::Color& {
         o.add<eng::UiFrame>();
         return o.add<eng::UiImage>().color;
     }},
};

class FadeHelperAlpha : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeHelperAlpha, EveryFadeEndsOnTheObjectsOwnAlpha) {
    test::Harness h;
    SceneObject& panel = h.object("Panel");
    panel.setActive(false);
    eng::Color& color = GetParam().add(panel);
    // The alpha is set before the switch-on because the helper takes the value it finds then as
    // the end of its fade.
    color.a = 0.8f;
    auto& fade = panel.add<game::FadeHelper>();
    fade.time = 0.5f;
    panel.setActive(true);
    // No frame has run yet: the switch-on itself must hide the object, or it would flash at full
    // alpha for a frame.
    EXPECT_FLOAT_EQ(color.a, 0.0f);

    h.seconds(0.25f);
    EXPECT_GT(color.a, 0.0f);
    EXPECT_LT(color.a, 0.8f);
    // Switched off and on while fading: the fade goes on and still comes back.
    fade.setEnabled(false);
    fade.setEnabled(true);
    // About 0.25 s of the fade is left, so half a second is enough if it goes on, and also if it
    // begins anew.
    h.seconds(0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.8f);

    // Another script stops every tween of the panel half-way through the next fade.
    fade.setEnabled(false);
    fade.setEnabled(true);
    EXPECT_FLOAT_EQ(color.a, 0.0f) << "a later switching on fades in again";
    h.seconds(0.2f);
    h.engine().tweener().stop(panel);
    // Makes sure the stop came mid-fade; with the alpha already back at 0.8 the last check would
    // prove nothing.
    ASSERT_LT(color.a, 0.8f);
    fade.setEnabled(false);
    fade.setEnabled(true);
    h.seconds(0.6f);
    EXPECT_FLOAT_EQ(color.a, 0.8f) << "the own alpha, not the one the stopped fade left";
}

INSTANTIATE_TEST_SUITE_P(Drawn, FadeHelperAlpha, ::testing::ValuesIn(kFadeCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The helper is switched on 0.1 s into a 2 s fade, when the visible alpha is a passing value. It
// has to end on 0.8 both in that run and after a later switch-on, so the passing value must not be
// remembered.
TEST(FadeHelper, SwitchedOnDuringAnotherFadeDoesNotTakeTheFadedAlphaForItsOwn) {
    test::Harness h;
    SceneObject& panel = h.object("Panel");
    eng::Color& color = panel.add<eng::SpriteView>().color;
    color.a = 0.8f;
    h.engine().tweener().fadeFrom(panel, {.alpha = 0.0f, .time = 2.0f});
    h.seconds(0.1f);
    ASSERT_LT(color.a, 0.8f);

    auto& fade = place<game::FadeHelper>(panel);
    // Longer than the 1.9 s left of the first fade, so neither fade is still running at the check.
    h.seconds(2.5f);
    EXPECT_FLOAT_EQ(color.a, 0.8f);
    fade.setEnabled(false);
    fade.setEnabled(true);
    // `time` is not set in this test, so the helper's default length has to fit into 1.1 s.
    h.seconds(1.1f);
    EXPECT_FLOAT_EQ(color.a, 0.8f);
}

// ---- Heartbeat -----------------------------------------------------------------------------------

// The frames of a run, by what the x scale did in each.
struct BeatTrace {
    std::vector<float> x;
    // Compares exactly, which works because a finished tween lands on its end value. Gives the
    // index of the first matching frame at or after `from`, or -1 if there is none.
    int firstWith(float value, int from = 0) const {
        for (int i = from; i < static_cast<int>(x.size()); ++i)
            if (x[static_cast<std::size_t>(i)] == value) return i;
        return -1;
    }
    int firstAbove(float value, int from) const {
        for (int i = from; i < static_cast<int>(x.size()); ++i)
            if (x[static_cast<std::size_t>(i)] > value) return i;
        return -1;
    }
};

// Samples after each frame, so index 0 holds the state one frame after the call, and the
// difference of two indices is a time in frames.
BeatTrace trace(test::Harness& h, const SceneObject& o, int frames) {
    BeatTrace t;
    for (int i = 0; i < frames; ++i) {
        h.frames(1);
        t.x.push_back(o.localScale().x);
    }
    return t;
}

TEST(HeartBeatAnimationEffect, BeatGrowsShrinksAndRepeatsAfterATenthOfASecond) {
    test::Harness h;
    SceneObject& item = h.object("Item");
    place<game::HeartBeatAnimationEffect>(item);
    const BeatTrace t = trace(h, item, 120);

    const int rise = t.firstAbove(1.0f, 0);
    const int peak = t.firstWith(1.1f);
    const int back = t.firstWith(1.0f, peak);
    const int next = t.firstAbove(1.0f, back);
    ASSERT_GE(rise, 0);
    ASSERT_GT(peak, rise);
    ASSERT_GT(back, peak);
    ASSERT_GT(next, back);
    // 60 frames a second: grow about 0.18 s, shrink 0.5 s, rest 0.1 s and a frame.
    EXPECT_NEAR(peak - rise, 10, 1);
    EXPECT_NEAR(back - peak, 30, 1);
    // The rest takes 6 frames for 0.1 s and one more, and the growth shows in the frame after
    // that: 8 from the end of one beat to the first rise of the next.
    EXPECT_NEAR(next - back, 8, 1);
    EXPECT_FLOAT_EQ(item.localScale().z, 1.0f);
}

TEST(HeartBeatAnimationEffect, SwitchedOffMidBeatFinishesItAndBeatsAgainOnceOn) {
    test::Harness h;
    SceneObject& item = h.object("Item");
    auto& beat = place<game::HeartBeatAnimationEffect>(item);
    // Growing takes about 11 frames, so after 8 the beat is still on its way up.
    h.frames(8);
    ASSERT_GT(item.localScale().x, 1.0f);

    beat.setEnabled(false);
    // Ninety frames are 1.5 s, well past the rest of this beat and the pause after it, so a new
    // beat would show up in the trace.
    const BeatTrace off = trace(h, item, 90);
    const int back = off.firstWith(1.0f);
    // Also guards the next line, which uses `back` as a start index.
    ASSERT_GT(back, 0) << "the beat under way ends";
    EXPECT_EQ(off.firstAbove(1.0f, back), -1) << "no new beat while off";

    beat.setEnabled(true);
    const BeatTrace on = trace(h, item, 10);
    EXPECT_GE(on.firstAbove(1.0f, 0), 0);
}

// ---- Real-time pulse, spin, bob ------------------------------------------------------------------

TEST(Pulsate, PulsesInRealTimeAtTimeScaleZero) {
    test::Harness h;
    // Stops scaled time, so the scale can change only if the script reads the real clock.
    h.engine().setTimeScale(0.0f);
    SceneObject& button = h.object("Button");
    place<game::Pulsate>(button);
    for (int i = 0; i < 30; ++i) {
        h.frames(1);
        // The scale swings between 0.9 and 1.1. It is a function of the clock alone, so the value
        // can be worked out again after the frame from the same real time.
        const float expected = 1.0f + std::cos(h.engine().realTime() * 4.0f) * 0.1f;
        ASSERT_NEAR(button.localScale().x, expected, 1e-4f);
        ASSERT_FLOAT_EQ(button.localScale().y, button.localScale().x);
    }
    EXPECT_EQ(h.logCount("p"), 30);
}

TEST(Pulsate, HoldsItsScaleWhileItsGroupIsNotInteractable) {
    test::Harness h;
    SceneObject& button = h.object("Button");
    auto& group = button.add<eng::UiGroup>();
    place<game::Pulsate>(button);
    h.frames(5);
    group.interactable = false;
    const glm::vec3 held = button.localScale();
    // Empties the log so that the count below covers just the frames in which the group is
    // blocked.
    h.clearLog();
    h.frames(20);
    EXPECT_EQ(button.localScale(), held);
    EXPECT_EQ(h.logCount("p"), 0);

    group.interactable = true;
    h.frames(1);
    // The scale jumps to the value for the current real time and does not carry on from the held
    // one, as nothing is accumulated while blocked.
    EXPECT_NEAR(button.localScale().x, 1.0f + std::cos(h.engine().realTime() * 4.0f) * 0.1f, 1e-4f);
}

// Sits on the same object as the script under test and counts the physics steps that the object
// receives.
class StepCounter : public eng::SceneScript {
    ENGINE_COMPONENT(StepCounter)
public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

// The speed is an angle per step, not per second: 25 steps at 3 degrees make 75. The total must
// stay below a full turn, 120 steps, for the plain comparison to hold.
TEST(Rotate, TurnsTheSameAngleOnEveryPhysicsStepWhateverTheFrameRate) {
    for (const float delta : {1.0f / 60.0f, 1.0f / 24.0f}) {
        test::Harness h;
        h.engine().setFrameDelta(delta);
        SceneObject& blade = h.object("Blade");
        auto& counter = blade.add<StepCounter>();
        place<game::Rotate>(blade, [](game::Rotate& r) { r.speed = 3.0f; });
        h.seconds(0.5f);
        // Without a fair number of steps, an object that did not turn would pass too.
        ASSERT_GT(counter.steps, 20);
        EXPECT_NEAR(blade.eulerAngles().z, 3.0f * static_cast<float>(counter.steps), 1e-3f) << delta;
    }
}

// Only Horizontal is set, so the vertical direction is on by default. The height follows 1 + 0.5 *
// sin(2t) in engine time; at t = 0.5 that is about 1.42.
TEST(Floating, WithBothDirectionsSetBobsOnlyVertically) {
    test::Harness h;
    SceneObject& title = h.object("Title");
    title.setPosition({2.0f, 1.0f, 0.0f});
    place<game::Floating>(title, [](game::Floating& f) { f.Horizontal = true; });
    h.seconds(0.5f);
    EXPECT_FLOAT_EQ(title.position().x, 2.0f);
    EXPECT_NEAR(title.position().y, 1.0f + 0.5f * std::sin(2.0f * h.engine().time()), 1e-4f);
}

}  // namespace
