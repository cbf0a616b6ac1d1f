// Objects, transforms, lifecycle, destroy, persistence, instantiate and lookup.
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
        d.field("label", &Tracer::label).field("buddy", &Tracer::buddy);
    }
    void note(const char* what) {
        if (gTrace) gTrace->push_back(label + ":" + what);
    }
    void OnCreated() override {
        note("created");
        if (destroySelfInCreate) eng::destroy(object());
    }
    void OnEnabled() override { note("enabled"); }
    void OnDisabled() override { note("disabled"); }
    void OnStart() override { note("start"); }
    void OnFrame() override {
        ++frames;
        if (throwInFrame) throw eng::ScriptError("boom");
    }
    void OnDestroyed() override {
        note("destroyed");
        if (destroyBuddyWhenDestroyed) eng::destroy(*buddy);
        if (!loadWhenDestroyed.empty()) eng::loadScene(loadWhenDestroyed);
    }
};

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
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 0, 90}));
    child.setEulerAngles({0, 0, 30});
    EXPECT_TRUE(Near(child.localEulerAngles(), {0, 0, 300}));
}

TEST(Transform, ZeroScaleAxisDoesNotBreakConversion) {
    test::Harness h;
    SceneObject& parent = h.object("P");
    parent.setLocalScale({1, 1, 0});
    parent.setLocalPosition({0, 0, 5});
    SceneObject& child = h.object("C", &parent);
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
    b.setParent(&a);
    EXPECT_TRUE(Near(b.position(), {1, 1, 0}));
    EXPECT_TRUE(Near(b.localPosition(), {-4.5f, 0.5f, 0}));
    EXPECT_TRUE(Near(b.localScale(), {0.5f, 0.5f, 0.5f}));
    SceneObject& c = h.object("C", &a);
    SceneObject& d = h.object("D", &a);
    EXPECT_EQ(d.siblingIndex(), 2);
    d.setSiblingIndex(0);
    EXPECT_EQ(a.child(0).name, "D");
    EXPECT_EQ(a.child(1).name, "B");
    EXPECT_EQ(c.siblingIndex(), 2);
    EXPECT_THROW(a.child(3), eng::ScriptError);
    EXPECT_THROW(a.setParent(&d), eng::ScriptError);
}

TEST_F(CoreTest, LifecycleOrderOnLoadAndFirstActivation) {
    test::Harness h;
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
    EXPECT_EQ(h.logCount("Tracer on \"Bad\" in OnFrame: boom"), 2);
}

TEST_F(CoreTest, DestroyAtEndOfFrameWithNoFurtherCallbacks) {
    test::Harness h;
    auto& t = h.script<Tracer>("Gone");
    eng::Ref<SceneObject> ref = &t.object();
    eng::Ref<Tracer> sref = &t;
    h.frames(1);
    eng::destroy(t.object());
    EXPECT_TRUE(ref);  // still readable until the end of the frame
    EXPECT_TRUE(t.isDestroying());
    EXPECT_FALSE(t.isLive());
    h.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(sref);
    EXPECT_THROW(ref->name, eng::ScriptError);
    EXPECT_EQ(trace.back(), "t:destroyed");
}

TEST_F(CoreTest, DestroyWithDelayAndDestroyInCreatedHook) {
    test::Harness h;
    auto& o = h.object("Later");
    eng::Ref<SceneObject> ref = &o;
    eng::destroy(o, 0.5f);
    h.seconds(0.4f);
    EXPECT_TRUE(ref);
    h.seconds(0.2f);
    EXPECT_FALSE(ref);

    auto& dup = h.object("Dup");
    dup.setActive(false);
    auto& t = dup.add<Tracer>();
    t.label = "dup";
    t.destroySelfInCreate = true;
    dup.setActive(true);
    h.frames(1);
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
    eng::keepAcrossLoads(keep);
    eng::Ref<SceneObject> kept = &keep;
    auto& t = h.script<Tracer>("Temp");
    t.buddy = &keep;
    t.destroyBuddyWhenDestroyed = true;
    t.loadWhenDestroyed = "After";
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
    EXPECT_EQ(eng::countWithTag("Audio"), 2);
    EXPECT_EQ(eng::findWithTag("Audio"), kept.get());
    h.frames(1);
    EXPECT_EQ(t.frames, 2);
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
    tmpl.setEulerAngles({0, 0, 45});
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
    EXPECT_EQ(trace, (std::vector<std::string>{"copy:created", "copy:enabled", "inner:created", "inner:enabled"}));
    h.frames(1);
    EXPECT_EQ(trace.back(), "inner:start");
}

TEST_F(CoreTest, InstantiateUnderTheTemplateItselfCopiesTheTemplateAsItWas) {
    test::Harness h;
    SceneObject& tmpl = h.object("Stack");
    h.object("Layer", &tmpl);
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
    const Case cases[] = {{"12", 12},       {" -7 ", -7},       {"+3", 3},        {"", std::nullopt},
                          {"1a", std::nullopt}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
                          {"-2147483648", INT32_MIN}, {"- 1", std::nullopt}, {"Player", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(eng::tryParseInt(c.text), c.value) << c.text;
    EXPECT_THROW(eng::parseInt("Finish"), eng::ScriptError);
    std::vector<int> v{1, 2};
    EXPECT_EQ(eng::at(v, 1), 2);
    EXPECT_THROW(eng::at(v, 2), eng::ScriptError);
    EXPECT_THROW(eng::at(v, -1), eng::ScriptError);
}

TEST(Clocks, TimeScaleFixedStepsAndRandom) {
    test::Harness h;
    h.engine().setTimeScale(0.0f);
    h.frames(6);
    EXPECT_FLOAT_EQ(h.engine().time(), 0.0f);
    EXPECT_NEAR(h.engine().realTime(), 0.1f, 1e-5f);
    h.engine().setTimeScale(1.0f);

    eng::Engine a(eng::EngineConfig{1.0f / 60.0f, 42, {}});
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(a.randomRange(0, 5));
    a.seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.randomRange(0, 5), first[i]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 5);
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
    h.loadScene("Next", [kept](eng::Engine& e) { e.createObject("Guest", kept.get()).add<Tracer>().label = "g"; });
    EXPECT_EQ(trace, (std::vector<std::string>{"g:created", "g:enabled", "g:start"}));
}

}  // namespace
