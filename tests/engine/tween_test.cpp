// Ease curves, the tween kinds, their loops, the one-per-kind rule, pause/resume/stop,
// clocks, inactive and destroyed objects, callbacks by name and real-time cross-fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/ease.hpp"
#include "engine/media.hpp"
#include "engine/ui.hpp"
#include "engine/engine.hpp"
#include "engine/script.hpp"
#include "engine/tween.hpp"
#include "support/harness.hpp"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::SceneObject;
using eng::TweenKind;
using eng::TweenSpec;
using glm::vec3;

// Starts tweens on scene objects, steps the harness and compares position, rotation, scale, alpha
// or callback records with worked-out values. A tween is requested either with a typed TweenSpec
// or with a list of named options. A frame is a sixtieth of a second, so a tween of 0.5 s gets 30
// updates, and many expected numbers rest on that. Callbacks are found by name on small script
// classes that record what they were told. The ease curves and option parsing are checked without
// a scene. Where rounding rules out exact equality, vectors are compared axis by axis within a
// tolerance.
void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Records the callbacks it receives. The two Done overloads leave different text, so a test can
// see whether an argument was passed along.
class Listener : public eng::SceneScript {
    ENGINE_COMPONENT(Listener)
public:
    std::vector<std::string> calls;
    std::vector<float> values;
    void Done() { calls.push_back("Done"); }
    void Done(int n) { calls.push_back("Done(" + std::to_string(n) + ")"); }
    void OnValue(float v) { values.push_back(v); }
    void Step() { calls.push_back("Step"); }
    static void describe(eng::Describe<Listener>& d) {
        // Done is overloaded, so each registration names its argument list to pick the right
        // function; the other methods need no such help.
        d.method("Done", eng::Args<>{}, &Listener::Done)
            .method("Done", eng::Args<int>{}, &Listener::Done)
            .method("OnValue", &Listener::OnValue)
            .method("Step", &Listener::Step);
    }
};

// The order of the members matters: tw and obj are initialised from h, so h has to be declared
// first.
struct Fixture {
    test::Harness h;
    eng::Tweener& tw = h.engine().tweener();
    SceneObject& obj = h.object("Item");
};

// ---- Ease curves -------------------------------------------------------------------

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walking the enum by number relies on its values running from 0 to kEaseCount - 1 without
    // gaps.
    for (int i = 0; i < eng::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(eng::easeName(e));
        EXPECT_EQ(eng::ease(e, 0.0f), 0.0f);
        EXPECT_EQ(eng::ease(e, 1.0f), 1.0f);
        // Progress outside 0 to 1 is clamped, so a frame that overshoots the end still yields
        // exactly the end value.
        EXPECT_EQ(eng::ease(e, -0.5f), 0.0f);
        EXPECT_EQ(eng::ease(e, 1.5f), 1.0f);
        // No jump at the ends: the curve is already close to its end values there.
        EXPECT_NEAR(eng::ease(e, 1e-4f), 0.0f, 0.02f);  // easeOutCirc starts steeply
        EXPECT_NEAR(eng::ease(e, 1.0f - 1e-4f), 1.0f, 0.01f);
        EXPECT_EQ(eng::easeFromName(eng::easeName(e)), e);
    }
    EXPECT_EQ(eng::easeFromName("EASEOUTEXPO"), Ease::easeOutExpo);
    // An unknown name gives an empty result here; it is the option parser that turns one into an
    // error.
    EXPECT_FALSE(eng::easeFromName("easeOutQuint").has_value());
}

