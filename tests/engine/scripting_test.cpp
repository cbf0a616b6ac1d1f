// Registration, calls by name, StepEvent, DelayedCall and TimedRoutine.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/scheduler.hpp"
#include "engine/script.hpp"
#include "support/harness.hpp"

namespace {

using eng::SceneObject;

// Checks how scripts are called by name, how events pass calls on, and how delayed calls and
// routines run over time. The scripts write what happens to them into vectors, and the tests
// compare these, so order and number of calls count as much as content. Names work only for what a
// script's describe registers. Time moves when a test steps the harness, at 60 frames per second;
// a call or routine started by a test therefore goes on only through frames or seconds.
class Cook : public eng::SceneScript {
    ENGINE_COMPONENT(Cook)
public:
    std::vector<std::string> calls;
    eng::StepEvent OnComplete;
    // Counts the runs of Again, which uses it to stop the recursion. It is never set back, so it
    // serves one test per instance.
    int depth = 0;
    int cycles = 0;
    // -1 means that the wait has not ended, a value the clock cannot give.
    float lastWaitEnd = -1.0f;

    void Stir() { calls.push_back("Stir()"); }
    // Overloads that write different texts, so the record shows which one a call by name has
    // picked.
    void Stir(int n) { calls.push_back("Stir(" + std::to_string(n) + ")"); }
    void Stir(const std::string& s) { calls.push_back("Stir(" + s + ")"); }
    // Written as tenths in an int, since to_string on a float gives six decimals: 2.0 becomes
    // "Heat(20)".
    void Heat(float f) { calls.push_back("Heat(" + std::to_string(static_cast<int>(f * 10)) + ")"); }
    void Take(SceneObject* o) { calls.push_back(std::string("Take(") + (o ? o->name : "null") + ")"); }
    void Again() {
        calls.push_back("Again");
        // Fires the event that called it, from inside that call, until the third run. The limit is
        // what ends the recursion.
        if (++depth < 3) OnComplete.fire();
    }
    void Tick() {
        calls.push_back("Tick@" + std::to_string(eng::clock::frameCount()));
        // Also notes the call outside the script, where the note can still be read after the
        // script is destroyed.
        if (seen) seen->push_back("Tick");
    }
    // Destroys its own object and notes what of it still looks scheduled.
    void Vanish() {
        // Has to come first: the lines after it ask what is still scheduled once the object is
        // destroyed. They also read members, so the script must stay in memory until this method
        // returns.
        eng::destroy(object());
        if (seen)
            seen->push_back("invoking=" + std::to_string(isCallPending("Tick")) +
                            " routines=" + std::to_string(runningRoutineCount()));
    }
    // Belongs to the test and must outlive the script's last call. Null turns the extra record
    // off.
    std::vector<std::string>* seen = nullptr;

    // The part before the first wait runs inside StartRoutine; each step then follows one second
    // after the one before, so n steps take n seconds of game time.
    eng::TimedRoutine Steps(int n) {
        calls.push_back("steps-begin");
        for (int i = 0; i < n; ++i) {
            co_await eng::Wait(1.0f);
            calls.push_back("step" + std::to_string(i));
        }
    }
    eng::TimedRoutine RealWait() {
        co_await eng::WaitRealtime(1.0f);
        // Both wait routines note real time, even the one that waits in scaled time, so their
        // results can be compared on one clock.
        lastWaitEnd = eng::clock::realTime();
    }
    eng::TimedRoutine ScaledWait() {
        co_await eng::Wait(1.0f);
        lastWaitEnd = eng::clock::realTime();
    }
    eng::TimedRoutine Loop() {
        ++cycles;
        co_await eng::NextFrame();
        // Starts a new routine of the same name and then ends, so the chain lives on while each
        // link lasts one frame.
        StartRoutine("Loop");
    }
    eng::TimedRoutine Failing() {
        co_await eng::NextFrame();
        // Thrown after a wait, so the exception appears when the routine is resumed in a later
        // frame and not in the code that started it.
        throw eng::ScriptError("burnt");
    }
    eng::TimedRoutine SelfStop() {
        calls.push_back("before");
        // Stopping does not cut off code that is running: the routine goes on to its next co_await
        // and is not resumed from there.
        StopRoutine("SelfStop");
        calls.push_back("after");  // the current step finishes
        co_await eng::NextFrame();
        calls.push_back("never");
    }
    // Not registered in describe, so it has no name to be started by; the test passes the routine
    // object itself.
    eng::TimedRoutine FrameEnd() {
        co_await eng::EndOfFrame();
        calls.push_back("end-of-frame");
    }

