#pragma once
// The UI layer: UI groups, layout rectangles, images, text, the controls (button, toggle,
// slider, scroll bar), event triggers, and the event system that turns the pointer into
// UI events.
//
// Units: a layout rectangle's size is in its object's local units, so its world extent is
// size times the object's lossy scale (the scenes put the scale on the UI root). The
// anchored position is the object's local position (x, y); the pivot is the point of the
// rectangle that sits at the object's position ((0.5, 0.5) is the centre).
//
// Events (UiSystem::update, run once per frame from Input::dispatch after the collider
// events). The element under the pointer is the last one in draw order (parents before
// children, children in sibling order, root objects in creation order) that has a live
// layout rectangle and a live UiImage or UiText and where the UI groups let pointer hits
// through. An event goes to the nearest object, from the hit element up through its
// parents, that has a live component implementing that event's handler, and there to
// every live component that implements it.
//   press:   the selected object becomes the nearest control (button, toggle, slider,
//            scroll bar) if it is interactable, else null, before any handler runs; then
//            pointer down.
//   move while held: the first move begins a drag on the nearest drag handler (which
//            cancels the click), and every move is one drag event; the drag keeps its
//            target to the end.
//   release: pointer up to the pressed object; click when the release is on the same
//            element as the press and no drag began; end-drag when a drag began.
#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "engine/assets.hpp"
#include "engine/fields.hpp"
#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"
#include "engine/script.hpp"
#include "engine/values.hpp"

namespace eng {

class Engine;

// ---- Event data and handler interfaces ---------------------------------------------------

struct PointerEvent {
    glm::vec2 position{0.0f};       // screen pixels now
    glm::vec2 delta{0.0f};          // screen movement since the last event of this gesture
    glm::vec2 pressPosition{0.0f};  // screen pixels where the press began
    glm::vec3 worldPosition{0.0f};  // the pointer at depth 0 in front of the main camera
};

// One interface per event, so that an event bubbles past objects that handle only others.
class UiPressHandler {
public:
    virtual ~UiPressHandler() = default;
    virtual void OnUiPress(const PointerEvent&) {}
};
class UiReleaseHandler {
public:
    virtual ~UiReleaseHandler() = default;
    virtual void OnUiRelease(const PointerEvent&) {}
};
class UiClickHandler {
public:
    virtual ~UiClickHandler() = default;
    virtual void OnUiClick(const PointerEvent&) {}
};
class UiDragStartHandler {
public:
    virtual ~UiDragStartHandler() = default;
    virtual void OnUiDragStart(const PointerEvent&) {}
};
class UiDragHandler {
public:
    virtual ~UiDragHandler() = default;
    virtual void OnUiDrag(const PointerEvent&) {}
};
class UiDragEndHandler {
public:
    virtual ~UiDragEndHandler() = default;
    virtual void OnUiDragEnd(const PointerEvent&) {}
};
// All six at once, for a script that wants the whole gesture:
//   class Knob : public eng::SceneScript, public eng::PointerHandler { ... };
class PointerHandler : public UiPressHandler,
                       public UiReleaseHandler,
                       public UiClickHandler,
                       public UiDragStartHandler,
                       public UiDragHandler,
                       public UiDragEndHandler {};

// ---- Groups, rectangles, graphics ---------------------------------------------------------------

// Opacity and input switches for an object and its children. Opacity is stored as given
// (tools sum and compare opacities) and clamped to 0..1 only where it is drawn.
class UiGroup final : public Component {
    ENGINE_COMPONENT(UiGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool takesPointer = true;  // pointer-hit: the object and its children catch hits
    bool ignoreOuterGroups = false;

    // The effect of every live group on `o` and up its parents, stopping after a group that
    // ignores its parents: all must allow it.
    static bool interactableAt(const SceneObject& o);
    static bool takesPointerAt(const SceneObject& o);
    // The product of the clamped opacities, with the same stopping rule.
    static float alphaAt(const SceneObject& o);

    static void describe(Describe<UiGroup>& d) {
        d.field("alpha", &UiGroup::alpha)
            .field("interactable", &UiGroup::interactable)
            .field("takesPointer", &UiGroup::takesPointer)
            .field("ignoreOuterGroups", &UiGroup::ignoreOuterGroups);
    }
};

// A rectangle in the object's local space: position is its lower-left corner relative to
// the pivot point.
struct UiRect {
    glm::vec2 position{0.0f};
    float width = 0.0f;
    float height = 0.0f;
    glm::vec2 center() const { return position + 0.5f * glm::vec2(width, height); }
};

// The layout rectangle.
class UiFrame final : public Component {
    ENGINE_COMPONENT(UiFrame)
public:
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};

