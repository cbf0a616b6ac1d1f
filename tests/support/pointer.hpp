#pragma once
// Pointer and key helpers for tests: each sets the input state and runs the frames that
// deliver it, so a test reads like the gesture it describes.
#include <glm/glm.hpp>

#include "engine/object.hpp"
#include "support/harness.hpp"

namespace test {

// Where a gesture aimed at an object lands: the centre of its layout rectangle when it has
// one, else its world position.
glm::vec3 aimPoint(const eng::SceneObject& o);
// The screen point over a world point, through the main camera (or the default view).
glm::vec2 screenPoint(Harness& h, glm::vec3 world);

// Pointer down at the point (or object); runs one frame.
void pressAt(Harness& h, glm::vec3 world);
void pressOn(Harness& h, const eng::SceneObject& o);
// With the pointer held, moves it to the point in `frames` even steps, one frame each.
void dragTo(Harness& h, glm::vec3 world, int frames = 1);
void dragTo(Harness& h, const eng::SceneObject& o, int frames = 1);
// Keeps the pointer held and still for `frames` frames.
void hold(Harness& h, int frames = 1);
// Pointer up where it is; runs one frame.
void release(Harness& h);
// Pointer moves to the point and goes up before the same frame; runs one frame.
void releaseAt(Harness& h, glm::vec3 world);
// Press and release on the element's centre, one frame each.
void click(Harness& h, const eng::SceneObject& element);
// Press then release at the point, one frame each.
void tapAt(Harness& h, glm::vec3 world);
// The back key goes down; runs one frame.
void pressBackKey(Harness& h);

}  // namespace test