    static void describe(eng::Describe<Cook>& d) {
        // &Cook::Stir alone is ambiguous between the three overloads; the Args tags tell the
        // compiler which one is meant. RealWait and ScaledWait are left out since they are started
        // by member pointer.
        d.field("OnComplete", &Cook::OnComplete)
            .method("Stir", eng::Args<>{}, &Cook::Stir)
            .method("Stir", eng::Args<int>{}, &Cook::Stir)
            .method("Stir", eng::Args<const std::string&>{}, &Cook::Stir)
            .method("Heat", &Cook::Heat)
            .method("Take", &Cook::Take)
            .method("Again", &Cook::Again)
            .method("Tick", &Cook::Tick)
            .method("Vanish", &Cook::Vanish)
            .routine("Steps", &Cook::Steps)
            .routine("Loop", &Cook::Loop)
            .routine("Failing", &Cook::Failing)
            .routine("SelfStop", &Cook::SelfStop);
    }
};

// Shares an object and a method name with Cook, to show that a send reaches more than the first
// component that fits.
class Other : public eng::SceneScript {
    ENGINE_COMPONENT(Other)
public:
    int stirred = 0;
    void Stir() { ++stirred; }
    static void describe(eng::Describe<Other>& d) { d.method("Stir", &Other::Stir); }
};

TEST(Registration, FieldsMethodsAndRoutinesAreDescribed) {
    const eng::ComponentType& t = Cook::staticType();
    EXPECT_EQ(t.name, "Cook");
    ASSERT_NE(t.field("OnComplete"), nullptr);
    EXPECT_STREQ(t.field("OnComplete")->kind.c_str(), "step event");
    EXPECT_EQ(t.methods.at("Stir").size(), 3u);
    EXPECT_NE(t.routine("Steps", eng::ArgKind::Int), nullptr);
    // The lookup also works backwards, from a member pointer to the registered name.
    EXPECT_EQ(*t.routineName(&Cook::Loop), "Loop");
}

TEST(CallsByName, OverloadChoiceAndInactiveTargets) {
    test::Harness h;
    auto& o = h.object("Bowl");
    auto& cook = o.add<Cook>();
    auto& other = o.add<Other>();
    auto& spoon = h.object("Spoon");
    // Calls by name must still arrive while the object is inactive, so the rest of the test runs
    // like this.
    o.setActive(false);
    struct Case {
        eng::Value arg;
        const char* expected;
    };
    // An empty value picks the version without parameters. There is no overload for bool, and true
    // must not turn into the int 1: it falls back to Stir() too.
    const Case cases[] = {{{}, "Stir()"}, {7, "Stir(7)"}, {std::string("fast"), "Stir(fast)"}, {true, "Stir()"}};
    for (const Case& c : cases) {
        cook.calls.clear();
        eng::send(o, "Stir", c.arg);
        // One send calls one overload per component, not all that might fit.
        ASSERT_EQ(cook.calls.size(), 1u);
        EXPECT_EQ(cook.calls[0], c.expected);
    }
    // Other has just the version without parameters, which ran for all four cases, including those
    // with an argument.
    EXPECT_EQ(other.stirred, 4);
    cook.calls.clear();
    eng::send(o, "Heat", 2);  // an int reaches a float parameter
    eng::send(o, "Take", eng::Ref<SceneObject>(&spoon));
    // An unknown name is passed over without an exception and leaves no trace in the record below.
    eng::send(o, "Missing");
    EXPECT_EQ(cook.calls, (std::vector<std::string>{"Heat(20)", "Take(Spoon)"}));
    eng::send(o, "Take", eng::Ref<SceneObject>());  // null object: the method decides
    EXPECT_EQ(cook.calls.back(), "Take(null)");
}

// A drop delivers the dragged item and what it met: a method of two objects, chosen only by the
// two-object send; a method of that name without parameters is called without them.
class Tray : public eng::SceneScript {
    ENGINE_COMPONENT(Tray)
public:
    std::vector<std::string> calls;
    // Takes pointers, so a missing object arrives as null and the method decides what to do with
    // it. Place takes references and cannot be called that way.
    void Drop(SceneObject* item, SceneObject* onto) {
        calls.push_back(std::string(item ? item->name : "null") + "->" + (onto ? onto->name : "null"));
    }
    void Tap() { calls.push_back("Tap"); }
    void Spill(SceneObject*, SceneObject*) { throw eng::ScriptError("spilt"); }
    void Place(SceneObject& item, SceneObject& onto) { calls.push_back(item.name + "=>" + onto.name); }
    static void describe(eng::Describe<Tray>& d) {
        d.method("Drop", &Tray::Drop).method("Tap", &Tray::Tap).method("Spill", &Tray::Spill).method("Place", &Tray::Place);
    }
};

// Sits on the same object as Tray and has a Spill that works, to show that the exception from
// Tray's Spill does not stop the send.
class Scale : public eng::SceneScript {
    ENGINE_COMPONENT(Scale)
public:
    int spilt = 0;
    void Spill(SceneObject*, SceneObject*) { ++spilt; }
    static void describe(eng::Describe<Scale>& d) { d.method("Spill", &Scale::Spill); }
};

TEST(CallsByName, TwoObjectMethods) {
    test::Harness h;
    auto& o = h.object("Table");
    auto& tray = o.add<Tray>();
    auto& scale = o.add<Scale>();
    auto& cake = h.object("Cake");
    auto& box = h.object("Box");
    // A lookup for one object argument must not find the method that takes two.
    EXPECT_EQ(Tray::staticType().method("Drop", eng::ArgKind::Object), nullptr);
    eng::send(o, "Drop", &cake, &box);
    eng::send(o, "Tap", &cake, &box);
    eng::send(o, "Drop", eng::Ref<SceneObject>(&cake));  // one argument: no such call
    eng::send(o, "Drop", nullptr, &box);
    eng::send(o, "Place", &cake, &box);
    eng::send(o, "Place", nullptr, &box);  // by reference: nothing to call it with
    // Six sends leave four entries: Drop with one argument and Place with a null object called
    // nothing.
    EXPECT_EQ(tray.calls, (std::vector<std::string>{"Cake->Box", "Tap", "null->Box", "Cake=>Box"}));
    // Each call is guarded on its own.
    eng::send(o, "Spill", &cake, &box);
    EXPECT_EQ(scale.spilt, 1);
    EXPECT_TRUE(h.logContains("spilt"));
}

TEST(CallsByName, SetActiveSwitchesTheTargetItself) {
    test::Harness h;
    // The test adds no script to this object, so the object itself must be what answers
    // "setActive".
    auto& panel = h.object("Terms");
    eng::StepEvent close;
    close.addBinding(&panel, "setActive", false);
    close.fire();
    EXPECT_FALSE(panel.isActiveSelf());
    eng::send(panel, "setActive", true);
    EXPECT_TRUE(panel.isActiveSelf());
    eng::send(panel, "setActive", 1);  // not a bool: no such call
    EXPECT_TRUE(panel.isActiveSelf());
}

TEST(StepEvents, BindingThatReinvokesItsOwnEvent) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    // Order matters: Again comes before Stir, so each nested firing starts before the outer one
    // has reached Stir.
    cook.OnComplete.addBinding(&cook.object(), "Again");
    cook.OnComplete.addBinding(&cook.object(), "Stir", 1);
    EXPECT_TRUE(cook.OnComplete.hasBindings());
    cook.OnComplete.fire();
    // The first firing runs Again, which fires a second time, and that a third. At depth 3 the
    // recursion stops, and Stir(1) then runs once for each of the three firings, from the inside
    // out.
    EXPECT_EQ(cook.calls,
              (std::vector<std::string>{"Again", "Again", "Again", "Stir(1)", "Stir(1)", "Stir(1)"}));
}

