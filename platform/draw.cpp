/*
 * Paints one frame in three layers: world sprites, then the UI trees, then particles on top.
 * draw() first stores the engine, the screen size and the pixels per world unit, which toTarget()
 * and the later steps read, so the private steps work only while draw() runs. Every shape becomes
 * a Quad with its corners in the order bottom left, bottom right, top right, top left, and goes
 * through quad(), which chooses between the renderer's rectangle calls and triangles. Textures
 * come from `art_`, which makes them on demand.
 */
#include "platform/draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/ui.hpp"

namespace platform {

namespace {

constexpr glm::vec4 kWholeTexture{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
constexpr int kDotsPerSystem = 18;
constexpr float kDotSpreadUnits = 0.8f;  // how far dots fly from their system, in world units

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// `alpha` is an extra factor on the colour's own alpha: 0.5 with a factor of 0.5 gives 0.25,
// stored as 64.
SDL_Color toSdl(const eng::Color& c, float alpha = 1.0f) {
    const eng::Color k = c.clamped();
    return {byte(k.r), byte(k.g), byte(k.b), byte(k.a * alpha)};
}

// Scatters neighbouring inputs over the whole range. The shifts and the multiplications by odd
// numbers can all be undone, so different inputs never give the same result.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ (h >> 16);
}
// Uses 24 bits because a float holds that many exactly; the result can be 0 but never reaches 1.
float unit(std::uint32_t h) { return static_cast<float>(mix(h) & 0xffffffu) / static_cast<float>(0x1000000); }

// The screen rectangles, without overlaps, that are inside (or outside) the union of `masks`.
std::vector<SDL_Rect> maskRegion(const std::vector<SDL_Rect>& masks, bool inside, int width, int height) {
    // The mask edges cut the screen into a grid whose cells lie wholly inside or outside each
    // mask. On a 100 x 100 screen a mask at (20, 30) of size 40 x 50 gives one inside rectangle
    // and four outside ones: full-width strips above and below, and a piece on either side.
    std::vector<int> xs{0, width}, ys{0, height};
    for (const SDL_Rect& m : masks) {
        xs.insert(xs.end(), {m.x, m.x + m.w});
        ys.insert(ys.end(), {m.y, m.y + m.h});
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        // Shared edges must be removed, or they would make cells of zero width or height.
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    std::vector<SDL_Rect> out;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            // One point decides for the whole cell. In a cell one pixel wide the division rounds
            // down to its left edge, which SDL_PointInRect still counts as inside.
            const SDL_Point centre{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
            const bool covered = std::any_of(masks.begin(), masks.end(),
                                             [&](const SDL_Rect& m) { return SDL_PointInRect(&centre, &m); });
            if (covered != inside) continue;
            const SDL_Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (!out.empty() && out.back().y == cell.y && out.back().x + out.back().w == cell.x)
                out.back().w += cell.w;  // joins its left neighbour in the same band
            else
                out.push_back(cell);
        }
    return out;
}

}  // namespace

// The engine measures y upwards and SDL downwards, so on a screen 600 high y 100 becomes 500.
// Needs `engine_` and `screen_`, which draw() sets.
glm::vec2 SceneDrawer::toTarget(glm::vec3 world) const {
    const glm::vec3 s = engine_->input().worldToScreen(world);
    return {s.x, screen_.y - s.y};
}

// Draws `texture`, or a plain colour when it is null, over the four corners. A colour with no
// alpha is dropped before it is counted in `quads_`.
void SceneDrawer::quad(SDL_Texture* texture, const Quad& q, glm::vec4 uv, SDL_Color color) {
    if (color.a == 0) return;
    ++quads_;
    // A rectangle (turned or mirrored or not) goes through the renderer's blitters, which are
    // much faster than its triangles; only a sheared quad needs triangles.
    const glm::vec2 across = q.corner[1] - q.corner[0], up = q.corner[3] - q.corner[0];
    const float w = glm::length(across), h = glm::length(up);
    // A quad with a collapsed side covers nothing and has no usable direction for the angle below.
    if (w < 1e-3f || h < 1e-3f) return;
    const float cross = across.x * up.y - across.y * up.x;  // > 0: mirrored (y points down)
    // The dot product measured against both lengths is the cosine of the corner, so this accepts
    // corners within about 0.06 degrees of a right angle.
    if (std::fabs(glm::dot(across, up)) <= 1e-3f * w * h) {
        const glm::vec2 centre = 0.5f * (q.corner[0] + q.corner[2]);
        // The rectangle is given unturned around the centre of the quad; SDL then turns it about
        // that same point.
        const SDL_FRect to{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
        const double angle = std::atan2(across.y, across.x) * 180.0 / M_PI;
        // One flip is enough for either mirroring, because the angle supplies the rest: a sprite
        // mirrored left to right has `across` pointing left, so it is turned by 180 degrees and
        // flipped vertically.
        const auto flip = cross > 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        if (!texture) {
            // SDL's filled rectangle cannot be turned, so a plain quad at another angle falls
            // through to the triangles.
            if (std::fabs(angle) < 1e-3) {
                SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(renderer_, &to);
                return;
            }
        } else {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            // The part of the texture in its own pixels. At least one pixel is kept, so a very
            // thin slice still has something to stretch.
            const SDL_Rect from{static_cast<int>(std::lround(uv.x * static_cast<float>(tw))),
                                static_cast<int>(std::lround(uv.y * static_cast<float>(th))),
                                std::max(1, static_cast<int>(std::lround((uv.z - uv.x) * static_cast<float>(tw)))),
                                std::max(1, static_cast<int>(std::lround((uv.w - uv.y) * static_cast<float>(th))))};
            // These settings stay on the cached texture, which other quads share, so they are set
            // anew for each copy.
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            SDL_RenderCopyExF(renderer_, texture, &from, &to, angle, nullptr, flip);
            return;
        }
    }
    // Texture rows run downwards, so the bottom corners take the lower edge `uv.w` and the top
    // corners `uv.y`. Colour is given per vertex, because SDL_RenderGeometry ignores the texture's
    // own modulation.
    const glm::vec2 tex[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{q.corner[i].x, q.corner[i].y}, color, {tex[i].x, tex[i].y}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void SceneDrawer::draw(eng::Engine& engine) {
    engine_ = &engine;
    quads_ = 0;
    screen_ = engine.input().screenSize();
    // Measures how long one world unit appears on the screen. It relies on toTarget() and
    // therefore has to follow the assignments above.
    pixelsPerUnit_ = glm::length(toTarget({0.0f, 1.0f, 0.0f}) - toTarget({0.0f, 0.0f, 0.0f}));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    SDL_RenderClear(renderer_);

    drawSprites(engine);

    std::vector<std::pair<int, const eng::SceneObject*>> roots;
    for (const auto& o : engine.objects())
        if (!o->parent()) {
            const eng::UiCanvas* c = o->get<eng::UiCanvas>();
            roots.emplace_back(c ? c->drawOrder : 0, o.get());
        }
    // Roots without a canvas count as order 0. The stable sort keeps the engine's object order
    // among equals, so overlapping roots do not swap places between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, root] : roots) drawUiTree(*root);

    drawParticles(engine);
    // The pointer is valid for this frame only, so it is not kept beyond it.
    engine_ = nullptr;
}

void SceneDrawer::drawSprites(eng::Engine& engine) {
    struct Entry {
        const eng::SpriteView* view;
        float z;
    };
    std::vector<Entry> sprites;
    std::vector<SDL_Rect> masks;
    for (eng::Component* c : engine.allComponents()) {
        if (!c || !c->isLive()) continue;
        if (auto* s = dynamic_cast<const eng::SpriteView*>(c); s && s->sprite) {
            sprites.push_back({s, s->object().position().z});
        } else if (auto* m = dynamic_cast<const eng::MaskView*>(c); m && m->sprite) {
            // A mask counts as the upright box around its four projected corners, whatever its
            // sprite looks like. A 10 x 10 square turned by 45 degrees therefore masks about 14 x
            // 14.
            const glm::vec2 half = 0.5f * m->sprite->boundsSize();
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (glm::vec2 corner : {-half, half, glm::vec2(-half.x, half.y), glm::vec2(half.x, -half.y)}) {
                const glm::vec2 p = toTarget(m->object().localToWorld({corner, 0.0f}));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const int x0 = static_cast<int>(std::lround(lo.x)), y0 = static_cast<int>(std::lround(lo.y));
            const int x1 = static_cast<int>(std::lround(hi.x)), y1 = static_cast<int>(std::lround(hi.y));
            // A mask that rounds to no area is left out, and a scene with only such masks is
            // treated as having none.
            if (x1 > x0 && y1 > y0) masks.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    // Attach order breaks ties: the sort is stable.
    std::stable_sort(sprites.begin(), sprites.end(), [](const Entry& a, const Entry& b) {
        // Higher orders are painted later and so end up on top. Within one order the larger z
        // comes first, which leaves the smaller z in front.
        if (a.view->drawOrder != b.view->drawOrder) return a.view->drawOrder < b.view->drawOrder;
        return a.z > b.z;
    });
    const int width = static_cast<int>(screen_.x), height = static_cast<int>(screen_.y);
    std::vector<SDL_Rect> inside, outside;
    // Both regions are worked out once per frame and shared by the sprites that need them.
    if (!masks.empty()) {
        inside = maskRegion(masks, true, width, height);
        outside = maskRegion(masks, false, width, height);
    }
    for (const Entry& e : sprites) {
        const eng::SpriteView& s = *e.view;
        const glm::vec2 half = 0.5f * s.sprite->boundsSize();
        const eng::SceneObject& o = s.object();
        Quad q{{toTarget(o.localToWorld({-half.x, -half.y, 0.0f})), toTarget(o.localToWorld({half.x, -half.y, 0.0f})),
                toTarget(o.localToWorld({half.x, half.y, 0.0f})), toTarget(o.localToWorld({-half.x, half.y, 0.0f}))}};
        SDL_Texture* texture = art_.sprite(*s.sprite);
        const SDL_Color color = toSdl(s.color);
        // Without masks an OutsideMask sprite is drawn whole, while an InsideMask sprite goes on
        // to an empty list and is not drawn.
        if (s.maskMode == eng::MaskMode::None || (s.maskMode == eng::MaskMode::OutsideMask && masks.empty())) {
            quad(texture, q, kWholeTexture, color);
            continue;
        }
        // Draws the whole sprite once per rectangle and lets the clip cut it. Because the
        // rectangles do not overlap, a translucent sprite is not blended twice anywhere.
        for (const SDL_Rect& clip : s.maskMode == eng::MaskMode::InsideMask ? inside : outside) {
            SDL_RenderSetClipRect(renderer_, &clip);
            quad(texture, q, kWholeTexture, color);
        }
        // The clip belongs to the renderer and would otherwise cut whatever is drawn next.
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// A parent is painted before its children, so they cover it, and siblings follow in child order.
// An inactive or dying object takes its whole branch with it.
void SceneDrawer::drawUiTree(const eng::SceneObject& o) {
    if (!o.isActiveInTree() || o.isDestroying()) return;
    drawUiElement(o);
    for (const eng::SceneObject* child : o.children()) drawUiTree(*child);
}

// Paints image, then range control, then text, so a label stays readable on its button. An object
// without a live frame draws nothing itself, but drawUiTree still visits its children.
void SceneDrawer::drawUiElement(const eng::SceneObject& o) {
    const eng::UiFrame* frame = o.get<eng::UiFrame>();
    if (!frame || !frame->isLive()) return;
    const eng::UiImage* image = o.get<eng::UiImage>();
    const eng::UiText* text = o.get<eng::UiText>();
    const eng::RangeControl* range = o.get<eng::RangeControl>();
    const bool hasImage = image && image->isLive(), hasText = text && text->isLive() && !text->text.empty();
    const bool hasRange = range && range->isLive();
    if (!hasImage && !hasText && !hasRange) return;

    // Applies to all three parts, so a faded group fades its images, controls and texts together.
    const float groupAlpha = eng::UiGroup::alphaAt(o);
    const eng::UiRect r = frame->rect();
    const glm::vec2 a = r.position, b = r.position + glm::vec2(r.width, r.height);
    const Quad box{{toTarget(o.localToWorld({a.x, a.y, 0.0f})), toTarget(o.localToWorld({b.x, a.y, 0.0f})),
                    toTarget(o.localToWorld({b.x, b.y, 0.0f})), toTarget(o.localToWorld({a.x, b.y, 0.0f}))}};
    auto along = [&box](float fx, float fy) {  // a point of the box, (0, 0) bottom left, (1, 1) top right
        const glm::vec2 bottom = glm::mix(box.corner[0], box.corner[1], fx);
        const glm::vec2 top = glm::mix(box.corner[3], box.corner[2], fx);
        return glm::mix(bottom, top, fy);
    };

    if (hasImage) {
        // Being disabled is tested before being held, so a button disabled while pressed looks
        // disabled. The tint darkens or lightens the colour channels only; alpha is handled apart.
        float tint = 1.0f, alpha = std::clamp(image->renderAlpha, 0.0f, 1.0f) * groupAlpha;
        if (const eng::Button* button = o.get<eng::Button>(); button && button->isLive()) {
            if (!button->isInteractable()) {
                tint = kDisabledTint;
                alpha *= kDisabledAlpha;
            } else if (button->isHeld()) {
                tint = kPressedTint;
            }
        }
        eng::Color c = image->color.clamped();
        c.r *= tint;
        c.g *= tint;
        c.b *= tint;
        const float fill = image->fill();
        Quad q = box;
        // Cuts the image from the right. A fill of 0.25 keeps the left quarter of the box and,
        // through the matching u limit, the left quarter of the texture, so the picture is
        // uncovered rather than squeezed.
        q.corner[1] = along(fill, 0.0f);
        q.corner[2] = along(fill, 1.0f);
        SDL_Texture* texture = image->sprite ? art_.sprite(*image->sprite) : nullptr;
        if (fill > 0.0f) quad(texture, q, {0.0f, 0.0f, fill, 1.0f}, toSdl(c, alpha));
    }

    if (hasRange) {
        const float alpha = groupAlpha * (range->isInteractable() ? 1.0f : kDisabledAlpha);
        const float v = range->value();
        const bool up = range->vertical;
        // A track through the middle, filled up to the value, and a round handle at the value.
        auto bar = [&](float from, float to, float thickness) {
            const float lo = 0.5f - thickness * 0.5f, hi = 0.5f + thickness * 0.5f;
            return up ? Quad{{along(lo, from), along(hi, from), along(hi, to), along(lo, to)}}
                      : Quad{{along(from, lo), along(to, lo), along(to, hi), along(from, hi)}};
        };
        quad(nullptr, bar(0.0f, 1.0f, 0.3f), kWholeTexture, {0, 0, 0, byte(0.35f * alpha)});
        // At value 0 this bar has no length, and quad() drops it.
        quad(nullptr, bar(0.0f, v, 0.3f), kWholeTexture, {255, 255, 255, byte(0.85f * alpha)});
        const glm::vec2 centre = up ? along(0.5f, v) : along(v, 0.5f);
        const float cross = up ? glm::length(box.corner[1] - box.corner[0]) : glm::length(box.corner[3] - box.corner[0]);
        // Taken from the side across the track, so the handle stays round however long the control
        // is: a horizontal box 300 x 40 gets a radius of 18.
        const float rad = 0.45f * cross;
        const Quad knob{{centre + glm::vec2(-rad, rad), centre + glm::vec2(rad, rad), centre + glm::vec2(rad, -rad),
                         centre + glm::vec2(-rad, -rad)}};
        quad(art_.disc(), knob, kWholeTexture, {250, 250, 250, byte(alpha)});
    }

    if (hasText) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        // Text is laid out in the upright box around the corners, so it stays level even if its
        // frame is turned.
        for (const glm::vec2& p : box.corner) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Made at the size it is drawn, in target pixels.
        const float k = art_.drawScale();
        const float w = (hi.x - lo.x) * k, h = (hi.y - lo.y) * k;
        // A box 100 x 40 at draw scale 2 asks for text within 200 x 80 and at most 44 high.
        // Dividing by k afterwards brings the result back to screen units, with the texture's
        // pixels matching the target's.
        const ArtCache::Text t = art_.fittedText(text->text, static_cast<int>(w), static_cast<int>(h), static_cast<int>(h * 0.55f));
        if (t.texture) {
            const glm::vec2 size = glm::vec2(t.width, t.height) / k;
            // Half of the spare room goes to each side. If the text is larger than the box, the
            // spare room is negative and it sticks out evenly.
            const glm::vec2 at = lo + 0.5f * (hi - lo - size);
            const Quad q{{at + glm::vec2(0.0f, size.y), at + size, at + glm::vec2(size.x, 0.0f), at}};
            quad(t.texture, q, kWholeTexture, toSdl(text->color, groupAlpha));
        }
    }
}

// Dots are worked out from the clock alone, with nothing stored between frames, so skipped frames
// do not disturb the motion.
void SceneDrawer::drawParticles(eng::Engine& engine) {
    const double now = engine.timePrecise();
    const float dotPixels = std::max(4.0f, 0.07f * pixelsPerUnit_);
    std::uint32_t systems = 0;
    for (eng::Component* c : engine.allComponents()) {
        auto* p = dynamic_cast<const eng::ParticleEmitter*>(c);
        if (!p || !p->isLive() || !p->isPlaying()) continue;
        ++systems;
        const SDL_Color base = placeholderColor(p->object().name);
        // Lighter than the placeholders, so sparks stand out on them.
        const SDL_Color light{static_cast<Uint8>((base.r + 255) / 2), static_cast<Uint8>((base.g + 255) / 2),
                              static_cast<Uint8>((base.b + 255) / 2), 255};
        const glm::vec2 centre = toTarget(p->object().position());
        // Very short or zero durations become 1 s, which also keeps the division below away from
        // zero; long ones repeat every 2 s.
        const float period = p->duration > 0.05f ? std::min(p->duration, 2.0f) : 1.0f;
        // Computed in double so that a long running time does not make the motion coarse. A start
        // time still ahead counts as phase 0.
        const float phase = static_cast<float>(std::fmod(std::max(0.0, now - p->startTime()), period) / period);
        // Each system its own scatter, the same in every run.
        const std::uint32_t seed = (static_cast<std::uint32_t>(base.r) << 16 | static_cast<std::uint32_t>(base.g) << 8 | base.b) ^
                                   (systems * 2654435761u);
        for (int i = 0; i < kDotsPerSystem; ++i) {
            // The step between dots is far larger than the 1 added for the distance, so no two
            // dots of a system draw on the same random input.
            const auto k = seed + static_cast<std::uint32_t>(i) * 7919u;
            // Spreads the dots evenly over the cycle, so some are leaving while others fade. At
            // phase 0.75 dot 9 has 0.75 + 0.5, which wraps to 0.25.
            const float life = std::fmod(phase + static_cast<float>(i) / kDotsPerSystem, 1.0f);
            const float angle = unit(k) * 6.2831853f;
            // Grows with life from the centre outwards; at the end a dot is between 0.24 and 0.8
            // world units away.
            const float dist = (0.3f + 0.7f * unit(k + 1u)) * life * kDotSpreadUnits * pixelsPerUnit_;
            const glm::vec2 at = centre + dist * glm::vec2(std::cos(angle), std::sin(angle));
            const float rad = 0.5f * dotPixels * (1.2f - 0.6f * life);
            const Quad q{{at + glm::vec2(-rad, rad), at + glm::vec2(rad, rad), at + glm::vec2(rad, -rad),
                          at + glm::vec2(-rad, -rad)}};
            SDL_Color col = light;
            // A dot has faded out by the time its life wraps, which hides its jump back to the
            // centre.
            col.a = byte(1.0f - life);
            quad(art_.disc(), q, kWholeTexture, col);
        }
    }
}

}  // namespace platform
