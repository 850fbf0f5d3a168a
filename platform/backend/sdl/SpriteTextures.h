#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/render/Sprite.h"

namespace platform {

// Decoded sprite images, one texture per sprite for the engine's life, plus variants made on
// first use: a white silhouette for the hit flash and a grey copy for disabled buttons. An SVG is rasterized above its nominal size
// so that it stays sharp when the battle camera zooms in.
class SpriteTextures {
public:
    static constexpr int kSvgOversample = 2;
    static constexpr int kMaxRasterSide = 4096;

    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* silhouette = nullptr;
        SDL_Texture* grey = nullptr;
        SDL_Surface* pixels = nullptr;  // the decoded image, for the variants
        int width = 0, height = 0;
    };

    SpriteTextures(SDL_Renderer* renderer, std::function<void(const std::string&)> report)
        : renderer_(renderer), report_(std::move(report)) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // None (reported once) when the file cannot be decoded.
    const Entry* Get(const Sprite& sprite);
    enum class Variant { Silhouette, Grey };
    SDL_Texture* Get(const Sprite& sprite, Variant variant);

private:
    Entry Decode(const Sprite& sprite);
    SDL_Renderer* renderer_;
    std::function<void(const std::string&)> report_;
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace platform
