/*
 * Covers the free-standing helpers of ExtensionMethods: visibility and input switches, transforms,
 * images, tweens, pointer and distance queries, and number and array work. Most tests walk a table
 * of cases with a new harness for each, which keeps tweens, objects and random numbers from
 * carrying over. Tween tests check an object right after the call and again once the time is up,
 * with a recorder script noting the callbacks. Where a call is meant to fail, the tests also check
 * that it changed nothing before it threw.
 */
#include "core/extension_methods.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/input.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"

namespace {

using game::ExtensionMethods;
using game::ObjArray;

// Takes the tween callbacks aimed at its object.
class CallRecorder : public eng::SceneScript {
    // Registers the class as a component, so that the harness can put it on an object and tweens
    // can reach its methods by name.
    ENGINE_COMPONENT(CallRecorder)
public:
    // One entry per callback, in the order they came, with the argument spelled out; comparing the
    // whole list therefore catches missing, doubled and wrong calls alike.
    std::vector<std::string> calls;
    std::vector<float> values;
    void Done() { calls.push_back("Done"); }
    void DoneWith(int n) { calls.push_back("DoneWith " + std::to_string(n)); }
    void OnValue(float v) { values.push_back(v); }
    // The wrappers name their callback by a string, and these entries tie each string to a method.
    // A callback added to the class needs an entry here as well.
    static void describe(eng::Describe<CallRecorder>& d) {
        d.method("Done", &CallRecorder::Done)
            .method("DoneWith", &CallRecorder::DoneWith)
            .method("OnValue", &CallRecorder::OnValue);
    }
};

// Compares each component on its own against an absolute tolerance, so a failure names the axis
// that is off.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Bounds times ratio is computed in float, so allow a rounding step.
void expectSize(const eng::SceneObject& o, glm::vec2 expected) {
    // Needs an object that has a frame, such as one from imageObject; the pointer is not checked.
    const glm::vec2 size = o.get<eng::UiFrame>()->size;
    EXPECT_FLOAT_EQ(size.x, expected.x);
    EXPECT_FLOAT_EQ(size.y, expected.y);
}

eng::SceneObject& imageObject(test::Harness& h, const std::string& name) {
    auto& o = h.object(name);
    o.add<eng::UiFrame>();
    o.add<eng::UiImage>();
    return o;
}

// Size and density are set together because the displayed size is pixels over density times the
// scale passed in: 200 pixels at 100 per unit with a scale of 130 make 260.
const eng::Sprite* sprite(test::Harness& h, const std::string& name, glm::vec2 pixels) {
    eng::Sprite& s = h.engine().assets().sprite(name);
    s.pixelSize = pixels;
    s.pixelsPerUnit = 100.0f;
    return &s;
}

// ---- Visibility and input switches ----------------------------------------------------------

TEST(ExtensionMethodsSwitches, SingleAndArrayVisibleObjDifferOnlyInIgnoreParentGroups) {
    struct Case {
        bool asArray;
        bool mode;
        float alpha;
        bool ignoreOuterGroups;
    };
    // The four cases differ in the last column only for a single object switched on, which also
    // steps out of the groups around it; an array switched on stays subject to them.
    for (const Case c : {Case{false, true, 1.0f, true}, Case{false, false, 0.0f, false}, Case{true, true, 1.0f, false},
                         Case{true, false, 0.0f, false}}) {
        SCOPED_TRACE(std::string(c.asArray ? "array" : "single") + (c.mode ? " on" : " off"));
        test::Harness h;
        auto& o = h.object("o");
        ObjArray arr{&o};
        if (c.asArray) ExtensionMethods::VisibleObj(arr, c.mode);
        else ExtensionMethods::VisibleObj(o, c.mode);
        const auto* g = o.get<eng::UiGroup>();
        // The object started without a group, so the call itself must have added one.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->alpha, c.alpha);
        EXPECT_EQ(g->interactable, c.mode);
        EXPECT_EQ(g->takesPointer, c.mode);
        EXPECT_EQ(g->ignoreOuterGroups, c.ignoreOuterGroups);
        EXPECT_TRUE(o.isActiveSelf());  // hidden objects keep running
    }
}

TEST(ExtensionMethodsSwitches, EnableDragOffAddsAFullyVisibleGroupThatTakesNoInput) {
    test::Harness h;
    auto& o = h.object("o");
    ExtensionMethods::EnableDrag(o, false);
    const auto* g = o.get<eng::UiGroup>();
    ASSERT_NE(g, nullptr);
    // Switching dragging off must not hide the object, unlike VisibleObj with false, which also
    // sets alpha to 0.
    EXPECT_EQ(g->alpha, 1.0f);
    EXPECT_FALSE(g->interactable);
    EXPECT_FALSE(g->takesPointer);
}

TEST(ExtensionMethodsSwitches, ActiveSkipsEmptySlotsAndDoesNothingOnOneObject) {
    test::Harness h;
    auto& a = h.object("a");
    auto& b = h.object("b");
    a.setActive(false);
    b.setActive(false);
    // The empty slot stands in the middle, so that b shows the loop goes on past it.
    ObjArray arr{&a, nullptr, &b};
    ExtensionMethods::Active(arr, true);
    EXPECT_TRUE(a.isActiveSelf());
    EXPECT_TRUE(b.isActiveSelf());

    a.setActive(false);
    // The overload for one object leaves the flag alone; code that wants to activate a single
    // object has to call setActive.
    ExtensionMethods::Active(a, true);
    EXPECT_FALSE(a.isActiveSelf());
}

TEST(ExtensionMethodsSwitches, AlphaOfAnArrayIsTheSumAndSetAlphaNeedsAGroup) {
    test::Harness h;
    ObjArray arr;
    EXPECT_EQ(ExtensionMethods::getAlpha(arr), 0.0f);
    for (const char* n : {"a", "b", "c"}) {
        auto& o = h.object(n);
        ExtensionMethods::VisibleObj(o, true);
        arr.emplace_back(&o);
    }
    // Three groups at alpha 1 sum to 3: the result is a total, not an average, and can exceed 1.
    EXPECT_EQ(ExtensionMethods::getAlpha(arr), 3.0f);

    auto& bare = h.object("bare");
    EXPECT_THROW(ExtensionMethods::setAlpha(bare, 0.5f), eng::ScriptError);
    // Unlike VisibleObj and EnableDrag, setAlpha does not add the missing group; it throws and
    // leaves the object as it was.
    EXPECT_EQ(bare.get<eng::UiGroup>(), nullptr);
    // The cast gives the null a type, so that the form for a single object is chosen.
    EXPECT_THROW(ExtensionMethods::getAlpha(static_cast<eng::SceneObject*>(nullptr)), eng::ScriptError);
}

// ---- Transforms and children ------------------------------------------------------------------

TEST(ExtensionMethodsTransforms, ObjectOffsetLeavesZ) {
    test::Harness h;
    auto& o = h.object("o");
    o.setPosition({1.0f, 2.0f, 3.0f});
    // The offsets are added to the current position: 1 + 0.5 and 2 - 1, with z left at 3.
    ExtensionMethods::ObjectOffset(o, 0.5f, -1.0f);
    expectNear(o.position(), {1.5f, 1.0f, 3.0f});
}

TEST(ExtensionMethodsTransforms, GetObjectsFromGroupFillsInChildOrderAndRefusesAShortArray) {
    struct Case {
        int children;
        int slots;
        bool throws;
    };
    for (const Case c : {Case{0, 2, false}, Case{2, 3, false}, Case{3, 3, false}, Case{3, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.children) + " children, " + std::to_string(c.slots) + " slots");
        test::Harness h;
        auto& group = h.object("group");
        for (int i = 0; i < c.children; ++i) h.object("child" + std::to_string(i), &group);
        auto& keep = h.object("keep");
        // Each slot starts out pointing at the same marker object, so slots that were not written
        // can be told from filled ones.
        ObjArray slots(static_cast<std::size_t>(c.slots), eng::Ref<eng::SceneObject>(&keep));
        if (c.throws) {
            EXPECT_THROW(ExtensionMethods::getObjectsFromGroup(slots, group), eng::ScriptError);
            // The marker is still in each slot, so the size is checked before the first child is
            // stored and a short array is not half filled.
            for (const auto& s : slots) EXPECT_EQ(s.get(), &keep);
            continue;
        }
        ExtensionMethods::getObjectsFromGroup(slots, group);
        for (int i = 0; i < c.slots; ++i)
            EXPECT_EQ(slots[static_cast<std::size_t>(i)].get(), i < c.children ? &group.child(i) : &keep);
    }
}

// ---- Images ----------------------------------------------------------------------------------------

TEST(ExtensionMethodsImages, SetSpriteSizesFromTheNewSpriteAndSetsTheActiveFlag) {
    test::Harness h;
    auto& o = imageObject(h, "img");
    // A size unrelated to the sprites, to show that the result comes from the new sprite and not
    // from the frame's earlier size.
    o.get<eng::UiFrame>()->size = {7.0f, 9.0f};
    const eng::Sprite* wide = sprite(h, "wide", {200.0f, 50.0f});

    ExtensionMethods::SetSprite(o, wide, 100.0f, false);
    EXPECT_EQ(o.get<eng::UiImage>()->sprite, wide);
    expectSize(o, {200.0f, 50.0f});
    EXPECT_FALSE(o.isActiveSelf());

    // The scale works on both sides alike: 200 / 100 * 130 = 260 and 50 / 100 * 130 = 65.
    ExtensionMethods::SetSprite(o, wide, 130.0f, true);
    expectSize(o, {260.0f, 65.0f});
    EXPECT_TRUE(o.isActiveSelf());

    o.setActive(false);
    // ChangSprite sizes from the pixels as well but has no flag argument, so the object stays
    // inactive.
    ExtensionMethods::ChangSprite(o, sprite(h, "tall", {30.0f, 120.0f}));
    expectSize(o, {30.0f, 120.0f});
    EXPECT_FALSE(o.isActiveSelf());
}

TEST(ExtensionMethodsImages, SetSpriteWithoutASpriteChangesNothing) {
    test::Harness h;
    auto& o = imageObject(h, "img");
    const eng::Sprite* before = sprite(h, "before", {10.0f, 10.0f});
    ExtensionMethods::SetSprite(o, before, 100.0f, true);
    // The call also asks for the object to be switched off. That it stays active shows the missing
    // sprite is noticed before anything is changed.
    EXPECT_THROW(ExtensionMethods::SetSprite(o, nullptr, 100.0f, false), eng::ScriptError);
    EXPECT_EQ(o.get<eng::UiImage>()->sprite, before);
    EXPECT_TRUE(o.isActiveSelf());
}

TEST(ExtensionMethodsImages, FadeToRunsInRealTimeEvenWhenTheGameIsPaused) {
    test::Harness h;
    auto& o = imageObject(h, "img");
    o.setActive(false);
    h.engine().setTimeScale(0.0f);
    ExtensionMethods::FadeTo(o, 0.0f, 1.0f, 0.5f);
    EXPECT_TRUE(o.isActiveSelf());
    // The starting alpha is set within the call, so there is no frame in which the old alpha could
    // show.
    EXPECT_EQ(o.get<eng::UiImage>()->renderAlpha, 0.0f);
    // Game time stands still here, so the fade can finish only if it counts real time.
    h.seconds(0.6f);
    EXPECT_EQ(o.get<eng::UiImage>()->renderAlpha, 1.0f);
}

// A mover "o" and two markers "A" and "B".
struct Stage {
    // Later tests unpack this struct by position, so its four members have to stay in this order.
    // The harness comes first also because the three objects are created from it.
    test::Harness h;
    eng::SceneObject& o = h.object("o");
    eng::SceneObject& a = h.object("A");
    eng::SceneObject& b = h.object("B");
    Stage(glm::vec3 atA, glm::vec3 atB) {
        a.setPosition(atA);
        b.setPosition(atB);
    }
};

// ---- Tweens -------------------------------------------------------------------------------------------

// Each wrapper: what it does at the call, where it ends after its time, and what it calls back.
TEST(ExtensionMethodsTweens, WrappersPlaceActivateEndAndCallBack) {
    using Start = std::function<void(eng::SceneObject& o, eng::SceneObject& a, eng::SceneObject& b,
                                     eng::SceneObject& rec)>;
    using EM = ExtensionMethods;
    // The three places differ on each axis, z included, so an end point taken from the wrong
    // object or with the wrong depth is caught.
    const glm::vec3 home{0.0f, 0.0f, 7.0f}, atA{1.0f, 2.0f, 5.0f}, atB{4.0f, 6.0f, 0.0f};
    struct Case {
        const char* name;
        Start start;
        bool activates;
        // An empty value means the case makes no claim about it, and the check is skipped.
        std::optional<glm::vec3> placedAt, endsAt, placedScale, endScale;
        std::optional<float> endZAngle;
        std::vector<std::string> calls;
    };
    // Two rows need care. The offset form adds (2, 3) to A's (1, 2) but ends at z 0, not at A's z
    // of 5. resetObjPos has not moved the object when the call returns, so it is still at home
    // then and at its target later.
    const Case cases[] = {
        {"moveTo objects", [](auto& o, auto& a, auto& b, auto& r) { EM::moveTo(o, a, b, 1.0f, r, "Done"); }, true,
         atA, atB, {}, {}, {}, {"Done"}},
        {"moveTo objects int", [](auto& o, auto& a, auto& b, auto& r) { EM::moveTo(o, a, b, 1.0f, r, "DoneWith", 3); },
         true, atA, atB, {}, {}, {}, {"DoneWith 3"}},
        {"moveTo position", [](auto& o, auto& a, auto&, auto& r) { EM::moveTo(o, a, glm::vec3(8, 8, 8), 1.0f, r, "Done"); },
         false, atA, glm::vec3(8, 8, 8), {}, {}, {}, {"Done"}},
        {"moveTo offset ends at z 0", [](auto& o, auto& a, auto&, auto&) { EM::moveTo(o, a, 2.0f, 3.0f, 1.0f); }, false,
         atA, glm::vec3(3, 5, 0), {}, {}, {}, {}},
        {"moveToEffect", [](auto& o, auto& a, auto& b, auto& r) {
             // The back ease overshoots on its way, yet the object has to come to rest exactly on
             // B.
             EM::moveToEffect(o, a, b, eng::Ease::easeOutBack, 1.0f, r, "DoneWith", 4);
         }, true, atA, atB, {}, {}, {}, {"DoneWith 4"}},
        {"moveFromEffect", [](auto& o, auto& a, auto&, auto& r) {
             // Runs the other way round: the object jumps to A and travels back to where it stood
             // before the call.
             EM::moveFromEffect(o, a, eng::Ease::easeOutCirc, 1.0f, r, "DoneWith", 5);
         }, true, atA, home, {}, {}, {}, {"DoneWith 5"}},
        {"moveToEffectHome", [](auto& o, auto& a, auto& b, auto& r) {
             // Placed at the second marker, not the first, and then returns to the place it had
             // before the call.
             EM::moveToEffectHome(o, a, b, eng::Ease::linear, 1.0f, r, "DoneWith", 6);
         }, true, atB, home, {}, {}, {}, {"DoneWith 6"}},
        {"resetObjPos", [](auto& o, auto&, auto&, auto&) { EM::resetObjPos(o, glm::vec3(8, 8, 8), true); }, false, home,
         glm::vec3(8, 8, 8), {}, {}, {}, {}},
        {"popUp", [](auto& o, auto&, auto&, auto& r) { EM::popUp(o, 0.0f, 2.0f, 1.0f, r, "DoneWith", 7); }, true, {}, {},
         glm::vec3(0.0f), glm::vec3(2.0f), {}, {"DoneWith 7"}},
        {"scaleTo", [](auto& o, auto&, auto&, auto& r) { EM::scaleTo(o, 1.0f, 2.0f, 3.0f, 1.0f, r, "DoneWith", 8); },
         false, {}, {}, glm::vec3(1.0f), glm::vec3(1, 2, 3), {}, {"DoneWith 8"}},
        {"DreamShow", [](auto& o, auto&, auto&, auto&) { EM::DreamShow(o); }, true, {}, {}, glm::vec3(0.0f),
         glm::vec3(1.0f), {}, {}},
        {"DreamHide", [](auto& o, auto&, auto&, auto&) { EM::DreamHide(o); }, true, {}, {}, glm::vec3(1.0f),
         glm::vec3(0.0f), {}, {}},
        {"RotateTo", [](auto& o, auto& a, auto& b, auto& r) { EM::RotateTo(o, a, b, 1.0f, r, "DoneWith", 9); }, false, {},
         {}, {}, {}, 90.0f, {"DoneWith 9"}},
        {"RotateToZ", [](auto& o, auto& a, auto&, auto&) { EM::RotateToZ(o, a, 45.0f, 1.0f); }, false, {}, {}, {}, {},
         45.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so no tween or recorded call is left over from the one
        // before.
        Stage st(atA, atB);
        auto& [h, o, a, b] = st;
        auto& rec = h.script<CallRecorder>("rec");
        o.setPosition(home);
        // Gives RotateTo an angle to end at that differs from the 0 of the object and of A.
        b.setEulerAngles({0.0f, 0.0f, 90.0f});
        // Starts inactive so that the wrappers that activate their object can be told from those
        // that leave it alone.
        o.setActive(false);

        c.start(o, a, b, rec.object());
        EXPECT_EQ(o.isActiveSelf(), c.activates);
        if (c.placedAt) expectNear(o.position(), *c.placedAt);
        if (c.placedScale) expectNear(o.localScale(), *c.placedScale);

        o.setActive(true);  // tweens of an inactive object hold still
        // The timed wrappers are given 1 s; the extra tenth covers the frame in which a tween
        // completes and calls back.
        h.seconds(1.1f);
        if (c.endsAt) expectNear(o.position(), *c.endsAt);
        if (c.endScale) expectNear(o.localScale(), *c.endScale);
        if (c.endZAngle) {
            EXPECT_NEAR(o.eulerAngles().z, *c.endZAngle, 1e-3f);
        }
        EXPECT_EQ(rec.calls, c.calls);
        // A finished tween has to be removed, or it could go on writing to the object.
        EXPECT_EQ(h.engine().tweener().count(o), 0);
    }
}

// Sampled a quarter into the second pass: the hint jumps back to the start, the loop comes back.
TEST(ExtensionMethodsTweens, ArrowHandRestartsEachPassAndTheLoopsPingPong) {
    struct Case {
        const char* name;
        std::function<void(eng::SceneObject& o, eng::SceneObject& a, eng::SceneObject& b)> start;
        bool scale;
        // A quarter into the second leg, a restarting tween is 0.25 of the way from the start,
        // while one that turns round has come back to 0.75. Half a second later the two values are
        // swapped.
        float fractionAt1_25;
        float fractionAt1_75;
    };
    const Case cases[] = {
        {"arrowhandAnim", [](auto& o, auto& a, auto& b) { ExtensionMethods::arrowhandAnim(o, a, b, 1.0f); }, false, 0.25f,
         0.75f},
        {"moveToLoop", [](auto& o, auto& a, auto& b) { ExtensionMethods::moveToLoop(o, a, b, 1.0f); }, false, 0.75f, 0.25f},
        {"scaleToLoop", [](auto& o, auto&, auto&) { ExtensionMethods::scaleToLoop(o, 11.0f, 11.0f, 11.0f, 1.0f); }, true,
         0.75f, 0.25f},
    };
    const float tolerance = 0.05f;  // a frame or two of a 1 s leg
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The markers lie 10 apart, beginning at 1. Scaling from 1 to 11 covers the same range, so
        // one formula serves both position and scale.
        Stage st({1.0f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f});
        auto& [h, o, a, b] = st;
        c.start(o, a, b);
        auto fraction = [&] { return ((c.scale ? o.localScale().x : o.position().x) - 1.0f) / 10.0f; };
        h.seconds(1.25f);
        EXPECT_NEAR(fraction(), c.fractionAt1_25, tolerance);
        h.seconds(0.5f);
        EXPECT_NEAR(fraction(), c.fractionAt1_75, tolerance);
        // The loop goes on as a single tween and does not pile up new ones with each pass.
        EXPECT_EQ(h.engine().tweener().count(o), 1);
    }
}

TEST(ExtensionMethodsTweens, HideHandStopsWithoutCallbacks) {
    Stage st({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    auto& [h, o, a, b] = st;
    auto& rec = h.script<CallRecorder>("rec");
    ExtensionMethods::moveTo(o, a, b, 1.0f, rec.object(), "Done");
    // A second tween of another kind on the same object, to show that stopping removes both and
    // not just the movement.
    ExtensionMethods::popUp(o, 0.0f, 1.0f, 1.0f, rec.object(), "Done");
    h.seconds(0.5f);
    ExtensionMethods::HideHand(o);
    EXPECT_FALSE(o.isActiveSelf());
    EXPECT_EQ(h.engine().tweener().count(o), 0);
    const glm::vec3 stoppedAt = o.position();
    // Tweens of an inactive object hold still, so without this a leftover tween would stay hidden
    // from the checks below.
    o.setActive(true);
    h.seconds(1.0f);
    EXPECT_TRUE(rec.calls.empty());
    expectNear(o.position(), stoppedAt);

    auto& idle = h.object("idle");
    // An object without tweens is simply hidden.
    ExtensionMethods::HideHand(idle);
    EXPECT_FALSE(idle.isActiveSelf());
}

TEST(ExtensionMethodsTweens, ValueUpdateReportsEachStepThenCompletesWithoutTouchingItsCarrier) {
    test::Harness h;
    auto& carrier = h.object("carrier");
    carrier.setPosition({1.0f, 2.0f, 3.0f});
    auto& rec = h.script<CallRecorder>("rec");
    ExtensionMethods::ValueUpdate(carrier, 10.0f, 20.0f, 0.5f, rec.object(), "OnValue", "Done");
    h.seconds(0.6f);
    // Half a second is about 30 frames; asking for 20 shows that a value is reported along the way
    // without fixing the exact number.
    ASSERT_GE(rec.values.size(), 20u);
    EXPECT_TRUE(std::is_sorted(rec.values.begin(), rec.values.end()));
    // The last value is exactly the end value, not one a step short of it.
    EXPECT_EQ(rec.values.back(), 20.0f);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"Done"});
    expectNear(carrier.position(), {1.0f, 2.0f, 3.0f});
}

// ---- Pointer, geometry and names --------------------------------------------------------------------

TEST(ExtensionMethodsPointer, MousePositionUsesTheMainCameraOfTheMomentAtDepth100) {
    test::Harness h;
    auto& o = h.object("o");
    const glm::vec2 screen = h.engine().input().screenSize();
    // The middle of the screen lies on the camera's axis, so the result has the camera's own x and
    // y, whatever the size of the view.
    h.engine().input().setPointer(screen * 0.5f, false);
    // No camera exists yet, and the call throws instead of leaving the object where it is without
    // notice.
    EXPECT_THROW(ExtensionMethods::getMousePosition(o), eng::ScriptError);

    auto& cam = h.object("Main Camera");
    cam.add<eng::Camera>();
    cam.setPosition({3.0f, 4.0f, -10.0f});
    ExtensionMethods::getMousePosition(o);
    // Depth is counted from the camera: -10 + 100 = 90. After the move below it is -20 + 100 = 80,
    // so the camera's position is not remembered from the first call.
    expectNear(o.position(), {3.0f, 4.0f, 90.0f});

    cam.setPosition({-2.0f, 1.0f, -20.0f});
    ExtensionMethods::getMousePosition(o);
    expectNear(o.position(), {-2.0f, 1.0f, 80.0f});
}

TEST(ExtensionMethodsGeometry, DistanceIgnoresZAndHitsAreStrict) {
    struct Case {
        glm::vec3 a, b;
        float distance;
        bool hit;  // within (3, 4)
    };
    // The hit test looks at each axis by itself: (2.9, 3.9) is a hit although its distance of 4.86
    // exceeds both limits. A gap of exactly 3 on x or 4 on y is no hit, and the z gap of 50 in the
    // first case leaves the distance at 5.
    for (const Case c : {Case{{0, 0, 0}, {3, 4, 50}, 5.0f, false}, Case{{0, 0, 0}, {2.9f, 3.9f, 0}, 4.8600f, true},
                         Case{{1, 1, 0}, {4, 1, 0}, 3.0f, false}, Case{{1, 1, 0}, {1, -3, 0}, 4.0f, false},
                         Case{{-1, -1, 9}, {-1, -1, -9}, 0.0f, true}}) {
        test::Harness h;
        auto& a = h.object("a");
        auto& b = h.object("b");
        a.setPosition(c.a);
        b.setPosition(c.b);
        EXPECT_NEAR(ExtensionMethods::getDistance(a, b), c.distance, 1e-3f);
        EXPECT_EQ(ExtensionMethods::CheckHit(a, b, 3.0f, 4.0f), c.hit);
    }
}

TEST(ExtensionMethodsNames, NameCheckAcceptsWhole32BitIntegersOnly) {
    struct Case {
        const char* name;
        bool number;
    };
    // One harness serves all the cases, since nothing but the object's name changes between them.
    test::Harness h;
    auto& o = h.object("o");
    // Spaces around the number and a leading minus are accepted. 2147483647 is the largest 32-bit
    // integer, so one more is refused, as are a trailing letter, a fraction, a lone minus and an
    // empty name.
    for (const Case c : {Case{"12", true}, Case{"-7", true}, Case{" 3 ", true}, Case{"2147483647", true},
                         Case{"2147483648", false}, Case{"1a", false}, Case{"1.5", false}, Case{"", false},
                         Case{"-", false}}) {
        o.name = c.name;
        EXPECT_EQ(ExtensionMethods::NameCheck(o), c.number) << '"' << c.name << '"';
    }
}

// ---- Numbers and arrays ----------------------------------------------------------------------------------

TEST(ExtensionMethodsNumbers, SetRangeMapsWithoutClamping) {
    struct Case {
        float value;
        float expectedFraction;
        float expectedMapped;  // into 100..200
    };
    for (const Case c : {Case{5.0f, 0.5f, 150.0f}, Case{0.0f, 0.0f, 100.0f}, Case{15.0f, 1.5f, 250.0f},
                         Case{-5.0f, -0.5f, 50.0f}}) {
        // The first argument is null in both calls, so the result rests on the numbers alone: 15
        // in 0 to 10 is 1.5, and mapped into 100 to 200 that is 100 + 1.5 * 100 = 250. Callers who
        // need a bound have to clamp for themselves.
        EXPECT_FLOAT_EQ(ExtensionMethods::SetRange(nullptr, c.value, 0.0f, 10.0f), c.expectedFraction);
        EXPECT_FLOAT_EQ(ExtensionMethods::SetRange(nullptr, c.value, 0.0f, 10.0f, 100.0f, 200.0f), c.expectedMapped);
    }
}

TEST(ExtensionMethodsArrays, GenerateRandArrayFillsAnOrderOfTheFirstSlots) {
    struct Case {
        int slots;
        int maxN;
        int filled;  // -1: throws
    };
    // A maxN of 0 stands for the full length, 3 fills the first three of five slots, and a
    // negative one fills none. More than there are slots throws with the array untouched.
    for (const Case c : {Case{4, 0, 4}, Case{5, 3, 3}, Case{5, 5, 5}, Case{3, -1, 0}, Case{5, 6, -1}}) {
        SCOPED_TRACE(std::to_string(c.maxN) + " of " + std::to_string(c.slots));
        test::Harness h;
        std::vector<int> ary(static_cast<std::size_t>(c.slots), 99);
        if (c.filled < 0) {
            EXPECT_THROW(ExtensionMethods::GenerateRandArray(ary, c.maxN), eng::ScriptError);
            EXPECT_EQ(ary, std::vector<int>(static_cast<std::size_t>(c.slots), 99));
            continue;
        }
        ExtensionMethods::GenerateRandArray(ary, c.maxN);
        std::vector<int> head(ary.begin(), ary.begin() + c.filled);
        // Once sorted, the filled part has to read 0, 1, 2 and so on, which proves that each
        // number came up exactly once whatever the order was.
        std::sort(head.begin(), head.end());
        for (int i = 0; i < c.filled; ++i) EXPECT_EQ(head[static_cast<std::size_t>(i)], i);
        for (int i = c.filled; i < c.slots; ++i) EXPECT_EQ(ary[static_cast<std::size_t>(i)], 99);
    }
}

// Both draw one number per slot, in slot order, from a pool in the same order: with one seed
// they agree, and a second run with that seed repeats the first.
TEST(ExtensionMethodsArrays, SeededOrdersRepeatAndShuffleDrawsLikeGenerate) {
    auto generated = [](unsigned seed) {
        eng::EngineConfig config;
        config.seed = seed;
        // Built anew in each call, so the random numbers begin again from the seed.
        test::Harness h(config);
        std::vector<int> ary(6, 0);
        // The lambda returns by value, so the result stays valid after the local array and the
        // harness are gone.
        return ExtensionMethods::GenerateRandArray(ary, 0);
    };
    auto shuffled = [](unsigned seed) {
        eng::EngineConfig config;
        config.seed = seed;
        test::Harness h(config);
        // In ascending order, because the shuffle draws from the given contents while
        // GenerateRandArray draws from 0 to 5; any other order would make the two results differ.
        std::vector<int> ary{0, 1, 2, 3, 4, 5};
        return ExtensionMethods::ShuffleArray(ary);
    };
    for (unsigned seed : {1u, 7u, 42u}) {
        EXPECT_EQ(generated(seed), generated(seed));
        EXPECT_EQ(shuffled(seed), generated(seed));
    }
}

TEST(ExtensionMethodsProgress, CheckLevelsReadsEveryCharacterButZeroAsOpen) {
    struct Case {
        const char* str;
        std::size_t slots;
        std::vector<bool> expected;  // empty: throws and leaves the flags
    };
    const Case cases[] = {
        {ExtensionMethods::kLevelDefault, 4, {true, false, false, false}},
        {ExtensionMethods::kLevelFinDefault, 4, {false, false, false, false}},
        {"1a0x", 4, {true, true, false, true}},
        {"", 3, {true, true, true}},
        {"01", 3, {false, true, true}},
        {"10101", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.str);
        // Starting from true makes a written false visible and shows which flags a short string
        // left alone: "01" on three flags sets the first two and leaves the third true.
        std::vector<bool> flags(c.slots, true);
        if (c.expected.empty()) {
            EXPECT_THROW(ExtensionMethods::CheckLevels(flags, c.str), eng::ScriptError);
            // Five characters do not fit four flags. The second one, a 0, would have cleared a
            // flag, so the length is checked before anything is written.
            EXPECT_EQ(flags, std::vector<bool>(c.slots, true));
        } else {
            EXPECT_EQ(ExtensionMethods::CheckLevels(flags, c.str), c.expected);
        }
    }
}

}  // namespace
