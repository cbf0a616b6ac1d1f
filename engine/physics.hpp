#pragma once
// 2D physics: trigger colliders, contacts counted per fixed step, and falling bodies.
//
// Every enabled collider on an active object is a trigger; any two of them that overlap
// (on different objects) are in contact, with or without a rigid body. Per fixed step the
// engine calls Physics::step(), which moves simulated bodies, then delivers to every
// live component of each collider's object:
//   OnTriggerEnter(other)  on the first step of an overlap,
//   OnTriggerStay(other)   on every later step while it lasts,
//   OnTriggerExit(other)   on the first step after it ended, or after either collider was
//                          switched off, deactivated or destroyed.
// `other` is the other collider's object. A collider that stops taking part during a
// callback (switched off, deactivated, destroyed) gets no further callback for that pair
// in that step.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/fields.hpp"
#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"

namespace eng {

class Engine;

// Base of the three collider shapes. Its enabled flag is the component's.
class Collider : public Component {
public:
    enum class Shape { Box, Circle, Polygon };
    virtual Shape shape() const = 0;

    // Takes part in contacts and pointer hits: live and not being destroyed.
    bool participates() const { return isLive() && !isDestroying(); }
    // The collider's shape where its object stands now, tested against a world point (x, y).
    bool overlapPoint(glm::vec2 world) const;
    // Registration number while live (a new one each time it is switched on); 0 when off.
    std::uint32_t serial() const { return serial_; }

    void OnEnabled() override;
    void OnDisabled() override;
    // Switched off or deactivated just before: its pairs, still remembered, end as it goes.
    void OnDestroyed() override;
    // One of its shape fields was set: the physics looks at it again at its next step.
    void reshaped();

private:
    friend class Physics;
    std::uint32_t serial_ = 0;  // registration number while live; 0 when not registered
    std::int32_t proxy_ = -1;   // its entry in the physics' broad phase while registered
    std::uint32_t contactSerial_ = 0;  // its serial in the pairs of the last step that had it
    std::uint32_t contacts_ = 0;       // how many of the last step's pairs it is in, not yet ended
};

// A collider's shape setting. Reads as the value; setting it tells the physics, which looks at
// colliders again only when they move, change shape, or are switched on or off.
template <class T>
class ShapeField {
public:
    ShapeField(Collider& owner, T value) : owner_(owner), value_(std::move(value)) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(T value) {
        value_ = std::move(value);
        owner_.reshaped();
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT: reads as the value
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }
    friend bool operator==(const ShapeField& a, const ShapeField& b) { return a.value_ == b.value_; }
    friend bool operator==(const ShapeField& a, const T& b) { return a.value_ == b; }

private:
    Collider& owner_;
    T value_;
};

template <class T>
struct FieldTraits<ShapeField<T>> {
    static const char* kind() { return FieldTraits<T>::kind(); }
    static void remap(ShapeField<T>&, const RemapTable&) {}
    static void load(ShapeField<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        T value = out.get();
        FieldTraits<T>::load(value, j, ctx);
        out = std::move(value);
    }
};

// A rectangle around `offset`, turned and scaled with its object.
class ColliderBox final : public Collider {
    ENGINE_COMPONENT(ColliderBox)
public:
    ShapeField<glm::vec2> offset{*this, glm::vec2(0.0f)};
    ShapeField<glm::vec2> size{*this, glm::vec2(1.0f, 1.0f)};
    Shape shape() const override { return Shape::Box; }
    static void describe(Describe<ColliderBox>& d) {
        d.field("offset", &ColliderBox::offset).field("size", &ColliderBox::size);
    }
};

// A circle; its world radius is `radius` times the larger of the object's x and y scales.
class ColliderCircle final : public Collider {
    ENGINE_COMPONENT(ColliderCircle)
public:
    ShapeField<glm::vec2> offset{*this, glm::vec2(0.0f)};
    ShapeField<float> radius{*this, 0.5f};
    Shape shape() const override { return Shape::Circle; }
    static void describe(Describe<ColliderCircle>& d) {
        d.field("offset", &ColliderCircle::offset).field("radius", &ColliderCircle::radius);
    }
};

// A closed polygon through `points` (local, around `offset`), convex or not. Fewer than
// one point makes a collider that touches nothing.
class ColliderPolygon final : public Collider {
    ENGINE_COMPONENT(ColliderPolygon)
public:
    ShapeField<glm::vec2> offset{*this, glm::vec2(0.0f)};
    ShapeField<std::vector<glm::vec2>> points{
        *this, std::vector<glm::vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    Shape shape() const override { return Shape::Polygon; }
    static void describe(Describe<ColliderPolygon>& d) {
        d.field("offset", &ColliderPolygon::offset).field("points", &ColliderPolygon::points);
    }
};

// A body that falls: each step, while simulated, velocity.y += gravity * gravity * step,
// then the object's world x and y move by velocity * step. There is no collision response.
class Body final : public Component {
    ENGINE_COMPONENT(Body)
public:
    float gravity = 1.0f;
    bool simulated = true;
    glm::vec2 velocity{0.0f};

    void OnEnabled() override;
    void OnDisabled() override;
    static void describe(Describe<Body>& d) {
        d.field("gravity", &Body::gravity)
            .field("simulated", &Body::simulated)
            .field("velocity", &Body::velocity);
    }

private:
    friend class Physics;
    std::int32_t slot_ = -1;  // its place in the physics' list while registered
};

// The object's rigid body; adds one when it has none.
Body& addRigidbody(SceneObject& object);

class Physics {
public:
    static constexpr float kGravity = -9.81f;

    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // One fixed step: moves simulated bodies, then delivers trigger enter, stay and exit.
    void step();

    // ---- Queries (shapes where the objects stand now) ---------------------------------
    // Whether the two colliders' shapes overlap (touching counts), whatever their state.
    bool overlaps(const Collider& a, const Collider& b) const;
    // Every collider taking part whose shape holds the world point.
    std::vector<Collider*> overlapPointAll(glm::vec2 world) const;
    // Whether the pair was in contact at the last step.
    bool inContact(const Collider& a, const Collider& b) const;
    int contactCount() const;
    int colliderCount() const { return colliderCount_; }

    // ---- Internal: colliders and bodies register while live -------------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Body& b);
    void removeBody(Body& b);
    // The object's transform changed (or its parent did): its colliders, and those below it,
    // are looked at again at the next step.
    void objectMoved(SceneObject& o);
    void colliderReshaped(Collider& c);
    // Objects were freed (a scene unloaded): the physics lets go of what it still held of them.
    void objectsFreed();

private:
    struct Contact {
        std::uint64_t key;
        Ref<Collider> a, b;
        bool gone = false;  // ended between steps (its collider went), exit delivered
    };
    enum class Event { Enter, Stay, Exit };

    void moveBodies();
    void findContacts(std::vector<Contact>& out);
    void deliver(const Contact& c, Event e);
    void deliverExitsOf(Collider& c);
    void markMoved(std::int32_t proxy);
    void collectMovers();

    Engine& engine_;
    std::uint32_t nextSerial_ = 1;
    int colliderCount_ = 0;
    std::vector<Ref<Body>> bodies_;  // null where a body left; compacted when half are
    std::size_t leftBodies_ = 0;
    std::vector<Contact> contacts_;  // sorted by key: the pairs in contact at the last step
    bool delivering_ = false;
    struct Broad;
    std::unique_ptr<Broad> broad_;  // the broad phase and the per-step working buffers
};

void registerPhysicsComponents();

}  // namespace eng
