#pragma once
// A hidden window the size of the game's screen on a test harness's engine, without art
// files, so that every sprite draws as its placeholder; and pixel reading of what it drew.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "platform/window.hpp"
#include "support/harness.hpp"
#include "support/menu_scenes.hpp"

namespace wt {

// Screen pixels: origin bottom left, as the engine counts them.
inline SDL_Color pixelAt(SDL_Surface& s, glm::vec2 screen) {
    const int x = static_cast<int>(screen.x), y = s.h - 1 - static_cast<int>(screen.y);
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) throw std::out_of_range("pixel off the screen");
    const auto* row = static_cast<const Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    SDL_Color c;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s.format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

inline std::string describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Channel by channel within `tolerance`.
inline ::testing::AssertionResult sameColor(SDL_Color got, SDL_Color want, int tolerance = 3) {
    const bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
}

// `top` over `bottom` at `alpha`.
inline SDL_Color over(SDL_Color top, SDL_Color bottom, float alpha) {
    auto ch = [alpha](Uint8 t, Uint8 b) {
        return static_cast<Uint8>(std::lround(static_cast<float>(t) * alpha + static_cast<float>(b) * (1.0f - alpha)));
    };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), 255};
}

inline SDL_Color scaled(SDL_Color c, float k) {
    auto ch = [k](Uint8 v) { return static_cast<Uint8>(std::lround(static_cast<float>(v) * k)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// The shipped grade home ("HomeTitle") after its fly-in, its grade scene ("L1") a stand-in.
inline void gradeHomeAfterFlyIn(test::Harness& h) {
    h.engine().registerScene("L1", [](eng::Engine&) {});
    if (!test::loadShippedMenuScene(h.engine(), "HomeTitle")) throw std::runtime_error("HomeTitle did not load");
    h.seconds(3.0f);
}

inline eng::SceneObject& gradeButton(test::Harness& h, int i) {
    return *h.engine().find("Canvas")->findChild("Grades/Grade" + std::to_string(i));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test but the sound one runs silent; none needs a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        noArt = std::filesystem::temp_directory_path() / ("platform_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(noArt);
    }
    void TearDown() override {
        window.reset();
        std::filesystem::remove_all(noArt);
    }

    platform::Window& open() {
        platform::WindowOptions o;
        o.assetsDir = noArt;
        o.hidden = true;
        o.softwareRenderer = true;
        o.sound = false;
        std::string error;
        window = platform::Window::open(h.engine(), o, error);
        if (!window) throw std::runtime_error("no window: " + error);
        return *window;
    }

    // Draws the scene as it is now and reads the picture back.
    SDL_Surface& shot() {
        window->present();
        picture = window->readScreen();
        if (!picture) throw std::runtime_error("no picture");
        return *picture;
    }

    test::Harness h;
    std::filesystem::path noArt;
    std::unique_ptr<platform::Window> window;
    platform::SurfacePtr picture;
};

}  // namespace wt
