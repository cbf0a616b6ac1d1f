/*
 * Turns the pointer state of a frame into UI events and gives the groups, rectangles and controls
 * their behaviour. UiSystem::update puts the frame's press, movement and release in order and
 * passes them to pointerDown, pointerMove and pointerUp, which share the gesture fields. These
 * find the element under the pointer with hitTest, climb to the nearest object with a fitting
 * handler and deliver through sendTo. Controls react in their handlers, ask the groups above them
 * whether they may, and report through StepEvents. Handlers can change or destroy objects, so
 * gesture targets are held as Ref.
 */
#include "engine/ui.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/input.hpp"

namespace eng {

namespace {

// A component that is being destroyed still sits in its object's list, so the searches here test
// for it as well as for liveness.
bool usable(const Component& c) { return c.isLive() && !c.isDestroying(); }

// Walks `o` and its parents through the live UI groups, combining `pick` of each group
// with `combine`, and stops after an object whose group ignores its parents.
template <class T, class Pick, class Combine>
T throughGroups(const SceneObject& o, T start, Pick pick, Combine combine) {
    T acc = start;
    for (const SceneObject* cur = &o; cur; cur = cur->parent()) {
        bool stop = false;
        for (auto& c : cur->components())
            if (auto* g = dynamic_cast<const UiGroup*>(c.get()); g && usable(*g)) {
                acc = combine(acc, pick(*g));
                // The flag ends the walk only after this object, so other groups on the same
                // object still count. With alpha 0.5 here and 0.5 on the parent the result is
                // 0.25; if this group ignores outer groups it is 0.5.
                stop = stop || g->ignoreOuterGroups;
            }
        if (stop) break;
    }
    return acc;
}

template <class H>
bool handles(const SceneObject& o) {
    for (auto& c : o.components())
        if (usable(*c) && dynamic_cast<const H*>(c.get())) return true;
    return false;
}

// The nearest object, from `o` up through its parents, with a live handler of H.
template <class H>
SceneObject* nearest(SceneObject* o) {
    for (; o; o = o->parent())
        if (handles<H>(*o)) return o;
    return nullptr;
}

bool hasGraphic(const SceneObject& o) {
    for (auto& c : o.components())
        if ((dynamic_cast<const UiImage*>(c.get()) || dynamic_cast<const UiText*>(c.get())) && usable(*c)) return true;
    return false;
}

template <class H, class Fn>
void sendTo(Engine& engine, SceneObject* target, const char* callback, Fn fn, const PointerEvent& e) {
    if (!target) return;
    // The handle notices when a handler destroys the target, and the loop condition tests it
    // before touching the component list again.
    Ref<SceneObject> keep(target);
    // Index loop: a handler may add components.
    for (std::size_t i = 0; keep && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        // Tested right before the call, because an earlier handler in this loop may have disabled
        // or destroyed this component.
        if (!usable(*c)) continue;
        if (H* h = dynamic_cast<H*>(c)) engine.guard(c, callback, [&] { (h->*fn)(e); });
    }
}

// Draw order, parents before children: the last hit is the top one.
void raycastInto(const SceneObject& o, bool parentBlocks, glm::vec3 world, const SceneObject*& best) {
    // An inactive or dying object takes its whole subtree out of the hit test.
    if (!o.isActiveInTree() || o.isDestroying()) return;
    bool own = true, ignore = false;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const UiGroup*>(c.get()); g && usable(*g)) {
            own = own && g->takesPointer;
            ignore = ignore || g->ignoreOuterGroups;
        }
    // Same rule as takesPointerAt, but carried downwards so the tree is walked once. Under a
    // parent that lets no hits through, a child group that ignores outer groups and takes the
    // pointer catches them again, for itself and its children.
    const bool blocks = ignore ? own : parentBlocks && own;
    if (blocks && hasGraphic(o))
        if (const UiFrame* r = o.get<UiFrame>(); r && r->contains(world)) best = &o;
    // Children are visited even when this object was not hit, since they may lie outside its
    // rectangle.
    for (const SceneObject* ch : o.children()) raycastInto(*ch, blocks, world, best);
}

}  // namespace

// ---- Groups and rectangles -----------------------------------------------------------------

bool UiGroup::interactableAt(const SceneObject& o) {
    return throughGroups(o, true, [](const UiGroup& g) { return g.interactable; },
                         [](bool a, bool b) { return a && b; });
}

bool UiGroup::takesPointerAt(const SceneObject& o) {
    return throughGroups(o, true, [](const UiGroup& g) { return g.takesPointer; },
                         [](bool a, bool b) { return a && b; });
}

float UiGroup::alphaAt(const SceneObject& o) {
    // Clamped per group before multiplying, so a stored alpha of 2 cannot make up for a parent's
    // 0.5.
    return throughGroups(o, 1.0f, [](const UiGroup& g) { return std::clamp(g.alpha, 0.0f, 1.0f); },
                         [](float a, float b) { return a * b; });
}

glm::vec2 UiFrame::anchoredPosition() const {
    const glm::vec3& p = object().localPosition();
    return {p.x, p.y};
}

