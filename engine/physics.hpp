#pragma once
// 2D physics: trigger colliders, contacts counted per fixed step, and falling bodies.
//
// Every enabled collider on an active object is a trigger; any two of them that overlap
// (on different objects) are in contact, with or without a rigid body. Per fixed step the
// engine calls Physics2D::step(), which moves simulated bodies, then delivers to every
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
class Collider2D : public Component {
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

private:
    friend class Physics2D;
    std::uint32_t serial_ = 0;  // registration number while live; 0 when not registered
};

// A rectangle around `offset`, turned and scaled with its object.
class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f, 1.0f};
    Shape shape() const override { return Shape::Box; }
    static void describe(Describe<BoxCollider2D>& d) {
        d.field("offset", &BoxCollider2D::offset).field("size", &BoxCollider2D::size);
    }
};

// A circle; its world radius is `radius` times the larger of the object's x and y scales.
class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    glm::vec2 offset{0.0f};
    float radius = 0.5f;
    Shape shape() const override { return Shape::Circle; }
    static void describe(Describe<CircleCollider2D>& d) {
        d.field("offset", &CircleCollider2D::offset).field("radius", &CircleCollider2D::radius);
    }
};

// A closed polygon through `points` (local, around `offset`), convex or not. Fewer than
// one point makes a collider that touches nothing.
class PolygonCollider2D final : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    glm::vec2 offset{0.0f};
    std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Shape shape() const override { return Shape::Polygon; }
    static void describe(Describe<PolygonCollider2D>& d) {
        d.field("offset", &PolygonCollider2D::offset).field("points", &PolygonCollider2D::points);
    }
};

// A body that falls: each step, while simulated, velocity.y += gravity * gravityScale * step,
// then the object's world x and y move by velocity * step. There is no collision response.
class Rigidbody2D final : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    float gravityScale = 1.0f;
    bool simulated = true;
    glm::vec2 velocity{0.0f};

    void OnEnabled() override;
    void OnDisabled() override;
    static void describe(Describe<Rigidbody2D>& d) {
        d.field("gravityScale", &Rigidbody2D::gravityScale)
            .field("simulated", &Rigidbody2D::simulated)
            .field("velocity", &Rigidbody2D::velocity);
    }
};

// The object's rigid body; adds one when it has none.
Rigidbody2D& addRigidbody(SceneObject& object);

class Physics2D {
public:
    static constexpr float kGravity = -9.81f;

    explicit Physics2D(Engine& engine);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // One fixed step: moves simulated bodies, then delivers trigger enter, stay and exit.
    void step();

    // ---- Queries (shapes where the objects stand now) ---------------------------------
    // Whether the two colliders' shapes overlap (touching counts), whatever their state.
    bool overlaps(const Collider2D& a, const Collider2D& b) const;
    // Every collider taking part whose shape holds the world point.
    std::vector<Collider2D*> overlapPointAll(glm::vec2 world) const;
    // Whether the pair was in contact at the last step.
    bool inContact(const Collider2D& a, const Collider2D& b) const;
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

    // ---- Internal: colliders and bodies register while live -------------------------------
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void addBody(Rigidbody2D& b);
    void removeBody(Rigidbody2D& b);

private:
    struct Contact {
        std::uint64_t key;
        Ref<Collider2D> a, b;
    };
    enum class Event { Enter, Stay, Exit };

    void moveBodies();
    void findContacts(std::vector<Contact>& out);
    void deliver(const Contact& c, Event e);
    void deliverExitsOf(Collider2D& c);

    Engine& engine_;
    std::uint32_t nextSerial_ = 1;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Contact> contacts_;  // sorted by key: the pairs in contact at the last step
    bool delivering_ = false;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;  // per-step working buffers, reused
};

void registerPhysicsComponents();

}  // namespace eng
