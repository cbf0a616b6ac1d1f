// What the window draws, read back pixel by pixel: sprites in their order, masks, texts,
// and the grade home as the scene places it.
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/ui.hpp"
#include "support/pointer.hpp"
#include "window_fixture.hpp"

namespace {

using eng::MaskMode;
using platform::kClearColor;
using platform::placeholderColor;

// The default view: 192 screen pixels per world unit, the world's origin mid-screen.
constexpr float kPixelsPerUnit = 1920.0f / 10.0f;
glm::vec2 screenOf(glm::vec2 world) { return glm::vec2(540.0f, 960.0f) + world * kPixelsPerUnit; }

void camera(eng::Engine& e) {
    eng::SceneObject& cam = e.createObject(eng::Camera::kMainName);
    cam.setPosition({0.0f, 0.0f, -10.0f});
    cam.add<eng::Camera>().halfHeight = 5.0f;
}

// A sprite renderer showing a `units` x `units` placeholder named `name`.
eng::SpriteView& sprite(eng::Engine& e, const std::string& name, float units, glm::vec3 at, int order = 0) {
    eng::Sprite& art = e.assets().sprite(name);
    art.pixelSize = {100.0f * units, 100.0f * units};
    art.pixelsPerUnit = 100.0f;
    eng::SceneObject& o = e.createObject(name);
    o.setPosition(at);
    auto& view = o.add<eng::SpriteView>();
    view.sprite = &art;
    view.drawOrder = order;
    return view;
}

class Drawing : public wt::WindowTest {};

TEST_F(Drawing, SpritesDrawBySortingOrderThenNearestOnTopAndSwitchedOffOnesNotAtAll) {
    h.loadScene("order", [](eng::Engine& e) {
        camera(e);
        // Left pair: the higher order wins although it is farther and made first.
        sprite(e, "HighOrder", 2.0f, {-1.5f, 0.0f, 5.0f}, 1);
        sprite(e, "LowOrder", 2.0f, {-1.0f, 0.0f, -5.0f}, 0);
        // Right pair, one order: the nearer (smaller z) wins although it is made first.
        sprite(e, "Near", 2.0f, {1.0f, 0.0f, -1.0f});
        sprite(e, "Far", 2.0f, {1.5f, 0.0f, 1.0f});
        // Over both, but off: one renderer switched off, one object inactive.
        sprite(e, "Off", 6.0f, {0.0f, 0.0f, -9.0f}, 5).setEnabled(false);
        sprite(e, "Hidden", 6.0f, {0.0f, 0.0f, -9.0f}, 5).object().setActive(false);
    });
    open();
    SDL_Surface& s = shot();
    // Where each pair overlaps, below the labels.
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({-1.25f, -0.7f})), placeholderColor("HighOrder")));
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({1.25f, -0.7f})), placeholderColor("Near")));
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({0.0f, 2.5f})), kClearColor)) << "nothing live covers this";
}

TEST_F(Drawing, MaskedSpritesShowOnlyInsideOrOutsideTheMasks) {
    struct Case {
        MaskMode mode;
        bool inMask, outOfMask;
    };
    for (const Case c : {Case{MaskMode::None, true, true}, Case{MaskMode::InsideMask, true, false},
                         Case{MaskMode::OutsideMask, false, true}}) {
        SCOPED_TRACE(eng::maskModeName(c.mode));
        h.loadScene(std::string("mask") + eng::maskModeName(c.mode), [&](eng::Engine& e) {
            camera(e);
            sprite(e, "Cake", 4.0f, {0.0f, 0.0f, 0.0f}).maskMode = c.mode;
            eng::Sprite& hole = e.assets().sprite("Hole");  // 1 x 1 unit
            eng::SceneObject& mask = e.createObject("Mask");
            mask.setPosition({0.5f, 0.5f, 0.0f});
            mask.add<eng::MaskView>().sprite = &hole;
        });
        open();
        SDL_Surface& s = shot();
        const SDL_Color cake = placeholderColor("Cake");
        EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({0.4f, 0.3f})), c.inMask ? cake : kClearColor)) << "in the mask";
        EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({-0.6f, -0.8f})), c.outOfMask ? cake : kClearColor))
            << "on the sprite, out of the mask";
        EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({0.0f, 3.0f})), kClearColor)) << "off the sprite";
        window.reset();
    }
}

