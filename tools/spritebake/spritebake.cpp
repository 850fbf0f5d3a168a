// Bakes every SVG sprite under a resources folder into the raster cache the game reads at
// start-up (platform/backend/sdl/SpriteRaster.h):
//
//     spritebake RESOURCES_DIR CACHE_DIR
//
// Pictures of the cache that no sprite names any more are removed. Exit status 1 when a sprite
// cannot be read or rasterized.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/SpriteRaster.h"
#include "platform/render/Sprite.h"

namespace fs = std::filesystem;
namespace raster = platform::sprite_raster;

// Collects the SVG paths, lets up to four threads bake them, and sweeps the cache only after all
// threads have joined, because the sweep needs the complete set of wanted names.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR CACHE_DIR\n", argv[0]);
        return 2;
    }
    const fs::path sprites = fs::path(argv[1]) / "Sprites", cache = argv[2];
    std::error_code ec;
    fs::create_directories(cache, ec);
    std::vector<fs::path> svgs;
    for (const auto& entry : fs::recursive_directory_iterator(sprites, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".svg") svgs.push_back(entry.path());
    std::sort(svgs.begin(), svgs.end());

    std::mutex lock;
    std::set<std::string> wanted;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // The atomic increment hands each index to one worker. With 3 sprites, indexes 0 to 2 are
        // baked and a worker that draws 3 or more stops.
        for (size_t i; (i = next++) < svgs.size();) {
            platform::Sprite sprite;
            sprite.file = svgs[i];
            platform::Status loaded = sprite.LoadFrom();
            // A failed load is carried over into bytes, so the single check below covers both
            // loading and reading.
            auto bytes = loaded ? sprite.ReadContent() : platform::Result<std::string>::FailAs(loaded);
            if (!bytes) {
                std::fprintf(stderr, "spritebake: %s: %s\n", svgs[i].c_str(), bytes.error().c_str());
                failed = true;
                continue;
            }
            const raster::Size size = raster::RasterSize(sprite.pixelWidth, sprite.pixelHeight);
            const std::string name = raster::CacheName(*bytes, size);
            {
                std::lock_guard<std::mutex> g(lock);
                // Recorded before the cache lookup, so a picture that is reused rather than
                // rewritten also survives the sweep.
                wanted.insert(name);
            }
            // The surface only proves that a usable picture exists; it is freed at once. Null
            // falls through to rasterizing.
            if (SDL_Surface* old = raster::ReadCached(cache / name, size)) {
                SDL_FreeSurface(old);
                continue;
            }
            SDL_Surface* pixels = raster::Rasterize(*bytes, size);
            // A null surface short-circuits before WriteCached, and the same pointer then picks
            // the message.
            if (!pixels || !raster::WriteCached(cache / name, pixels)) {
                std::fprintf(stderr, "spritebake: %s: %s\n", svgs[i].c_str(), pixels ? "cannot write" : SDL_GetError());
                failed = true;
            }
            if (pixels) SDL_FreeSurface(pixels);
        }
    };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when unknown; the clamp turns 0 into 1 and 16 into 4.
    for (unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u); n > 0; --n) workers.emplace_back(work);
    for (auto& w : workers) w.join();
    // No worker is left here, so wanted is read without the lock.
    for (const auto& entry : fs::directory_iterator(cache, ec))
        if (entry.path().extension() == ".raster" && !wanted.count(entry.path().filename().string()))
            fs::remove(entry.path(), ec);
    return failed ? 1 : 0;
}
