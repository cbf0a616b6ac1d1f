#pragma once
// Textures for what the scene draws: sprite art from image files, a named placeholder for
// every sprite without one, text, and a disc for dots and handles. Everything is made on
// first use and kept for the life of the cache.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets.hpp"
#include "platform/sdl_handles.hpp"

namespace platform {

// The colour a placeholder of this asset name is drawn in: a hue from the name (the same
// name always gets the same colour), bright enough for dark text to stay readable.
SDL_Color placeholderColor(std::string_view name);

// Whether `name` may become a file name below an asset folder: not empty, no folder
// separator, no "." or ".." (scene data must not reach files outside the folder).
bool isPlainAssetName(std::string_view name);

// The system font the window writes with, empty when none is installed.
std::filesystem::path defaultFontFile();

class ArtCache {
public:
    // `spritesDir` holds NAME.png for the sprites that have real art.
    ArtCache(SDL_Renderer* renderer, std::filesystem::path spritesDir, const std::filesystem::path& fontFile);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The texture that draws `sprite`: its image file when there is one, else its placeholder
    // (a rounded rectangle at the sprite's size with its name on it). Null only when SDL
    // itself fails.
    SDL_Texture* sprite(const eng::Sprite& sprite);
    bool hasArt(const eng::Sprite& sprite);

    // A white disc with a soft edge.
    SDL_Texture* disc();

    struct Text {
        SDL_Texture* texture = nullptr;  // white; null when there is nothing to draw
        int width = 0;
        int height = 0;
    };
    // `text` in white, centred line by line, at the largest size (up to `maxPixelHeight`)
    // whose wrapped lines fit a box of `boxWidth` x `boxHeight` pixels.
    Text fittedText(const std::string& text, int boxWidth, int boxHeight, int maxPixelHeight);

    bool hasFont() const { return !fontFile_.empty(); }

    // Target pixels per pixel of the game's screen: placeholders are made at that scale.
    void setDrawScale(float scale);
    float drawScale() const { return drawScale_; }

private:
    struct Art {
        TexturePtr texture;
        bool fromFile = false;
    };
    TTF_Font* font(int pixelHeight);
    SurfacePtr renderText(const std::string& text, int pixelHeight, int wrapWidth);
    Art load(const eng::Sprite& sprite);
    TexturePtr placeholder(const eng::Sprite& sprite);

    SDL_Renderer* renderer_;
    std::filesystem::path spritesDir_;
    std::filesystem::path fontFile_;
    bool ttfStarted_ = false;
    float drawScale_ = 1.0f;
    std::map<std::string, Art, std::less<>> sprites_;
    std::map<int, FontPtr> fonts_;
    std::map<std::string, std::pair<TexturePtr, Text>, std::less<>> texts_;
    TexturePtr disc_;
};

}  // namespace platform
