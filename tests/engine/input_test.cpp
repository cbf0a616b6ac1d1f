/*
 * Drives the engine with no real screen or finger: the support helpers set pointer or back-key
 * state and run frames, and small scripts append what they hear to string lists that the tests
 * compare. The camera tests convert points both ways between screen and world instead. Order
 * matters throughout, since a press or release is seen by scripts in the frame after it is set.
 * The collider tests share one event list, which has to be emptied between checks so that each
 * sees just the new lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Compares axis by axis with a tolerance of 0.001, so a failure names the axis that is off and the
// table row it came from.
void expectNear(glm::vec3 got, glm::vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// ---- Camera -------------------------------------------------------------------------------------

TEST(Camera, ScreenToWorldAtDepth) {
    test::Harness h;  // screen 1080 x 1920
    SceneObject& cam = h.object(eng::Camera::kMainName);
    cam.setPosition({3, 4, -10});
    auto& c = cam.add<eng::Camera>();
    // Half the visible height in world units. The half width follows from the aspect: 5 * 1080 /
    // 1920 = 2.8125, the x offset in the rows below. Screen z is the distance from the camera, so
    // 100 in front of z -10 is z 90.
    c.halfHeight = 5;
    ASSERT_EQ(eng::Camera::main(), &c);
    EXPECT_FLOAT_EQ(c.aspect(), 1080.0f / 1920.0f);
    struct Case {
        glm::vec3 screen, world;
    };
    const Case cases[] = {
        {{540, 960, 100}, {3, 4, 90}},          // centre, 100 in front of the camera
        {{0, 0, 0}, {3 - 2.8125f, -1, -10}},    // bottom left on the camera's plane
        {{1080, 1920, 10}, {3 + 2.8125f, 9, 0}},  // top right
    };
    for (const auto& k : cases) {
        const std::string what = std::to_string(k.screen.x) + "," + std::to_string(k.screen.y);
        expectNear(c.ScreenToWorldPoint(k.screen), k.world, what);
        expectNear(c.WorldToScreenPoint(k.world), k.screen, what + " back");
    }
    // The aspect becomes 1, so the half width grows to 5 and the right edge moves to 3 + 5 = 8. A
    // stored aspect would give 5.8125 here.
    h.engine().input().setScreenSize({1000, 1000});
    expectNear(c.ScreenToWorldPoint({1000, 500, 0}), {8, 4, -10}, "square screen");
}

TEST(Camera, WithoutMainCameraTheDefaultViewIsUsed) {
    test::Harness h;
    // This camera does not carry the main name. Were it used all the same, the top of the screen
    // would be at y 1 rather than at the default view size.
    h.object("Other camera").add<eng::Camera>().halfHeight = 1;
    EXPECT_EQ(eng::Camera::main(), nullptr);
    expectNear(h.engine().input().screenToWorld({540, 1920, 10}), {0, eng::Input::kDefaultViewSize, 0}, "default");
}

// ---- Pointer state ------------------------------------------------------------------------------

// Writes what the pointer said during the frame.
class Watcher : public eng::SceneScript {
    ENGINE_COMPONENT(Watcher)
public:
    std::vector<std::string>* out = nullptr;
    void OnFrame() override {
        const eng::Input& in = engine().input();
        std::string s;
        s += in.pointerWentDown() ? "D" : "-";
        s += in.pointerHeld() ? "H" : "-";
        s += in.pointerWentUp() ? "U" : "-";
        s += in.backKeyWentDown() ? "B" : "-";
        out->push_back(s);
    }
};

TEST(PointerState, EdgesLastOneFrame) {
    test::Harness h;
    std::vector<std::string> seen;
    h.script<Watcher>("Watcher").out = &seen;
    h.frames(1);
    test::pressAt(h, {0, 0, 0});
    test::hold(h, 1);
    test::release(h);
    h.frames(1);
    test::pressBackKey(h);
    h.frames(1);
    // The helpers for press, release and back key each run a frame themselves, which gives seven
    // entries. Down and up show for one frame, while held lasts from the press until the release.
    EXPECT_EQ(seen, (std::vector<std::string>{"----", "DH--", "-H--", "--U-", "----", "---B", "----"}));
}

// ---- Collider pointer events ---------------------------------------------------------------------

class Presses : public eng::SceneScript {
    ENGINE_COMPONENT(Presses)
public:
    std::vector<std::string>* out = nullptr;
    void OnPointerPress() override { out->push_back(object().name + " press"); }
    void OnPointerDrag() override { out->push_back(object().name + " drag"); }
    void OnPointerRelease() override { out->push_back(object().name + " release"); }
};

struct PointerFixture : ::testing::Test {
    test::Harness h;
    std::vector<std::string> events;

    void SetUp() override {
        SceneObject& cam = h.object(eng::Camera::kMainName);
        cam.setPosition({0, 0, -10});
        cam.add<eng::Camera>();
    }
    // Tests rely on the default box being wide enough that items at x 0 and 0.3 both cover x 0.2.
    SceneObject& item(const std::string& name, glm::vec3 at) {
        SceneObject& o = h.object(name);
        o.setPosition(at);
        o.add<eng::ColliderBox>();
        o.add<Presses>().out = &events;
        return o;
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(PointerFixture, PressPicksTheFrontMostCollider) {
    struct Case {
        const char* what;
        float zA, zB;
        int orderA, orderB;
        bool disableB;
        const char* pressed;
    };
    const Case cases[] = {
        {"nearer the camera wins", 0.0f, 1.0f, 0, 0, false, "A"},
        {"same depth: the newer wins", 0.0f, 0.0f, 0, 0, false, "B"},
        {"higher sprite sorting order wins over depth", 1.0f, 0.0f, 5, 0, false, "A"},
        {"a negative sorting order puts the nearer one behind", -1.0f, 0.0f, -1, 0, false, "B"},
        {"a switched-off collider takes no press", 0.0f, -1.0f, 0, 0, true, "A"},
    };
    for (const auto& c : cases) {
        // B is created after A in each row, which is what decides the row with equal depths.
        SceneObject& a = item("A", {0, 0, c.zA});
        SceneObject& b = item("B", {0.3f, 0, c.zB});
        if (c.disableB) b.get<eng::ColliderBox>()->setEnabled(false);
        // B gets a sprite just when its order is not 0. Without one it still loses to order 5 and
        // beats order -1.
        a.add<eng::SpriteView>().drawOrder = c.orderA;
        if (c.orderB != 0) b.add<eng::SpriteView>().drawOrder = c.orderB;
        test::pressAt(h, {0.2f, 0, 0});
        test::release(h);
        EXPECT_EQ(take(), (Lines{std::string(c.pressed) + " press", std::string(c.pressed) + " release"})) << c.what;
        // Both must go before the next row, or the old colliders would still lie under the
        // pointer.
        h.engine().destroy(a);
        h.engine().destroy(b);
        h.frames(1);
    }
}

TEST_F(PointerFixture, PressOnNothingStartsNoGesture) {
    item("A", {0, 0, 0});
    test::pressAt(h, {3, 3, 0});
    test::dragTo(h, {0, 0, 0});
    test::release(h);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(PointerFixture, DragFollowsThePressedObjectEveryFrameWherever) {
    SceneObject& a = item("A", {0, 0, 0});
    test::pressOn(h, a);
    EXPECT_EQ(take(), Lines{"A press"});  // no drag on the press frame
    test::dragTo(h, {2, 2, 0}, 2);  // off its collider
    // The pressed object is remembered from the press, so neither leaving the collider nor
    // switching it off ends the gesture. Two drag frames and one held frame give three drags; the
    // release frame adds none.
    a.get<eng::ColliderBox>()->setEnabled(false);
    test::hold(h, 1);  // held still is still a drag frame
    test::releaseAt(h, {-2, 0, 0});
    EXPECT_EQ(take(), (Lines{"A drag", "A drag", "A drag", "A release"}));
    EXPECT_EQ(h.engine().input().pressedObject(), nullptr);
}

TEST_F(PointerFixture, ReleaseGoesToThePressedObjectOnlyWhileItIsThere) {
    struct Case {
        const char* what;
        void (*change)(test::Harness&, SceneObject&);
        Lines afterChange;
    };
    const Case cases[] = {
        {"released over another collider", [](test::Harness&, SceneObject&) {}, {"A drag", "A release"}},
        {"deactivated", [](test::Harness&, SceneObject& a) { a.setActive(false); }, {}},
        {"destroyed", [](test::Harness& hh, SceneObject& a) { hh.engine().destroy(a); }, {}},
    };
    for (const auto& c : cases) {
        SceneObject& a = item("A", {0, 0, 0});
        SceneObject& b = item("B", {3, 0, 0});
        // Tells the cleanup below whether A still exists, as one of the rows destroys it.
        const eng::Ref<SceneObject> keepA(&a);
        test::pressOn(h, a);
        take();
        c.change(h, a);
        test::dragTo(h, b);
        test::release(h);
        EXPECT_EQ(take(), c.afterChange) << c.what;
        if (keepA) h.engine().destroy(*keepA);
        h.engine().destroy(b);
        h.frames(1);
    }
}

TEST_F(PointerFixture, TapInOneFramePressesAndReleases) {
    item("A", {0, 0, 0});
    eng::Input& in = h.engine().input();
    // Down and up arrive with no frame between them. Both must survive until the frame runs, or a
    // quick tap would be lost.
    in.setPointer(test::screenPoint(h, {0, 0, 0}), true);
    in.setPointer(test::screenPoint(h, {0, 0, 0}), false);
    h.frames(1);
    EXPECT_EQ(take(), (Lines{"A press", "A release"}));
}

// A press handler that fails still lets the other components hear the press.
class Failing : public eng::SceneScript {
    ENGINE_COMPONENT(Failing)
public:
    void OnPointerPress() override { throw eng::ScriptError("broken press"); }
};

TEST_F(PointerFixture, FailingHandlerIsLoggedAndOthersStillRun) {
    SceneObject& a = h.object("A");
    a.add<eng::ColliderBox>();
    // Added before the listener, so a throw that ended the dispatch would keep the press from
    // reaching it.
    a.add<Failing>();
    a.add<Presses>().out = &events;
    test::pressOn(h, a);
    EXPECT_TRUE(h.logContains("Failing on \"A\" in OnPointerPress: broken press"));
    EXPECT_EQ(take(), Lines{"A press"});
}

}  // namespace
