#pragma once
// Scene objects, their transform and their components.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.hpp"

namespace eng {

class Engine;
class SceneObject;
class ComponentType;

// Base of every component: scripts, colliders, renderers, UI elements, media.
class Component : public Tracked {
public:
    static constexpr const char* kTypeLabel = "component";
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    virtual const ComponentType& type() const = 0;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an active object, and not being destroyed.
    bool isLive() const { return live_ && !destroying_; }
    bool isDestroying() const { return destroying_; }

    // Lifecycle hooks. Every component may have them; scripts are the usual users.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnPointerPress() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerRelease() {}
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    virtual void OnTriggerStay(SceneObject& /*other*/) {}
    virtual void OnTriggerExit(SceneObject& /*other*/) {}
    virtual void OnDestroyed() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    std::size_t slot_ = 0;  // index in the engine's component list
};

class SceneObject : public Tracked {
public:
    static constexpr const char* kTypeLabel = "SceneObject";
    explicit SceneObject(Engine& engine, std::string name = "Object");
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Active state.
    bool isActiveSelf() const { return ownActive_; }
    bool isActiveInTree() const { return activeInTree_; }
    void setActive(bool on);
    bool isDestroying() const { return destroying_; }
    bool isPersistent() const;

    // Transform: local values are stored, world values go through the parent chain.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        moved();
    }
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        moved();
    }
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;            // degrees, each in [0, 360)
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        moved();
    }
    glm::vec3 worldScale() const;
    // Point conversions between this object's local space and the world.
    glm::vec3 localToWorld(const glm::vec3& local) const;
    glm::vec3 worldToLocal(const glm::vec3& world) const;

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* newParent, bool keepWorldPosition = true);
    int childCount() const { return static_cast<int>(children().size()); }
    SceneObject& child(int index) const;  // throws ScriptError when out of range
    const std::vector<SceneObject*>& children() const {
        if (leftChildren_ != 0) dropLeftChildren();
        return children_;
    }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    SceneObject* findChild(const std::string& childName) const;  // direct children, or a path "a/b"
    SceneObject& root();

    // Components.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (activeInTree_ || includeInactive)
            if (auto* t = get<T>()) return t;
        for (auto* ch : children())
            if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T& add() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    friend class Physics;
    // The physics looks at the colliders of a moved object (and below it) at its next step.
    void moved() {
        if (!moved_ && inScene_) noteMoved();
    }
    void noteMoved();
    void refreshActive(bool parentActive);
    void detachFromParent();
    // Leaves the parent as it is destroyed; the parent's list drops it at its next read, so
    // destroying many children of one parent does not shift the list once per child.
    void leaveParentLater();
    void dropLeftChildren() const;

    Engine* engine_;
    bool ownActive_ = true;
    bool activeInTree_ = false;  // false until the engine places the object in a scene
    bool inScene_ = false;
    bool destroying_ = false;
    bool persistent_ = false;
    bool removed_ = false;
    bool moved_ = false;  // told to the physics since its last step
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    SceneObject* parent_ = nullptr;
    SceneObject* leftFrom_ = nullptr;  // the parent whose list still holds this object
    mutable std::vector<SceneObject*> children_;
    mutable std::size_t leftChildren_ = 0;  // entries of children_ that left with leaveParentLater
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
