// Objects, transforms, lifecycle, destroy, persistence, instantiate and lookup.
#include <algorithm>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/script.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;
using glm::vec3;

using test::Near;

// Records every hook it gets into a shared trace.
std::vector<std::string>* gTrace = nullptr;

// A script whose hooks write "label:hook" to the trace that `gTrace` points at, so a test can
// compare the whole order of events with one list. The flags make a hook misbehave on purpose:
// throw, destroy its own object or another, or ask for a scene load. Frames are counted in
// `frames` and not traced, so the expected lists do not depend on how many frames a test steps.
class Tracer : public eng::SceneScript {
    ENGINE_COMPONENT(Tracer)
public:
    std::string label = "t";
    bool throwInFrame = false;
    bool destroySelfInCreate = false;
    bool destroyBuddyWhenDestroyed = false;
    std::string loadWhenDestroyed;
    int frames = 0;
    eng::Ref<SceneObject> buddy;
    static void describe(eng::Describe<Tracer>& d) {
        // These are the two fields the instantiate test looks for on a copy: `label` is copied as
        // it is, `buddy` is remapped when it points inside the copied tree. The flags are not
        // listed.
        d.field("label", &Tracer::label).field("buddy", &Tracer::buddy);
    }
    void note(const char* what) {
        // `gTrace` is null outside a CoreTest, and hooks then record nothing.
        if (gTrace) gTrace->push_back(label + ":" + what);
    }
    void OnCreated() override {
        // Noted before the destroy request, so the trace shows that the hook ran even when the
        // object removes itself here.
        note("created");
        if (destroySelfInCreate) eng::destroy(object());
    }
    void OnEnabled() override { note("enabled"); }
    void OnDisabled() override { note("disabled"); }
    void OnStart() override { note("start"); }
    void OnFrame() override {
        // Counted before the throw, so `frames` includes the frames whose hook failed.
        ++frames;
        if (throwInFrame) throw eng::ScriptError("boom");
    }
    void OnDestroyed() override {
        note("destroyed");
        // Dereferencing a Ref to a dead object throws, so a test that sets the flag must point
        // `buddy` at an object that is still there.
        if (destroyBuddyWhenDestroyed) eng::destroy(*buddy);
        if (!loadWhenDestroyed.empty()) eng::loadScene(loadWhenDestroyed);
    }
};

// Points the global trace at this test's own vector and clears the pointer again before the vector
// dies. Each test's Harness is a local of the test body, so it is gone by the time TearDown runs.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

TEST(Transform, WorldAndLocalThroughRotatedScaledParents) {
    test::Harness h;
    SceneObject& parent = h.object("P");
    parent.setLocalPosition({1, 2, 0});
    parent.setEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 3, 1});
    SceneObject& child = h.object("C", &parent);
    child.setLocalPosition({1, 0, 0});
    // Scale x by 2, then rotate 90 degrees: (1,0) -> (2,0) -> (0,2), then offset.
    EXPECT_TRUE(Near(child.position(), {1, 4, 0}));
    child.setPosition({4, 2, 0});  // (3,0) from parent -> unrotate (0,-3) -> unscale (0,-1)
    EXPECT_TRUE(Near(child.localPosition(), {0, -1, 0}));
    EXPECT_TRUE(Near(child.position(), {4, 2, 0}));
    // The child has no rotation of its own yet, so its world angle is the parent's 90.
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 0, 90}));
    child.setEulerAngles({0, 0, 30});
    // A world angle of 30 under a parent turned by 90 needs a local angle of 30 - 90 = -60, which
    // is reported in the 0 to 360 range as 300.
    EXPECT_TRUE(Near(child.localEulerAngles(), {0, 0, 300}));
}

