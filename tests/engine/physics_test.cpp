/*
 * Checks collision shapes, trigger callbacks and falling bodies by running a small scene frame by
 * frame. Shapes are built from plain specs; the direct overlap test of two colliders is checked
 * against tables, and then serves as the reference for the contacts that the physics step keeps.
 * Trigger tests attach scripts that write each callback into a journal, which the test empties
 * between phases. Contacts and callbacks come mostly from steps, so a change to the scene shows
 * after the next frame that contains one. The frame length therefore decides how many lines to
 * expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.hpp"
#include "support/harness.hpp"

namespace {

// The frame length sets the number of steps per frame: 0.02 s gives one, 0.05 s gives 2 and 3 in
// turn, and 0.01 s gives one in every second frame.
eng::EngineConfig withFrameDelta(float seconds) {
    eng::EngineConfig c;
    c.frameDelta = seconds;
    return c;
}

using eng::ColliderBox;
using eng::ColliderCircle;
using eng::Collider;
using eng::ColliderPolygon;
using eng::SceneObject;

// ---- Overlap tables -----------------------------------------------------------------------------

struct ShapeSpec {
    char kind;  // 'b' box, 'c' circle, 'p' polygon
    glm::vec3 position{0.0f};
    float rotationZ = 0.0f;
    glm::vec3 scale{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f, 1.0f};  // box
    float radius = 0.5f;         // circle
    std::vector<glm::vec2> points{};
};

// The collider belongs to the harness's scene, so the reference lasts no longer than the harness
// or the object does.
Collider& makeShape(test::Harness& h, const ShapeSpec& s, const std::string& name) {
    SceneObject& o = h.object(name);
    o.setPosition(s.position);
    o.setEulerAngles({0.0f, 0.0f, s.rotationZ});
    o.setLocalScale(s.scale);
    switch (s.kind) {
        case 'b': {
            auto& b = o.add<ColliderBox>();
            b.offset = s.offset;
            b.size = s.size;
            return b;
        }
        case 'c': {
            auto& c = o.add<ColliderCircle>();
            c.offset = s.offset;
            c.radius = s.radius;
            return c;
        }
        // Any kind other than 'b' and 'c' ends up as a polygon, so each path returns a collider.
        default: {
            auto& p = o.add<ColliderPolygon>();
            p.offset = s.offset;
            p.points = s.points;
            return p;
        }
    }
}

struct OverlapCase {
    const char* what;
    ShapeSpec a, b;
    bool overlap;
};

ShapeSpec box(glm::vec3 p, float rot = 0.0f, glm::vec3 scale = glm::vec3(1.0f), glm::vec2 size = {1, 1},
              glm::vec2 offset = {0, 0}) {
    return {'b', p, rot, scale, offset, size, 0.5f, {}};
}
ShapeSpec circle(glm::vec3 p, float r, glm::vec3 scale = glm::vec3(1.0f), glm::vec2 offset = {0, 0}) {
    return {'c', p, 0.0f, scale, offset, {1, 1}, r, {}};
}
ShapeSpec polygon(glm::vec3 p, std::vector<glm::vec2> pts, float rot = 0.0f) {
    return {'p', p, rot, glm::vec3(1.0f), {0, 0}, {1, 1}, 0.5f, std::move(pts)};
}

// The long side lies on x + y = 2. The point (1.2, 1.2) is 0.4 / 1.414 = 0.283 away from it, so a
// circle of radius 0.2 there stays clear although their bounding boxes meet.
const std::vector<glm::vec2> kTriangle{{0, 0}, {2, 0}, {0, 2}};
// A "U": the notch between x 1 and 2 above y 1 is outside.
const std::vector<glm::vec2> kU{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Several rows pair a near miss with a near hit, so that a test of bounding boxes alone would
// fail. In the row where the boxes meet but the shapes do not, the turned box ends at x + y =
// 0.707 while the other's nearest corner is (0.4, 0.4), with a sum of 0.8. An offset turns with
// its object: (2, 0) turned by 90 degrees lands on (0, 2).
const OverlapCase kOverlapCases[] = {
    {"boxes apart", box({1.1f, 0, 0}), box({0, 0, 0}), false},
    {"boxes overlapping", box({0.9f, 0, 0}), box({0, 0, 0}), true},
    {"boxes touching count", box({1.0f, 0, 0}), box({0, 0, 0}), true},
    {"turned box reaches with its corner", box({1.15f, 0, 0}, 45.0f), box({0, 0, 0}), true},
    {"turned box: boxes meet, shapes do not", box({0, 0, 0}, 45.0f), box({0.9f, 0.9f, 0}), false},
    {"scaled box is wider", box({1.9f, 0, 0}, 0.0f, {3, 1, 1}), box({0, 0, 0}), true},
    {"z scale 0 does not matter", box({0.9f, 0, 0}, 0.0f, {1, 1, 0}), box({0, 0, 0}), true},
    {"offset moves the box", box({0, 0, 0}, 0.0f, glm::vec3(1.0f), {1, 1}, {2, 0}), box({2.5f, 0, 0}), true},
    {"offset turns with the object", box({0, 0, 0}, 90.0f, glm::vec3(1.0f), {1, 1}, {2, 0}), box({2, 0, 0}), false},
    {"offset turned onto the other", box({0, 0, 0}, 90.0f, glm::vec3(1.0f), {1, 1}, {2, 0}), box({0, 2, 0}), true},
    {"circles overlapping", circle({0.99f, 0, 0}, 0.5f), circle({0, 0, 0}, 0.5f), true},
    {"circles apart", circle({1.01f, 0, 0}, 0.5f), circle({0, 0, 0}, 0.5f), false},
    {"circle radius takes the larger scale", circle({1.4f, 0, 0}, 0.5f, {1, 2, 1}), circle({0, 0, 0}, 0.5f), true},
    {"circle offset", circle({0, 0, 0}, 0.5f, glm::vec3(1.0f), {3, 0}), circle({3.9f, 0, 0}, 0.5f), true},
    {"circle near a box corner", circle({0.9f, 0.9f, 0}, 0.5f), box({0, 0, 0}), false},
    {"circle on a box side", circle({0.9f, 0, 0}, 0.5f), box({0, 0, 0}), true},
    {"circle inside a big box", circle({0, 0, 0}, 0.1f), box({0, 0, 0}, 0.0f, glm::vec3(1.0f), {4, 4}), true},
    {"circle off a triangle's long side", circle({1.2f, 1.2f, 0}, 0.2f), polygon({0, 0, 0}, kTriangle), false},
    {"circle inside a triangle", circle({0.5f, 0.5f, 0}, 0.1f), polygon({0, 0, 0}, kTriangle), true},
    {"box in the notch of a U", box({1.5f, 2, 0}, 0.0f, glm::vec3(1.0f), {0.5f, 0.5f}), polygon({0, 0, 0}, kU), false},
    {"box in the base of a U", box({1.5f, 0.5f, 0}, 0.0f, glm::vec3(1.0f), {0.5f, 0.5f}), polygon({0, 0, 0}, kU),
     true},
    {"polygon holds a small box", box({1, 1, 0}, 0.0f, glm::vec3(1.0f), {0.1f, 0.1f}),
     polygon({0, 0, 0}, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}), true},
    {"turned triangle swings away", polygon({0, 0, 0}, kTriangle, 180.0f), box({1, 1, 0}), false},
    {"polygon without points touches nothing", polygon({0, 0, 0}, {}), box({0, 0, 0}), false},
};

TEST(PhysicsOverlap, ShapesOverlapAsTabled) {
    for (const auto& c : kOverlapCases) {
        // A new scene for each row, so no earlier shape can add contacts.
        test::Harness h;
        Collider& a = makeShape(h, c.a, "A");
        Collider& b = makeShape(h, c.b, "B");
        EXPECT_EQ(h.engine().physics().overlaps(a, b), c.overlap) << c.what;
        // The shapes take different paths by kind, so the answer must not depend on which one
        // comes first.
        EXPECT_EQ(h.engine().physics().overlaps(b, a), c.overlap) << c.what << " (swapped)";
        // The step finds the same contacts as the direct test.
        h.frames(3);
        // Contacts are known just after a step has run, hence the frames before this check.
        EXPECT_EQ(h.engine().physics().inContact(a, b), c.overlap) << c.what << " (step)";
    }
}

TEST(PhysicsOverlap, ChildShapeFollowsTurnedAndScaledParent) {
    test::Harness h;
    SceneObject& parent = h.object("Parent");
    parent.setEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    SceneObject& child = h.object("Child", &parent);
    child.setLocalPosition({1, 0, 0});  // world (0, 2)
    auto& c = child.add<ColliderCircle>();
    c.radius = 0.25f;  // world radius 0.5
    // The child's local (1, 0) is scaled to (2, 0) and turned to (0, 2). With a world radius of
    // 0.5 the circle ends at y 2.5, between the two points tested here. The last point, (2, 0), is
    // where it would be if the turn were ignored.
    EXPECT_TRUE(c.overlapPoint({0.0f, 2.45f}));
    EXPECT_FALSE(c.overlapPoint({0.0f, 2.55f}));
    EXPECT_FALSE(c.overlapPoint({2.0f, 0.0f}));
}

// ---- Trigger events ---------------------------------------------------------------------------------

// Writes every trigger callback into a shared journal: "<self> Enter <other>".
struct Journal {
    std::vector<std::string> lines;
    // Counts lines that match exactly, so the order of the names matters: "A Stay B" is A's side
    // of the contact and "B Stay A" is the other.
    int count(const std::string& l) const { return static_cast<int>(std::count(lines.begin(), lines.end(), l)); }
};

class Recorder : public eng::SceneScript {
    ENGINE_COMPONENT(Recorder)
public:
    // Used without a check in the callbacks, so it must be set before the first step that finds a
    // contact.
    Journal* journal = nullptr;
    void OnTriggerEnter(SceneObject& o) override { note("Enter", o); }
    void OnTriggerStay(SceneObject& o) override { note("Stay", o); }
    void OnTriggerExit(SceneObject& o) override { note("Exit", o); }

private:
    void note(const char* what, SceneObject& o) { journal->lines.push_back(object().name + " " + what + " " + o.name); }
};

struct TriggerFixture : ::testing::Test {
    // One physics step per frame.
    test::Harness h{withFrameDelta(0.02f)};
    Journal journal;

    // The recorder is attached together with the collider, so each contact between two such bodies
    // gives two lines, one from either side.
    SceneObject& body(const std::string& name, glm::vec3 at) {
        SceneObject& o = h.object(name);
        o.setPosition(at);
        o.add<ColliderBox>();
        o.add<Recorder>().journal = &journal;
        return o;
    }
    // Hands over the lines and leaves an empty journal, so the next check sees just what came
    // after.
    std::vector<std::string> take() { return std::exchange(journal.lines, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(TriggerFixture, EnterThenStayEveryStepThenExitOnce) {
    SceneObject& a = body("A", {0, 0, 0});
    SceneObject& b = body("B", {5, 0, 0});
    h.frames(1);
    EXPECT_EQ(take(), Lines{});
    b.setPosition({0.5f, 0, 0});
    h.frames(1);
    // The side of the object created first is told first. Many expectations below depend on this
    // order.
    EXPECT_EQ(take(), (Lines{"A Enter B", "B Enter A"}));
    h.frames(2);
    EXPECT_EQ(take(), (Lines{"A Stay B", "B Stay A", "A Stay B", "B Stay A"}));
    b.setPosition({5, 0, 0});
    // The exit comes with the first of these steps. The second shows that it is not repeated.
    h.frames(2);
    EXPECT_EQ(take(), (Lines{"A Exit B", "B Exit A"}));
    (void)a;
}

TEST_F(TriggerFixture, ContactsAreCountedPerStepNotPerFrame) {
    h.engine().setFrameDelta(0.05f);  // 2 or 3 steps per frame
    body("A", {0, 0, 0});
    body("B", {0.5f, 0, 0});
    // The first step gives the enter and the other four give one stay each. Counting per frame
    // would give a single stay.
    h.frames(2);  // 0.10 s: 5 steps
    EXPECT_EQ(journal.count("A Enter B"), 1);
    EXPECT_EQ(journal.count("A Stay B"), 4);
    h.engine().setFrameDelta(0.01f);  // every other frame has no step
    take();
    // 4 * 0.01 s is 0.04 s, which holds two steps, so two of the four frames bring a stay.
    h.frames(4);
    EXPECT_EQ(journal.count("A Stay B"), 2);
}

TEST_F(TriggerFixture, ContactEndsWhenEitherSideLeaves) {
    struct Case {
        const char* what;
        void (*end)(test::Harness&, SceneObject& b);
        Lines afterEnd;
    };
    // Who hears the exit depends on what is left. With just the collider gone, B's scripts still
    // run and both sides are told. With B inactive or destroyed, A alone hears it.
    const Case cases[] = {
        {"collider switched off", [](test::Harness&, SceneObject& b) { b.get<ColliderBox>()->setEnabled(false); },
         {"A Exit B", "B Exit A"}},
        {"object deactivated", [](test::Harness&, SceneObject& b) { b.setActive(false); }, {"A Exit B"}},
        {"object destroyed", [](test::Harness& hh, SceneObject& b) { hh.engine().destroy(b); }, {"A Exit B"}},
        {"collider destroyed", [](test::Harness& hh, SceneObject& b) { hh.engine().destroy(*b.get<ColliderBox>()); },
         {"A Exit B", "B Exit A"}},
    };
    for (const auto& c : cases) {
        take();
        SceneObject& a = body("A", {0, 0, 0});
        SceneObject& b = body("B", {0.5f, 0, 0});
        // Shows after the row's change whether B still exists. Three of the rows leave it for the
        // cleanup, and the one that destroys it must not destroy it twice.
        const eng::Ref<SceneObject> keepB(&b);
        h.frames(2);
        EXPECT_EQ(take(), (Lines{"A Enter B", "B Enter A", "A Stay B", "B Stay A"})) << c.what;
        c.end(h, b);
        // One step would be enough for the exit; the others show that it comes once and that no
        // stay follows.
        h.frames(3);
        EXPECT_EQ(take(), c.afterEnd) << c.what;
        h.engine().destroy(a);
        if (keepB) h.engine().destroy(*keepB);
        h.frames(1);
        // Removing A and B can itself write lines, which must not leak into the next row.
        take();
    }
}

TEST_F(TriggerFixture, SwitchedBackOnMeansANewContact) {
    body("A", {0, 0, 0});
    SceneObject& b = body("B", {0.5f, 0, 0});
    h.frames(1);
    take();
    // Off and on again between two steps, so no step ever sees the collider off. The old contact
    // still ends and a new one begins, with the exits told before the enters.
    b.get<ColliderBox>()->setEnabled(false);
    b.get<ColliderBox>()->setEnabled(true);
    h.frames(1);
    EXPECT_EQ(take(), (Lines{"A Exit B", "B Exit A", "A Enter B", "B Enter A"}));
}

// Switches its own object's collider off from a trigger callback.
class SwitchOff : public eng::SceneScript {
    ENGINE_COMPONENT(SwitchOff)
public:
    void OnTriggerEnter(SceneObject&) override { object().get<ColliderBox>()->setEnabled(false); }
};

TEST_F(TriggerFixture, ColliderSwitchedOffInACallbackEndsThatPairForTheStep) {
    SceneObject& a = h.object("A");
    a.add<ColliderBox>();
    // Added before the recorder, so the collider is already off when the recorder's turn comes.
    a.add<SwitchOff>();
    a.add<Recorder>().journal = &journal;
    // B and C each overlap A by 0.4, but their centres are 1.2 apart, so the scene has two pairs
    // and both contain A.
    body("B", {0.6f, 0, 0});
    body("C", {-0.6f, 0, 0});  // B and C do not touch each other
    h.frames(1);
    // A's first callback switched its collider off: the recorder after it and the other
    // sides hear nothing more of A's pairs in that step.
    EXPECT_EQ(take(), Lines{});
    h.frames(1);
    // The step had already taken both pairs as contacts before the callbacks ran. The next one
    // therefore reports their end, although no enter reached the journal.
    EXPECT_EQ(take(), (Lines{"A Exit B", "B Exit A", "A Exit C", "C Exit A"}));
    h.frames(1);
    EXPECT_EQ(take(), Lines{});
}

// Destroys the other object at its n-th stay.
class DestroyOnStay : public eng::SceneScript {
    ENGINE_COMPONENT(DestroyOnStay)
public:
    int at = 1;
    int stays = 0;
    void OnTriggerStay(SceneObject& other) override {
        // Equality rather than "at least" makes the destroy call happen once, even if more stays
        // were to follow.
        if (++stays == at) eng::destroy(other);
    }
};

TEST_F(TriggerFixture, ObjectDestroyedInsideStayIsCountedOnceWithSeveralStepsPerFrame) {
    // The first frame has two steps, an enter and stay 1; the second has three, stays 2 to 4. So 1
    // falls on the last step of a frame, while 2 and 3 leave steps in the same frame, in which B
    // must not be met again.
    for (int at : {1, 2, 3}) {
        test::Harness hh{withFrameDelta(0.05f)};  // steps per frame: 2, 3, 2, 3, ...
        Journal j;
        SceneObject& a = hh.object("A");
        a.add<ColliderBox>();
        a.add<Recorder>().journal = &j;
        // Added after the recorder, so A's line for the deciding stay is written before B goes.
        // That is why A counts the full number.
        a.add<DestroyOnStay>().at = at;
        SceneObject& b = hh.object("B");
        b.setPosition({0.5f, 0, 0});
        b.add<ColliderBox>();
        auto& bRec = b.add<Recorder>();
        bRec.journal = &j;
        // Three frames hold 7 steps, more than the largest case needs.
        hh.frames(3);
        EXPECT_EQ(j.count("A Stay B"), at) << at;
        EXPECT_EQ(j.count("B Stay A"), at - 1) << at;  // A's side runs first and destroys B
        // The survivor hears one exit, however many steps followed in that frame. The destroyed
        // side hears none.
        EXPECT_EQ(j.count("A Exit B"), 1) << at;
        EXPECT_EQ(j.count("B Exit A"), 0) << at;
        EXPECT_EQ(hh.engine().find("B"), nullptr);
    }
}

TEST_F(TriggerFixture, ExitReachesTheSurvivorWhenTheObjectGoesBetweenSteps) {
    // Destroyed in a frame hook after the frame's last step: the exit comes as it goes, also
    // when the object or its collider was switched off just before.
    enum class First { nothing, deactivate, switchOff };
    class DestroySelfInFrame : public eng::SceneScript {
        ENGINE_COMPONENT(DestroySelfInFrame)
    public:
        bool armed = false;
        First first = First::nothing;
        void OnFrame() override {
            // Waits for the test to arm it, so the contact can be set up first and the destruction
            // falls in a known frame.
            if (!armed) return;
            if (first == First::deactivate) object().setActive(false);
            if (first == First::switchOff) object().get<ColliderBox>()->setEnabled(false);
            eng::destroy(object());
        }
    };
    for (First first : {First::nothing, First::deactivate, First::switchOff}) {
        SceneObject& a = body("A", {0, 0, 0});
        SceneObject& b = body("B", {0.5f, 0, 0});
        auto& killer = b.add<DestroySelfInFrame>();
        killer.first = first;
        h.frames(1);
        take();
        killer.armed = true;
        h.frames(1);
        // The stays come from this frame's step, and the exit follows in the same frame without
        // waiting for another step. B hears no exit even when its collider was switched off first,
        // because B itself is gone by the time the exit is told.
        EXPECT_EQ(take(), (Lines{"A Stay B", "B Stay A", "A Exit B"})) << static_cast<int>(first);
        // The next steps must not report the ended contact a second time.
        h.frames(2);
        EXPECT_EQ(take(), Lines{}) << static_cast<int>(first);
        h.engine().destroy(a);
        h.frames(1);
        take();
    }
}

TEST_F(TriggerFixture, PersistentSurvivorHearsTheExitOnSceneLoad) {
    SceneObject& a = body("A", {0, 0, 0});
    // A outlives the scene load while B goes with the old scene, so just A's side is left to hear
    // the exit.
    h.engine().keepAcrossLoads(a);
    body("B", {0.5f, 0, 0});
    h.frames(1);
    take();
    h.loadScene("Other", [](eng::Engine&) {});
    h.frames(1);
    EXPECT_EQ(take(), Lines{"A Exit B"});
}

TEST_F(TriggerFixture, CollidersOnOneObjectDoNotTouchEachOther) {
    SceneObject& a = body("A", {0, 0, 0});
    // The circle sits on top of the box, so the two would be a contact if they belonged to
    // different objects.
    a.add<ColliderCircle>();
    h.frames(2);
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(h.engine().physics().contactCount(), 0);
}

// ---- Rigid bodies ---------------------------------------------------------------------------------

TEST(Rigidbody, SimulatedBodyWithGravityFalls) {
    struct Case {
        float gravity;
        bool simulated;
        float y;  // after 50 steps: semi-implicit Euler, y = g * scale * dt^2 * 50 * 51 / 2
    };
    // 50 steps of 0.02 s are one second. With a gravity of 9.81 this gives 9.81 * 0.0004 * 1275 =
    // 5.0031. The closed formula g * t * t / 2 gives 4.905, far outside the tolerance, so the rows
    // also fix the way of integrating.
    const Case cases[] = {{1.0f, true, -5.0031f}, {2.0f, true, -10.0062f}, {0.0f, true, 0.0f}, {1.0f, false, 0.0f}};
    for (const auto& c : cases) {
        test::Harness h{withFrameDelta(0.02f)};
        SceneObject& o = h.object("Falling");
        // Non-zero x and z, so the checks below can show that falling changes y alone.
        o.setPosition({3, 0, 7});
        auto& rb = eng::addRigidbody(o);
        rb.gravity = c.gravity;
        rb.simulated = c.simulated;
        h.frames(50);
        EXPECT_NEAR(o.position().y, c.y, 1e-3f) << c.gravity << " " << c.simulated;
        EXPECT_FLOAT_EQ(o.position().x, 3.0f);
        EXPECT_FLOAT_EQ(o.position().z, 7.0f);
    }
}

TEST(Rigidbody, AddedAndRemovedAtRunTime) {
    test::Harness h{withFrameDelta(0.02f)};
    SceneObject& o = h.object("Piece");
    auto& rb = eng::addRigidbody(o);
    // Asking again returns the body that is already there instead of adding a second one.
    EXPECT_EQ(&eng::addRigidbody(o), &rb);
    rb.simulated = false;
    h.frames(5);
    EXPECT_FLOAT_EQ(o.position().y, 0.0f);
    rb.simulated = true;  // the piece falls from now on
    h.frames(1);
    EXPECT_LT(o.position().y, 0.0f);
    h.engine().destroy(rb);
    h.frames(1);
    // Read after the frame in which the body was removed, so the five frames that follow must not
    // move the object any further.
    const float y = o.position().y;
    h.frames(5);
    EXPECT_FLOAT_EQ(o.position().y, y);
    EXPECT_EQ(o.get<eng::Body>(), nullptr);
}

TEST(Rigidbody, InstantiateCopiesPhysicsState) {
    test::Harness h;
    SceneObject& o = h.object("Template");
    auto& box = o.add<ColliderBox>();
    // Four different numbers, so swapped axes or swapped fields would show in the copy.
    box.offset = {1, 2};
    box.size = {3, 4};
    // The copy must take over the switched-off state as well, not just the shape.
    box.setEnabled(false);
    auto& poly = o.add<ColliderPolygon>();
    poly.points = kTriangle;
    auto& rb = o.add<eng::Body>();
    rb.gravity = 0.0f;
    rb.simulated = false;
    SceneObject& copy = h.engine().instantiate(o);
    EXPECT_EQ(copy.get<ColliderBox>()->offset, box.offset);
    EXPECT_EQ(copy.get<ColliderBox>()->size, box.size);
    EXPECT_FALSE(copy.get<ColliderBox>()->enabled());
    EXPECT_EQ(copy.get<ColliderPolygon>()->points, kTriangle);
    EXPECT_EQ(copy.get<eng::Body>()->gravity, 0.0f);
    EXPECT_FALSE(copy.get<eng::Body>()->simulated);
}

}  // namespace

namespace {

// The step's broad phase finds exactly the pairs that a test of every pair finds, also with
// shapes far larger than the rest and shapes far away.
TEST(PhysicsOverlap, StepFindsEveryOverlappingPair) {
    test::Harness h;
    std::vector<Collider*> all;
    for (int i = 0; i < 150; ++i) {
        const float x = h.engine().randomRange(-6.0f, 6.0f), y = h.engine().randomRange(-4.0f, 4.0f);
        const float r = h.engine().randomRange(0.05f, 0.6f), turn = h.engine().randomRange(0.0f, 90.0f);
        // The three kinds take turns, 50 of each, so each kind meets the others and itself.
        const ShapeSpec spec = i % 3 == 0   ? circle({x, y, 0}, r)
                               : i % 3 == 1 ? box({x, y, 0}, turn, glm::vec3(1.0f), {2 * r, r})
                                            : polygon({x, y, 0}, {{0, 0}, {r, 0}, {0, 2 * r}}, turn);
        all.push_back(&makeShape(h, spec, "S" + std::to_string(i)));
    }
    // At 40 by 3 it spans the whole width of the crowd, so the broad phase has to pair one shape
    // with a large part of the others.
    all.push_back(&makeShape(h, box({0, 0, 0}, 0.0f, glm::vec3(1.0f), {40, 3}), "Background"));
    all.push_back(&makeShape(h, box({1e7f, 0, 0}), "Far away"));
    h.frames(2);
    int expected = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // The reference: the direct test on each of the 152 * 151 / 2 = 11476 pairs, with no
            // broad phase in between.
            const bool meet = h.engine().physics().overlaps(*all[i], *all[j]);
            expected += meet ? 1 : 0;
            EXPECT_EQ(h.engine().physics().inContact(*all[i], *all[j]), meet) << i << " " << j;
        }
    // The total catches what the queries above cannot, such as a contact that is held twice.
    EXPECT_EQ(h.engine().physics().contactCount(), expected);
    // Makes sure the random scene is crowded enough for the comparison to mean something.
    EXPECT_GT(expected, 150);
}

}  // namespace

namespace {

// The pairs stay exactly those of a test of every pair while things move: single colliders,
// parents carrying children, re-parenting, scaling, switching on and off, shapes changed in
// place, and movers that leave the area of the others and come back.
TEST(PhysicsOverlap, StepFollowsWhatMoved) {
    test::Harness h{withFrameDelta(0.02f)};
    std::vector<Collider*> all;
    std::vector<SceneObject*> trays;
    for (int t = 0; t < 4; ++t) {
        SceneObject& tray = h.object("Tray" + std::to_string(t));
        tray.setPosition({static_cast<float>(t) * 3.0f - 4.0f, 0.0f, 0.0f});
        trays.push_back(&tray);
    }
    for (int i = 0; i < 120; ++i) {
        const float x = h.engine().randomRange(-6.0f, 6.0f), y = h.engine().randomRange(-4.0f, 4.0f);
        const float r = h.engine().randomRange(0.05f, 0.6f), turn = h.engine().randomRange(0.0f, 90.0f);
        const ShapeSpec spec = i % 3 == 0   ? circle({x, y, 0}, r)
                               : i % 3 == 1 ? box({x, y, 0}, turn, glm::vec3(1.0f), {2 * r, r})
                                            : polygon({x, y, 0}, {{0, 0}, {r, 0}, {0, 2 * r}}, turn);
        Collider& c = makeShape(h, spec, "S" + std::to_string(i));
        // Every fourth collider hangs on a tray: 0 on the first, 4 on the second, 8 on the third,
        // 12 on the fourth, 16 on the first again. These 30 then move without being moved
        // themselves.
        if (i % 4 == 0) c.object().setParent(trays[static_cast<std::size_t>(i / 4 % 4)]);
        all.push_back(&c);
    }
    all.push_back(&makeShape(h, box({0, 0, 0}, 0.0f, glm::vec3(1.0f), {40, 3}), "Background"));
    auto checkEveryPair = [&](int frame) {
        int expected = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                // The direct test looks at shapes, so the step's other conditions are added here:
                // both colliders take part and they belong to different objects.
                const bool meet = all[i]->participates() && all[j]->participates() &&
                                  &all[i]->object() != &all[j]->object() &&
                                  h.engine().physics().overlaps(*all[i], *all[j]);
                expected += meet ? 1 : 0;
                // A failed assertion leaves just this lambda, so a frame reports its first wrong
                // pair and the test goes on with the next frame.
                ASSERT_EQ(h.engine().physics().inContact(*all[i], *all[j]), meet)
                    << "frame " << frame << ": " << all[i]->object().name << " " << all[j]->object().name;
            }
        ASSERT_EQ(h.engine().physics().contactCount(), expected) << "frame " << frame;
    };
    for (int frame = 0; frame < 60; ++frame) {
        for (int k = 0; k < 6; ++k) {
            // The list holds 121 colliders, with the background at index 120, so an index from
            // this range stays inside it.
            SceneObject& o = all[static_cast<std::size_t>(h.engine().randomRange(0, 120))]->object();
            const glm::vec3 step{h.engine().randomRange(-0.8f, 0.8f), h.engine().randomRange(-0.8f, 0.8f), 0.0f};
            // In frames 10, 30 and 50 the first pick is thrown out to x 500, far beyond the
            // others. The remaining picks move by at most 0.8 on each axis.
            o.setPosition(frame % 20 == 10 && k == 0 ? glm::vec3(500.0f, 0.0f, 0.0f) : o.position() + step);
        }
        SceneObject& tray = *trays[static_cast<std::size_t>(frame % 4)];
        // Turning or scaling a tray moves its children through the parent, with no write to their
        // own positions. The step has to notice that as well.
        tray.setEulerAngles({0.0f, 0.0f, static_cast<float>(frame) * 7.0f});
        if (frame % 5 == 0) tray.setLocalScale(glm::vec3(frame % 10 == 0 ? 1.3f : 1.0f));
        if (frame % 7 == 0) {
            // Runs in frames 0, 7, 14 and so on to 56. The collider with the frame's number loses
            // its parent if it has one and otherwise gets a tray.
            SceneObject& o = all[static_cast<std::size_t>(frame)]->object();
            o.setParent(o.parent() ? nullptr : trays[static_cast<std::size_t>(frame % 3)]);
        }
        if (frame % 3 == 0) {
            // Picks 0, 6, 12 and so on to 114, so no collider is switched twice in the 60 frames.
            Collider& c = *all[static_cast<std::size_t>(frame * 2 % 120)];
            c.setEnabled(!c.enabled());
        }
        // Shapes that change where they stand.
        Collider& reshaped = *all[static_cast<std::size_t>(frame * 5 % 120)];
        // The object itself stays put, so the step has to notice the changed field. The index
        // repeats after 24 frames, so a collider is reshaped two or three times and a size grows
        // to at most 1.5 * 1.5 * 1.5 = 3.375 times its start.
        if (auto* c = dynamic_cast<ColliderCircle*>(&reshaped)) c->radius = c->radius * 1.5f;
        if (auto* b = dynamic_cast<ColliderBox*>(&reshaped)) b->size = b->size.get() * 1.5f;
        if (auto* p = dynamic_cast<ColliderPolygon*>(&reshaped)) p->offset = p->offset.get() + glm::vec2(0.5f, 0.0f);
        h.frames(1);
        checkEveryPair(frame);
    }
    // Most colliders switched off and back on: the broad phase sheds them and takes them again.
    for (bool on : {false, true}) {
        // Covers the first 100 colliders; the others keep their state. The second pass also
        // switches on those that the loop above had left off.
        for (std::size_t i = 0; i < 100; ++i) all[i]->setEnabled(on);
        // One move among the colliders left alone, so these steps have a moved shape to handle
        // besides the switching.
        all[110]->object().setPosition(all[110]->object().position() + glm::vec3(0.3f, 0.0f, 0.0f));
        h.frames(1);
        checkEveryPair(on ? 101 : 100);
    }
}

}  // namespace

namespace {

// Colliders that start and stop moving: a tray of many moving a little and resting a while,
// some moving at intervals about as long as a collider takes to count as resting, one after
// another moving for a stretch each. The pairs stay those of a test of every pair, and a pair
// whose one side is set in place for a stretch, then left, then set again, hears one enter and
// then a stay every step.
TEST_F(TriggerFixture, MoversComeToRestAndStartAgain) {
    SceneObject& tray = h.object("Tray");
    std::vector<Collider*> all;
    for (int i = 0; i < 90; ++i) {
        const float x = h.engine().randomRange(-5.0f, 5.0f), y = h.engine().randomRange(-3.0f, 3.0f);
        const float r = h.engine().randomRange(0.1f, 0.6f);
        const ShapeSpec spec = i % 2 == 0 ? circle({x, y, 0}, r) : box({x, y, 0}, 30.0f, glm::vec3(1.0f), {2 * r, r});
        Collider& c = makeShape(h, spec, "S" + std::to_string(i));
        // The first 40 ride on the tray, so a single move of it sets many colliders going at once.
        if (i < 40) c.object().setParent(&tray);
        all.push_back(&c);
    }
    // This pair stands apart from the crowd at x 20 and 20.5, overlapping by half a box. It alone
    // has recorders, so the journal holds nothing but its own contact.
    SceneObject& still = body("Still", {20, 0, 0});
    SceneObject& setInPlace = body("Set", {20.5f, 0, 0});
    all.push_back(still.get<ColliderBox>());
    all.push_back(setInPlace.get<ColliderBox>());
    constexpr int kSteps = 150;
    for (int step = 0; step < kSteps; ++step) {
        // Three moves, then 30 steps of rest. Over 150 steps that makes 15 moves of 0.4, or 6 to
        // the right, so the tray's colliders stay well short of the pair at x 20.
        if (step % 33 < 3) tray.setPosition(tray.position() + glm::vec3(0.4f, step % 2 == 0 ? 0.1f : -0.1f, 0.0f));
        for (int k = 0; k < 3; ++k)
            if (step % (15 + k) == 0) {
                // Colliders 40, 41 and 42 move once in 15, 16 and 17 steps, so their rests differ
                // by a step and fall on either side of the settling time.
                SceneObject& o = all[static_cast<std::size_t>(40 + k)]->object();
                o.setPosition(o.position() + glm::vec3(0.3f, -0.2f, 0.0f));
            }
        // A new walker takes over after each 20 steps: 45 first, then 46, up to 52 in the last
        // stretch.
        SceneObject& walker = all[static_cast<std::size_t>(45 + step / 20 % 45)]->object();
        const float turn = static_cast<float>(step);
        // Each move is 0.3 long and its direction turns by one radian per step, so the walker
        // circles near its place instead of leaving the crowd.
        walker.setPosition(walker.position() + 0.3f * glm::vec3(std::sin(turn), std::cos(turn), 0.0f));
        // Writes the same position again for 20 steps out of 40. The object is touched but does
        // not move, which must neither end the contact nor start a new one.
        if (step % 40 < 20) setInPlace.setPosition(setInPlace.position());
        h.frames(1);
        int expected = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                // Nothing is switched off in this test and each collider has an object of its own,
                // so the shape test alone decides.
                const bool meet = h.engine().physics().overlaps(*all[i], *all[j]);
                expected += meet ? 1 : 0;
                ASSERT_EQ(h.engine().physics().inContact(*all[i], *all[j]), meet)
                    << "step " << step << ": " << all[i]->object().name << " " << all[j]->object().name;
            }
        ASSERT_EQ(h.engine().physics().contactCount(), expected) << "step " << step;
    }
    EXPECT_EQ(journal.count("Still Enter Set"), 1);
    // The first step gives the enter, and each of the other 149 gives a stay.
    EXPECT_EQ(journal.count("Still Stay Set"), kSteps - 1);
    EXPECT_EQ(journal.count("Still Exit Set"), 0);
}

}  // namespace

namespace {

// Colliders that keep moving are held apart from the still ones until they have stood still a
// while: coming to rest and setting off again changes no event, and pairs of two movers, of a
// mover and a still one, and of two resting movers go on as before.
TEST_F(TriggerFixture, MoversComingToRestAndSettingOffKeepTheirContacts) {
    body("A", {0, 0, 0});
    SceneObject& b = body("B", {3, 0, 0});
    // 0.4 above B, so the two overlap from the start and keep the same distance while they slide
    // together.
    SceneObject& c = body("C", {3, 0.4f, 0});
    h.frames(1);
    EXPECT_EQ(take(), (Lines{"B Enter C", "C Enter B"}));
    for (int step = 1; step <= 10; ++step) {  // both slide onto A, past their grown boxes each step
        b.setPosition({3.0f - 0.3f * static_cast<float>(step), 0, 0});
        c.setPosition({3.0f - 0.3f * static_cast<float>(step), 0.4f, 0});
        h.frames(1);
    }
    // A is first reached at step 7, where x is 3 - 2.1 = 0.9. From then on each contact just
    // stays, so there is one enter for either mover.
    EXPECT_EQ(journal.count("A Enter B"), 1);
    EXPECT_EQ(journal.count("A Enter C"), 1);
    EXPECT_EQ(journal.count("B Stay C"), 10);
    take();
    // All three boxes now overlap. In each step the pairs come in the order of creation, with both
    // sides of a pair together.
    const Lines allStay{"A Stay B", "B Stay A", "A Stay C", "C Stay A", "B Stay C", "C Stay B"};
    for (int step = 0; step < 12; ++step) {  // long enough to settle among the still ones
        h.frames(1);
        EXPECT_EQ(take(), allStay) << "resting step " << step;
    }
    for (int step = 1; step <= 10; ++step) {  // B sets off again, away from both
        // The distance in x passes 1 at step 4, with 1.2, so B leaves A and C in that step.
        b.setPosition({0.3f * static_cast<float>(step), -0.1f * static_cast<float>(step), 0});
        h.frames(1);
    }
    // C and A both rest while B leaves, so their contact gives a stay in each of the 10 steps.
    EXPECT_EQ(journal.count("A Stay C"), 10);
    EXPECT_EQ(journal.count("A Exit B") + journal.count("B Exit C"), 2);
    // No contact may begin during this phase, and the resting pair may not end. An enter here
    // would mean that a contact was lost and found again.
    EXPECT_EQ(journal.count("A Enter B") + journal.count("A Enter C") + journal.count("B Enter C") +
                  journal.count("A Exit C"),
              0);
}

// Movers sweeping over still colliders every step, touching one another, some pausing long
// enough to settle and setting off again, some switched off and on: the pairs stay exactly
// those of a test of every pair.
TEST(PhysicsOverlap, StepFollowsSteadyMovers) {
    test::Harness h{withFrameDelta(0.02f)};
    std::vector<Collider*> all;
    for (int i = 0; i < 80; ++i) {
        // A grid of ten columns and eight rows, from x -6 to 4.8 and from y -4 to 3, which is the
        // area that the movers sweep over.
        const glm::vec3 at{static_cast<float>(i % 10) * 1.2f - 6.0f, static_cast<float>(i / 10) * 1.0f - 4.0f, 0.0f};
        all.push_back(&makeShape(h, i % 2 == 0 ? circle(at, 0.4f) : box(at, 20.0f, glm::vec3(1.0f), {0.6f, 0.4f}),
                                 "Still" + std::to_string(i)));
    }
    std::vector<Collider*> movers;
    for (int i = 0; i < 16; ++i) {
        // They start in one heap at the origin, so those that pause at first are in contact with
        // one another from the beginning.
        movers.push_back(&makeShape(h, box({0, 0, 0}, 0.0f, glm::vec3(1.0f), {0.7f, 0.5f}), "Mover" + std::to_string(i)));
        all.push_back(movers.back());
    }
    auto& physics = h.engine().physics();
    for (int frame = 0; frame < 90; ++frame) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // The start is shifted by 5 frames per mover: the first moves in frames 0 to 16 and
            // rests from 17 to 29. At a given moment some are moving while others are at rest.
            if ((static_cast<std::size_t>(frame) + 5 * i) % 30 >= 17) continue;  // pauses 13 steps in 30
            const float a = 0.12f * static_cast<float>(frame) + static_cast<float>(i);
            // The place depends on the frame number and not on the last position, so a mover
            // coming out of a pause jumps ahead to where the path is by then.
            movers[i]->object().setPosition({6.0f * std::sin(a), 4.0f * std::cos(0.7f * a), 0.0f});
        }
        if (frame % 9 == 0) movers[static_cast<std::size_t>(frame / 9 % 16)]->setEnabled(frame % 18 != 0);
        h.frames(1);
        int expected = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                // Some movers are switched off along the way, and those must have no contacts even
                // where their shapes overlap another.
                const bool meet = all[i]->participates() && all[j]->participates() && physics.overlaps(*all[i], *all[j]);
                expected += meet ? 1 : 0;
                ASSERT_EQ(physics.inContact(*all[i], *all[j]), meet) << "frame " << frame << ": " << i << " " << j;
            }
        ASSERT_EQ(physics.contactCount(), expected) << "frame " << frame;
    }
}

}  // namespace
