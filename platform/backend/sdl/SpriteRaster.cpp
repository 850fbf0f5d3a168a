/*
 * Chooses a pixel size for an SVG, rasterizes it, and stores or reloads the pixels as a small
 * header followed by packed ARGB rows. Both the file name and the header carry the size, so writer
 * and reader must take it from RasterSize to meet at the same file. Returned surfaces belong to
 * the caller, and null means failure.
 */
#include "platform/backend/sdl/SpriteRaster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace platform::sprite_raster {

namespace {

// ReadCached refuses a file that starts otherwise, so a changed layout needs a new value here.
constexpr char kMagic[8] = {'V', 'F', 'R', 'A', 'S', 'T', '0', '1'};

struct Header {
    char magic[8];
    uint32_t width, height;
};

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// A 100x50 sprite gives 200x100, while 8192x4096 starts at scale 1, exceeds the cap and shrinks by
// 0.5 to 4096x2048.
Size RasterSize(float pixelWidth, float pixelHeight) {
    float longest = std::max(pixelWidth, pixelHeight);
    float scale = longest > kLargePicture ? 1.0f : float(kSvgOversample);
    if (longest * scale > kMaxRasterSide) scale = kMaxRasterSide / longest;
    return {std::max(1, int(std::lround(pixelWidth * scale))), std::max(1, int(std::lround(pixelHeight * scale)))};
}

SDL_Surface* Rasterize(const std::string& svg, Size size) {
    // The stream reads svg in place, and the sized loader leaves it open, hence the explicit
    // close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, size.width, size.height);
    SDL_RWclose(rw);
    if (!loaded) return nullptr;
    // WriteCached accepts no other format, and the silhouette code masks pixels in this one.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return pixels;
}

std::string CacheName(const std::string& svg, Size size) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(Fnv1a(svg)), size.width,
                  size.height);
    return name;
}

SDL_Surface* ReadCached(const std::filesystem::path& file, Size size) {
    std::ifstream in(file, std::ios::binary);
    Header h{};
    // A missing, short, foreign or differently sized file ends here alike.
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || !std::equal(kMagic, kMagic + 8, h.magic) ||
        int(h.width) != size.width || int(h.height) != size.height)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Rows are packed in the file but may be padded in the surface, so each is placed by pitch.
    const size_t row = size_t(size.width) * 4;
    bool ok = true;
    for (int y = 0; y < size.height && ok; ++y)
        ok = bool(in.read(static_cast<char*>(s->pixels) + size_t(y) * size_t(s->pitch), std::streamsize(row)));
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool WriteCached(const std::filesystem::path& file, SDL_Surface* pixels) {
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header h{};
        std::copy(kMagic, kMagic + 8, h.magic);
        h.width = uint32_t(pixels->w);
        h.height = uint32_t(pixels->h);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (int y = 0; y < pixels->h; ++y)
            out.write(static_cast<const char*>(pixels->pixels) + size_t(y) * size_t(pixels->pitch),
                      std::streamsize(size_t(pixels->w) * 4));
        // An earlier failed write leaves the stream failed, so this one check covers them all
        // before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

}  // namespace platform::sprite_raster