TEST(Transform, ZeroScaleAxisDoesNotBreakConversion) {
    test::Harness h;
    SceneObject& parent = h.object("P");
    parent.setLocalScale({1, 1, 0});
    parent.setLocalPosition({0, 0, 5});
    SceneObject& child = h.object("C", &parent);
    // The offset from the parent along z is 9 - 5 = 4, and no local z can produce it through a
    // scale of 0. The conversion gives 0 instead of dividing by zero, so the child reads back at
    // the parent's z of 5 while x and y are exact.
    child.setPosition({3, 4, 9});
    const vec3 lp = child.localPosition();
    EXPECT_TRUE(std::isfinite(lp.x) && std::isfinite(lp.y) && std::isfinite(lp.z));
    EXPECT_TRUE(Near(lp, {3, 4, 0}));
    EXPECT_TRUE(Near(child.position(), {3, 4, 5}));
}

TEST(Transform, ReparentKeepsWorldPositionAndSiblingIndex) {
    test::Harness h;
    SceneObject& a = h.object("A");
    a.setLocalPosition({10, 0, 0});
    a.setLocalScale({2, 2, 2});
    SceneObject& b = h.object("B");
    b.setLocalPosition({1, 1, 0});
    // Reparenting solves for the local values that keep the world ones: x is (1 - 10) / 2 = -4.5,
    // y is 1 / 2 = 0.5, and the scale is 1 / 2 to cancel the parent's 2.
    b.setParent(&a);
    EXPECT_TRUE(Near(b.position(), {1, 1, 0}));
    EXPECT_TRUE(Near(b.localPosition(), {-4.5f, 0.5f, 0}));
    EXPECT_TRUE(Near(b.localScale(), {0.5f, 0.5f, 0.5f}));
    SceneObject& c = h.object("C", &a);
    SceneObject& d = h.object("D", &a);
    EXPECT_EQ(d.siblingIndex(), 2);
    // The children were B, C, D. Moving D to index 0 shifts the other two back by one, giving D,
    // B, C.
    d.setSiblingIndex(0);
    EXPECT_EQ(a.child(0).name, "D");
    EXPECT_EQ(a.child(1).name, "B");
    EXPECT_EQ(c.siblingIndex(), 2);
    // Three children make 0 to 2 the valid indices, so 3 throws.
    EXPECT_THROW(a.child(3), eng::ScriptError);
    // D is a child of A, so this would close a cycle in the hierarchy; it is refused with an
    // exception.
    EXPECT_THROW(a.setParent(&d), eng::ScriptError);
}

TEST_F(CoreTest, LifecycleOrderOnLoadAndFirstActivation) {
    test::Harness h;
    // The labels are set after add(), and the trace still shows them, so the hooks of a scene wait
    // until its builder has returned. B is inactive and gets no hook at all. C is on an active
    // object but its script is disabled, so it gets created without enabled or start. Start comes
    // after the created and enabled hooks of the whole scene.
    h.loadScene("S", [](eng::Engine& e) {
        auto& a = e.createObject("A");
        a.add<Tracer>().label = "a";
        auto& b = e.createObject("B");
        b.setActive(false);
        b.add<Tracer>().label = "b";
        auto& c = e.createObject("C", &a);
        auto& t = c.add<Tracer>();
        t.label = "c";
        t.setEnabled(false);
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"a:created", "a:enabled", "c:created", "a:start"}));
    trace.clear();
    eng::find("A");  // smoke: lookup does not wake anything
    // B is reached through the object list because find() skips inactive objects. Outside a load,
    // created and enabled run inside setActive(), while start waits for the next frame.
    h.engine().objects()[1]->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:created", "b:enabled"}));
    h.frames(1);
    EXPECT_EQ(trace.back(), "b:start");
}

TEST_F(CoreTest, ThrowingHookIsLoggedAndNextFrameRuns) {
    test::Harness h;
    auto& t = h.script<Tracer>("Bad");
    t.throwInFrame = true;
    h.frames(2);
    EXPECT_EQ(t.frames, 2);
    // Two entries for two frames: a script that throws is neither disabled nor silenced, and the
    // message names the script, the object and the hook.
    EXPECT_EQ(h.logCount("Tracer on \"Bad\" in OnFrame: boom"), 2);
}