TEST(DelayedCalls, TimingRepeatCancelAndInactiveObjects) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.callLater("Tick", 0.0f);
    EXPECT_TRUE(cook.calls.empty());  // never inside the caller
    h.frames(1);
    // A delay of 0 means the next frame, and it is the first of this harness.
    EXPECT_EQ(cook.calls, (std::vector<std::string>{"Tick@1"}));

    cook.calls.clear();
    cook.object().setActive(false);
    cook.callLater("Tick", 0.5f);
    // Half a second is 30 frames: after 29 nothing may have happened, and the next one brings the
    // call.
    h.frames(29);
    EXPECT_TRUE(cook.calls.empty());
    h.frames(1);
    EXPECT_EQ(cook.calls.size(), 1u);  // fires while inactive

    cook.calls.clear();
    cook.callRepeating("Tick", 0.1f, 0.25f);
    h.seconds(1.0f);
    // The next call would be due at 1.1 seconds, beyond the second that has passed.
    EXPECT_EQ(cook.calls.size(), 4u);  // 0.1, 0.35, 0.6, 0.85
    cook.cancelCalls("Tick");
    EXPECT_FALSE(cook.isCallPending("Tick"));
    h.seconds(1.0f);
    EXPECT_EQ(cook.calls.size(), 4u);

    // A period of 0 (what a repeat of 10 frame deltas gives at time scale 0) is once per frame.
    cook.calls.clear();
    h.engine().setTimeScale(0.0f);
    // One frame has to pass before delta() shows the new time scale.
    h.frames(1);
    ASSERT_EQ(eng::clock::delta(), 0.0f);
    cook.callRepeating("Tick", 0.0f, 10.0f * eng::clock::delta());
    h.frames(5);
    EXPECT_EQ(cook.calls.size(), 5u);
    // Without a name, all pending calls of the script are cancelled.
    cook.cancelCalls();
    h.frames(1);
    EXPECT_EQ(cook.calls.size(), 5u);
}