TEST(Ease, ShapesOfTheCurves) {
    struct Case {
        Ease e;
        float minBelow;  // the lowest value reached is below this (or the curve never goes below 0)
        // Zero selects the opposite check, that the curve never rises above 1.
        float maxAbove;  // the highest value reached is above this
        bool monotonic;
    };
    // The bounces stay within 0 to 1 yet are not monotonic, while back, spring and elastic leave
    // that range at one end.
    const Case cases[] = {
        {Ease::linear, 0.0f, 0.0f, true},          {Ease::easeInCubic, 0.0f, 0.0f, true},
        {Ease::easeOutCubic, 0.0f, 0.0f, true},    {Ease::easeOutCirc, 0.0f, 0.0f, true},
        {Ease::easeOutExpo, 0.0f, 0.0f, true},     {Ease::spring, 0.0f, 1.05f, false},
        {Ease::easeInBack, -0.05f, 0.0f, false},   {Ease::easeOutBack, 0.0f, 1.05f, false},
        {Ease::easeOutElastic, 0.0f, 1.05f, false}, {Ease::easeOutBounce, 0.0f, 0.0f, false},
        {Ease::easeInBounce, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::easeName(c.e));
        float lo = 0.0f, hi = 0.0f, prev = 0.0f;
        bool monotonic = true;
        for (int i = 0; i <= 1000; ++i) {
            const float v = eng::ease(c.e, static_cast<float>(i) / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The small allowance keeps float rounding between neighbouring samples from counting
            // as a step back.
            monotonic = monotonic && v >= prev - 1e-6f;
            prev = v;
        }
        if (c.minBelow < 0.0f) EXPECT_LT(lo, c.minBelow);
        else EXPECT_GE(lo, 0.0f);
        if (c.maxAbove > 0.0f) EXPECT_GT(hi, c.maxAbove);
        else EXPECT_LE(hi, 1.0f + 1e-6f);
        EXPECT_EQ(monotonic, c.monotonic);
    }
    // Spring settles: late in the curve it is close to the target on both sides.
    EXPECT_NEAR(eng::ease(Ease::spring, 0.9f), 1.0f, 0.01f);
    // Bounces touch the ground (1) between the hops and rise again.
    EXPECT_NEAR(eng::ease(Ease::easeOutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    // The first landing is at 1/2.75, about 0.364, and the second at 2/2.75, about 0.727. At 0.55
    // the curve is near the far point of the hop between them, about 0.75.
    EXPECT_LT(eng::ease(Ease::easeOutBounce, 0.55f), 0.8f);
    // easeInBounce is easeOutBounce turned round in time and value, so 0.3 on one matches 0.7 on
    // the other.
    EXPECT_NEAR(eng::ease(Ease::easeInBounce, 0.3f), 1.0f - eng::ease(Ease::easeOutBounce, 0.7f), 1e-6f);
    // 0.5 cubed is 0.125, and the out curve gives 1 - 0.125 = 0.875 at the same point.
    EXPECT_NEAR(eng::ease(Ease::easeInCubic, 0.5f), 0.125f, 1e-6f);
    EXPECT_NEAR(eng::ease(Ease::easeOutCubic, 0.5f), 0.875f, 1e-6f);
}

// ---- Named options ---------------------------------------------------------------------

TEST(TweenOptions, NamesIgnoreCaseAndDefaultsApply) {
    const TweenSpec defaults = TweenSpec::fromOptions({});
    EXPECT_EQ(defaults.time, 1.0f);
    EXPECT_EQ(defaults.delay, 0.0f);
    EXPECT_EQ(defaults.easeType, Ease::easeOutExpo);
    EXPECT_EQ(defaults.loopType, LoopType::none);
    EXPECT_FALSE(defaults.isLocal);
    EXPECT_FALSE(defaults.ignoreTimeScale);

    const TweenSpec a = TweenSpec::fromOptions(
        {{"loopType", "pingPong"}, {"EASETYPE", Ease::linear}, {"time", 2}, {"IsLocal", true}, {"y", 0.16}});
    const TweenSpec b = TweenSpec::fromOptions(
        {{"looptype", LoopType::pingPong}, {"easetype", "LINEAR"}, {"Time", 2.0f}, {"islocal", true}, {"Y", 0.16f}});
    // Both lists must end in equal specs although one gives an int, a double and a name where the
    // other gives floats and an enum value. Equality matters beyond this test, because a repeated
    // equal request is recognised by it.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.loopType, LoopType::pingPong);
    EXPECT_EQ(a.y, 0.16f);
    // A misspelt key is an error, not a silently ignored option. The next two lines do the same
    // for a value of the wrong type and for an unknown curve name.
    EXPECT_THROW(TweenSpec::fromOptions({{"tiem", 1.0f}}), eng::ScriptError);
    EXPECT_THROW(TweenSpec::fromOptions({{"time", "long"}}), eng::ScriptError);
    EXPECT_THROW(TweenSpec::fromOptions({{"easetype", "easeOutQuint"}}), eng::ScriptError);
}

TEST(TweenOptions, ScaleToReadsOnlyScaleAndMoveIgnoresScale) {
    Fixture f;
    f.obj.setPosition({1, 1, 0});
    // The position given here must have no effect: the object is still at (1, 1, 0) at the end.
    f.tw.scaleTo(f.obj, {{"position", vec3(5, 5, 5)}, {"scale", vec3(2, 3, 1)}, {"time", 0.5f}});
    // With only a scale given, this move has no target, so it leaves the object where it is and
    // does not touch the scale either.
    f.tw.moveTo(f.obj, {{"scale", vec3(0.8f, -10.8f, 0)}, {"time", 0.3f}, {"islocal", true}});
    f.h.seconds(1.0f);
    EXPECT_EQ(f.obj.localScale(), vec3(2, 3, 1));
    EXPECT_EQ(f.obj.position(), vec3(1, 1, 0));
    // Single axes: the others keep the object's value.
    f.tw.scaleTo(f.obj, {{"x", 4.0f}, {"time", 0.5f}});
    f.h.seconds(1.0f);
    // Only x was requested; 3 and 1 are left over from the earlier scale tween.
    EXPECT_EQ(f.obj.localScale(), vec3(4, 3, 1));
}

// ---- Every kind reaches its target --------------------------------------------------------

TEST(TweenKinds, EachKindEndsExactlyOnItsTarget) {
    struct Case {
        const char* name;
        TweenKind kind;
        TweenSpec spec;
        // A plain function pointer is enough because the reading lambdas capture nothing.
        vec3 (*read)(const SceneObject&);
        vec3 expected;
        bool parented = false;
    };
    auto pos = [](const SceneObject& o) { return o.position(); };
    auto local = [](const SceneObject& o) { return o.localPosition(); };
    auto scale = [](const SceneObject& o) { return o.localScale(); };
    // The From, punch and shake kinds end where the object already was, so they expect its
    // starting position or scale. The path case gives a speed instead of a time: about 0.92 units
    // to the first point and 1 to the second, at 2 per second, take about 0.96 s.
    const Case cases[] = {
        {"move to", TweenKind::MoveTo, {.position = vec3(0.1f, -0.7f, 3.3f), .time = 0.7f}, pos, {0.1f, -0.7f, 3.3f}},
        {"local move", TweenKind::MoveTo, {.position = vec3(1, 2, 0), .isLocal = true}, local, {1, 2, 0}, true},
        {"move from", TweenKind::MoveFrom, {.position = vec3(5, 0, 0), .easeType = Ease::easeOutBack}, pos,
         {0.3f, 0.6f, 0}},
        {"path", TweenKind::MovePath, {.path = {vec3(1, 0, 0), vec3(1, 1, 0)}, .speed = 2.0f}, pos, {1, 1, 0}},
        {"scale to", TweenKind::ScaleTo, {.scale = vec3(0.41f, 0.41f, 0.41f), .time = 0.5f}, scale,
         {0.41f, 0.41f, 0.41f}},
        {"scale from", TweenKind::ScaleFrom, {.scale = vec3(0, 0, 0), .easeType = Ease::spring}, scale, {1, 1, 1}},
        {"punch position", TweenKind::PunchPosition, {.amount = vec3(0, 0.5f, 0)}, pos, {0.3f, 0.6f, 0}},
        {"punch scale", TweenKind::PunchScale, {.amount = vec3(1, 1, 1), .time = 0.5f}, scale, {1, 1, 1}},
        {"shake position", TweenKind::ShakePosition, {.y = 0.16f, .time = 0.4f}, pos, {0.3f, 0.6f, 0}},
        {"shake scale", TweenKind::ShakeScale, {.amount = vec3(0.2f, 0.2f, 0)}, scale, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        SceneObject& parent = f.h.object("Parent");
        // The shift and scale make local and world coordinates differ, so the local move would
        // miss its target if isLocal were ignored.
        parent.setPosition({-2, 1, 0});
        parent.setLocalScale({2, 2, 1});
        if (c.parented) f.obj.setParent(&parent);
        f.obj.setPosition({0.3f, 0.6f, 0});
        ASSERT_TRUE(f.tw.start(f.obj, c.kind, c.spec));
        // The shortest tween in the table lasts 0.4 s, so each of them is still running here.
        // After one more second each is over, as the longest take 1 s.
        f.h.seconds(0.25f);
        EXPECT_NE(c.read(f.obj), c.expected);  // under way
        f.h.seconds(1.0f);
        // Exact equality on purpose: the last update has to land on the target itself, not on a
        // rounded sum of steps.
        EXPECT_EQ(c.read(f.obj), c.expected);
        EXPECT_EQ(f.tw.count(f.obj), 0);
    }
}

TEST(TweenKinds, RotateToTakesTheShortWayToItsTarget) {
    Fixture f;
    f.obj.setEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees, so halfway is 360, the same as 0. The long way
    // would pass 180.
    f.tw.rotateTo(f.obj, {.rotation = vec3(0, 0, 10), .easeType = Ease::linear});
    f.h.seconds(0.5f);
    // The remainder maps angles just below 360 and just above 0 to small values around zero, so
    // either form passes.
    EXPECT_NEAR(std::remainder(f.obj.eulerAngles().z, 360.0f), 0.0f, 0.01f);  // through 0, not back round
    f.h.seconds(0.6f);
    EXPECT_NEAR(f.obj.eulerAngles().z, 10.0f, 1e-3f);

    f.tw.punchRotation(f.obj, {.amount = vec3(1, 1, 1), .time = 0.5f});
    f.h.seconds(1.0f);
    // A punch swings around the rotation it found and returns to it, here the 10 degrees left by
    // the rotation before.
    expectNear(f.obj.eulerAngles(), {0, 0, 10}, 1e-3f);
}

TEST(TweenKinds, MoveFromJumpsAtOnceAndTravelsHome) {
    Fixture f;
    SceneObject& start = f.h.object("Start");
    start.setPosition({5, 0, 0});
    f.tw.moveFrom(f.obj, {.position = start.position(), .time = 1.0f, .delay = 0.5f});
    // No frame has run yet, so the jump happens inside the call and does not wait for the delay.
    EXPECT_EQ(f.obj.position(), vec3(5, 0, 0));
    f.h.seconds(0.45f);
    EXPECT_EQ(f.obj.position(), vec3(5, 0, 0));  // waits out its delay where it jumped
    // 1.55 s in total, just past the 0.5 s delay and the 1 s of travel.
    f.h.seconds(1.1f);
    EXPECT_EQ(f.obj.position(), vec3(0, 0, 0));
}

TEST(TweenKinds, StartValueIsTakenWhenTheDelayEnds) {
    Fixture f;
    f.tw.moveTo(f.obj, {.position = vec3(20, 0, 0), .delay = 0.5f, .easeType = Ease::linear});
    f.h.seconds(0.25f);
    f.obj.setPosition({10, 0, 0});
    f.h.seconds(0.25f + 0.5f);
    // The delay ends with the object at 10, and half of the way to 20 gives 15. Had the start been
    // read at the call, the result would be 10. The tolerance leaves room for one frame of travel,
    // 10/60 or about 0.17.
    EXPECT_NEAR(f.obj.position().x, 15.0f, 0.2f);
}

TEST(TweenKinds, ValueTweenCallsItsUpdateWithEachValue) {
    Fixture f;
    auto& listener = f.h.script<Listener>("Holder");
    f.tw.valueTo(f.obj, {{"from", 1.0f}, {"to", 0.1f}, {"time", 0.5f}, {"easetype", "linear"},
                         {"onupdate", "OnValue"}, {"onupdatetarget", listener.object()},
                         {"oncomplete", "Done"}, {"oncompletetarget", listener.object()}});
    f.h.seconds(1.0f);
    // 0.5 s at 60 frames per second. The first call comes after one frame of progress, so the
    // start value 1.0 is not reported.
    ASSERT_EQ(listener.values.size(), 30u);
    // Read from the back the values must rise, which means they fall from first to last.
    EXPECT_TRUE(std::is_sorted(listener.values.rbegin(), listener.values.rend()));
    // One of 30 steps over a range of 0.9 is 0.03, so the first value is 0.97.
    EXPECT_NEAR(listener.values.front(), 1.0f - 0.9f / 30.0f, 1e-4f);
    EXPECT_EQ(listener.values.back(), 0.1f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Done"}));
    EXPECT_EQ(f.obj.position(), vec3(0, 0, 0));  // the carrier does not move
}

TEST(TweenKinds, PathMoveReportsItsDurationOnceRunningAndCallsBack) {
    Fixture f;
    // No callback target is named below, so the listener has to sit on the moving object itself.
    auto& listener = f.obj.add<Listener>();
    f.tw.movePath(f.obj, {{"path", std::vector<vec3>{{3, 0, 0}, {3, 4, 0}, {0, 4, 0}}}, {"speed", 5.0f},
                          {"easetype", "linear"}, {"onupdate", "Step"}, {"oncomplete", "Done"}});
    // The path also includes the way from the object to its first point, and its length is not
    // fixed until the tween has begun to run.
    EXPECT_FALSE(f.tw.pathDuration(f.obj).has_value());
    f.h.frames(1);
    ASSERT_TRUE(f.tw.pathDuration(f.obj).has_value());
    EXPECT_FLOAT_EQ(*f.tw.pathDuration(f.obj), 2.0f);  // 10 units at 5 per second
    f.h.seconds(0.6f);  // 37 frames: 3.08 units along, just past the first corner
    // 37 frames at 5/60 units each make 37/12, about 3.083. The first 3 units go along x and the
    // remaining 0.083 up y.
    expectNear(f.obj.position(), {3, 37.0f / 12.0f - 3.0f, 0}, 0.01f);
    f.h.seconds(1.5f);
    EXPECT_EQ(f.obj.position(), vec3(0, 4, 0));
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "Done"), 1);
    // Two seconds hold 120 frames. The test runs 127, and the 7 after the end must not bring
    // further updates.
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "Step"), 120);
}

TEST(TweenKinds, FadeFromGoesThroughTheRegisteredAlpha) {
    Fixture f;
    std::map<const SceneObject*, float> alphas{{&f.obj, 0.8f}};
    // Access to alpha is a pair of functions: the reader returns false for an object it does not
    // know, and the writer stores the new value.
    f.tw.addAlphaAccess({[&](const SceneObject& o, float& a) {
                             auto it = alphas.find(&o);
                             if (it == alphas.end()) return false;
                             a = it->second;
                             return true;
                         },
                         [&](SceneObject& o, float a) { alphas[&o] = a; }});
    SceneObject& plain = f.h.object("NoAlpha");
    EXPECT_TRUE(f.tw.fadeFrom(f.obj, {.alpha = 0.0f, .time = 0.5f}));
    // An object without any alpha still gets its request accepted; the checks below show that
    // nothing is written for it and that the tween is gone in the end.
    EXPECT_TRUE(f.tw.fadeFrom(plain, {.alpha = 0.0f, .time = 0.5f}));
    EXPECT_EQ(alphas[&f.obj], 0.0f);
    f.h.seconds(0.25f);
    EXPECT_GT(alphas[&f.obj], 0.0f);
    f.h.seconds(0.5f);
    EXPECT_EQ(alphas[&f.obj], 0.8f);
    // Looked up with count because operator[] would insert the very entry that must not exist.
    EXPECT_EQ(alphas.count(&plain), 0u);
    EXPECT_EQ(f.tw.count(plain), 0);
}

TEST(TweenKinds, ShakeIsRepeatableAndEndsWhereItStartedWhenStopped) {
    auto run = [] {
        Fixture f;
        f.obj.setPosition({1, 2, 0});
        // A pass of 0.4 s is 24 frames, so the 40 frames below reach into a second pass and the
        // shake is still running when it is stopped.
        f.tw.shakePosition(f.obj, {{"x", 0.3f}, {"y", 0.16f}, {"looptype", "loop"}, {"time", 0.4f}});
        std::vector<vec3> seen;
        for (int i = 0; i < 40; ++i) {
            f.h.frames(1);
            seen.push_back(f.obj.position());
            // The offset stays within the requested amount on each axis, and z, which was not
            // requested, does not move at all.
            EXPECT_LE(std::abs(seen.back().x - 1.0f), 0.3f + 1e-6f);
            EXPECT_LE(std::abs(seen.back().y - 2.0f), 0.16f + 1e-6f);
            EXPECT_EQ(seen.back().z, 0.0f);
        }
        f.tw.stop(f.obj);
        EXPECT_EQ(f.obj.position(), vec3(1, 2, 0));
        return seen;
    };
    const auto first = run();
    // Two fresh engines must give the same 40 positions bit for bit, so the shake may not draw on
    // anything that differs between runs.
    EXPECT_EQ(first, run());
    // Without this, a shake that stands still would pass the comparison above.
    EXPECT_NE(first[0], first[1]);
}

// ---- Loops ---------------------------------------------------------------------------

TEST(TweenLoops, LoopRestartsAndPingPongComesBack) {
    struct Case {
        LoopType loop;
        float after;
        float x;
    };
    // A pass takes 1 s. After 1.25 s a loop is a quarter into its second pass, at 0.25, while
    // pingPong is a quarter of the way back, at 0.75. After 2.5 s pingPong is on its third leg,
    // going outward again, at 0.5.
    const Case cases[] = {
        {LoopType::none, 1.25f, 1.0f},  {LoopType::loop, 1.25f, 0.25f},   {LoopType::pingPong, 1.25f, 0.75f},
        {LoopType::pingPong, 2.5f, 0.5f}, {LoopType::loop, 2.75f, 0.75f}, {LoopType::pingPong, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(eng::loopTypeName(c.loop)) + " after " + std::to_string(c.after));
        Fixture f;
        f.tw.moveTo(f.obj, {.position = vec3(1, 0, 0), .easeType = Ease::linear, .loopType = c.loop});
        f.h.seconds(c.after);
        EXPECT_NEAR(f.obj.position().x, c.x, 1e-3f);
        EXPECT_EQ(f.tw.count(f.obj), c.loop == LoopType::none ? 0 : 1);
    }
}

TEST(TweenLoops, ThousandsOfPassesDoNotDrift) {
    Fixture f;
    auto& listener = f.obj.add<Listener>();
    f.tw.moveTo(f.obj, {.position = vec3(1, 0, 0), .time = 0.5f, .easeType = Ease::linear,
                        .loopType = LoopType::pingPong, .onComplete = "Done"});
    // A leg is 30 frames. An even number of finished legs means the next one goes outward, so 15
    // frames more put the object halfway at 0.5.
    f.h.frames(3000 * 30 + 15);  // 3000 legs and a half
    EXPECT_NEAR(f.obj.position().x, 0.5f, 1e-3f);
    f.h.frames(15);
    EXPECT_NEAR(f.obj.position().x, 1.0f, 1e-3f);  // end of an outward leg
    EXPECT_TRUE(listener.calls.empty());  // a looping tween never completes
}

// More passes than any integer can count: the leg is still told from the pass count.
TEST(TweenLoops, ATinyTimeKeepsTheObjectOnItsPath) {
    for (LoopType loop : {LoopType::loop, LoopType::pingPong}) {
        SCOPED_TRACE(eng::loopTypeName(loop));
        Fixture f;
        // One frame holds about 1.7e36 passes of this length, far beyond a 64-bit integer. Where
        // in the leg the object lands carries no meaning, so only the range and the survival of
        // the tween are checked.
        f.tw.moveTo(f.obj, {.position = vec3(1, 0, 0), .time = 1e-38f, .easeType = Ease::linear, .loopType = loop});
        f.h.frames(3);
        EXPECT_GE(f.obj.position().x, 0.0f);
        EXPECT_LE(f.obj.position().x, 1.0f);
        EXPECT_EQ(f.tw.count(f.obj), 1);
    }
}

// ---- One per kind, pause, resume, stop ----------------------------------------------------

TEST(TweenRules, NewerRequestReplacesEqualRequestIsDropped) {
    Fixture f;
    const TweenSpec toA{.position = vec3(4, 0, 0), .easeType = Ease::linear};
    EXPECT_TRUE(f.tw.moveTo(f.obj, toA));
    // The same request on every frame neither restarts nor stacks.
    for (int i = 0; i < 60; ++i) {
        // The last of these calls comes after 59 frames, with the tween still running, so all 60
        // are dropped.
        EXPECT_FALSE(f.tw.moveTo(f.obj, toA));
        f.h.frames(1);
    }
    // Sixty frames are the full second. Had any repeat restarted the tween, the object would not
    // have arrived yet.
    EXPECT_EQ(f.obj.position(), vec3(4, 0, 0));

    EXPECT_TRUE(f.tw.moveTo(f.obj, {.position = vec3(0, 0, 0), .time = 0.5f}));
    EXPECT_TRUE(f.tw.moveTo(f.obj, {.position = vec3(0, 2, 0), .time = 0.5f}));  // replaces
    EXPECT_TRUE(f.tw.scaleTo(f.obj, {.scale = vec3(2, 2, 2), .time = 0.5f}));    // another kind: side by side
    // One move and one scale: the replaced move no longer counts.
    EXPECT_EQ(f.tw.count(f.obj), 2);
    f.h.seconds(0.6f);
    EXPECT_EQ(f.obj.position(), vec3(0, 2, 0));
    EXPECT_EQ(f.obj.localScale(), vec3(2, 2, 2));
}

TEST(TweenRules, PausedTweenIsReplacedByADifferentRequestAndKeptByAnEqualOne) {
    Fixture f;
    const TweenSpec grow{.scale = vec3(2, 2, 2), .easeType = Ease::linear};
    f.tw.scaleTo(f.obj, grow);
    f.h.seconds(0.5f);
    f.tw.pause(f.obj);
    // Asking again for what is already there does not resume it; the tween stays paused until
    // resume is called or a different request takes its place.
    EXPECT_FALSE(f.tw.scaleTo(f.obj, grow));
    EXPECT_TRUE(f.tw.isPaused(f.obj, TweenKind::ScaleTo));
    const vec3 held = f.obj.localScale();
    f.h.seconds(0.5f);
    EXPECT_EQ(f.obj.localScale(), held);

    // A different request clears the pause, and the new tween starts from the scale at which the
    // old one was held.
    EXPECT_TRUE(f.tw.scaleTo(f.obj, {.scale = vec3(3, 3, 3), .easeType = Ease::linear}));
    EXPECT_FALSE(f.tw.isPaused(f.obj, TweenKind::ScaleTo));
    f.h.seconds(1.0f);
    EXPECT_EQ(f.obj.localScale(), vec3(3, 3, 3));
}

// Two scripts: one starts a move on an item, the other pauses every tween of the item in
// the same frame (as an idle pulse switched off does).
class Mover : public eng::SceneScript {
    ENGINE_COMPONENT(Mover)
public:
    eng::Ref<SceneObject> item;
    void OnFrame() override {
        // Starts the move once only, in the same frame in which Freezer pauses.
        if (eng::clock::frameCount() == 2)
            engine().tweener().moveTo(*item, {.position = vec3(3, 0, 0), .time = 0.5f});
    }
};
// Its OnFrame has to run after Mover's in the shared frame, or there would be no move to pause
// yet. The test creates Mover first.
class Freezer : public eng::SceneScript {
    ENGINE_COMPONENT(Freezer)
public:
    eng::Ref<SceneObject> item;
    void OnFrame() override {
        if (eng::clock::frameCount() == 2) engine().tweener().pause(*item);
    }
    // Called by the test itself, outside the frame callbacks.
    void Thaw() { engine().tweener().resume(*item); }
};

TEST(TweenRules, PauseActsOnTweensStartedEarlierInTheSameFrameNotOnLaterOnes) {
    Fixture f;
    f.h.script<Mover>("Mover").item = &f.obj;
    auto& freezer = f.h.script<Freezer>("Freezer");
    freezer.item = &f.obj;
    // Two frames take both scripts to the one in which they act.
    f.h.frames(2);
    // A pause holds the tweens present at that moment and is not a lasting state of the object, so
    // this new one runs freely.
    f.tw.scaleTo(f.obj, {.scale = vec3(2, 2, 2), .time = 0.5f});  // after the pause: runs
    f.h.seconds(1.0f);
    EXPECT_EQ(f.obj.position(), vec3(0, 0, 0));
    EXPECT_EQ(f.obj.localScale(), vec3(2, 2, 2));
    // The finished scale tween has gone; the one left is the paused move, which still counts.
    EXPECT_EQ(f.tw.count(f.obj), 1);
    freezer.Thaw();
    // The move was paused before making any progress, so it needs its whole 0.5 s after the
    // resume.
    f.h.seconds(0.6f);
    EXPECT_EQ(f.obj.position(), vec3(3, 0, 0));
}

TEST(TweenRules, StopEndsEveryTweenWithoutCallbacks) {
    Fixture f;
    auto& listener = f.obj.add<Listener>();
    f.obj.setPosition({1, 0, 0});
    f.tw.moveTo(f.obj, {.position = vec3(5, 0, 0), .onComplete = "Done"});
    f.tw.punchScale(f.obj, {.amount = vec3(1, 1, 1), .onComplete = "Done"});
    f.tw.valueTo(f.obj, {.from = 0, .to = 1, .onComplete = "Done", .onUpdate = "OnValue"});
    f.h.seconds(0.3f);
    // Updates from the 0.3 s before the stop are expected; clearing them means that anything
    // recorded later came after it.
    listener.values.clear();
    f.tw.stop(f.obj);
    EXPECT_EQ(f.tw.count(f.obj), 0);
    EXPECT_EQ(f.obj.localScale(), vec3(1, 1, 1));  // the punch lets go of the scale
    // Unlike the punch, a stopped move neither returns to its start nor jumps to its target, but
    // stays where it had got to.
    const vec3 where = f.obj.position();
    f.h.seconds(1.5f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(f.obj.position(), where);
    f.tw.stop(f.obj);  // nothing left: no effect
}

// ---- Clocks, activity, lifetime ----------------------------------------------------------

TEST(TweenClocks, ScaledAndRealTimeAtSeveralTimeScales) {
    struct Case {
        float timeScale;
        bool realTime;
        float x;  // after 0.5 s of real time, linear 0 -> 1 in 1 s
    };
    // Scaled tweens cover 0.5 s times the time scale, so 1.3 gives 0.65 and 0 does not move.
    // Real-time ones cover 0.5 whatever the scale.
    const Case cases[] = {{0.0f, false, 0.0f}, {0.0f, true, 0.5f}, {1.0f, false, 0.5f},
                          {1.0f, true, 0.5f},  {1.3f, false, 0.65f}, {1.3f, true, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + (c.realTime ? " real" : " scaled"));
        Fixture f;
        f.h.engine().setTimeScale(c.timeScale);
        f.tw.moveTo(f.obj, {{"position", vec3(1, 0, 0)}, {"easetype", "linear"},
                            {"ignoretimescale", c.realTime}});
        f.h.seconds(0.5f);
        EXPECT_NEAR(f.obj.position().x, c.x, 1e-4f);
    }
}

TEST(TweenLifetime, InactiveObjectsHoldAndDestroyedObjectsEndTheirTweens) {
    Fixture f;
    SceneObject& parent = f.h.object("Parent");
    f.obj.setParent(&parent);
    f.tw.moveTo(f.obj, {.position = vec3(1, 0, 0), .easeType = Ease::linear});
    f.h.seconds(0.25f);
    // Only the parent is switched off, so this also shows that a child that is inactive through
    // its parent is held.
    parent.setActive(false);
    const vec3 held = f.obj.position();
    f.h.seconds(1.0f);
    EXPECT_EQ(f.obj.position(), held);
    parent.setActive(true);
    f.h.seconds(0.5f);
    // 0.25 s before the pause and 0.5 s after it make 0.75. The second spent inactive is not
    // caught up.
    EXPECT_NEAR(f.obj.position().x, 0.75f, 1e-3f);

    auto& listener = f.h.script<Listener>("Listener");
    // The callback goes to another object that outlives this one, so its silence proves that the
    // tween ended without completing and not merely that its receiver was gone.
    f.tw.scaleTo(f.obj, {.scale = vec3(2, 2, 2), .onComplete = "Done", .onCompleteTarget = &listener.object()});
    eng::destroy(f.obj);
    f.h.seconds(1.5f);
    EXPECT_EQ(f.tw.count(), 0);
    EXPECT_TRUE(listener.calls.empty());
}

TEST(TweenLifetime, PersistentObjectKeepsItsTweenAcrossSceneLoads) {
    Fixture f;
    eng::keepAcrossLoads(f.obj);
    SceneObject& local = f.h.object("SceneLocal");
    f.tw.moveTo(f.obj, {.position = vec3(2, 0, 0), .easeType = Ease::linear});
    f.tw.moveTo(local, {.position = vec3(2, 0, 0)});
    f.h.seconds(0.5f);
    // The load takes the scene's own object away together with its tween, while the kept object
    // carries on from halfway.
    f.h.loadScene("Next", [](eng::Engine&) {});
    f.h.seconds(0.6f);
    EXPECT_EQ(f.obj.position(), vec3(2, 0, 0));
    // This counts tweens on all objects: one has finished and the other ended with its object.
    EXPECT_EQ(f.tw.count(), 0);
}

// ---- Callbacks -----------------------------------------------------------------------

TEST(TweenCallbacks, CompletionByNameWithIntArgumentAndMissingMethods) {
    Fixture f;
    auto& listener = f.h.script<Listener>("Sequencer");
    // The parameter is an int, so the call must pick the Done overload that takes one.
    f.tw.moveTo(f.obj, {{"position", vec3(1, 0, 0)}, {"time", 0.2f}, {"oncomplete", "Done"},
                        {"oncompletetarget", listener.object()}, {"oncompleteparams", 7}});
    // Neither method exists on its receiver. The tween must still run to its end, without an error
    // and without a log line about the missing completion method.
    f.tw.scaleTo(f.obj, {{"scale", vec3(2, 2, 2)}, {"time", 0.2f}, {"oncomplete", "NoSuchMethod"},
                         {"oncompletetarget", listener.object()}, {"onupdate", "AlsoMissing"}});
    f.h.seconds(0.5f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Done(7)"}));
    EXPECT_EQ(f.obj.localScale(), vec3(2, 2, 2));
    EXPECT_FALSE(f.h.logContains("NoSuchMethod"));
}

// Each completion starts the next move of the same kind on the same object, from within the
// callback of the one just finished.
class Chain : public eng::SceneScript {
    ENGINE_COMPONENT(Chain)
public:
    int legs = 0;
    void Next() {
        // The first call starts a move to x 1 and the second to x 2; the third only counts. That
        // is why the test ends with 3 legs at position 2.
        if (++legs < 3)
            engine().tweener().moveTo(object(), {.position = vec3(static_cast<float>(legs), 0, 0), .time = 0.1f,
                                                 .onComplete = "Next"});
    }
    static void describe(eng::Describe<Chain>& d) { d.method("Next", &Chain::Next); }
};

TEST(TweenCallbacks, CompletionMayStartTheSameKindAgain) {
    Fixture f;
    auto& chain = f.obj.add<Chain>();
    // Target and position are equal here, yet the tween still takes its time and completes, which
    // sets the chain going.
    f.tw.moveTo(f.obj, {.position = vec3(0, 0, 0), .time = 0.1f, .onComplete = "Next"});
    f.h.seconds(1.0f);
    EXPECT_EQ(chain.legs, 3);
    EXPECT_EQ(f.obj.position(), vec3(2, 0, 0));
}

// An update callback that stops its own tween and starts enough others to move every
// tween in memory.
class Greedy : public eng::SceneScript {
    ENGINE_COMPONENT(Greedy)
public:
    int calls = 0;
    void OnValue(float) {
        ++calls;
        // This stops the tween whose update is being delivered, so the tweener must not go on
        // using it once the callback returns.
        engine().tweener().stop(object());
        // Each move gets its own new object, because on a single object the moves would replace
        // one another and only one would remain.
        for (int i = 0; i < 200; ++i)
            engine().tweener().moveTo(engine().createObject("Spawn"), {.position = vec3(1, 0, 0), .time = 0.1f});
    }
    static void describe(eng::Describe<Greedy>& d) { d.method("OnValue", &Greedy::OnValue); }
};

TEST(TweenCallbacks, UpdateMayStopItsOwnTweenAndStartManyMore) {
    Fixture f;
    auto& greedy = f.obj.add<Greedy>();
    // Update and completion share one method, so a completion sent by mistake would show up as an
    // extra call.
    f.tw.valueTo(f.obj, {.from = 0, .to = 1, .onComplete = "OnValue", .onUpdate = "OnValue"});
    f.h.frames(1);
    EXPECT_EQ(greedy.calls, 1);  // stopped: neither more updates nor its completion
    // Just the spawned moves; the value tween that caused them is no longer among them.
    EXPECT_EQ(f.tw.count(), 200);
    f.h.seconds(0.5f);
    EXPECT_EQ(greedy.calls, 1);
    EXPECT_EQ(f.tw.count(), 0);
}

// ---- Real-time cross-fade ----------------------------------------------------------------

TEST(CrossFade, RunsInRealTimeAndEndsWithItsOwner) {
    Fixture f;
    // Stops scaled time altogether, so any progress below comes from real time.
    f.h.engine().setTimeScale(0.0f);
    auto& owner = f.obj.add<Listener>();
    float alpha = -1.0f;
    // A cross-fade belongs to a component, not to an object, and hands each value to the function
    // it was given.
    f.tw.crossFade(owner, 0.0f, 1.0f, 0.5f, [&](float v) { alpha = v; });
    // The starting value is delivered during the call itself; alpha was set to -1 so that this
    // shows.
    EXPECT_EQ(alpha, 0.0f);
    f.h.seconds(0.25f);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_EQ(f.tw.count(f.obj), 0);  // not a tween of the object
    f.h.seconds(0.3f);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_FALSE(f.tw.isCrossFading(owner));

    f.tw.crossFade(owner, 1.0f, 0.0f, 1.0f, [&](float v) { alpha = v; });
    // A second fade for the same owner takes over. Halfway from 1 to 0.5 is 0.75, where the first
    // one would have given 0.5.
    f.tw.crossFade(owner, 1.0f, 0.5f, 1.0f, [&](float v) { alpha = v; });  // replaces
    f.h.seconds(0.5f);
    EXPECT_NEAR(alpha, 0.75f, 1e-4f);
    eng::destroy(f.obj);
    // Lets the destruction take effect before the value is noted; from then on the setter must not
    // be called again.
    f.h.frames(1);
    const float last = alpha;
    f.h.seconds(1.0f);
    EXPECT_EQ(alpha, last);
}

}  // namespace

namespace {

// No alpha access is registered here, so the engine itself must know how to reach the colour of
// both component types.
TEST(TweenFade, FadeFromReachesSpritesAndImages) {
    test::Harness h;
    auto& sprite = h.object("Sprite");
    auto& sr = sprite.add<eng::SpriteView>();
    auto& image = h.object("UiImage");
    auto& img = image.add<eng::UiImage>();
    // Set before the fade starts, because the alpha found at that moment is the one the tween
    // returns to.
    img.color.a = 0.8f;
    h.engine().tweener().fadeFrom(sprite, {{"alpha", 0.0f}, {"time", 1.0f}, {"easeType", "linear"}});
    h.engine().tweener().fadeFrom(image, {{"alpha", 0.0f}, {"time", 1.0f}, {"easeType", "linear"}});
    EXPECT_FLOAT_EQ(sr.color.a, 0.0f);
    h.frames(30);
    // 30 frames are half of the second, and the sprite is on its way from 0 to 1.
    EXPECT_NEAR(sr.color.a, 0.5f, 0.02f);
    h.seconds(1.0f);
    EXPECT_FLOAT_EQ(sr.color.a, 1.0f);
    // Each object goes back to its own alpha, so the image ends at 0.8 and not at full opacity.
    EXPECT_FLOAT_EQ(img.color.a, 0.8f);
}

}  // namespace