TEST_F(CoreTest, DestroyAtEndOfFrameWithNoFurtherCallbacks) {
    test::Harness h;
    auto& t = h.script<Tracer>("Gone");
    eng::Ref<SceneObject> ref = &t.object();
    eng::Ref<Tracer> sref = &t;
    // Lets the script start first, so the test covers an object that is fully running.
    h.frames(1);
    eng::destroy(t.object());
    EXPECT_TRUE(ref);  // still readable until the end of the frame
    EXPECT_TRUE(t.isDestroying());
    EXPECT_FALSE(t.isLive());
    h.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(sref);
    // A Ref whose target has died throws on access, which turns a stale handle into a script error
    // instead of a read of freed memory.
    EXPECT_THROW(ref->name, eng::ScriptError);
    EXPECT_EQ(trace.back(), "t:destroyed");
}

TEST_F(CoreTest, DestroyWithDelayAndDestroyInCreatedHook) {
    test::Harness h;
    auto& o = h.object("Later");
    eng::Ref<SceneObject> ref = &o;
    // The delay is checked from both sides: at 0.4 s the object is still there, at 0.6 s it is
    // gone.
    eng::destroy(o, 0.5f);
    h.seconds(0.4f);
    EXPECT_TRUE(ref);
    h.seconds(0.2f);
    EXPECT_FALSE(ref);

    auto& dup = h.object("Dup");
    // In a running scene, add() on an active object would wake the script at once, before the
    // label and the flag are set. Keeping the object inactive postpones OnCreated until
    // setActive(true).
    dup.setActive(false);
    auto& t = dup.add<Tracer>();
    t.label = "dup";
    t.destroySelfInCreate = true;
    dup.setActive(true);
    h.frames(1);
    // Destroying the object in its created hook cuts the lifecycle short: enabled and start do not
    // follow, and neither does destroyed.
    EXPECT_EQ(trace, (std::vector<std::string>{"dup:created"}));
}

TEST_F(CoreTest, ChildMovedOutOfADestroyedParentIsDestroyedToo) {
    test::Harness h;
    auto& parent = h.object("Tray");
    auto& child = h.script<Tracer>("Cup", &parent);
    eng::Ref<SceneObject> cup = &child.object();
    h.frames(1);
    eng::destroy(parent);
    child.object().setParent(nullptr);  // condemned at the call, wherever it goes afterwards
    h.frames(1);
    EXPECT_FALSE(cup);
    EXPECT_EQ(trace.back(), "t:destroyed");
}

TEST_F(CoreTest, HooksRunDuringUnloadMayDestroyPersistentObjectsAndAskForALoad) {
    test::Harness h;
    h.engine().registerScene("Next", [](eng::Engine& e) { e.createObject("Fresh"); });
    h.engine().registerScene("After", [](eng::Engine& e) { e.createObject("Later"); });
    auto& keep = h.object("Keeper");
    // As a persistent object Keeper would survive the load, so its end below can come only from
    // the destroy request that Temp makes while being unloaded.
    eng::keepAcrossLoads(keep);
    eng::Ref<SceneObject> kept = &keep;
    auto& t = h.script<Tracer>("Temp");
    t.buddy = &keep;
    t.destroyBuddyWhenDestroyed = true;
    t.loadWhenDestroyed = "After";
    // At the end of the first frame Temp is unloaded, and its destroyed hook asks for "After". The
    // load already under way still completes with "Next"; the new request is served at the end of
    // the second frame.
    h.engine().loadScene("Next");
    h.frames(1);
    EXPECT_EQ(h.engine().activeSceneName(), "Next");
    h.frames(1);
    EXPECT_FALSE(kept);  // its destroy was asked for during the unload and still happens
    EXPECT_EQ(h.engine().activeSceneName(), "After");  // a load asked for during an unload comes a frame later
    EXPECT_NE(eng::find("Later"), nullptr);
}