TEST(DelayedCalls, EndWithTheObject) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.callLater("Tick", 0.1f);
    // Destroyed well before the call is due; the half second below runs past that moment.
    eng::destroy(cook.object());
    h.seconds(0.5f);  // no crash, nothing called on a freed script
    EXPECT_EQ(h.engine().objects().size(), 0u);
}

TEST(DelayedCalls, OneThatDestroysItsObjectEndsTheRestOfItsSchedule) {
    test::Harness h;
    // Kept in the test because Cook's own record goes away with the object.
    std::vector<std::string> seen;
    auto& cook = h.script<Cook>("Cook");
    cook.seen = &seen;
    // Gives the script a running routine, so the count of 0 that Vanish reports means something.
    cook.StartRoutine("Loop");
    cook.callLater("Vanish", 0.1f);
    cook.callLater("Tick", 0.1f);  // due in the same frame, after Vanish
    h.seconds(0.5f);
    // A single entry: Vanish ran, and Tick, though due in the same frame, did not.
    EXPECT_EQ(seen, (std::vector<std::string>{"invoking=0 routines=0"}));
    // Asks the scheduler as well as the script, so a routine left behind without its owner would
    // be noticed.
    EXPECT_EQ(h.engine().scheduler().routineCount(), 0);
    EXPECT_EQ(h.engine().objects().size(), 0u);
}

TEST(Routines, StartRunsToFirstWaitThenScaledWaits) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.StartRoutine(&Cook::Steps, 2);
    EXPECT_EQ(cook.calls, (std::vector<std::string>{"steps-begin"}));
    // One frame short of the second that the first wait takes.
    h.frames(59);
    EXPECT_EQ(cook.calls.size(), 1u);
    h.frames(1);
    EXPECT_EQ(cook.calls.back(), "step0");
    h.seconds(1.0f);
    EXPECT_EQ(cook.calls.back(), "step1");
    EXPECT_EQ(cook.runningRoutineCount(), 0);
}

