/*
 * Keeps the pointer, back key and screen state, converts between pixels and world points, and
 * sends pointer events to components. Setters stamp their edges with the number of the coming
 * frame, and the edges count only while the engine's frame counter equals that stamp, so nothing
 * has to clear them afterwards. In dispatch a press picks and stores the target, later frames drag
 * it, and a release lets go of it. Camera and Input share the two view functions, so both place a
 * pixel by the same arithmetic.
 */
#include "engine/input.hpp"

#include <tuple>

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/ui.hpp"

namespace eng {

namespace {

// An orthographic view: its position and rotation, its half height in world units.
struct View {
    glm::vec3 position{0.0f, 0.0f, Input::kDefaultViewZ};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float size = Input::kDefaultViewSize;
};

// Replaces a zero or negative side by 1, so the divisions by the screen size stay defined.
glm::vec2 usableScreen(glm::vec2 s) { return {s.x > 0.0f ? s.x : 1.0f, s.y > 0.0f ? s.y : 1.0f}; }

// Scales pixels to the view's half extents, then rotates and shifts. On a 1080 x 1920 screen with
// size 5, halfW is 5 * 1080 / 1920 = 2.8125, so pixel (1080, 960) becomes local (2.8125, 0).
glm::vec3 viewScreenToWorld(const View& v, glm::vec2 screenSize, glm::vec3 screen) {
    const glm::vec2 s = usableScreen(screenSize);
    const float halfH = v.size, halfW = v.size * s.x / s.y;
    const glm::vec3 local{(screen.x / s.x - 0.5f) * 2.0f * halfW, (screen.y / s.y - 0.5f) * 2.0f * halfH, screen.z};
    return v.position + v.rotation * local;
}

glm::vec3 viewWorldToScreen(const View& v, glm::vec2 screenSize, glm::vec3 world) {
    const glm::vec2 s = usableScreen(screenSize);
    const float halfH = v.size, halfW = v.size * s.x / s.y;
    // The conjugate is the inverse only of a unit quaternion, so the rotation must be normalised.
    const glm::vec3 local = glm::conjugate(v.rotation) * (world - v.position);
    const float x = halfW != 0.0f ? (local.x / (2.0f * halfW) + 0.5f) * s.x : 0.0f;
    const float y = halfH != 0.0f ? (local.y / (2.0f * halfH) + 0.5f) * s.y : 0.0f;
    return {x, y, local.z};
}

View viewOf(const Camera& c) { return {c.object().position(), c.object().rotation(), c.halfHeight}; }

View mainView(const Engine& e) {
    if (const Camera* c = Camera::main(e)) return viewOf(*c);
    return {};
}

}  // namespace

// ---- Camera -------------------------------------------------------------------------------

float Camera::aspect() const {
    const glm::vec2 s = usableScreen(engine().input().screenSize());
    return s.x / s.y;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return viewScreenToWorld(viewOf(*this), engine().input().screenSize(), screen);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return viewWorldToScreen(viewOf(*this), engine().input().screenSize(), world);
}

Camera* Camera::main() {
    const Engine* e = Engine::currentOrNull();
    return e ? main(*e) : nullptr;
}

Camera* Camera::main(const Engine& engine) {
    SceneObject* o = engine.find(kMainName);
    return o ? o->get<Camera>() : nullptr;
}

void registerInputComponents() { registerComponent<Camera>(); }

// ---- Input --------------------------------------------------------------------------------

Input::Input(Engine& engine) : engine_(engine) {}

bool Input::fresh() const { return engine_.frameCount() == edgeFrame_; }

// The first setter call for a coming frame clears the old edges, and later calls add to them. At
// frame 7 the stamp is 8, so the edges read false at 7, count at 8 and read false again at 9.
void Input::startEdges() {
    const long long next = engine_.frameCount() + 1;
    if (edgeFrame_ == next) return;
    edgeFrame_ = next;
    wentDown_ = wentUp_ = back_ = upFirst_ = false;
}

void Input::setPointer(glm::vec2 screen, bool held) {
    startEdges();
    if (held && !held_) {
        wentDown_ = true;
        // Up then down before one frame sets this; a tap, down then up, leaves it false.
        upFirst_ = wentUp_;
    }
    if (!held && held_) wentUp_ = true;
    held_ = held;
    position_ = screen;
}

void Input::pressBackKey() {
    startEdges();
    back_ = true;
}

void Input::setScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }

int Input::drawOrderOf(const SceneObject& o) const {
    if (drawOrder_) return drawOrder_(o);
    const SpriteView* r = o.get<SpriteView>();
    return r ? r->drawOrder : 0;
}

glm::vec3 Input::screenToWorld(glm::vec3 screen) const {
    return viewScreenToWorld(mainView(engine_), screenSize_, screen);
}

glm::vec3 Input::worldToScreen(glm::vec3 world) const {
    return viewWorldToScreen(mainView(engine_), screenSize_, world);
}

// The Ref ends the loop if a handler deletes the object; without it the next look at
// o.components() would read freed memory.
template <class F>
void Input::toEveryLiveComponent(SceneObject& o, const char* callback, F&& call) {
    Ref<SceneObject> keep(&o);
    // Index loop: a handler may add components.
    for (std::size_t i = 0; keep && i < o.components().size(); ++i) {
        // State is checked just before each call, since an earlier handler may have disabled or
        // destroyed this component.
        Component* c = o.components()[i].get();
        if (c->isLive() && !c->isDestroying()) engine_.guard(c, callback, [&] { call(*c); });
    }
}

// Plays two edges in the order they happened: release then press when the button came up first,
// press then release for a tap, which therefore gets no drag.
void Input::dispatch() {
    const bool down = pointerWentDown(), up = pointerWentUp();
    if (up && down && upFirst_) release();
    if (down) press();
    // The press frame has no drag: dragging starts with the next frame.
    else if (held_)
        if (SceneObject* o = pressed_.get(); o && !o->isDestroying())
            toEveryLiveComponent(*o, "OnPointerDrag", [](Component& c) { c.OnPointerDrag(); });
    if (up && !(down && upFirst_)) release();
    engine_.ui().update();
}

// A press on empty space stores null, so the drags and release that follow have no target.
void Input::press() {
    pressed_ = frontMostUnderPointer();
    if (SceneObject* o = pressed_.get())
        toEveryLiveComponent(*o, "OnPointerPress", [](Component& c) { c.OnPointerPress(); });
}

void Input::release() {
    SceneObject* o = pressed_.get();
    // Forgotten before the handlers run, so they already see pressedObject() as null.
    pressed_.reset();
    if (o && !o->isDestroying() && o->isActiveInTree())
        toEveryLiveComponent(*o, "OnPointerRelease", [](Component& c) { c.OnPointerRelease(); });
}

SceneObject* Input::frontMostUnderPointer() const {
    const glm::vec3 p = pointerWorld();
    Collider* best = nullptr;
    // Tuples compare from left to right, so z matters only between equal draw orders and serial
    // only between equal z. Negating z makes the smaller one win: 1 and 3 become -1 and -3.
    std::tuple<int, float, std::uint32_t> bestKey{};
    for (Collider* c : engine_.physics().overlapPointAll({p.x, p.y})) {
        // Higher sorting order first, then nearer the camera (smaller z), then newer.
        const std::tuple<int, float, std::uint32_t> key{drawOrderOf(c->object()), -c->object().position().z,
                                                         c->serial()};
        // The first hit is taken whatever its key, as a negative draw order would lose to the
        // zeroed bestKey.
        if (!best || key > bestKey) {
            best = c;
            bestKey = key;
        }
    }
    return best ? &best->object() : nullptr;
}

}  // namespace eng