    glm::vec2 anchoredPosition() const;
    void setOffset(glm::vec2 p);  // local x and y; local z stays
    UiRect rect() const;
    // Whether a world point (its x and y, taken on the object's plane) lies in the rectangle.
    bool contains(glm::vec3 world) const;
    glm::vec3 worldCenter() const;

    static void describe(Describe<UiFrame>& d) {
        d.field("size", &UiFrame::size).field("pivot", &UiFrame::pivot);
    }
};

class UiImage final : public Component {
    ENGINE_COMPONENT(UiImage)
public:
    const Sprite* sprite = nullptr;
    Color color;               // unclamped, as the scenes write it
    float renderAlpha = 1.0f;  // the renderer's multiplier on top of the colour

    float fill() const { return std::clamp(fill_, 0.0f, 1.0f); }
    void setFill(float v);  // clamped to 0..1

    static void describe(Describe<UiImage>& d) {
        d.field("sprite", &UiImage::sprite)
            .field("color", &UiImage::color)
            .field("fill", &UiImage::fill_)
            .field("renderAlpha", &UiImage::renderAlpha);
    }

private:
    float fill_ = 1.0f;
};

// On the root of a UI tree: trees of a higher sorting order draw and take hits over those of
// a lower one; equal orders go by creation (later on top). A root without one has order 0.
class UiCanvas final : public Component {
    ENGINE_COMPONENT(UiCanvas)
public:
    int drawOrder = 0;
    static void describe(Describe<UiCanvas>& d) { d.field("drawOrder", &UiCanvas::drawOrder); }
};

class UiText final : public Component {
    ENGINE_COMPONENT(UiText)
public:
    std::string text;
    Color color;
    static void describe(Describe<UiText>& d) { d.field("text", &UiText::text).field("color", &UiText::color); }
};

// ---- Controls ----------------------------------------------------------------------------------

// Base of the controls that can be selected.
class UiControl : public Component {
public:
    bool interactable = true;
    // Own flag, the UI groups above, and the component live.
    bool isInteractable() const;
};

// Taps: onClick for a click and onPress when pressed, each only while interactable;
// onRelease when a press that ran onPress ends (hold buttons), whatever happened meanwhile.
class Button final : public UiControl,
                     public UiPressHandler,
                     public UiReleaseHandler,
                     public UiClickHandler {
    ENGINE_COMPONENT(Button)
public:
    StepEvent onClick;
    StepEvent onPress;
    StepEvent onRelease;

    void OnUiPress(const PointerEvent&) override;
    void OnUiRelease(const PointerEvent&) override;
    void OnUiClick(const PointerEvent&) override;
    bool isHeld() const { return held_; }

    static void describe(Describe<Button>& d) {
        d.field<bool>("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("onPress", &Button::onPress)
            .field("onRelease", &Button::onRelease);
    }

private:
    bool held_ = false;
    bool armed_ = false;  // interactable when the current press began
};

// A click flips it. onValueChanged runs on every change; a binding without its own argument
// receives the new state (bool).
class Toggle final : public UiControl, public UiClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    StepEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    void OnUiClick(const PointerEvent&) override;

    static void describe(Describe<Toggle>& d) {
        d.field<bool>("interactable", &Toggle::interactable)
            .field("isOn", &Toggle::isOn_)
            .field("onValueChanged", &Toggle::onValueChanged);
    }

private:
    bool isOn_ = true;
};

// A value in 0..1 that the pointer sets from where it is along the rectangle (left to
// right, or bottom to top when vertical). onValueChanged runs on every change; a binding
// without its own argument receives the new value (float).
class RangeControl : public UiControl, public UiPressHandler, public UiDragHandler {
public:
    StepEvent onValueChanged;
    bool vertical = false;

