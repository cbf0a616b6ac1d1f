#pragma once
// A player's hands on a shipped scene: lookups by scene path that see hidden objects too, and
// the gestures the level play-throughs are made of (tap, drop, rub), all through the pointer.
// Header only, like menu_scenes.hpp: the test support library links only the engine.
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace test {

class ScenePlayer {
public:
    explicit ScenePlayer(Harness& h) : h_(h) {}

    Harness& harness() { return h_; }
    eng::Engine& engine() { return h_.engine(); }
    std::string scene() { return h_.engine().activeSceneName(); }

    // The object at a scene path, shown or hidden; null when there is none (any more).
    eng::SceneObject* lookUp(const std::string& path) {
        eng::SceneObject* o = eng::findByPath(h_.engine(), path);
        return o && !o->isDestroying() ? o : nullptr;
    }
    eng::SceneObject& at(const std::string& path) {
        eng::SceneObject* o = lookUp(path);
        if (!o) throw std::runtime_error("no object " + path + " in \"" + scene() + "\"");
        return *o;
    }
    bool exists(const std::string& path) { return lookUp(path) != nullptr; }
    bool shown(const std::string& path) { return at(path).isActiveInTree(); }
    glm::vec3 where(const std::string& path) { return at(path).position(); }

    // Press and release on the element, one frame each (a UI click or a tap on a collider).
    void click(const std::string& path) { test::click(h_, at(path)); }
    // Press on the object, drag it to `to` in `moves` frames, keep it there `holdFrames`
    // frames (so a physics step sees it there) and let go.
    void drop(eng::SceneObject& item, glm::vec3 to, int moves = 4, int holdFrames = 0) {
        test::pressOn(h_, item);
        test::dragTo(h_, to, moves);
        if (holdFrames > 0) test::hold(h_, holdFrames);
        test::release(h_);
    }
    void drop(const std::string& item, glm::vec3 to, int moves = 4, int holdFrames = 0) {
        drop(at(item), to, moves, holdFrames);
    }
    // With the pointer held: moves onto the point and stays until `done`, at most `limit` frames.
    template <class Done>
    void holdOnUntil(glm::vec3 point, Done done, int limit = 1200) {
        test::dragTo(h_, point, 8);
        for (int i = 0; i < limit && !done(); ++i) test::hold(h_);
    }
    // With a tool held: rubs the piece until it is gone; false when it is still there.
    bool rubAway(const std::string& piece) {
        holdOnUntil(where(piece), [&] { return !exists(piece); });
        return !exists(piece);
    }
    // With the pointer held: `events` short moves to and fro around the point, one frame each.
    void rubAround(glm::vec3 around, int events) {
        for (int i = 0; i < events; ++i) test::dragTo(h_, around + glm::vec3(i % 2 ? 0.05f : -0.05f, 0.0f, 0.0f), 1);
    }
    // Runs frames until `done`, at most `seconds` of frame time; whether it came.
    template <class Done>
    bool waitFor(Done done, float seconds) {
        for (float t = 0.0f; t < seconds; t += h_.engine().frameDelta()) {
            if (done()) return true;
            h_.frames(1);
        }
        return done();
    }

private:
    Harness& h_;
};

}  // namespace test
