/*
 * Turns names, sizes and strings into SDL textures and keeps them in maps, so a frame that draws
 * the same things again costs only lookups. A sprite missing from the cache goes through load(),
 * which tries an image file and falls back on painting a placeholder; text goes through font() and
 * renderText() until it fits its box. Surfaces from both ways end in toTexture(), which gives them
 * one pixel format. The cache owns the textures and hands out raw pointers, which end when
 * setDrawScale() or a full text cache drops their entries. The renderer is borrowed and must
 * outlive the use of the cache.
 */
#include "platform/art.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

// Textures larger than this on a side are made smaller and stretched when drawn.
constexpr int kMaxTextureSide = 2048;
// On reaching this count fittedText empties the whole map instead of dropping the oldest entry, so
// the map stays bounded without tracking use.
constexpr std::size_t kMaxCachedTexts = 512;
constexpr int kDiscSize = 64;
// Placeholders with a side of at least this many pixels (of the game's screen) are panels.
constexpr float kLargePlaceholder = 400.0f;

// The bytes are read as unsigned so that names with bytes above 127 hash alike whether plain char
// is signed or not. The product wraps at 32 bits, which is part of the hash.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Splits the hue circle into six sectors of 60 degrees and needs a hue that is not negative. For
// hue 120, s 0.5 and v 0.8, c is 0.4, hp is 2 and x is 0, so green gets 0.4; adding m, also 0.4,
// gives 102, 204, 102.
SDL_Color fromHsv(float hueDegrees, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(hueDegrees, 360.0f) / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const float m = v - c;
    auto byte = [m](float ch) { return static_cast<Uint8>(std::lround(std::clamp(ch + m, 0.0f, 1.0f) * 255.0f)); };
    return {byte(r), byte(g), byte(b), 255};
}

// Coverage of a pixel centre by a rounded rectangle of size w x h and corner radius r: 1
// inside, 0 outside, a one-pixel ramp on the edge.
float roundedCoverage(float px, float py, float w, float h, float r) {
    // `outside` is the signed distance to the outline, negative within, so a pixel centre right on
    // the edge gets 0.5. In a 64 x 64 box with r 32, the centre (0.5, 32.5) has qx 31.5 and qy
    // 0.5, a distance of about -0.496 and a coverage of 0.996.
    const float qx = std::fabs(px - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::fabs(py - h * 0.5f) - (h * 0.5f - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// Every texture has the pixel format of the game's screen: the software renderer blits
// between equal formats several times faster.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

SurfacePtr newSurface(int w, int h) { return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat)); }

// Rows are found through `pitch`, a length in bytes that may include padding. The surface must
// have four bytes per pixel, as those from newSurface do, and x and y are not checked.
void putPixel(SDL_Surface& s, int x, int y, SDL_Color c) {
    auto* row = static_cast<Uint32*>(static_cast<void*>(static_cast<std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch));
    row[x] = SDL_MapRGBA(s.format, c.r, c.g, c.b, c.a);
}

// Leaves `surface` with the caller and passes null through, so a failed render can be handed in
// directly. `converted` must live until the texture is made, since `surface` may point into it; if
// the conversion fails, the original is used as it is.
TexturePtr toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SurfacePtr converted;
    if (surface->format->format != kPixelFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0));
        if (converted) surface = converted.get();
    }
    TexturePtr t(SDL_CreateTextureFromSurface(renderer, surface));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

// Different bits of the hash choose hue, saturation (0.35 to 0.54) and brightness (0.78 to 0.92),
// so names with similar hues can still differ in the other two.
SDL_Color placeholderColor(std::string_view name) {
    const std::uint32_t h = nameHash(name);
    const float hue = static_cast<float>(h % 360u);
    const float sat = 0.35f + static_cast<float>((h >> 9) % 20u) / 100.0f;
    const float val = 0.78f + static_cast<float>((h >> 17) % 15u) / 100.0f;
    return fromHsv(hue, sat, val);
}

