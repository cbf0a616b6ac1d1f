#pragma once
// The shipped menu scenes, for the tests and benchmarks that link the front end (header only:
// the test support library itself links only the engine).
#include <filesystem>
#include <string>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"

namespace test {

// Loads the shipped scene `name` now, once the scripts of the menus are registered.
inline bool loadShippedMenuScene(eng::Engine& engine, const std::string& name) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        return true;
    }();
    (void)registered;
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    return engine.loadSceneNow(name);
}

}  // namespace test