TEST(Routines, ScaledAndRealWaitsUnderTimeScales) {
    struct Case {
        float scale;
        bool real;
        float expectedEnd;  // real seconds at which the wait ends, -1 for never
    };
    // At scale 1.3, 46 frames give about 0.997 seconds of game time and 47 give 1.018, so the wait
    // ends at 47/60, or 0.7833 real seconds. At scale 0 a scaled wait never ends, while a real one
    // is not affected.
    const Case cases[] = {{1.0f, false, 1.0f}, {1.3f, false, 0.7833f}, {0.0f, false, -1.0f},
                          {0.0f, true, 1.0f},  {1.3f, true, 1.0f}};
    for (const Case& c : cases) {
        // A new harness for each case starts the clock from zero, so lastWaitEnd can be compared
        // directly with the expected time.
        test::Harness h;
        h.engine().setTimeScale(c.scale);
        auto& cook = h.script<Cook>("Cook");
        if (c.real) cook.StartRoutine(&Cook::RealWait);
        else cook.StartRoutine(&Cook::ScaledWait);
        h.seconds(3.0f);
        if (c.expectedEnd < 0) EXPECT_LT(cook.lastWaitEnd, 0.0f) << c.scale;
        else EXPECT_NEAR(cook.lastWaitEnd, c.expectedEnd, 1.0f / 60.0f + 1e-4f) << c.scale << " " << c.real;
    }
}

TEST(Routines, StopByNameIncludingTheCallerAndSideBySide) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.StartRoutine("Steps", 5);
    // Starting a name again does not replace the first routine. Both run side by side, and
    // stopping by name ends both.
    cook.StartRoutine("Steps", 5);
    EXPECT_EQ(cook.runningRoutineCount(), 2);
    cook.StopRoutine("Steps");
    EXPECT_EQ(cook.runningRoutineCount(), 0);
    cook.calls.clear();
    cook.StartRoutine("SelfStop");
    h.frames(3);
    EXPECT_EQ(cook.calls, (std::vector<std::string>{"before", "after"}));
    cook.StartRoutine(cook.FrameEnd());
    h.frames(1);
    EXPECT_EQ(cook.calls.back(), "end-of-frame");
}

TEST(Routines, DieOnDeactivationAndDoNotStartOnInactive) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.StartRoutine("Steps", 3);
    // Off and on again without a frame between. That is enough to end the routine for good: it
    // does not resume when the object is active again.
    cook.object().setActive(false);
    cook.object().setActive(true);
    h.seconds(2.0f);
    EXPECT_EQ(cook.calls, (std::vector<std::string>{"steps-begin"}));
    cook.object().setActive(false);
    EXPECT_FALSE(cook.StartRoutine("Steps", 1));
    EXPECT_TRUE(h.logContains("Routine \"Steps\" of Cook not started"));
}

TEST(Routines, ErrorEndsOnlyThatRoutine) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.StartRoutine("Failing");
    cook.StartRoutine("Steps", 1);
    // A little more than the one second Steps waits for, so its step is due although Failing broke
    // down before it.
    h.seconds(1.1f);
    // The message names the script type, the object, the routine and the error text, enough to
    // find the source when many scripts are running.
    EXPECT_TRUE(h.logContains("Cook on \"Cook\" in Failing: burnt"));
    EXPECT_EQ(cook.calls.back(), "step0");
}

TEST(Routines, SelfRestartDoesNotGrowTheStack) {
    test::Harness h;
    auto& cook = h.script<Cook>("Cook");
    cook.StartRoutine("Loop");
    h.frames(10000);
    // One cycle at the start and one for each of the 10000 frames.
    EXPECT_EQ(cook.cycles, 10001);
    // The finished links of the chain must have been removed, or this count would grow with every
    // frame.
    EXPECT_EQ(cook.runningRoutineCount(), 1);
    EXPECT_EQ(h.engine().scheduler().routineCount(), 1);
}

}  // namespace