TEST_F(CoreTest, SceneLoadNullsHandlesAndKeepsPersistentObjects) {
    test::Harness h;
    h.engine().registerScene("Next", [](eng::Engine& e) { e.createObject("Fresh").tag = "Audio"; });
    auto& keep = h.object("Keeper");
    keep.tag = "Audio";
    auto& t = keep.add<Tracer>();
    eng::keepAcrossLoads(keep);
    eng::Ref<SceneObject> gone = &h.object("Temp");
    eng::Ref<SceneObject> kept = &keep;
    h.engine().loadScene("Next");
    EXPECT_EQ(h.engine().activeSceneName(), "Fixture");  // the load happens at the end of the frame
    h.frames(1);
    EXPECT_EQ(h.engine().activeSceneName(), "Next");
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
    // Keeper and the new scene's Fresh both carry the tag. The lookup below returns Keeper, the
    // older of the two.
    EXPECT_EQ(eng::countWithTag("Audio"), 2);
    EXPECT_EQ(eng::findWithTag("Audio"), kept.get());
    h.frames(1);
    // One frame before the load took effect and one after: a persistent script keeps its state and
    // goes on running across the change.
    EXPECT_EQ(t.frames, 2);
    // An unknown scene name does not throw. It is logged, and the current scene stays loaded.
    h.engine().loadScene("Nowhere");
    h.frames(1);
    EXPECT_EQ(h.engine().activeSceneName(), "Next");
    EXPECT_TRUE(h.logContains("\"Nowhere\" cannot be loaded"));
}

TEST_F(CoreTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    test::Harness h;
    SceneObject& tmpl = h.object("Bite");
    tmpl.tag = "food";
    SceneObject& inner = h.object("Inner", &tmpl);
    inner.setLocalPosition({0, 1, 0});
    SceneObject& outside = h.object("Outside");
    auto& t = tmpl.add<Tracer>();
    t.label = "copy";
    t.buddy = &inner;
    auto& t2 = inner.add<Tracer>();
    t2.label = "inner";
    t2.buddy = &outside;
    // Gives the template a rotation, so the zero angles expected on the copy show that this form
    // of instantiate(), given a position, does not take the rotation over.
    tmpl.setEulerAngles({0, 0, 45});
    // Drops the hooks the templates got when their scripts were added, so only those of the copies
    // are left to compare.
    trace.clear();

    SceneObject& copy = eng::instantiate(tmpl, {5, 5, 0});
    EXPECT_EQ(copy.name, "Bite");
    EXPECT_EQ(copy.tag, "food");
    EXPECT_TRUE(Near(copy.position(), {5, 5, 0}));
    EXPECT_TRUE(Near(copy.eulerAngles(), {0, 0, 0}));
    ASSERT_EQ(copy.childCount(), 1);
    auto* ct = copy.get<Tracer>();
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->label, "copy");
    EXPECT_EQ(ct->buddy.get(), &copy.child(0));  // points into the copy
    EXPECT_EQ(copy.child(0).get<Tracer>()->buddy.get(), &outside);  // outside the subtree: unchanged
    // Copies wake inside the call, parent before child, and the fields are already in place by
    // then: the first entry reads "copy:created" and not the default label "t". Start waits for
    // the next frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"copy:created", "copy:enabled", "inner:created", "inner:enabled"}));
    h.frames(1);
    EXPECT_EQ(trace.back(), "inner:start");
}

TEST_F(CoreTest, InstantiateUnderTheTemplateItselfCopiesTheTemplateAsItWas) {
    test::Harness h;
    SceneObject& tmpl = h.object("Stack");
    h.object("Layer", &tmpl);
    // The copy becomes a child of the object being copied. Its own content must be settled before
    // it is attached, or it would contain itself: the copy has just Layer, while the template now
    // has Layer and the copy, at index 1.
    SceneObject& copy = eng::instantiate(tmpl, {0, 1, 0}, &tmpl);
    EXPECT_EQ(tmpl.childCount(), 2);
    EXPECT_EQ(copy.childCount(), 1);
    EXPECT_EQ(&tmpl.child(1), &copy);
    EXPECT_EQ(copy.child(0).name, "Layer");
}

TEST(Lookup, FindByNameAndTagSeesOnlyActiveObjects) {
    test::Harness h;
    auto& a = h.object("Pan");
    a.tag = "tool";
    auto& b = h.object("Pan");
    b.tag = "tool";
    // Both objects share a name and a tag, so switching off the first made shows that a lookup
    // passes over inactive matches and goes on to the next one.
    a.setActive(false);
    EXPECT_EQ(eng::find("Pan"), &b);
    EXPECT_EQ(eng::countWithTag("tool"), 1);
    b.setActive(false);
    EXPECT_EQ(eng::find("Pan"), nullptr);
    EXPECT_EQ(eng::findWithTag("tool"), nullptr);
}

