/*
 * Shows the engine's scene in an SDL window and feeds the window's input back to the engine. Each
 * frame is drawn into the texture screen_, then copied, centred and with its proportions kept,
 * onto the window; screenshots read the same texture. Pointer positions take the reverse path,
 * through the same fitting, into the engine's screen coordinates. Window::open builds the parts in
 * the order they depend on each other, and the destructor releases them in reverse.
 */
#include "platform/window.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/services.hpp"

namespace platform {

namespace {

constexpr float kShakeAmplitude = 0.015f;  // of the picture's width

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The game's portrait screen, as large as fits 90 % of the display.
SDL_Point defaultWindowSize(glm::ivec2 screen) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {540, 960};
    // The tighter side decides. A 1080 by 1920 screen on a 1920 by 1080 display gets the smaller
    // of 1.6 and 0.506, a window of about 546 by 972.
    const float scale = std::min(0.9f * static_cast<float>(usable.w) / static_cast<float>(screen.x),
                                 0.9f * static_cast<float>(usable.h) / static_cast<float>(screen.y));
    return {std::max(1, static_cast<int>(static_cast<float>(screen.x) * scale)),
            std::max(1, static_cast<int>(static_cast<float>(screen.y) * scale))};
}

SDL_FRect fitInto(float width, float height, glm::ivec2 screen) {
    const float sx = static_cast<float>(screen.x), sy = static_cast<float>(screen.y);
    // The smaller scale keeps the whole picture visible, and the rest is split into equal bars. A
    // 1080 by 1920 screen in 1000 by 1000 becomes 562.5 by 1000, at x 218.75.
    const float scale = std::min(width / sx, height / sy);
    const float w = sx * scale, h = sy * scale;
    return {(width - w) * 0.5f, (height - h) * 0.5f, w, h};
}

}  // namespace

bool displayAvailable() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

std::unique_ptr<Window> Window::open(eng::Engine& engine, const WindowOptions& options, std::string& error) {
    // A driver named in SDL_VIDEODRIVER skips both the display check and the choice of the
    // offscreen driver.
    if (!displayAvailable() && !envSet("SDL_VIDEODRIVER")) {
        if (!options.hidden) {
            error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
            return nullptr;
        }
        // Nothing is shown: the picture is drawn off screen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Touches come as touches (not also as mouse clicks); the Android back key reaches us.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL reads this hint when a texture is created, so it must be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    std::unique_ptr<Window> w(new Window(engine));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    w->imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    const glm::vec2 screen = engine.input().screenSize();
    // At least 1 on each side, since the fitting and the coordinate conversions divide by these.
    w->screenSize_ = {std::max(1, static_cast<int>(std::lround(screen.x))), std::max(1, static_cast<int>(std::lround(screen.y)))};
    // A hidden window (a screenshot) shows the game's screen pixel for pixel.
    SDL_Point size = options.width > 0 && options.height > 0 ? SDL_Point{options.width, options.height}
                     : options.hidden                        ? SDL_Point{w->screenSize_.x, w->screenSize_.y}
                                                             : defaultWindowSize(w->screenSize_);
    // With high DPI the renderer can have more pixels than the window has units. So input is
    // fitted to SDL_GetWindowSize, and drawing to SDL_GetRendererOutputSize; mixing the two would
    // put clicks beside what is shown.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    w->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                      size.y, flags));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!options.softwareRenderer)
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    // Also the fallback when the accelerated renderer cannot be made. Both ask for target
    // textures, because the scene is drawn into one.
    if (!w->renderer_)
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    if (!w->ensureScreen()) {
        error = std::string("cannot make the game's screen: ") + SDL_GetError();
        return nullptr;
    }
    w->art_ = std::make_unique<ArtCache>(w->renderer_.get(), options.assetsDir / "sprites", defaultFontFile());
    // ensureScreen ran before art_ existed and could not pass the scale on, so the first one is
    // set here.
    w->art_->setDrawScale(static_cast<float>(w->drawSize_.x) / static_cast<float>(w->screenSize_.x));
    w->drawer_ = std::make_unique<SceneDrawer>(w->renderer_.get(), *w->art_);
    w->sound_ = std::make_unique<SoundPlayer>(engine, options.assetsDir / "sounds", options.sound);
    return w;
}

// The order matters: the drawer refers to the art cache, and destroying an SDL renderer frees its
// textures, so screen_ must go before it. Each step also copes with an empty pointer, as a failed
// open destroys a half-built window.
Window::~Window() {
    sound_.reset();
    drawer_.reset();
    art_.reset();
    screen_.reset();
    renderer_.reset();
    window_.reset();
    if (imageStarted_) IMG_Quit();
    // SDL's video system stays up until the process ends (see sdl_handles.hpp).
}

Window::Letterbox Window::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {fitInto(static_cast<float>(w), static_cast<float>(h), screenSize_)};
}

glm::vec2 Window::toScreen(glm::vec2 p) const {
    const SDL_FRect r = letterbox().rect;
    if (r.w <= 0.0f || r.h <= 0.0f) return {0.0f, 0.0f};
    const glm::vec2 s(screenSize_);
    // SDL counts y downwards and the engine upwards, hence the flip. In a 540 by 960 window with a
    // 1080 by 1920 screen, (270, 240) becomes (540, 1440). Points on the bars fall outside the
    // screen's range and are not clamped.
    return {(p.x - r.x) / r.w * s.x, s.y - (p.y - r.y) / r.h * s.y};
}