void UiFrame::setOffset(glm::vec2 p) {
    object().setLocalPosition({p.x, p.y, object().localPosition().z});
}

// Size (100, 40) with pivot (0.5, 0.5) puts the lower-left corner at (-50, -20); pivot (0, 0) puts
// it at the object's position.
UiRect UiFrame::rect() const { return {-pivot * size, size.x, size.y}; }

bool UiFrame::contains(glm::vec3 world) const {
    const SceneObject& o = object();
    const glm::vec3 scale = o.worldScale();
    // Flattened to nothing: it covers no area.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // The object's own z replaces the point's, so the pointer's depth plays no part in the test.
    const glm::vec3 local = o.worldToLocal({world.x, world.y, o.position().z});
    const UiRect r = rect();
    const glm::vec2 a = r.position, b = r.position + glm::vec2(r.width, r.height);
    // A negative size swaps the corners: width -100 with pivot 0.5 runs from 50 to -50. Ordering
    // them keeps the test valid, and points on the edge count as inside.
    return std::min(a.x, b.x) <= local.x && local.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= local.y &&
           local.y <= std::max(a.y, b.y);
}

glm::vec3 UiFrame::worldCenter() const {
    const glm::vec2 c = rect().center();
    return object().localToWorld({c.x, c.y, 0.0f});
}

void UiImage::setFill(float v) { fill_ = std::clamp(v, 0.0f, 1.0f); }

// ---- Controls ---------------------------------------------------------------------------------

bool UiControl::isInteractable() const { return interactable && usable(*this) && UiGroup::interactableAt(object()); }

void Button::OnUiPress(const PointerEvent&) {
    armed_ = isInteractable();
    if (!armed_) return;
    // Kept apart from armed_, so that the release still fires if the button is locked while held.
    // It is set before onPress, whose handlers can already read isHeld().
    held_ = true;
    onPress.fire();
}

void Button::OnUiRelease(const PointerEvent&) {
    if (!held_) return;
    held_ = false;
    onRelease.fire();
}

void Button::OnUiClick(const PointerEvent&) {
    // A button locked when pressed stays unclicked even if it unlocks before the release:
    // its handlers would find no selection, which the press left empty.
    const bool armed = std::exchange(armed_, false);
    if (armed && isInteractable()) onClick.fire();
}

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    // Stored before the event, so handlers that read isOn() get the new state, and one that sets
    // the same state again stops at the check above.
    isOn_ = on;
    invokeWithValue(onValueChanged, on);
}

