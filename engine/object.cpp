/*
 * Keeps the scene tree consistent: which objects are active, where they stand in the world and who
 * is whose child. World position, rotation and scale are not stored but worked out from local
 * values up the parent chain, and the world setters convert back into the parent's space. Active
 * state runs the other way: it is cached in activeInTree_, reported to the engine for the
 * components, then passed down to the children. Reparenting touches both, settling the pose before
 * the active state.
 */
#include "engine/object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/physics.hpp"

namespace eng {

void throwNullReference(const char* what) {
    throw ScriptError(std::string("null reference to ") + what);
}

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until attach sets object_ there is no engine to tell, so only the flag changes.
    if (object_) object_->engine().refreshLive(*this);
}

SceneObject::SceneObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

SceneObject::~SceneObject() = default;

bool SceneObject::isPersistent() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

void SceneObject::setActive(bool on) {
    if (ownActive_ == on) return;
    ownActive_ = on;
    refreshActive(parent_ ? parent_->activeInTree_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && ownActive_ && inScene_;
    const bool was = activeInTree_;
    activeInTree_ = now;
    if (was != now) {
        if (!now) engine_->onDeactivated(*this);
        // Index loop: a hook may add components.
        for (std::size_t i = 0; i < components_.size(); ++i) engine_->refreshLive(*components_[i]);
    }
    // A hook above may have changed the state again; children follow what stands now. The
    // walk goes over a copy of the list, since a child's hooks may move it or a sibling out
    // (it then follows its new parent), add children (placed with their own state) or reorder
    // them: every child that is still ours is visited once, none is skipped.
    std::vector<SceneObject*>& walk = engine_->walkScratch();
    // The scratch list is shared by nested calls: each appends its children past `from` and cuts
    // the list back when done. The loop goes by index because a nested append may reallocate the
    // storage.
    const std::size_t from = walk.size();
    walk.insert(walk.end(), children_.begin(), children_.end());
    const std::size_t to = walk.size();
    for (std::size_t i = from; i < to; ++i)
        if (SceneObject* ch = walk[i]; ch->parent_ == this) ch->refreshActive(activeInTree_);
    walk.resize(from);
}

// ---- Transform ----------------------------------------------------------------------

namespace {
// Per-axis inverse: a zero scale on an axis maps that axis to 0 instead of infinity.
glm::vec3 safeDivide(const glm::vec3& v, const glm::vec3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}
// Brings an angle into [0, 360): -90 becomes 270, and a value within 0.0001 of a full turn, such
// as rounding noise just below zero, becomes 0.
float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
// Euler angles in degrees, applied z, then x, then y (the usual 2D engine convention).
glm::quat fromEuler(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}
glm::vec3 toEuler(const glm::quat& q) {
    // Inverse of fromEuler (rotation matrix R = Ry * Rx * Rz).
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees the y and z turns share one axis and cannot be told apart, so z
    // is taken as 0 and y carries the whole turn.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}
}  // namespace

// Scales, rotates, then offsets, and repeats for each ancestor. With position 1, scale 2 and no
// rotation, local x = 3 gives 1 + 2 * 3 = 7.
glm::vec3 SceneObject::localToWorld(const glm::vec3& local) const {
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->localToWorld(inParent) : inParent;
}

// Undoes localToWorld from the root down, each step in reverse order: (7 - 1) / 2 = 3 in the same
// example. An axis with zero scale has no inverse and yields 0.
glm::vec3 SceneObject::worldToLocal(const glm::vec3& world) const {
    const glm::vec3 inParent = parent_ ? parent_->worldToLocal(world) : world;
    return safeDivide(glm::conjugate(localRotation_) * (inParent - localPosition_), localScale_);
}

glm::vec3 SceneObject::position() const {
    return parent_ ? parent_->localToWorld(localPosition_) : localPosition_;
}

void SceneObject::setPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->worldToLocal(p) : p;
    moved();
}

void SceneObject::noteMoved() {
    moved_ = true;
    engine_->physics().objectMoved(*this);
}

glm::quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::setRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    moved();
}

glm::vec3 SceneObject::eulerAngles() const { return toEuler(rotation()); }
void SceneObject::setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
glm::vec3 SceneObject::localEulerAngles() const { return toEuler(localRotation_); }
void SceneObject::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = fromEuler(degrees);
    moved();
}

// Multiplies axis by axis without regard to rotation, so a parent scaled (2, 1, 1) doubles the
// child's x even when the child is turned.
glm::vec3 SceneObject::worldScale() const {
    return parent_ ? parent_->worldScale() * localScale_ : localScale_;
}

// ---- Hierarchy ----------------------------------------------------------------------

void SceneObject::detachFromParent() {
    if (!parent_) return;
    parent_->children();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// Clears only the child's side of the link: the old parent's list still holds this pointer, with
// leftFrom_ marking it as stale, until dropLeftChildren removes all such entries in one pass.
void SceneObject::leaveParentLater() {
    if (!parent_) return;
    leftFrom_ = parent_;
    ++parent_->leftChildren_;
    parent_ = nullptr;
}

void SceneObject::dropLeftChildren() const {
    std::erase_if(children_, [this](SceneObject* c) {
        if (c->leftFrom_ != this) return false;
        c->leftFrom_ = nullptr;
        return true;
    });
    leftChildren_ = 0;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    if (leftFrom_) leftFrom_->dropLeftChildren();  // never listed twice
    // Checked before the link or the pose changes, so a refused move leaves both as they were.
    // Starting at newParent itself also catches an object being parented to itself.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) throw ScriptError("cannot parent \"" + name + "\" under its own child");
    // Read while the old parent is still linked, since all three depend on the chain above.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScl = worldScale();
    detachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (keepWorldPosition) {
        setPosition(worldPos);
        setRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->worldScale() : glm::vec3(1.0f);
        localScale_ = safeDivide(worldScl, ps);
    }
    moved();
    // One that left a tree not yet in play would never wake with it: it wakes where it now is.
    if (!inScene_) engine_->wakeWhenPlaced(*this);
    else refreshActive(parent_ ? parent_->activeInTree_ : true);
}

SceneObject& SceneObject::child(int index) const {
    return *at(children(), index);
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children();
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void SceneObject::setSiblingIndex(int index) {
    if (!parent_) return;
    parent_->children();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // This object is already out of the list, so size() is the last free slot: with three siblings
    // in all, index 5 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Takes the path one name at a time: "a/b" looks for "a" among the children, then for "b" among
// that one's. Among equal names the first child wins, and a missing step gives null.
SceneObject* SceneObject::findChild(const std::string& path) const {
    const SceneObject* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (auto* c : cur->children())
            if (c->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before onAttached, as the component's engine() goes through object_.
    // The reference stays valid because only the unique_ptr moves, not the component.
    c.object_ = this;
    components_.push_back(std::move(component));
    engine_->onAttached(c);
    return c;
}

}  // namespace eng
