/*
 * Builds small object trees in a test harness and checks how UI groups combine, where frames place
 * their rectangles, which element a pointer hits and which handlers and controls react. The
 * fixtures stack: one supplies a camera and a scaled canvas, the next a shared list of event
 * lines, the last an object whose methods are bound to control events. A gesture test sends
 * pointer steps, then takes the list and compares it whole, so the order of calls counts as much
 * as their presence. Taking the list empties it, so a comparison covers what happened since the
 * previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using eng::UiGroup;
using Lines = std::vector<std::string>;

// ---- UI groups ----------------------------------------------------------------------------------

TEST(UiGroup, NewGroupStartsVisibleInteractableAndHit) {
    test::Harness h;
    auto& g = h.object("Panel").add<UiGroup>();
    // A fresh group has to be neutral for what lies under it: alpha 1 leaves the combined opacity
    // as it is, both flags let input through, and outer groups still count.
    EXPECT_EQ(g.alpha, 1.0f);
    EXPECT_TRUE(g.interactable);
    EXPECT_TRUE(g.takesPointer);
    EXPECT_FALSE(g.ignoreOuterGroups);
}

TEST(UiGroup, EffectiveFlagsCombineUpTheHierarchyUnlessIgnored) {
    struct Case {
        const char* what;
        bool top, mid, midIgnores, leaf;  // each group's flag; leaf has a group only when it differs
        bool expected;
    };
    const Case cases[] = {
        {"all on", true, true, false, true, true},
        {"off at the top reaches the leaf", false, true, false, true, false},
        {"off in the middle", true, false, false, true, false},
        {"middle ignores the top that is off", false, true, true, true, true},
        {"ignoring does not undo its own off", false, false, true, true, false},
        {"leaf's own off", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        // A new harness per row keeps the groups of one case from reaching the next.
        test::Harness h;
        SceneObject& top = h.object("Top");
        SceneObject& mid = h.object("Mid", &top);
        SceneObject& leaf = h.object("Leaf", &mid);
        auto& gt = top.add<UiGroup>();
        auto& gm = mid.add<UiGroup>();
        // The leaf's own group takes part like the outer ones; when c.leaf is true it leaves the
        // result to the groups above.
        auto& gl = leaf.add<UiGroup>();
        // Both flags get the same value, so one expected result serves both queries below.
        gt.interactable = gt.takesPointer = c.top;
        gm.interactable = gm.takesPointer = c.mid;
        gm.ignoreOuterGroups = c.midIgnores;
        gl.interactable = gl.takesPointer = c.leaf;
        EXPECT_EQ(UiGroup::interactableAt(leaf), c.expected) << c.what;
        EXPECT_EQ(UiGroup::takesPointerAt(leaf), c.expected) << c.what;
        gt.setEnabled(false);  // a switched-off group has no effect
        // Without the top group the answer is mid && leaf, whatever midIgnores says. The second
        // row turns from false to true here.
        EXPECT_EQ(UiGroup::interactableAt(leaf), c.mid && c.leaf) << c.what << " (top group off)";
    }
}

TEST(UiGroup, OpacityIsStoredAsGivenAndClampedWhereDrawn) {
    test::Harness h;
    SceneObject& top = h.object("Top");
    SceneObject& leaf = h.object("Leaf", &top);
    top.add<UiGroup>().alpha = 0.5f;
    auto& g = leaf.add<UiGroup>();
    g.alpha = 1.7f;
    EXPECT_EQ(g.alpha, 1.7f);
    // The leaf's 1.7 is cut to 1 before it is multiplied by the parent's 0.5. Clamping the product
    // alone would give 0.85 and fail here.
    EXPECT_FLOAT_EQ(UiGroup::alphaAt(leaf), 0.5f);
    g.ignoreOuterGroups = true;
    // With the parent left out, the leaf's own 1.7 remains and is drawn as 1.
    EXPECT_FLOAT_EQ(UiGroup::alphaAt(leaf), 1.0f);
}

// ---- Layout rectangles and hit tests -------------------------------------------------------------

TEST(UiFrame, AnchoredPositionIsLocalXYAndPivotPlacesTheRect) {
    test::Harness h;
    SceneObject& o = h.object("Box");
    // The depth of 3 is there to show that setOffset changes x and y and leaves z alone.
    o.setLocalPosition({1, 2, 3});
    auto& r = o.add<eng::UiFrame>();
    r.size = {200, 100};
    r.pivot = {0, 1};
    EXPECT_EQ(r.anchoredPosition(), glm::vec2(1, 2));
    r.setOffset({-370, -180});
    EXPECT_EQ(o.localPosition(), glm::vec3(-370, -180, 3));
    const eng::UiRect rect = r.rect();
    // The rect is relative to the pivot. Pivot (0, 1) is the top left corner, so the lower left
    // one lies at (-0 * 200, -1 * 100) = (0, -100).
    EXPECT_EQ(rect.position, glm::vec2(0, -100));
    EXPECT_EQ(rect.width, 200.0f);
    EXPECT_EQ(rect.height, 100.0f);
}

// World positions in these tests are UI units divided by 100: an element at (300, 0) is centred on
// world x 3, and its default size of 100 covers x 2.5 to 3.5.
struct UiFixture : ::testing::Test {
    test::Harness h;
    SceneObject* canvas = nullptr;

    void SetUp() override {
        SceneObject& cam = h.object(eng::Camera::kMainName);
        // The elements lie at z 0, so the camera stands ten units back from them.
        cam.setPosition({0, 0, -10});
        cam.add<eng::Camera>();
        // The UI root scales UI units (pixels) down to world units.
        canvas = &h.object("UiCanvas");
        canvas->setLocalScale({0.01f, 0.01f, 1.0f});
    }
    // An image of `size` UI units at a local position under `parent` (default: the canvas).
    SceneObject& element(const std::string& name, glm::vec2 at, glm::vec2 size = {100, 100},
                         SceneObject* parent = nullptr) {
        // Elements without a parent become siblings under the canvas in the order of creation,
        // which is also their drawing order.
        SceneObject& o = h.object(name, parent ? parent : canvas);
        o.setLocalPosition({at, 0});
        o.add<eng::UiFrame>().size = size;
        o.add<eng::UiImage>();
        return o;
    }
    // The hit test works on screen positions, so the world point is projected first. The result is
    // null when nothing is hit.
    SceneObject* hitAt(glm::vec3 world) { return h.engine().ui().hitTest(test::screenPoint(h, world)); }
};

TEST_F(UiFixture, HitTestFollowsDrawOrderAndPointerHitFlags) {
    SceneObject& back = element("Back", {0, 0}, {400, 400});
    SceneObject& front = element("Front", {0, 0});  // later sibling: on top
    SceneObject& child = element("Child", {100, 0}, {100, 100}, &back);  // drawn before Front
    // Front covers world x -0.5..0.5, the child 0.5..1.5, the back -2..2.
    EXPECT_EQ(hitAt({0, 0, 0}), &front);
    // Child and Back overlap here; a child is drawn over its parent, so Child wins.
    EXPECT_EQ(hitAt({0.8f, 0, 0}), &child);
    // Child ends at world y 0.5, so at 1.5 just Back is left under the pointer.
    EXPECT_EQ(hitAt({1.5f, 1.5f, 0}), &back);
    EXPECT_EQ(hitAt({2.5f, 0, 0}), nullptr);
    front.add<UiGroup>().takesPointer = false;  // the pointer passes through
    EXPECT_EQ(hitAt({0, 0, 0}), &back);
    // Each obstacle on Front is undone before the next is tried, so a hit on Back has a single
    // cause.
    front.get<UiGroup>()->takesPointer = true;
    front.setLocalScale({0, 1, 1});  // flattened: covers nothing
    EXPECT_EQ(hitAt({0, 0, 0}), &back);
    front.setLocalScale({1, 1, 1});
    front.get<eng::UiImage>()->setEnabled(false);  // no graphic: not a target
    EXPECT_EQ(hitAt({0, 0, 0}), &back);
    back.add<UiGroup>().takesPointer = false;
    EXPECT_EQ(hitAt({0.8f, 0, 0}), nullptr);  // the child inherits it
    // This cuts Child off from Back's group; Back itself still lets the pointer through.
    child.add<UiGroup>().ignoreOuterGroups = true;
    EXPECT_EQ(hitAt({0.8f, 0, 0}), &child);
}

TEST_F(UiFixture, RootsOfAHigherCanvasOrderAreOnTop) {
    // A tree made first (say a persistent panel) is under later roots unless its canvas says otherwise.
    SceneObject& panelRoot = *canvas;
    SceneObject& panel = element("Panel", {0, 0});
    SceneObject& laterRoot = h.object("LaterCanvas");
    laterRoot.setLocalScale({0.01f, 0.01f, 1.0f});
    // Same place and same size as Panel, so nothing but the order of the roots decides the hit.
    SceneObject& later = element("Later", {0, 0}, {100, 100}, &laterRoot);
    EXPECT_EQ(hitAt({0, 0, 0}), &later);
    // The other root has no canvas component yet and ranks below order 10.
    panelRoot.add<eng::UiCanvas>().drawOrder = 10;
    EXPECT_EQ(hitAt({0, 0, 0}), &panel);
    laterRoot.add<eng::UiCanvas>().drawOrder = 10;  // equal orders: later on top
    EXPECT_EQ(hitAt({0, 0, 0}), &later);
}

// Writes every UI event it receives: "<object> down".
class UiProbe : public eng::SceneScript, public eng::PointerHandler {
    ENGINE_COMPONENT(UiProbe)
public:
    // Has to be set before the first event, because note writes through it unchecked.
    Lines* out = nullptr;
    void OnUiPress(const eng::PointerEvent&) override { note("down"); }
    void OnUiRelease(const eng::PointerEvent&) override { note("up"); }
    void OnUiClick(const eng::PointerEvent&) override { note("click"); }
    void OnUiDragStart(const eng::PointerEvent&) override { note("begin"); }
    void OnUiDrag(const eng::PointerEvent&) override { note("drag"); }
    void OnUiDragEnd(const eng::PointerEvent&) override { note("end"); }

private:
    // Appends the object, the event and, in brackets, what is selected at that moment, as in "5
    // down [5]". Reading the selection inside the handler lets a test see whether it was set
    // beforehand.
    void note(const char* what) {
        const SceneObject* sel = engine().ui().selected();
        out->push_back(object().name + " " + what + (sel ? " [" + sel->name + "]" : ""));
    }
};

// Handles clicks only, so drags pass it by.
class ClickOnly : public eng::SceneScript, public eng::UiClickHandler {
    ENGINE_COMPONENT(ClickOnly)
public:
    Lines* out = nullptr;
    void OnUiClick(const eng::PointerEvent&) override { out->push_back(object().name + " click"); }
};

// Probes made here share one list, so the order of events across objects can be checked too.
struct GestureFixture : UiFixture {
    Lines events;
    SceneObject& probed(const std::string& name, glm::vec2 at, SceneObject* parent = nullptr) {
        SceneObject& o = element(name, at, {100, 100}, parent);
        o.add<UiProbe>().out = &events;
        return o;
    }
    // Hands over the lines so far and leaves an empty list for the next step.
    Lines take() { return std::exchange(events, {}); }
};

TEST_F(GestureFixture, ClickIsPressAndReleaseOnTheSameElementWithoutDrag) {
    SceneObject& a = probed("A", {0, 0});
    probed("B", {300, 0});
    test::click(h, a);
    EXPECT_EQ(take(), (Lines{"A down", "A up", "A click"}));
    test::pressOn(h, a);
    test::releaseAt(h, {3, 0, 0});  // moved and released over B: a drag, no click
    // B gets nothing although the release is over it. Release comes before the end of the drag.
    EXPECT_EQ(take(), (Lines{"A down", "A begin", "A drag", "A up", "A end"}));
}

TEST_F(GestureFixture, DragKeepsItsTargetToTheEnd) {
    SceneObject& a = probed("A", {0, 0});
    probed("B", {300, 0});
    test::pressOn(h, a);
    test::dragTo(h, {1.5f, 0, 0}, 2);
    test::hold(h, 2);  // no move, no drag event
    test::dragTo(h, {3, 0, 0});
    test::release(h);  // over B
    // The two steps of the first dragTo and the single step of the second make three drag lines;
    // the hold between them adds none.
    EXPECT_EQ(take(), (Lines{"A down", "A begin", "A drag", "A drag", "A drag", "A up", "A end"}));
    EXPECT_FALSE(h.engine().ui().dragging());
}

TEST_F(GestureFixture, EventsBubbleToTheNearestHandlerOfEachKind) {
    SceneObject& parent = probed("Parent", {0, 0});
    SceneObject& child = element("Child", {0, 0}, {50, 50}, &parent);
    child.add<ClickOnly>().out = &events;
    // Child has no press handler, so the press climbs to Parent. The nearest click handler is
    // Child, and as that is not the object that took the press, neither of them is clicked.
    test::click(h, child);
    EXPECT_EQ(take(), (Lines{"Parent down", "Parent up"}));  // the press went to Parent: Child's click lost
    test::pressOn(h, child);
    // World x 0.2 is still inside Child, which reaches to 0.25, but Child handles no drags and
    // they climb to Parent as well.
    test::dragTo(h, {0.2f, 0, 0});
    test::release(h);
    EXPECT_EQ(take(), (Lines{"Parent down", "Parent begin", "Parent drag", "Parent up", "Parent end"}));
}

TEST_F(GestureFixture, ClickOnAChildWithoutDownHandlerReachesIt) {
    SceneObject& panel = element("Panel", {0, 0}, {400, 400});
    SceneObject& child = element("Child", {0, 0}, {50, 50}, &panel);
    child.add<ClickOnly>().out = &events;
    // Unlike the test before, no object up the chain handles the press, so the click is not lost
    // to an ancestor.
    test::click(h, child);
    EXPECT_EQ(take(), Lines{"Child click"});
}

// Notes what is selected when its bound method runs.
class SelectionProbe : public eng::SceneScript {
    ENGINE_COMPONENT(SelectionProbe)
public:
    Lines* out = nullptr;
    void Seen() {
        const SceneObject* sel = engine().ui().selected();
        out->push_back(std::string("selected ") + (sel ? sel->name : "none"));
    }
    // std::to_string writes six decimals, hence lines such as "value 1.000000".
    void Value(float v) { out->push_back("value " + std::to_string(v)); }
    void Flag(bool b) { out->push_back(std::string("flag ") + (b ? "on" : "off")); }
    // Bindings find these methods by the names given here, so the strings must match those passed
    // to addBinding.
    static void describe(eng::Describe<SelectionProbe>& d) {
        d.method("Seen", &SelectionProbe::Seen).method("Value", &SelectionProbe::Value).method("Flag", &SelectionProbe::Flag);
    }
};

struct ControlFixture : GestureFixture {
    SceneObject* probeObject = nullptr;
    void SetUp() override {
        // Has to run first: it creates the camera and the canvas that element() falls back on.
        GestureFixture::SetUp();
        probeObject = &h.object("Probe");
        probeObject->add<SelectionProbe>().out = &events;
    }
};

TEST_F(ControlFixture, SelectedObjectIsSetBeforeTheHandlersOfThePress) {
    SceneObject& button = element("5", {0, 0});
    auto& b = button.add<eng::Button>();
    b.onPress.addBinding(probeObject, "Seen");
    b.onClick.addBinding(probeObject, "Seen");
    button.add<UiProbe>().out = &events;
    SceneObject& plain = probed("Plain", {300, 0});
    test::click(h, button);
    // The button's bound call comes ahead of the probe's line, for the press as for the click, and
    // the selection is already in place for both.
    EXPECT_EQ(take(), (Lines{"selected 5", "5 down [5]", "5 up [5]", "selected 5", "5 click [5]"}));
    test::click(h, plain);  // not a control: nothing is selected
    EXPECT_EQ(take(), (Lines{"Plain down", "Plain up", "Plain click"}));
    // Disabling the button silences its bindings, while the probe on the same object keeps
    // receiving events, now without a selection in brackets.
    b.interactable = false;
    test::click(h, button);  // a switched-off button neither clicks nor gets selected
    EXPECT_EQ(take(), (Lines{"5 down", "5 up", "5 click"}));
    EXPECT_EQ(h.engine().ui().selected(), nullptr);
}

TEST_F(ControlFixture, ButtonFollowsItsGroupsInteractableAndHoldsItsPress) {
    SceneObject& panel = element("Panel", {0, 0}, {400, 400});
    SceneObject& button = element("Hold", {0, 0}, {100, 100}, &panel);
    auto& b = button.add<eng::Button>();
    b.onClick.addBinding(probeObject, "Seen");
    // The bound arguments are fixed: 1 marks the press and 0 the release in the event list.
    b.onPress.addBinding(probeObject, "Value", 1.0f);
    b.onRelease.addBinding(probeObject, "Value", 0.0f);
    auto& group = panel.add<UiGroup>();
    group.interactable = false;
    test::click(h, button);
    EXPECT_EQ(take(), Lines{});
    group.interactable = true;
    test::pressOn(h, button);
    EXPECT_TRUE(b.isHeld());
    group.interactable = false;  // switched off while held: the hold still ends
    test::release(h);
    // The release is reported but the click is not, or "selected Hold" would follow.
    EXPECT_EQ(take(), (Lines{"value 1.000000", "value 0.000000"}));
    // The group is still switched off from the step before, so this press never becomes a hold and
    // has no release to report.
    test::pressOn(h, button);  // pressed while locked, unlocked before the release: no click
    group.interactable = true;
    test::release(h);
    EXPECT_EQ(take(), Lines{});
    test::click(h, button);
    EXPECT_EQ(take(), (Lines{"value 1.000000", "value 0.000000", "selected Hold"}));
}

TEST_F(ControlFixture, SliderValueIsClampedAndReportedOnChange) {
    SceneObject& s = element("Slider", {0, 0}, {200, 20});
    auto& slider = s.add<eng::Slider>();
    slider.onValueChanged.addBinding(probeObject, "Value");
    struct Case {
        float set, value;
    };
    // The rows share one slider, so each starts from the value left by the one before. The last
    // sets 0 on a slider already at 0, which is why four calls give three lines.
    for (const Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.0f, 0.0f}}) {
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.value) << c.set;
    }
    EXPECT_EQ(take(), (Lines{"value 0.250000", "value 1.000000", "value 0.000000"}));  // no call without a change
    // The pointer sets the value along the slider: its rect spans world x -1..1.
    test::pressAt(h, {0.5f, 0, 0});
    // (0.5 + 1) / 2 = 0.75 of the width.
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    test::dragTo(h, {5, 0, 0});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    test::release(h);
    // Drops the lines caused by the pointer, which are not compared.
    take();
    slider.interactable = false;
    test::pressAt(h, {-0.5f, 0, 0});
    test::release(h);
    // An enabled slider would have gone to 0.25 for a press at x -0.5.
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(ControlFixture, ToggleFlipsOnClickAndScrollbarPassesItsValue) {
    SceneObject& t = element("Toggle", {0, 0});
    auto& toggle = t.add<eng::Toggle>();
    toggle.onValueChanged.addBinding(probeObject, "Flag");
    // A toggle starts switched on, so its first click reports "flag off".
    EXPECT_TRUE(toggle.isOn());
    test::click(h, t);
    EXPECT_FALSE(toggle.isOn());
    // Centred on world y 3 and two units high, the bar spans y 2 to 4. A press at 3.5 gives (3.5 -
    // 2) / 2 = 0.75.
    SceneObject& sb = element("Scroll", {0, 300}, {20, 200});
    auto& bar = sb.add<eng::ScrollBar>();
    bar.vertical = true;
    bar.onValueChanged.addBinding(probeObject, "Value");
    bar.onValueChanged.addBinding(probeObject, "Seen");  // a binding that takes no value
    test::pressAt(h, {0, 3.5f, 0});  // a quarter of the way up
    test::release(h);
    // Both scrollbar bindings run, in the order they were added, and the bar is already selected
    // by then.
    EXPECT_EQ(take(), (Lines{"flag off", "value 0.750000", "selected Scroll"}));
}

TEST_F(ControlFixture, EventTriggerCallsItsBindingsByName) {
    SceneObject& tool = element("Tool", {0, 0});
    auto& trigger = tool.add<eng::PointerEvents>();
    trigger.beginDrag.addBinding(probeObject, "Flag", true);
    trigger.drag.addBinding(probeObject, "Value", 2.0f);
    trigger.endDrag.addBinding(probeObject, "Flag", false);
    test::pressOn(h, tool);
    // Two steps give two drag events, so the bound 2 is reported twice.
    test::dragTo(h, {1, 0, 0}, 2);
    test::release(h);
    EXPECT_EQ(take(), (Lines{"flag on", "value 2.000000", "value 2.000000", "flag off"}));
}

TEST_F(ControlFixture, ControlsSurviveInstantiate) {
    SceneObject& s = element("Slider", {0, 0});
    auto& slider = s.add<eng::Slider>();
    // Sets the value without calling bindings, so the copy has a state of its own to carry over.
    slider.setValueWithoutNotify(0.4f);
    slider.onValueChanged.addBinding(probeObject, "Value");
    s.get<eng::UiImage>()->setFill(2.0f);
    s.get<eng::UiFrame>()->pivot = {0, 0};
    SceneObject& copy = h.engine().instantiate(s, canvas);
    EXPECT_FLOAT_EQ(copy.get<eng::Slider>()->value(), 0.4f);
    // The binding is carried over once, neither lost nor doubled.
    EXPECT_EQ(copy.get<eng::Slider>()->onValueChanged.bindingCount(), 1);
    // The fill of 2 set on the original comes out as 1.
    EXPECT_EQ(copy.get<eng::UiImage>()->fill(), 1.0f);
    EXPECT_EQ(copy.get<eng::UiFrame>()->pivot, glm::vec2(0, 0));
}

}  // namespace
