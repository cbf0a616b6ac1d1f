#pragma once
// The frame loop of a run, headless or in a window: input script, frame, scene-load lines.
#include <functional>
#include <optional>
#include <string>

#include "app/input_script.hpp"
#include "app/options.hpp"

namespace eng {
class Engine;
}

namespace app {

struct FrameHooks {
    std::function<bool()> beforeFrame;  // false ends the run (the window was closed)
    std::function<void()> afterFrame;
};

enum class LoopEnd { EndOfRun, QuitRequested, WindowClosed };
struct LoopResult {
    long long frames = 0;
    LoopEnd end = LoopEnd::EndOfRun;
};

// Runs frames until `options.frames` frames, or `seconds` of frame time (none: no limit),
// a quit request, or a hook ends it. `say` prints a line of the run (scene loads).
LoopResult runFrames(eng::Engine& engine, const Options& options, std::optional<double> seconds, InputPlayer& input,
                     const std::function<void(const std::string&)>& say, const FrameHooks& hooks = {});

// "end of run", "quit requested", "window closed".
const char* endText(LoopEnd end);

// A run in a window (--window, --screenshot): real time at the --fps rate, or as fast as
// it goes for a screenshot, which is written after the last frame.
struct WindowRun {
    LoopResult loop;
    bool opened = false;
    std::string problem;  // empty when all went well
};
WindowRun playInWindow(eng::Engine& engine, const Options& options, InputPlayer& input,
                       const std::function<void(const std::string&)>& say);

}  // namespace app