TEST(Checked, ParseIntAndIndex) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Spaces around the number and one leading sign are accepted; a gap between sign and digits,
    // trailing letters and an empty text are not. The limits of int are exact: 2147483647 parses,
    // and one more is rejected instead of wrapping round.
    const Case cases[] = {{"12", 12},       {" -7 ", -7},       {"+3", 3},        {"", std::nullopt},
                          {"1a", std::nullopt}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
                          {"-2147483648", INT32_MIN}, {"- 1", std::nullopt}, {"Player", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(eng::tryParseInt(c.text), c.value) << c.text;
    // For text that is not a number parseInt() throws where tryParseInt() returns an empty
    // optional.
    EXPECT_THROW(eng::parseInt("Finish"), eng::ScriptError);
    std::vector<int> v{1, 2};
    EXPECT_EQ(eng::at(v, 1), 2);
    EXPECT_THROW(eng::at(v, 2), eng::ScriptError);
    // A negative index is rejected as such and not turned into a huge unsigned one.
    EXPECT_THROW(eng::at(v, -1), eng::ScriptError);
}

TEST(Clocks, TimeScaleFixedStepsAndRandom) {
    test::Harness h;
    h.engine().setTimeScale(0.0f);
    // At time scale 0 the game clock stands still while real time runs on: 6 frames of 1/60 s make
    // 0.1 s.
    h.frames(6);
    EXPECT_FLOAT_EQ(h.engine().time(), 0.0f);
    EXPECT_NEAR(h.engine().realTime(), 0.1f, 1e-5f);
    h.engine().setTimeScale(1.0f);

    eng::Engine a(eng::EngineConfig{1.0f / 60.0f, 42, {}});
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(a.randomRange(0, 5));
    // Seeding again with the configured value of 42 restarts the sequence, so the next 20 draws
    // must repeat the first 20.
    a.seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.randomRange(0, 5), first[i]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 5);
    // The integer range excludes its upper bound, so 3 to 3 is empty; it returns the lower bound
    // instead of failing. The float range below may include both ends.
    EXPECT_EQ(a.randomRange(3, 3), 3);
    const float f = a.randomRange(1.0f, 2.0f);
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
}

}  // namespace

namespace {

TEST_F(CoreTest, ObjectsBuiltUnderAPersistentParentWakeWithTheScene) {
    test::Harness h;
    auto& keep = h.object("Keeper");
    eng::keepAcrossLoads(keep);
    eng::Ref<SceneObject> kept = &keep;
    // Guest is built by the new scene but hangs under an object that was there before it, so
    // waking only the scene's own roots would miss it. The Ref is captured by value and read when
    // the builder runs.
    h.loadScene("Next", [kept](eng::Engine& e) { e.createObject("Guest", kept.get()).add<Tracer>().label = "g"; });
    EXPECT_EQ(trace, (std::vector<std::string>{"g:created", "g:enabled", "g:start"}));
}

}  // namespace

// ---- Hooks that change what the engine walks ---------------------------------------------------