    float value() const { return std::clamp(value_, 0.0f, 1.0f); }
    void setValue(float v);  // clamped to 0..1
    void setValueWithoutNotify(float v);

    void OnUiPress(const PointerEvent& e) override;
    void OnUiDrag(const PointerEvent& e) override;

protected:
    template <class T>
    static void describeRange(Describe<T>& d) {
        d.template field<bool>("interactable", &T::interactable)
            .template field<float>("value", &T::value_)
            .template field<bool>("vertical", &T::vertical)
            .template field<StepEvent>("onValueChanged", &T::onValueChanged);
    }
    float value_ = 0.0f;

private:
    void follow(const PointerEvent& e);
};

class Slider final : public RangeControl {
    ENGINE_COMPONENT(Slider)
public:
    static void describe(Describe<Slider>& d) { describeRange(d); }
};

// `size` is the handle's share of the track (0..1), kept for the scenes; the value follows
// the pointer as the slider's does.
class ScrollBar final : public RangeControl {
    ENGINE_COMPONENT(ScrollBar)
public:
    float size = 0.2f;
    static void describe(Describe<ScrollBar>& d) {
        describeRange(d);
        d.field("size", &ScrollBar::size);
    }
};

// Scene bindings for the pointer events of its object.
class PointerEvents final : public Component, public PointerHandler {
    ENGINE_COMPONENT(PointerEvents)
public:
    StepEvent pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;

    void OnUiPress(const PointerEvent&) override { pointerDown.fire(); }
    void OnUiRelease(const PointerEvent&) override { pointerUp.fire(); }
    void OnUiClick(const PointerEvent&) override { pointerClick.fire(); }
    void OnUiDragStart(const PointerEvent&) override { beginDrag.fire(); }
    void OnUiDrag(const PointerEvent&) override { drag.fire(); }
    void OnUiDragEnd(const PointerEvent&) override { endDrag.fire(); }

    static void describe(Describe<PointerEvents>& d) {
        d.field("pointerDown", &PointerEvents::pointerDown)
            .field("pointerUp", &PointerEvents::pointerUp)
            .field("pointerClick", &PointerEvents::pointerClick)
            .field("beginDrag", &PointerEvents::beginDrag)
            .field("drag", &PointerEvents::drag)
            .field("endDrag", &PointerEvents::endDrag);
    }
};

// Invokes `event`, giving `value` to the bindings that carry no argument of their own.
void invokeWithValue(const StepEvent& event, const Value& value);

// ---- The event system ----------------------------------------------------------------------------

class UiSystem {
public:
    explicit UiSystem(Engine& engine);

    // This frame's UI events from the pointer state (called by Input::dispatch).
    void update();

    // The currently selected UI object; null when none.
    SceneObject* selected() const { return selected_.get(); }
    void setSelected(SceneObject* o) { selected_ = o; }

    // The element that takes a hit at a screen point; null when none.
    SceneObject* hitTest(glm::vec2 screen) const;

    // The current gesture.
    SceneObject* pressTarget() const { return press_.get(); }
    SceneObject* dragTarget() const { return drag_.get(); }
    bool dragging() const { return dragging_; }

private:
    void pointerDown(const PointerEvent& e);
    void pointerMove(PointerEvent& e);
    void pointerUp(const PointerEvent& e);
    PointerEvent eventAt(glm::vec2 screen) const;

    Engine& engine_;
    Ref<SceneObject> selected_;
    Ref<SceneObject> press_;    // takes pointer up (and click)
    Ref<SceneObject> drag_;     // takes begin-drag, drag and end-drag
    Ref<SceneObject> pressHit_; // the element hit by the press
    bool gesture_ = false;
    bool dragging_ = false;
    bool clickable_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
};

void registerUiComponents();

}  // namespace eng
