// The run in a window: the window layer (platform/) draws and sounds each frame, paced to
// the --fps rate in real time.
#include <chrono>
#include <thread>

#include "app/frame_loop.hpp"
#include "platform/window.hpp"

namespace app {

WindowRun playInWindow(eng::Engine& engine, const Options& options, InputPlayer& input,
                       const std::function<void(const std::string&)>& say) {
    WindowRun run;
    platform::WindowOptions wo;
    wo.assetsDir = options.assetsDir;
    // A screenshot is taken in a hidden window, silent, without waiting for real time.
    const bool shot = options.screenshot.has_value();
    wo.hidden = shot;
    wo.softwareRenderer = shot;
    wo.sound = !shot;
    std::unique_ptr<platform::Window> window = platform::Window::open(engine, wo, run.problem);
    if (!window) return run;
    run.opened = true;

    using Clock = std::chrono::steady_clock;
    const Clock::duration period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.fps));
    Clock::time_point next = Clock::now();
    FrameHooks hooks;
    hooks.beforeFrame = [&] { return window->handleEvents(); };
    hooks.afterFrame = [&] {
        window->present();
        if (shot) return;
        next += period;
        const Clock::time_point now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > 4 * period)
            next = now;  // far behind (a slow frame, the window dragged): no rush to catch up
    };
    // In a window the run lasts until it is closed, unless a length is given.
    run.loop = runFrames(engine, options, options.seconds, input, say, hooks);
    if (shot) {
        if (run.loop.frames == 0) window->present();  // the scene as it loaded
        window->saveScreenshot(*options.screenshot, run.problem);
    }
    return run;
}

}  // namespace app
