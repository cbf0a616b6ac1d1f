// The mouse and touches in the window become the engine's pointer; Escape is the back key.
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "support/pointer.hpp"
#include "window_fixture.hpp"

namespace {

// Queues made-up SDL events for a hidden window and checks what the engine makes of them. An
// object's place is turned into window coordinates, a mouse or touch event is queued there, and a
// frame step hands the queue to the engine before running it. A second, headless harness clicked
// directly gives the result to match. The position, mouse and touch helpers need an open window.
class WindowInput : public wt::WindowTest {
protected:
    // Where an object's middle is in the window.
    glm::vec2 inWindow(const eng::SceneObject& o) { return window->toWindow(test::screenPoint(h, test::aimPoint(o))); }

    // SDL_PushEvent returns 1 only for a queued event: 0 means filtered out, a negative value an
    // error. A failed ASSERT leaves just this helper, not the calling test.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void mouseButton(glm::vec2 at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        push(e);
    }
    // Touch positions are fractions of the window's size, so a point halfway across goes out as x
    // = 0.5. Press and release share their ids to count as one finger.
    void finger(glm::vec2 at, bool down) {
        int w = 0, hgt = 0;
        SDL_GetWindowSize(window->sdlWindow(), &w, &hgt);
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = at.x / static_cast<float>(w);
        e.tfinger.y = at.y / static_cast<float>(hgt);
        e.tfinger.pressure = 1.0f;
        push(e);
    }
    // The events so far reach the engine before the next frame, as in the game's loop.
    void frame() {
        ASSERT_TRUE(window->handleEvents());
        h.frames(1);
        window->present();
    }
};

TEST_F(WindowInput, AClickOrATapOnAGradeButtonStoresTheGradeAsTheHeadlessClickDoes) {
    test::Harness headless;
    wt::gradeHomeAfterFlyIn(headless);
    test::click(headless, wt::gradeButton(headless, 0));
    ASSERT_TRUE(headless.engine().prefs().HasKey("Grade"));

    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // Without this the touch pass would find the grade that the mouse pass stored.
        h.engine().prefs().DeleteAll();
        wt::gradeHomeAfterFlyIn(h);
        open();
        const glm::vec2 at = inWindow(wt::gradeButton(h, 0));
        touch ? finger(at, true) : mouseButton(at, true);
        frame();
        EXPECT_FALSE(h.engine().prefs().HasKey("Grade")) << "a click is a press and a release";
        touch ? finger(at, false) : mouseButton(at, false);
        frame();
        // The defaults differ so that a key missing on both sides cannot pass as equal.
        EXPECT_EQ(h.engine().prefs().GetInt("Grade", -1), headless.engine().prefs().GetInt("Grade", -2));
        h.frames(1);
        EXPECT_EQ(h.engine().activeSceneName(), headless.engine().activeSceneName());
        window.reset();
    }
}

TEST_F(WindowInput, WindowPointsMapOntoTheGameScreenThroughTheBars) {
    h.loadScene("empty", [](eng::Engine&) {});
    platform::WindowOptions o;
    o.assetsDir = noArt;
    o.hidden = true;
    o.softwareRenderer = true;
    o.sound = false;
    // The scale is 960 / 1920 = 0.5, so the screen is 1080 * 0.5 = 540 wide and each bar (800 -
    // 540) / 2 = 130.
    o.width = 800;  // wider than the portrait screen: bars left and right
    o.height = 960;
    std::string error;
    window = platform::Window::open(h.engine(), o, error);
    ASSERT_TRUE(window) << error;
    // The game's screen is 540 x 960 in the middle, its origin at the bottom left.
    EXPECT_EQ(window->toScreen({130.0f, 960.0f}), glm::vec2(0.0f, 0.0f));
    // Window y runs down, screen y up: (400 - 130) / 0.5 = 540 and (960 - 480) / 0.5 = 960.
    EXPECT_EQ(window->toScreen({400.0f, 480.0f}), glm::vec2(540.0f, 960.0f));
    EXPECT_EQ(window->toWindow({1080.0f, 1920.0f}), glm::vec2(670.0f, 0.0f));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(key);
    ASSERT_TRUE(window->handleEvents());
    h.frames(1);
    EXPECT_TRUE(h.engine().input().backKeyWentDown()) << "Escape is the back key";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Not through frame(), which asserts that handleEvents returns true.
    EXPECT_FALSE(window->handleEvents()) << "closing the window ends the run";
}

}  // namespace
