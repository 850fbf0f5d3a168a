/*
 * Turns sprites into SDL textures and keeps each outcome, good or bad, under the sprite's address.
 * Get decodes on the first request and answers from entries_ afterwards; Silhouette builds on the
 * pixels Get left there, so it gives null for a sprite not yet fetched. The renderer must outlive
 * this object, because the destructor destroys textures made with it.
 */
#include "platform/backend/sdl/SpriteTextures.h"

#include <SDL_image.h>

#include "platform/backend/sdl/SpriteRaster.h"

#include <optional>

namespace platform {

SpriteTextures::~SpriteTextures() {
    for (auto& [sprite, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.silhouette) SDL_DestroyTexture(e.silhouette);
        if (e.pixels) SDL_FreeSurface(e.pixels);
    }
}

SpriteTextures::Entry SpriteTextures::Decode(const Sprite& sprite) {
    Entry e;
    std::string file = sprite.file.string();
    // Decoded from the file that was loaded, not from whatever the name leads to now.
    auto opened = sprite.Reopen();
    // A failed open is carried over as a failed read, so the report below has one error to quote.
    auto bytes = opened ? opened->ReadAll(files::kMaxResourceFileBytes) : Result<std::string>::FailAs(opened);
    if (bytes && sprite.file.extension() == ".svg") {
        const sprite_raster::Size size = sprite_raster::RasterSize(sprite.pixelWidth, sprite.pixelHeight);
        if (!rasterCache_.empty())
            e.pixels = sprite_raster::ReadCached(rasterCache_ / sprite_raster::CacheName(*bytes, size), size);
        // Nothing is written back to the cache here, so a miss costs a rasterization in every run.
        if (!e.pixels) e.pixels = sprite_raster::Rasterize(*bytes, size);
    } else if (bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (loaded) e.pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (loaded) SDL_FreeSurface(loaded);
    }
    if (!e.pixels) {
        report_("cannot decode sprite \"" + sprite.path + "\" (" + file + "): " + (bytes ? SDL_GetError() : bytes.error()));
        return e;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, e.pixels);
    if (!e.texture) {
        report_("cannot upload sprite \"" + sprite.path + "\": " + SDL_GetError());
        SDL_FreeSurface(e.pixels);
        e.pixels = nullptr;
        return e;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // These are raster pixels, not nominal ones: an SVG sprite of 100x50 gets 200 and 100.
    e.width = e.pixels->w;
    e.height = e.pixels->h;
    return e;
}

const SpriteTextures::Entry* SpriteTextures::Get(const Sprite& sprite) {
    auto it = entries_.find(&sprite);
    // A failed entry is stored too, so the file is not tried again. Map nodes stay put on a
    // rehash, which keeps returned pointers valid.
    if (it == entries_.end()) it = entries_.emplace(&sprite, Decode(sprite)).first;
    return it->second.texture ? &it->second : nullptr;
}

SDL_Texture* SpriteTextures::Silhouette(const Sprite& sprite) {
    auto it = entries_.find(&sprite);
    if (it == entries_.end() || !it->second.texture) return nullptr;
    Entry& e = it->second;
    SDL_Texture*& made = e.silhouette;
    if (made) return made;
    // Colour modulation can only darken a texture, so white needs pixels of its own; the copy
    // leaves the originals intact.
    SDL_Surface* copy = SDL_DuplicateSurface(e.pixels);
    if (!copy) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
        // For example, 0x80402010 becomes 0x80FFFFFF.
        for (int x = 0; x < copy->w; ++x) row[x] |= 0x00FFFFFFu;  // ARGB: white, alpha kept
    }
    SDL_UnlockSurface(copy);
    made = SDL_CreateTextureFromSurface(renderer_, copy);
    SDL_FreeSurface(copy);
    if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    return made;
}

}  // namespace platform