namespace {

// Changes the hierarchy from one of its hooks, as persistent scripts and spawners do.
class Shifter : public eng::SceneScript {
    // The tests set `hook` and `act` before the object wakes, so that the change to the hierarchy
    // happens while the engine is in the middle of walking it.
    ENGINE_COMPONENT(Shifter)
public:
    enum class Hook { Created, Disabled, Destroyed };
    enum class Act { LeaveParent, MoveToBack, AddSibling, AddRoot };
    Hook hook = Hook::Created;
    Act act = Act::LeaveParent;
    static void describe(eng::Describe<Shifter>&) {}
    void OnCreated() override { at(Hook::Created); }
    void OnDisabled() override { at(Hook::Disabled); }
    void OnDestroyed() override { at(Hook::Destroyed); }

private:
    void at(Hook h) {
        // The three hooks all call this, and only the chosen one acts, so each script changes the
        // hierarchy from a single place in its lifecycle.
        if (h != hook) return;
        SceneObject& me = object();
        switch (act) {
            case Act::LeaveParent: me.setParent(nullptr); break;
            // 99 is beyond the number of siblings in these tests, so it stands for the last place.
            case Act::MoveToBack: me.setSiblingIndex(99); break;
            // Made under the same parent, so the new object joins the very list of children that
            // may be being walked. Its Tracer shows whether it was woken and destroyed along with
            // the rest.
            case Act::AddSibling: engine().createObject("Added", me.parent()).add<Tracer>().label = "added"; break;
            case Act::AddRoot: engine().createObject("Added").add<Tracer>().label = "added"; break;
        }
    }
};

const char* actName(Shifter::Act a) {
    switch (a) {
        case Shifter::Act::LeaveParent: return "leaves its parent";
        case Shifter::Act::MoveToBack: return "moves behind its siblings";
        case Shifter::Act::AddSibling: return "adds a sibling";
        case Shifter::Act::AddRoot: return "adds a root object";
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return "?";
}

// Counts the trace entries of one label. rfind() from position 0 can match only at the start, and
// the colon keeps a label from matching a longer one that begins with it: "next" counts
// "next:start" but would not count "nextdoor:start".
int hooksOf(const std::vector<std::string>& trace, const std::string& label) {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(),
                                          [&](const std::string& t) { return t.rfind(label + ":", 0) == 0; }));
}

// A group of [First, Shifter, Next, Last]: whatever the shifter does in its hook, its siblings
// wake on a scene load and on activation, and go to sleep on deactivation, each exactly once.
TEST_F(CoreTest, AHookThatChangesTheHierarchyStrandsNoSibling) {
    enum class When { SceneLoad, Activation, Deactivation };
    for (When when : {When::SceneLoad, When::Activation, When::Deactivation})
        for (Shifter::Act act : {Shifter::Act::LeaveParent, Shifter::Act::MoveToBack, Shifter::Act::AddSibling}) {
            SCOPED_TRACE(std::string(actName(act)) + (when == When::SceneLoad    ? " on a scene load"
                                                      : when == When::Activation ? " on activation"
                                                                                 : " on deactivation"));
            trace.clear();
            test::Harness h;
            h.loadScene("Menu", [&](eng::Engine& e) {
                SceneObject& group = e.createObject("Group");
                // For the activation case the group starts out inactive, so its children sleep
                // through the load and wake together in setActive() below.
                group.setActive(when != When::Activation);
                e.createObject("First", &group).add<Tracer>().label = "first";
                auto& s = e.createObject("Shifter", &group).add<Shifter>();
                s.act = act;
                // The shifter has to act during the walk under test: in created for the two ways
                // of waking, in disabled for going to sleep.
                s.hook = when == When::Deactivation ? Shifter::Hook::Disabled : Shifter::Hook::Created;
                e.createObject("Next", &group).add<Tracer>().label = "next";
                e.createObject("Last", &group).add<Tracer>().label = "last";
            });
            // Taken from the object list because find() would not see the group while it is
            // inactive.
            SceneObject* g = h.engine().objects().front().get();
            ASSERT_EQ(g->name, "Group");
            if (when == When::Activation) g->setActive(true);
            h.frames(1);
            if (when == When::Deactivation) {
                // Clears the waking hooks, so that one entry per label, the disabled one, is left
                // to count.
                trace.clear();
                g->setActive(false);
                h.frames(1);
            }
            const bool awake = when != When::Deactivation;
            for (const char* name : {"First", "Next", "Last"}) {
                SceneObject* o = g->findChild(name);
                ASSERT_NE(o, nullptr) << name;
                EXPECT_EQ(o->isActiveInTree(), awake) << name;
            }
            // created, enabled, start; or disabled.
            for (const char* label : {"first", "next", "last"}) EXPECT_EQ(hooksOf(trace, label), awake ? 3 : 1) << label;
            if (act == Shifter::Act::AddSibling) {
                // The added object must share the state of its parent: awake in a woken group, and
                // not active in the tree when it was made while the group was going to sleep.
                SceneObject* added = g->findChild("Added");
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(added->isActiveInTree(), awake);
            }
            if (when == When::Deactivation) {
                // Being marked inactive is not enough; three more frames must leave the count
                // unchanged, which shows that the sibling has also left the frame loop.
                const int framesBefore = g->findChild("Next")->get<Tracer>()->frames;
                h.frames(3);
                EXPECT_EQ(g->findChild("Next")->get<Tracer>()->frames, framesBefore) << "no frames under an inactive parent";
            }
        }
}

