#pragma once
// A screenshot read back from its PNG, for the desktop tests' pixel checks. Positions are
// pixels with a lower-left origin, like the engine's screen coordinates.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace vf::testing {

struct Rgb {
    int r, g, b;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 40) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// What the renderer has drawn so far, as ARGB pixels (none when it cannot be read back).
inline SDL_Surface* ReadBack(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch)) {
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    return pixels;
}

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
        uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
    // Pixels near a colour in a square around a point.
    int Count(int cx, int cy, int half, Rgb colour, int tolerance = 40) const {
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) n += Near(At(x, y), colour, tolerance);
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace vf::testing