void Toggle::OnUiClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void RangeControl::setValueWithoutNotify(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

void RangeControl::setValue(float v) {
    // Compared after clamping, so setValue(1.5) on a control at 1 fires nothing. value() also
    // clamps what a scene stored: with 1.4 in the field, setValue(1) tidies it silently.
    const float was = value();
    setValueWithoutNotify(v);
    if (value_ != was) invokeWithValue(onValueChanged, value_);
}

void RangeControl::OnUiPress(const PointerEvent& e) { follow(e); }
void RangeControl::OnUiDrag(const PointerEvent& e) { follow(e); }

void RangeControl::follow(const PointerEvent& e) {
    if (!isInteractable()) return;
    const UiFrame* r = object().get<UiFrame>();
    if (!r) return;
    const glm::vec3 local = object().worldToLocal({e.worldPosition.x, e.worldPosition.y, object().position().z});
    const UiRect box = r->rect();
    const float extent = vertical ? box.height : box.width;
    // A rectangle without length has no position along it, and the division below would fail.
    if (extent == 0.0f) return;
    // Distance from the left or lower edge. With width 200 and pivot 0.5 the box starts at -100,
    // so a local x of 50 gives 150 / 200 = 0.75. A drag past the end, say x = 150, gives 1.25,
    // which setValue clamps to 1.
    const float along = vertical ? local.y - box.position.y : local.x - box.position.x;
    setValue(along / extent);
}

void invokeWithValue(const StepEvent& event, const Value& value) {
    // Iterating over a copy lets a called method add or remove bindings of the same event.
    const std::vector<StepEvent::Binding> snapshot = event.bindings();
    for (const StepEvent::Binding& b : snapshot)
        if (SceneObject* o = b.target.get()) send(*o, b.method, std::holds_alternative<std::monostate>(b.arg) ? value : b.arg);
}

void registerUiComponents() {
    registerComponent<UiGroup>();
    registerComponent<UiFrame>();
    registerComponent<UiImage>();
    registerComponent<UiText>();
    registerComponent<UiCanvas>();
    registerComponent<Button>();
    registerComponent<Toggle>();
    registerComponent<Slider>();
    registerComponent<ScrollBar>();
    registerComponent<PointerEvents>();
}

// ---- The event system ------------------------------------------------------------------------

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

SceneObject* UiSystem::hitTest(glm::vec2 screen) const {
    const glm::vec3 world = engine_.input().screenToWorld({screen, 0.0f});
    const SceneObject* best = nullptr;
    std::vector<std::pair<int, const SceneObject*>> roots;
    for (auto& o : engine_.objects())
        if (!o->parent()) {
            const UiCanvas* c = o->get<UiCanvas>();
            roots.emplace_back(c ? c->drawOrder : 0, o.get());
        }
    // The sort must be stable so that equal orders keep creation order. Roots with orders 0, 5, 0
    // are walked first, third, second, and since a later hit replaces an earlier one, the root
    // with order 5 wins.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, root] : roots) raycastInto(*root, true, world, best);
    return const_cast<SceneObject*>(best);
}

PointerEvent UiSystem::eventAt(glm::vec2 screen) const {
    PointerEvent e;
    e.position = screen;
    // Relative to lastPosition_, so callers must update that field only after building the event.
    e.delta = screen - lastPosition_;
    e.pressPosition = pressPosition_;
    e.worldPosition = engine_.input().screenToWorld({screen, 0.0f});
    return e;
}

void UiSystem::update() {
    const Input& in = engine_.input();
    const bool down = in.pointerWentDown(), up = in.pointerWentUp();
    // Both edges can fall in one frame. A release that came first ends the old gesture before the
    // new press starts; otherwise the press is handled first and the release ends that same press.
    const bool upFirst = up && down && in.releasedBeforePress();
    const glm::vec2 pos = in.pointerPosition();
    auto moveThenRelease = [&] {
        if (!gesture_) return;
        // Movement in the release frame is delivered before the pointer up. From (100, 100) to
        // (110, 100) the move has delta (10, 0) and the release, built after lastPosition_ is
        // updated, has (0, 0).
        if (pos != lastPosition_) {
            PointerEvent e = eventAt(pos);
            pointerMove(e);
            lastPosition_ = pos;
        }
        pointerUp(eventAt(pos));
    };
    if (upFirst) moveThenRelease();
    if (down) {
        pressPosition_ = pos;
        // Set before eventAt, so a press has zero delta.
        lastPosition_ = pos;
        pointerDown(eventAt(pos));
    } else if (in.pointerHeld() && gesture_ && pos != lastPosition_) {
        PointerEvent e = eventAt(pos);
        pointerMove(e);
    }
    if (up && !upFirst) moveThenRelease();
    lastPosition_ = pos;
}

void UiSystem::pointerDown(const PointerEvent& e) {
    SceneObject* hit = hitTest(e.position);
    // The selection changes before any handler of the press runs.
    SceneObject* sel = nearest<UiControl>(hit);
    bool canSelect = false;
    if (sel)
        for (auto& c : sel->components())
            if (auto* s = dynamic_cast<UiControl*>(c.get()); s && s->isInteractable()) canSelect = true;
    selected_ = canSelect ? sel : nullptr;

    gesture_ = true;
    dragging_ = false;
    clickable_ = true;
    pressHit_ = hit;
    SceneObject* downTarget = nearest<UiPressHandler>(hit);
    // Set before the handlers run, so pressTarget() already answers during the press.
    press_ = downTarget;
    drag_ = nearest<UiDragHandler>(hit);
    sendTo<UiPressHandler>(engine_, downTarget, "OnPointerDown", &UiPressHandler::OnUiPress, e);
    // Without a press handler the click handler's object becomes the pressed one. With one, a
    // click needs the same object to be the nearest click handler too, because pointerUp compares
    // the two.
    if (!downTarget) press_ = nearest<UiClickHandler>(pressHit_.get());
}

void UiSystem::pointerMove(PointerEvent& e) {
    if (!dragging_ && drag_) {
        dragging_ = true;
        // Cleared before the begin-drag handlers run. Without a drag handler this branch is
        // skipped, so movement alone does not cancel the click.
        clickable_ = false;
        sendTo<UiDragStartHandler>(engine_, drag_.get(), "OnBeginDrag", &UiDragStartHandler::OnUiDragStart, e);
    }
    if (dragging_) sendTo<UiDragHandler>(engine_, drag_.get(), "OnDrag", &UiDragHandler::OnUiDrag, e);
}

void UiSystem::pointerUp(const PointerEvent& e) {
    // The gesture is copied and cleared before any handler runs, so handlers see it as finished
    // and nothing they do can disturb the events still to be sent.
    Ref<SceneObject> press = press_, drag = drag_;
    const bool click = clickable_, dragged = dragging_;
    gesture_ = dragging_ = clickable_ = false;
    press_.reset();
    drag_.reset();
    pressHit_.reset();
    sendTo<UiReleaseHandler>(engine_, press.get(), "OnPointerUp", &UiReleaseHandler::OnUiRelease, e);
    // The hit test runs after the pointer-up handlers, so an element they hide or destroy gets no
    // click.
    if (click && press && press.get() == nearest<UiClickHandler>(hitTest(e.position)))
        sendTo<UiClickHandler>(engine_, press.get(), "OnPointerClick", &UiClickHandler::OnUiClick, e);
    if (dragged) sendTo<UiDragEndHandler>(engine_, drag.get(), "OnEndDrag", &UiDragEndHandler::OnUiDragEnd, e);
}

}  // namespace eng
