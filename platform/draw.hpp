#pragma once
// Draws one frame of the engine's scene from its state alone (it changes nothing in it):
//   1. sprite renderers, by sorting order, then far to near in world z, then in the order
//      they were attached; a masked sprite shows only inside (or outside) the live masks;
//   2. the UI layer, tree by tree in canvas order (UiCanvas::drawOrder, then creation),
//      parents before children: images (colour, render alpha, group opacity, fill from the
//      left), texts, buttons in their tint state, sliders and scroll bars;
//   3. particle systems while they play, as dots in a colour of their object's name.
// Inactive objects and components that are switched off draw nothing.
//
// Where the scene data says nothing, the window decides:
// - a mask is the screen rectangle around its sprite (rotated masks clip to their bounds);
// - a text is as large as fits its rectangle, centred in it, wrapped at its width;
// - a button's image is tinted 0.78 while held and 0.78 at half opacity when it takes no
//   input; a UI image without a sprite is a plain rectangle of its colour;
// - particles draw over the UI (the effects of the menus sit in front of their panels).
#include <SDL.h>

#include <glm/glm.hpp>

#include "platform/art.hpp"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace platform {

// Behind everything, where the scene draws nothing.
inline constexpr SDL_Color kClearColor{24, 26, 32, 255};

// Tint of a button's image by its state.
inline constexpr float kPressedTint = 0.78f;
inline constexpr float kDisabledTint = 0.78f;
inline constexpr float kDisabledAlpha = 0.5f;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, ArtCache& art) : renderer_(renderer), art_(art) {}

    // Draws the scene onto the renderer's current target, whose size is the engine's screen.
    void draw(eng::Engine& engine);

    // How many quads the last frame drew (for tests and benchmarks).
    int quadCount() const { return quads_; }

private:
    struct Quad {
        glm::vec2 corner[4];  // target pixels (y down): bottom left, bottom right, top right, top left
    };
    void drawSprites(eng::Engine& engine);
    void drawUiTree(const eng::SceneObject& o);
    void drawUiElement(const eng::SceneObject& o);
    void drawParticles(eng::Engine& engine);
    void quad(SDL_Texture* texture, const Quad& q, glm::vec4 uv, SDL_Color color);
    glm::vec2 toTarget(glm::vec3 world) const;

    SDL_Renderer* renderer_;
    ArtCache& art_;
    eng::Engine* engine_ = nullptr;
    glm::vec2 screen_{1080.0f, 1920.0f};
    float pixelsPerUnit_ = 1.0f;
    int quads_ = 0;
};

}  // namespace platform
