#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/render/Sprite.h"

namespace platform {

// Decoded sprite images, one texture per sprite for the engine's life, made when a sprite is
// first drawn, plus a white silhouette for the hit flash made on first use. SVGs come from the
// baked raster cache when it holds them (SpriteRaster.h) and are rasterized otherwise.
class SpriteTextures {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* silhouette = nullptr;
        SDL_Surface* pixels = nullptr;  // the decoded image, for the silhouette
        int width = 0, height = 0;
    };

    SpriteTextures(SDL_Renderer* renderer, std::function<void(const std::string&)> report,
                   std::filesystem::path rasterCache = {})
        : renderer_(renderer), report_(std::move(report)), rasterCache_(std::move(rasterCache)) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // None (reported once) when the file cannot be decoded.
    const Entry* Get(const Sprite& sprite);
    // The sprite's shape in white, its alpha kept; none when the sprite has no texture.
    SDL_Texture* Silhouette(const Sprite& sprite);

private:
    Entry Decode(const Sprite& sprite);
    SDL_Renderer* renderer_;
    std::function<void(const std::string&)> report_;
    std::filesystem::path rasterCache_;
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace platform
