#pragma once
// The game in a window: before each frame the mouse, touches and keys become the engine's
// pointer and back key; after each frame the scene is drawn (platform/draw.hpp) onto the
// game's own screen (1080 x 1920, the engine's screen size), which is scaled into the window
// with bars around it, and the audio sources are made heard (platform/sound.hpp). A
// vibration shakes the picture for as long as it lasts.
//
// The window holds no game state and makes no game decision: a windowed run and a headless
// run of the same input give the same log.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/art.hpp"
#include "platform/draw.hpp"
#include "platform/sdl_handles.hpp"
#include "platform/sound.hpp"

namespace eng {
class Engine;
}

namespace platform {

struct WindowOptions {
    // Holds sprites/NAME.png and sounds/NAME.wav or NAME.ogg.
    std::filesystem::path assetsDir = "assets";
    std::string title = "Kitchen";
    // Window size in pixels; 0 fits the game's portrait screen into the display.
    int width = 0;
    int height = 0;
    bool hidden = false;            // draws without showing the window (screenshots)
    bool softwareRenderer = false;  // SDL's software renderer instead of the graphics card
    bool sound = true;
};

// A plain short vibration shakes the picture this long.
inline constexpr double kShakeSeconds = 0.25;

// Whether a display is there to open a window on: DISPLAY or WAYLAND_DISPLAY is set.
bool displayAvailable();

class Window {
public:
    // Opens the window for `engine`; null, with `error` set, when that cannot be done (no
    // display, no renderer). Without a display, a hidden window is drawn off screen.
    static std::unique_ptr<Window> open(eng::Engine& engine, const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the events since the last call to the engine. False once the window was closed.
    bool handleEvents();
    // Draws the scene, shows it, and brings the sound up to date.
    void present();

    // The last frame drawn, as a PNG of the game's screen.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);
    // The last frame drawn: RGBA, rows from the top. It is drawn at the size it is shown (at
    // most the game's screen size): a hidden window draws the game's screen pixel for pixel.
    SurfacePtr readScreen();

    // Window pixels (origin top left) to the game's screen (pixels, origin bottom left), and back.
    glm::vec2 toScreen(glm::vec2 windowPoint) const;
    glm::vec2 toWindow(glm::vec2 screenPoint) const;

    SDL_Window* sdlWindow() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    const SoundPlayer& sound() const { return *sound_; }
    const SceneDrawer& drawer() const { return *drawer_; }

    // Draws the scene onto the game's screen only (benchmarks).
    void drawScene();

private:
    Window(eng::Engine& engine) : engine_(engine) {}
    struct Letterbox {
        SDL_FRect rect;  // the game's screen in window pixels
    };
    Letterbox letterbox() const;
    bool ensureScreen();
    void pointerAt(glm::vec2 windowPoint, bool held);
    bool shaking() const;

    eng::Engine& engine_;
    bool imageStarted_ = false;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr screen_;  // the game's screen, drawn each frame at drawSize_
    glm::ivec2 screenSize_{1080, 1920};
    glm::ivec2 drawSize_{0, 0};
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<SoundPlayer> sound_;
    bool held_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace platform
