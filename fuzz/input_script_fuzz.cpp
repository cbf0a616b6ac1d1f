// Input scripts from outside: the parser refuses what is not a script with a line number and
// never crashes, and the events of a script it accepts are played into a small scene (a
// collider and a button, a camera) without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/input_script.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"

namespace {

const bool kRegistered = [] {
    eng::registerEngineComponents();
    return true;
}();

const char* const kScene = R"({"objects": [
  {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
  {"name": "Box", "transform": {"position": [1, 1, 0]}, "components": [{"type": "ColliderBox"}]},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}, {"type": "UiFrame", "fields": {"size": [5.4, 9.6]}}],
   "children": [{"name": "Play", "components": [{"type": "UiFrame", "fields": {"size": [1, 1]}},
                                                {"type": "UiImage"}, {"type": "Button"}]}]}
]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kRegistered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = app::parseInputScript(text, "fuzz.txt", error);
    if (!events) return 0;
    // Frames of half a second, so that the times of short scripts are reached.
    eng::EngineConfig config;
    config.frameDelta = 0.5f;
    eng::Engine engine(config);
    auto builder = eng::prepareSceneText(engine, kScene, "input_fuzz.json", error);
    if (!builder) std::abort();
    engine.registerScene("input", std::move(*builder));
    engine.loadSceneNow("input");
    app::InputPlayer player(std::move(*events), [](const std::string&) {});
    for (int i = 0; i < 8; ++i) {
        player.beforeFrame(engine);
        engine.frame();
    }
    return 0;
}