namespace {

class Station : public eng::SceneScript {
    ENGINE_COMPONENT(Station)
public:
    int count = 0;
    float speed = 1.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    std::vector<eng::Ref<eng::SceneObject>> tools;
    eng::StepEvent NextStep;
    // Adds and does not assign, so each call would show in the total.
    void Count(int n) { count += n; }
    static void describe(eng::Describe<Station>& d) {
        d.method("Count", &Station::Count)
            .field("count", &Station::count)
            .field("speed", &Station::speed)
            .field("label", &Station::label)
            .field("offset", &Station::offset)
            .field("tools", &Station::tools)
            .field("NextStep", &Station::NextStep);
    }
};

// Resolves paths among the harness's root objects and collects errors.
class FakeContext : public eng::LoadContext {
public:
    // Keeps a reference, so the engine must outlive the context.
    explicit FakeContext(eng::Engine& e) : engine_(e) {}
    // A failed lookup records an error and returns null, so loading can go on and collect further
    // errors.
    eng::SceneObject* resolveObject(const std::string& path) override {
        if (auto* o = engine_.find(path)) return o;
        error("no object \"" + path + "\"");
        return nullptr;
    }
    // The asset lookups return the address of the engine's own asset and, unlike resolveObject,
    // report nothing to the context.
    const eng::Sprite* sprite(const std::string& n) override { return &engine_.assets().sprite(n); }
    const eng::SoundClip* audioClip(const std::string& n) override { return &engine_.assets().audioClip(n); }
    const eng::MotionClip* animationClip(const std::string& n) override {
        return &engine_.assets().animationClip(n);
    }
    void error(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;

private:
    eng::Engine& engine_;
};

TEST(Registration, FieldsDriveAFixturesValues) {
    test::Harness h;
    auto& st = h.script<Station>("Station");
    // Has to exist before the load, since "tools" is resolved by looking for a root object of this
    // name.
    h.object("Whisk");
    FakeContext ctx(h.engine());
    const auto j = nlohmann::json::parse(R"({
        "count": 3, "speed": 0.5, "label": "oven", "offset": [1, 2, 3], "tools": ["Whisk", null],
        "NextStep": [{"target": "Station", "method": "Count", "arg": 2}]
    })");
    for (auto& [name, value] : j.items()) {
        const eng::FieldInfo* f = Station::staticType().field(name);
        ASSERT_NE(f, nullptr) << name;
        // Each value is loaded on its own, straight through the field's description and without a
        // scene file around it.
        f->load(st, value, ctx);
    }
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(st.count, 3);
    EXPECT_FLOAT_EQ(st.speed, 0.5f);
    EXPECT_EQ(st.label, "oven");
    EXPECT_EQ(st.offset, glm::vec3(1, 2, 3));
    ASSERT_EQ(st.tools.size(), 2u);
    EXPECT_EQ(st.tools[0]->name, "Whisk");
    // A null in the array leaves an empty reference in its place.
    EXPECT_FALSE(st.tools[1]);
    ASSERT_EQ(st.NextStep.bindingCount(), 1);
    // std::get throws if the argument was stored as another type, so this also checks that 2
    // stayed an int.
    EXPECT_EQ(std::get<int>(st.NextStep.bindings()[0].arg), 2);

    struct Bad {
        const char* field;
        const char* json;
    };
    // Covers wrong types, a vector with too few numbers, a bare string in place of an array, names
    // that match no object or method, a binding without a target, and an int too large for 32
    // bits.
    const Bad bad[] = {{"count", "1.5"}, {"count", "\"3\""}, {"speed", "true"}, {"offset", "[1, 2]"},
                       {"tools", "\"Whisk\""}, {"tools", "[\"Nope\"]"}, {"NextStep", "[{\"method\": \"X\"}]"},
                       {"NextStep", "[{\"target\": \"Station\", \"method\": \"Cuont\"}]"},
                       {"count", "4294967296"}};
    for (const Bad& b : bad) {
        // Without this, an error from an earlier case would make a value that was wrongly accepted
        // look rejected.
        ctx.errors.clear();
        // The same instance is used throughout, so it still holds the good values from above when
        // the bad ones are tried.
        Station::staticType().field(b.field)->load(st, nlohmann::json::parse(b.json), ctx);
        EXPECT_FALSE(ctx.errors.empty()) << b.field << " = " << b.json;
    }
    EXPECT_EQ(st.count, 3);  // a rejected value leaves the field as it was
}

}  // namespace