// The destroy pass and the unload go over what was condemned, whatever its hooks move out or add.
TEST_F(CoreTest, DestroyHooksThatChangeTheHierarchyLeaveNothingBehind) {
    struct Case {
        const char* what;
        Shifter::Hook hook;
        Shifter::Act act;
    };
    const Case cases[] = {
        {"a child that leaves in its disabled hook", Shifter::Hook::Disabled, Shifter::Act::LeaveParent},
        {"a child that leaves in its destroyed hook", Shifter::Hook::Destroyed, Shifter::Act::LeaveParent},
        {"a child that moves behind its siblings", Shifter::Hook::Disabled, Shifter::Act::MoveToBack},
        {"a child that adds a sibling", Shifter::Hook::Destroyed, Shifter::Act::AddSibling},
        {"a child that adds a root object", Shifter::Hook::Destroyed, Shifter::Act::AddRoot},
    };
    // Runs each case through both ways of removing a tree, an explicit destroy and a scene unload,
    // since the hooks must leave nothing behind in either.
    for (const bool byLoad : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byLoad ? ", scene unloaded" : ", parent destroyed"));
            trace.clear();
            test::Harness h;
            h.engine().registerScene("Next", [](eng::Engine& e) { e.createObject("Fresh"); });
            SceneObject& tray = h.object("Tray");
            SceneObject& cupObject = h.object("Cup", &tray);
            cupObject.setActive(false);  // woken once it knows what to do
            auto& s = cupObject.add<Shifter>();
            s.hook = c.hook;
            s.act = c.act;
            cupObject.setActive(true);
            h.script<Tracer>("Saucer", &tray).label = "saucer";
            h.script<Tracer>("Spoon", &tray).label = "spoon";
            // The Ref follows the object and not its place in the tree, so it still tells whether
            // the shifter died after leaving its parent.
            eng::Ref<SceneObject> cup = &s.object();
            h.frames(1);
            // Removes the waking hooks, some of them recorded under the default label because the
            // labels are set after the scripts were added.
            trace.clear();
            // Both requests take effect at the end of the frame stepped next, so the hooks that
            // change the hierarchy run inside that frame.
            if (byLoad) h.engine().loadScene("Next");
            else eng::destroy(tray);
            h.frames(1);
            EXPECT_FALSE(cup);
            for (const char* label : {"saucer", "spoon"}) EXPECT_EQ(hooksOf(trace, label), 2) << label;  // disabled, destroyed
            if (c.act == Shifter::Act::AddSibling || (byLoad && c.act == Shifter::Act::AddRoot)) {
                // What a hook made in a condemned tree, or while its scene unloads, goes with it.
                EXPECT_EQ(trace.back(), "added:destroyed");
                for (auto& o : h.engine().objects()) EXPECT_NE(o->name, "Added");
            }
            // After a load just Fresh remains. After a destroy nothing does, unless a hook added a
            // root object: that one belongs to the running scene and not to the destroyed tray, so
            // it stays.
            std::size_t expected = byLoad ? 1 : 0;
            if (!byLoad && c.act == Shifter::Act::AddRoot) expected = 1;  // a new root of the running scene
            EXPECT_EQ(h.engine().objects().size(), expected);
        }
}