bool isPlainAssetName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A zero byte would end the name early once the path is passed on as a C string, and a
    // different file would be opened. Two dots inside a longer name, as in "a..b", are accepted.
    return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Takes the first candidate that exists. The error code overload keeps an unreadable folder from
// throwing, and an empty result leaves the cache without text.
std::filesystem::path defaultFontFile() {
    static const char* const candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                             "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                             "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
    for (const char* c : candidates)
        if (std::error_code ec; std::filesystem::exists(c, ec)) return c;
    return {};
}

ArtCache::ArtCache(SDL_Renderer* renderer, std::filesystem::path spritesDir, const std::filesystem::path& fontFile)
    : renderer_(renderer), spritesDir_(std::move(spritesDir)) {
    if (!fontFile.empty() && (TTF_WasInit() > 0 || TTF_Init() == 0)) {
        ttfStarted_ = true;
        // Set only once the font library is ready, so an empty `fontFile_` is the one sign for "no
        // text" that hasFont() and font() test.
        fontFile_ = fontFile;
    }
}

// Fonts have to be closed before TTF_Quit. Left to the members' own destruction, they would be
// closed after this body, when the library is already down.
ArtCache::~ArtCache() {
    texts_.clear();
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Keeps one open font per pixel height. A failed open leaves a null slot, so the next request for
// that height tries again.
TTF_Font* ArtCache::font(int pixelHeight) {
    if (fontFile_.empty()) return nullptr;
    auto& slot = fonts_[pixelHeight];
    if (!slot) {
        slot.reset(TTF_OpenFont(fontFile_.c_str(), pixelHeight));
        if (slot) TTF_SetFontWrappedAlign(slot.get(), TTF_WRAPPED_ALIGN_CENTER);
    }
    return slot.get();
}

// Gives null without a font or for empty text. A `wrapWidth` of 0 means a single line. The glyphs
// are white so that colour modulation can later tint them to any colour.
SurfacePtr ArtCache::renderText(const std::string& text, int pixelHeight, int wrapWidth) {
    TTF_Font* f = font(pixelHeight);
    if (!f || text.empty()) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    return SurfacePtr(wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                    : TTF_RenderUTF8_Blended(f, text.c_str(), white));
}

ArtCache::Text ArtCache::fittedText(const std::string& text, int boxWidth, int boxHeight, int maxPixelHeight) {
    if (text.empty() || boxWidth <= 0 || boxHeight <= 0 || !hasFont()) return {};
    // The text comes last, after the numbers, as in "200x40@22:Next", so its own characters cannot
    // make two keys alike. The draw scale is not part of the key, which is why setDrawScale
    // empties this map.
    std::string key = std::to_string(boxWidth) + "x" + std::to_string(boxHeight) + "@" +
                      std::to_string(maxPixelHeight) + ":" + text;
    if (auto it = texts_.find(key); it != texts_.end()) return it->second.second;
    if (texts_.size() >= kMaxCachedTexts) texts_.clear();

    // Shrinks until the wrapped lines fit the box (or the size reaches the smallest readable one).
    constexpr int kSmallest = 8;
    int size = std::clamp(std::min(maxPixelHeight, boxHeight), kSmallest, 400);
    SurfacePtr surface;
    for (;;) {
        surface = renderText(text, size, boxWidth);
        if (!surface || (surface->w <= boxWidth && surface->h <= boxHeight) || size <= kSmallest) break;
        // Each step drops at least an eighth: 40, 35, 30, 26 and so on down to 8. The result is
        // thus the first step that fits, not the exact largest size, and at 8 the text is kept
        // even if it is larger than the box.
        size = std::max(kSmallest, size * 7 / 8);
    }
    Text out;
    TexturePtr texture = toTexture(renderer_, surface.get());
    if (texture) out = {texture.get(), surface->w, surface->h};
    // Failures are stored too, so text that cannot be rendered is not tried again on every frame.
    // Moving the owner into the map leaves the raw pointer in `out` valid.
    texts_.emplace(std::move(key), std::make_pair(std::move(texture), out));
    return out;
}

// A missing file quietly leads to the placeholder, and an unreadable one is logged first.
// `fromFile` is set only when the image became a texture, so setDrawScale knows which entries to
// drop.
ArtCache::Art ArtCache::load(const eng::Sprite& sprite) {
    Art art;
    if (isPlainAssetName(sprite.name)) {
        const std::filesystem::path file = spritesDir_ / (sprite.name + ".png");
        if (std::error_code ec; std::filesystem::is_regular_file(file, ec)) {
            SurfacePtr image(IMG_Load(file.c_str()));
            if (image) {
                art.texture = toTexture(renderer_, image.get());
                art.fromFile = art.texture != nullptr;
            } else {
                SDL_Log("sprite art %s: %s", file.c_str(), IMG_GetError());
            }
        }
    }
    if (!art.texture) art.texture = placeholder(sprite);
    return art;
}

TexturePtr ArtCache::placeholder(const eng::Sprite& sprite) {
    // The declared size at the scale the screen is drawn (so that it is drawn pixel for
    // pixel where the scene shows it at that size), made smaller when huge.
    float w = std::max(sprite.pixelSize.x * drawScale_, 1.0f), h = std::max(sprite.pixelSize.y * drawScale_, 1.0f);
    // Scales both sides by the same factor: 4000 x 1000 gets 0.512 and becomes 2048 x 512.
    const float shrink = std::min(1.0f, static_cast<float>(kMaxTextureSide) / std::max(w, h));
    const int iw = std::max(1, static_cast<int>(std::lround(w * shrink)));
    const int ih = std::max(1, static_cast<int>(std::lround(h * shrink)));
    SurfacePtr surface = newSurface(iw, ih);
    if (!surface) return nullptr;

    const SDL_Color fill = placeholderColor(sprite.name);
    const SDL_Color edge{static_cast<Uint8>(fill.r * 3 / 5), static_cast<Uint8>(fill.g * 3 / 5),
                         static_cast<Uint8>(fill.b * 3 / 5), 255};
    const float fw = static_cast<float>(iw), fh = static_cast<float>(ih);
    // A 200 x 100 sprite gets radius 12 and border 2. The constants added to the upper limits keep
    // them at or above the lower ones at any positive scale, as std::clamp requires.
    const float radius = std::clamp(std::min(fw, fh) * 0.12f, 2.0f, 48.0f * drawScale_ + 2.0f);
    const float border = std::clamp(std::min(fw, fh) * 0.02f, 1.5f, 6.0f * drawScale_ + 1.5f);
    // The inside is one colour; only the band along the edge needs each pixel worked out.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, fill.r, fill.g, fill.b, 255));
    const int band = static_cast<int>(std::ceil(radius + border)) + 1;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            if (x >= band && x < iw - band && y >= band && y < ih - band) {
                // Jumps over the filled middle. With iw 200 and band 15, x goes from 15 to 184 and
                // the loop goes on at 185, the first pixel of the right band.
                x = iw - band - 1;
                continue;
            }
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float outer = roundedCoverage(px, py, fw, fh, radius);
            // The same shape moved in by the border: where it covers the pixel the fill shows,
            // elsewhere the edge colour, with a mix on the ramp. The outer shape sets only the
            // alpha.
            const float inner = roundedCoverage(px - border, py - border, fw - 2 * border, fh - 2 * border,
                                                std::max(0.5f, radius - border));
            SDL_Color c = inner > 0.0f ? fill : edge;
            if (inner > 0.0f && inner < 1.0f) {
                auto mix = [inner](Uint8 a, Uint8 b) {
                    return static_cast<Uint8>(std::lround(static_cast<float>(a) * inner + static_cast<float>(b) * (1.0f - inner)));
                };
                c = {mix(fill.r, edge.r), mix(fill.g, edge.g), mix(fill.b, edge.b), 255};
            }
            c.a = static_cast<Uint8>(std::lround(outer * 255.0f));
            putPixel(*surface, x, y, c);
        }
    SDL_UnlockSurface(surface.get());

    // The name, dark on the light fill: in the middle of a small sprite, as large as fits; in
    // the top left corner of a large one (a panel or a background), where its own content
    // does not cover it.
    const bool large = std::max(sprite.pixelSize.x, sprite.pixelSize.y) >= kLargePlaceholder;
    const int textBoxW = static_cast<int>(fw * 0.9f), textBoxH = static_cast<int>(fh * 0.8f);
    const float scaled = drawScale_ * shrink;
    int size = large ? std::max(6, static_cast<int>(28.0f * scaled))
                     : std::clamp(static_cast<int>(std::min(fh * 0.22f, 64.0f * scaled + 8.0f)), 6, 400);
    SurfacePtr label;
    // If even size 6 is too large, the loop ends with that last label in hand. The test after it
    // still accepts a label that fits the surface itself rather than the smaller text box;
    // otherwise the placeholder stays unnamed.
    while (size >= 6) {
        label = renderText(sprite.name, size, 0);
        if (!label || (label->w <= textBoxW && label->h <= textBoxH)) break;
        size = size * 7 / 8;
    }
    if (label && label->w <= iw && label->h <= ih) {
        // Multiplying the white glyphs by half the edge colour gives a dark shade of the
        // placeholder's own hue.
        SDL_SetSurfaceColorMod(label.get(), edge.r / 2, edge.g / 2, edge.b / 2);
        SDL_SetSurfaceBlendMode(label.get(), SDL_BLENDMODE_BLEND);
        const int inset = static_cast<int>(radius * 0.6f + border);
        SDL_Rect at = large ? SDL_Rect{inset, inset, label->w, label->h}
                            : SDL_Rect{(iw - label->w) / 2, (ih - label->h) / 2, label->w, label->h};
        SDL_BlitSurface(label.get(), nullptr, surface.get(), &at);
    }
    return toTexture(renderer_, surface.get());
}

