/*
 * Projects world points to the screen, writes them with the up or down state into the engine's
 * input, and then runs frames. The pointer's place is kept there between calls, so a gesture
 * chains a press, drags or holds, and a release where the last move ended.
 */
#include "support/pointer.hpp"

#include "engine/input.hpp"
#include "engine/ui.hpp"

namespace test {

glm::vec3 aimPoint(const eng::SceneObject& o) {
    if (const auto* r = o.get<eng::UiFrame>()) return r->worldCenter();
    return o.position();
}

glm::vec2 screenPoint(Harness& h, glm::vec3 world) {
    const glm::vec3 s = h.engine().input().worldToScreen(world);
    return {s.x, s.y};
}

void pressAt(Harness& h, glm::vec3 world) {
    h.engine().input().setPointer(screenPoint(h, world), true);
    h.frames(1);
}

void pressOn(Harness& h, const eng::SceneObject& o) { pressAt(h, aimPoint(o)); }

void dragTo(Harness& h, glm::vec3 world, int frames) {
    eng::Input& in = h.engine().input();
    const glm::vec2 from = in.pointerPosition();
    // Projected once, before any frame runs, so a target that moves during the drag is not
    // followed.
    const glm::vec2 to = screenPoint(h, world);
    for (int i = 1; i <= frames; ++i) {
        // With 8 frames, step 2 is a quarter of the way and step 8 is the target; zero frames
        // moves nothing.
        in.setPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), true);
        h.frames(1);
    }
}

void dragTo(Harness& h, const eng::SceneObject& o, int frames) { dragTo(h, aimPoint(o), frames); }

void hold(Harness& h, int frames) {
    eng::Input& in = h.engine().input();
    for (int i = 0; i < frames; ++i) {
        in.setPointer(in.pointerPosition(), true);
        h.frames(1);
    }
}

void release(Harness& h) {
    eng::Input& in = h.engine().input();
    in.setPointer(in.pointerPosition(), false);
    h.frames(1);
}

void releaseAt(Harness& h, glm::vec3 world) {
    h.engine().input().setPointer(screenPoint(h, world), false);
    h.frames(1);
}

void tapAt(Harness& h, glm::vec3 world) {
    // The press runs its own frame, or the release would overwrite it unseen.
    pressAt(h, world);
    release(h);
}

void click(Harness& h, const eng::SceneObject& element) { tapAt(h, aimPoint(element)); }

void pressBackKey(Harness& h) {
    h.engine().input().pressBackKey();
    h.frames(1);
}

}  // namespace test
