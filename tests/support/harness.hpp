#pragma once
// Test harness: an engine with a fixture scene, stepped by frames or seconds, whose debug
// log can be read back.
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace test {

class Harness {
public:
    explicit Harness(eng::EngineConfig config = {});

    eng::Engine& engine() { return engine_; }

    // Registers a scene built by `builder` and loads it now.
    void loadScene(const std::string& name, const std::function<void(eng::Engine&)>& builder);
    // A new object in the running scene.
    eng::SceneObject& object(const std::string& name, eng::SceneObject* parent = nullptr);
    template <class T>
    T& script(const std::string& objectName, eng::SceneObject* parent = nullptr) {
        return object(objectName, parent).add<T>();
    }

    void frames(int n) { engine_.frames(n); }
    // Runs frames until at least `s` seconds of frame time have passed.
    void seconds(float s) { engine_.runSeconds(s); }

    std::vector<std::string> log() const;
    bool logContains(const std::string& text) const;
    int logCount(const std::string& text) const;
    // The script error lines logged so far: the error model logs them and goes on, but a scene
    // played right has none.
    std::vector<std::string> scriptErrors() const;
    void clearLog() { engine_.clearLog(); }

private:
    eng::Engine engine_;
};

// The engine's script error lines: "<Type> on "<object>" in <callback>: <what>" (or "engine in").
bool isScriptError(const std::string& line);

}  // namespace test