// Image files do not depend on the scale and stay; placeholders and texts are made again on next
// use. A scale of zero or less is ignored, since sizes are multiplied by it.
void ArtCache::setDrawScale(float scale) {
    if (scale <= 0.0f || scale == drawScale_) return;
    drawScale_ = scale;
    std::erase_if(sprites_, [](const auto& entry) { return !entry.second.fromFile; });
    texts_.clear();
}

// The name alone is the key, so two sprites with one name share the texture made for the first,
// even if their sizes differ. A null result is kept as well.
SDL_Texture* ArtCache::sprite(const eng::Sprite& sprite) {
    auto it = sprites_.find(sprite.name);
    if (it == sprites_.end()) it = sprites_.emplace(sprite.name, load(sprite)).first;
    return it->second.texture.get();
}

bool ArtCache::hasArt(const eng::Sprite& s) {
    // Called for its side effect: it makes sure that the entry exists, so the lookup below can be
    // dereferenced unchecked.
    sprite(s);
    return sprites_.find(s.name)->second.fromFile;
}

SDL_Texture* ArtCache::disc() {
    if (disc_) return disc_.get();
    SurfacePtr surface = newSurface(kDiscSize, kDiscSize);
    if (!surface) return nullptr;
    SDL_LockSurface(surface.get());
    // A radius of half the side turns the rounded rectangle into a circle.
    const float r = kDiscSize * 0.5f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            const float cover = roundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                                static_cast<float>(kDiscSize), static_cast<float>(kDiscSize), r);
            putPixel(*surface, x, y, {255, 255, 255, static_cast<Uint8>(std::lround(cover * 255.0f))});
        }
    SDL_UnlockSurface(surface.get());
    disc_ = toTexture(renderer_, surface.get());
    return disc_.get();
}

}  // namespace platform
