/*
 * Steps the engine until a frame or time limit, a quit request or a closed window stops it.
 * Scripted input goes in just before each frame, and the result tells which of these ended the
 * run.
 */
#include "app/frame_loop.hpp"

#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace app {

LoopResult runFrames(eng::Engine& engine, const Options& options, std::optional<double> seconds, InputPlayer& input,
                     const std::function<void(const std::string&)>& say, const FrameHooks& hooks) {
    constexpr double kSlack = 1e-9;
    LoopResult r;
    long long loads = engine.sceneLoadCount();
    while (!engine.quitRequested()) {
        // A frame count replaces the time limit: with 10 frames and 2 seconds set, the run stops
        // after frame 10 whatever the clock says.
        if (options.frames ? r.frames >= *options.frames : seconds && engine.realTimePrecise() >= *seconds - kSlack)
            break;
        if (hooks.beforeFrame && !hooks.beforeFrame()) {
            r.end = LoopEnd::WindowClosed;
            return r;
        }
        input.beforeFrame(engine);
        engine.frame();
        ++r.frames;
        // A load is carried out at the end of a frame; a reload keeps the name, so count loads.
        if (engine.sceneLoadCount() != loads) {
            loads = engine.sceneLoadCount();
            say("scene: " + eng::quote(engine.activeSceneName()) + " loaded");
        }
        if (hooks.afterFrame) hooks.afterFrame();
    }
    // The loop tests for a quit before the limits, so one raised in the last allowed frame is
    // reported as a quit.
    if (engine.quitRequested()) r.end = LoopEnd::QuitRequested;
    return r;
}

const char* endText(LoopEnd end) {
    switch (end) {
        case LoopEnd::EndOfRun: return "end of run";
        case LoopEnd::QuitRequested: return "quit requested";
        case LoopEnd::WindowClosed: return "window closed";
    }
    return "end of run";
}

}  // namespace app