TEST_F(CoreTest, AnObjectTakenOutOfATreeNotYetAwakeWakesWhereItIsPut) {
    test::Harness h;
    h.loadScene("Shelf", [](eng::Engine& e) {
        SceneObject& box = e.createObject("Box");
        auto& t = e.createObject("Jar", &box).add<Tracer>();
        t.label = "jar";
        // The move happens inside the builder, before anything has been woken. Jar must then wake
        // once, as a root: the exact trace below fails if it is missed, and also if it is woken
        // both under Box and at its new place.
        t.object().setParent(nullptr);
    });
    SceneObject* jar = eng::find("Jar");
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->parent(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"jar:created", "jar:enabled", "jar:start"}));
}

TEST_F(CoreTest, KeepingAChildAcrossLoadsTakesItOutOfItsParentAlone) {
    test::Harness h;
    h.engine().registerScene("Next", [](eng::Engine& e) { e.createObject("Fresh"); });
    SceneObject& group = h.object("Group");
    group.setLocalPosition({2, 0, 0});
    SceneObject& music = h.object("Music", &group);
    music.setLocalPosition({1, 1, 0});
    h.object("Sibling", &group);
    // A persistent object cannot stay under a parent that is about to be unloaded, so Music
    // becomes a root. Its world position is kept: (2, 0) + (1, 1) = (3, 1). Group is not made
    // persistent by this, and it goes with Sibling in the load below.
    eng::keepAcrossLoads(music);
    EXPECT_EQ(music.parent(), nullptr);
    EXPECT_TRUE(Near(music.position(), {3, 1, 0}));
    EXPECT_TRUE(music.isPersistent());
    EXPECT_FALSE(group.isPersistent());
    eng::Ref<SceneObject> kept = &music, left = &group;
    h.engine().loadScene("Next");
    h.frames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(left);
    EXPECT_EQ(eng::find("Sibling"), nullptr);
}

// Hooks of the first scene run before any frame; they read the frame time that frame will have.
class ClockReader : public eng::SceneScript {
    // Each hook stores the pair {scaled delta, unscaled delta} that it sees and replaces the pair
    // from its previous call, so an empty vector means the hook has not run.
    ENGINE_COMPONENT(ClockReader)
public:
    std::vector<float> created, started, stepped, framed;
    static void describe(eng::Describe<ClockReader>&) {}
    void OnCreated() override { created = {eng::clock::delta(), eng::clock::unscaledDelta()}; }
    void OnStart() override { started = {eng::clock::delta(), eng::clock::unscaledDelta()}; }
    void OnPhysicsStep() override { stepped = {eng::clock::delta(), eng::clock::unscaledDelta()}; }
    void OnFrame() override { framed = {eng::clock::delta(), eng::clock::unscaledDelta()}; }
};

TEST(Clocks, TheFrameTimeBeforeTheFirstFrameIsTheFrameDelta) {
    test::Harness h(eng::EngineConfig{1.0f / 30.0f, 1, {}});
    eng::Ref<ClockReader> r;
    // The Ref is filled in by the builder, so it can be used as soon as loadScene() returns.
    h.loadScene("First", [&r](eng::Engine& e) { r = &e.createObject("Reader").add<ClockReader>(); });
    const std::vector<float> frame{1.0f / 30.0f, 1.0f / 30.0f};
    // No frame has been stepped yet, but the created and started hooks have run and must already
    // read 1/30 s, not 0.
    EXPECT_EQ(r->created, frame);
    EXPECT_EQ(r->started, frame);
    h.frames(1);
    EXPECT_EQ(r->framed, frame);
    // Inside a physics step the scaled delta is the fixed step, while the unscaled one still gives
    // the frame time of 1/30 s.
    EXPECT_EQ(r->stepped, (std::vector<float>{eng::Engine::kFixedStep, 1.0f / 30.0f}));

    eng::Engine later;  // a frame delta set before the first frame is the frame time from then on
    later.setFrameDelta(0.05f);
    EXPECT_FLOAT_EQ(later.delta(), 0.05f);
    // The scale applies to delta() alone: 0.05 * 0.5 = 0.025, with unscaledDelta() still at 0.05.
    // It takes effect at once, with no frame needed in between.
    later.setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(later.delta(), 0.025f);
    EXPECT_FLOAT_EQ(later.unscaledDelta(), 0.05f);
}

}  // namespace