TEST_F(Drawing, ATextIsDrawnInsideItsRectangleCentredInIt) {
    h.loadScene("text", [](eng::Engine& e) {
        camera(e);
        eng::SceneObject& label = e.createObject("Label");
        label.setPosition({1.0f, 2.0f, 0.0f});
        label.add<eng::UiFrame>().size = {3.0f, 1.0f};
        label.add<eng::UiText>().text = "Cake!";
    });
    open();
    SDL_Surface& s = shot();
    const glm::vec2 lo = screenOf({-0.5f, 1.5f}), hi = screenOf({2.5f, 2.5f});
    glm::vec2 inkLo(1e9f), inkHi(-1e9f);
    int inside = 0, outside = 0;
    for (int y = 0; y < s.h; y += 2)
        for (int x = 0; x < s.w; x += 2) {
            const glm::vec2 p(x, y);
            if (wt::pixelAt(s, p).r < 128) continue;  // white text on the dark clear colour
            const bool in = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
            (in ? inside : outside) += 1;
            inkLo = glm::min(inkLo, p);
            inkHi = glm::max(inkHi, p);
        }
    EXPECT_GT(inside, 200) << "the text is written";
    EXPECT_EQ(outside, 0) << "nothing is written outside its rectangle";
    const glm::vec2 mid = 0.5f * (inkLo + inkHi), want = 0.5f * (lo + hi);
    EXPECT_NEAR(mid.x, want.x, 12.0f);
    EXPECT_NEAR(mid.y, want.y, 24.0f);  // the line's own spacing sits below the letters
}

TEST_F(Drawing, AnImageShowsItsFillFromTheLeftAndASliderItsValue) {
    h.loadScene("fill", [](eng::Engine& e) {
        camera(e);
        eng::SceneObject& bar = e.createObject("Bar");  // no sprite: a plain rectangle
        bar.setPosition({0.0f, 2.0f, 0.0f});
        bar.add<eng::UiFrame>().size = {4.0f, 1.0f};
        auto& image = bar.add<eng::UiImage>();
        image.color = {1.0f, 0.0f, 0.0f, 1.0f};
        image.setFill(0.5f);
        eng::SceneObject& volume = e.createObject("Volume");
        volume.setPosition({0.0f, -2.0f, 0.0f});
        volume.add<eng::UiFrame>().size = {4.0f, 1.0f};
        volume.add<eng::Slider>().setValueWithoutNotify(0.25f);
    });
    open();
    SDL_Surface& s = shot();
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({-1.0f, 2.0f})), {255, 0, 0, 255})) << "filled half";
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({1.0f, 2.0f})), kClearColor)) << "unfilled half";

    const SDL_Color track = wt::over({0, 0, 0, 255}, kClearColor, 0.35f);
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({-1.8f, -2.0f})), wt::over({255, 255, 255, 255}, track, 0.85f)))
        << "the track filled up to the value";
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({1.0f, -2.0f})), track)) << "the rest of the track";
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({-1.0f, -2.3f})), {250, 250, 250, 255})) << "the handle at 1/4";
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, screenOf({1.0f, -2.3f})), kClearColor)) << "beside the thin track";
}

class GradeHome : public wt::WindowTest {
protected:
    void SetUp() override {
        wt::WindowTest::SetUp();
        wt::gradeHomeAfterFlyIn(h);
    }
    eng::SceneObject& grade(int i) { return wt::gradeButton(h, i); }
    // A point of an element's rectangle on the screen: (0, 0) bottom left, (1, 1) top right.
    glm::vec2 pointOf(const eng::SceneObject& o, glm::vec2 f) {
        const eng::UiRect r = o.get<eng::UiFrame>()->rect();
        const glm::vec2 local = r.position + f * glm::vec2(r.width, r.height);
        return test::screenPoint(h, o.localToWorld({local, 0.0f}));
    }
};

TEST_F(GradeHome, GradeButtonsShowTheirPlaceholdersWhereTheSceneHasThem) {
    open();
    SDL_Surface& s = shot();
    const SDL_Color background = placeholderColor("HomeBackground");
    // Near each button's top left corner, clear of its label and its lock.
    const glm::vec2 corner{0.15f, 0.8f};
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, pointOf(grade(0), corner)), placeholderColor("GradeButton0")))
        << "the first grade is open";
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        const SDL_Color locked = wt::over(wt::scaled(placeholderColor("GradeButton" + std::to_string(i)), platform::kDisabledTint),
                                          background, platform::kDisabledAlpha);
        EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, pointOf(grade(i), corner)), locked)) << "a locked grade is greyed";
    }
    // Just outside the buttons: the gaps between them and the margin around them.
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, pointOf(grade(0), {1.05f, 0.5f})), background));
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, pointOf(grade(0), {0.5f, -0.05f})), background));
    EXPECT_TRUE(wt::sameColor(wt::pixelAt(s, pointOf(grade(3), {1.05f, 0.5f})), background));
}

}  // namespace
