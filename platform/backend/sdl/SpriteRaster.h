#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

namespace platform {

// Turning an SVG sprite into pixels, shared by the game and the build's sprite baker so that
// both make the same picture under the same name.
//
// Rasterizing the larger pictures takes most of a second, too long for a first frame; the build
// bakes every SVG once into a raster cache (raw pixels, named by the SVG's content and the
// raster size, so an edited SVG never meets a stale picture) that the game reads instead.
namespace sprite_raster {

// Small sprites are drawn above their nominal size so they stay sharp when the battle camera
// zooms in; the large interface pictures (the cover art, the campaign map) are never shown
// larger than the reference canvas and keep their own size.
constexpr int kSvgOversample = 2;
constexpr float kLargePicture = 1024;
constexpr int kMaxRasterSide = 4096;

struct Size {
    int width = 0, height = 0;
};
Size RasterSize(float pixelWidth, float pixelHeight);

// ARGB8888 pixels of the SVG at that size; none (SDL_GetError says why) when it cannot be read.
SDL_Surface* Rasterize(const std::string& svg, Size size);

// The cache file's name for these SVG bytes at that size.
std::string CacheName(const std::string& svg, Size size);
// The cached picture, when the file is there and whole.
SDL_Surface* ReadCached(const std::filesystem::path& file, Size size);
// Written through a temporary file and a rename, so a reader never sees half a picture.
bool WriteCached(const std::filesystem::path& file, SDL_Surface* pixels);

}  // namespace sprite_raster
}  // namespace platform