glm::vec2 Window::toWindow(glm::vec2 p) const {
    const SDL_FRect r = letterbox().rect;
    const glm::vec2 s(screenSize_);
    return {r.x + p.x / s.x * r.w, r.y + (s.y - p.y) / s.y * r.h};
}

void Window::pointerAt(glm::vec2 windowPoint, bool held) {
    // Remembered because mouse motion is passed on with the last known button state.
    held_ = held;
    engine_.input().setPointer(toScreen(windowPoint), held);
}

bool Window::handleEvents() {
    bool open = true;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    // SDL gives finger positions as fractions from 0 to 1 of the window, so they are scaled by its
    // size before use.
    const glm::vec2 windowSize(ww, wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointerAt({e.button.x, e.button.y}, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                // While a finger is the pointer, mouse motion is dropped, or it would pull the
                // pointer away from the finger.
                if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) pointerAt({e.motion.x, e.motion.y}, held_);
                break;
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            case SDL_FINGERDOWN:
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    pointerAt(glm::vec2(e.tfinger.x, e.tfinger.y) * windowSize, true);
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && e.tfinger.fingerId == finger_)
                    pointerAt(glm::vec2(e.tfinger.x, e.tfinger.y) * windowSize, true);
                break;
            case SDL_FINGERUP:
                // Fingers still down are not promoted when this one lifts; the next new touch
                // becomes the pointer.
                if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    fingerDown_ = false;
                    pointerAt(glm::vec2(e.tfinger.x, e.tfinger.y) * windowSize, false);
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding the key counts as one press.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    engine_.input().pressBackKey();
                break;
            default:
                break;
        }
    }
    return open;
}

bool Window::shaking() const {
    eng::Services& services = engine_.services();
    // A negative time counts as no vibration yet, so it cannot start a shake.
    const double last = services.lastVibrateTime();
    return services.nativeBridge().isVibrating() ||
           (last >= 0.0 && engine_.realTimePrecise() - last < kShakeSeconds);
}

bool Window::ensureScreen() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
    const SDL_FRect box = fitInto(static_cast<float>(ow), static_cast<float>(oh), screenSize_);
    // Drawn at the size it is shown (the software renderer's cost grows with the pixels), at
    // most the game's own screen size.
    const glm::ivec2 want = glm::clamp(glm::ivec2(static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))),
                                       glm::ivec2(1), screenSize_);
    // Reused until the size changes. After a failed creation screen_ is null, so the next call
    // tries again even at the same size.
    if (screen_ && want == drawSize_) return true;
    screen_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, want.x, want.y));
    drawSize_ = want;
    // Drawing 540 pixels wide for a 1080 wide screen gives a scale of 0.5.
    if (art_) art_->setDrawScale(static_cast<float>(want.x) / static_cast<float>(screenSize_.x));
    return screen_ != nullptr;
}

void Window::drawScene() {
    if (!ensureScreen()) return;
    SDL_SetRenderTarget(renderer_.get(), screen_.get());
    // Lets the drawer work in the game's screen units whatever the texture's size. It comes after
    // the target is set, because SDL resets the scale on switching to a texture.
    SDL_RenderSetScale(renderer_.get(), static_cast<float>(drawSize_.x) / static_cast<float>(screenSize_.x),
                       static_cast<float>(drawSize_.y) / static_cast<float>(screenSize_.y));
    drawer_->draw(engine_);
    SDL_RenderSetScale(renderer_.get(), 1.0f, 1.0f);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
}

void Window::present() {
    drawScene();
    if (!screen_) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
    SDL_FRect to = fitInto(static_cast<float>(ow), static_cast<float>(oh), screenSize_);
    if (shaking()) {
        const double t = engine_.realTimePrecise();
        // Both axes use the width, so the shake is equally strong each way: up to 8.1 pixels for a
        // picture 540 wide. The differing rates keep it from tracing one simple circle. Only the
        // copy moves; pointer positions still use the unshaken rectangle.
        to.x += kShakeAmplitude * to.w * static_cast<float>(std::sin(t * 2.0 * M_PI * 23.0));
        to.y += kShakeAmplitude * to.w * static_cast<float>(std::cos(t * 2.0 * M_PI * 17.0));
    }
    // Clears the whole output to black each frame, which paints the bars and whatever the shake
    // uncovers.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopyF(renderer_.get(), screen_.get(), nullptr, &to);
    SDL_RenderPresent(renderer_.get());
    sound_->update();
}

SurfacePtr Window::readScreen() {
    if (!screen_) return nullptr;
    // The picture has the size it was drawn at, which can be smaller than the game's screen, and
    // holds neither bars nor shake.
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, drawSize_.x, drawSize_.y, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    SDL_SetRenderTarget(renderer_.get(), screen_.get());
    const int ok = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    // Checked only after the target is back on the window, so a failed read does not leave later
    // drawing aimed at the texture.
    if (ok != 0) return nullptr;
    return out;
}

// Saves the scene as last drawn into screen_, without drawing a new frame. On failure it returns
// false with the reason in error.
bool Window::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    SurfacePtr shot = readScreen();
    if (!shot) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(shot.get(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
