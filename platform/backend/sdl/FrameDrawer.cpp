/*
 * Draws a frame in layers: the camera's background and sprites, then canvases by sorting order,
 * world-space ones before screen ones. Draw collects and sorts the canvases, and DrawCanvas walks
 * each one's object tree, passing the tint down to children and images on to DrawImage. PushClip
 * and PopClip must pair up throughout, since the top of their stack both limits SDL's drawing and
 * tells DrawCanvas what is visible. Scene positions count y from the bottom and SDL from the top,
 * so rectangles are turned over before drawing.
 */
#include "platform/backend/sdl/FrameDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/ButtonLook.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Clamps first, so values beyond 0..1 cannot wrap; 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float v) { return Uint8(std::lround(Clamp01(v) * 255)); }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, Color c,
          SDL_RendererFlip flip = SDL_FLIP_NONE) {
    // SDL keeps these settings on the texture, which later copies may reuse, so each copy sets
    // them anew.
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(r, t, src, &dst);
    else SDL_RenderCopyExF(r, t, src, &dst, 0, nullptr, flip);
}

// Goes on past the first canvas to the outermost one, enabled or not. A nested canvas is drawn as
// part of its root's tree, so drawing it by itself too would show it twice.
Canvas* RootCanvasOf(const Object& o) {
    Canvas* found = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, Engine& engine, const std::filesystem::path& spriteCache)
    : renderer_(renderer),
      sprites_(renderer, [&engine](const std::string& m) { engine.crashReporter().Report(m, false); }, spriteCache),
      texts_(renderer, [&engine](const std::string& m) { engine.crashReporter().Report(m, false); }),
      hitFlashId_(Shader::PropertyToID("_HitFlash")) {
    // Dialogs size themselves to their texts as this drawer lays them out.
    FitToText::measure = [this](const Text& text, float width, float scale) { return texts_.Extent(text, width, scale); };
}

// measure captures this drawer and would dangle after its end.
FrameDrawer::~FrameDrawer() { FitToText::measure = nullptr; }

void FrameDrawer::Draw(Engine& engine) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    DrawWorld(engine, h);

    Vec2 screen{float(w), float(h)};
    canvases_.clear();
    engine.world().FindObjectsOfType(canvases_, false);
    bool camera = Camera::main() != nullptr;
    std::erase_if(canvases_, [camera](Canvas* c) {
        return !c->enabled() || RootCanvasOf(c->object()) != c || (c->isWorldSpace() && !camera);
    });
    // World-space canvases belong to the world: over its sprites, under every screen canvas.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](Canvas* a, Canvas* b) {
        if (a->isWorldSpace() != b->isWorldSpace()) return a->isWorldSpace();
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases_) DrawCanvas(*c, c->object(), screen, c->ScaleFactor(screen), Color{});
}

void FrameDrawer::DrawWorld(Engine& engine, int screenH) {
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer_);
    // The screen is cleared even with no camera, to black. A size of zero or less stops here,
    // before the division below.
    if (!cam || cam->orthographicSize <= 0) return;

    drawList_.clear();
    engine.world().FindObjectsOfType(drawList_, false);
    std::erase_if(drawList_, [](SpriteRenderer* s) { return !s->enabled() || !s->sprite; });
    // Lower sorting orders first; within one, the farther object (larger z) first.
    std::stable_sort(drawList_.begin(), drawList_.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().z > b->transform().position().z;
    });
    Vec2 screen = engine.screenSize();
    // orthographicSize is half the visible height: 1080 pixels at size 5 give 108 pixels per unit.
    float pixelsPerUnit = screen.y / (2 * cam->orthographicSize);
    for (SpriteRenderer* s : drawList_) {
        const SpriteTextures::Entry* tex = sprites_.Get(*s->sprite);
        if (!tex || s->color.a <= 0) continue;
        Vec3 scale = s->transform().lossyScale();
        Vec2 size = s->sprite->worldSize();
        // Takes the absolute scale to keep the rectangle's size from going negative; mirroring
        // goes into the flip flags below.
        float w = size.x * std::fabs(scale.x) * pixelsPerUnit, h = size.y * std::fabs(scale.y) * pixelsPerUnit;
        Vec3 centre = cam->WorldToScreenPoint(s->transform().position());
        // With screenH 1080, centre.y 900 and h 100 the top edge is 1080 - 950 = 130.
        SDL_FRect dst{centre.x - w / 2, float(screenH) - (centre.y + h / 2), w, h};
        if (dst.x > screen.x || dst.y > float(screenH) || dst.x + w < 0 || dst.y + h < 0) continue;
        int flip = SDL_FLIP_NONE;
        // flipX and a negative x scale cancel each other out.
        if (s->flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
        auto f = SDL_RendererFlip(flip);
        Copy(renderer_, tex->texture, nullptr, dst, s->color, f);
        float flash = Clamp01(s->propertyBlock().GetFloat(hitFlashId_, 0));
        // The white copy lies exactly over the sprite; flash 0.5 on a sprite of alpha 0.8 is drawn
        // at alpha 0.4.
        if (flash > 0)
            if (SDL_Texture* white = sprites_.Silhouette(*s->sprite))
                Copy(renderer_, white, nullptr, dst, {1, 1, 1, flash * s->color.a}, f);
    }
}

void FrameDrawer::DrawImage(const Image& image, SDL_FRect dst, float scale, Color tint) {
    Color c = Multiply(image.color, tint);
    if (c.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const SpriteTextures::Entry* tex = image.sprite ? sprites_.Get(*image.sprite) : nullptr;
    if (image.type == Image::Type::Filled) {
        float fill = Clamp01(image.fillAmount);
        // The picture is uncovered from the left, not squeezed: a fill of 0.25 on 200 pixels and a
        // 64-texel texture shows 16 texels on 50 pixels. Without a texture the narrowed dst goes
        // on to the plain rectangle.
        dst.w *= fill;
        if (dst.w <= 0) return;
        if (tex) {
            SDL_Rect src{0, 0, std::max(1, int(std::lround(float(tex->width) * fill))), tex->height};
            Copy(renderer_, tex->texture, &src, dst, c);
            return;
        }
    }
    if (!tex) {
        // No sprite (or one that failed to load): a plain rectangle in the image's colour.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // Blending had to be switched on because DrawWorld turns it off for its clear.
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    if (image.type == Image::Type::Simple) {
        // Pictures keep their proportions whatever their rectangle; an enveloping one is cut
        // at its rectangle's edges.
        Rect box{dst.x, dst.y, dst.w, dst.h};
        Rect pic = image.PictureRect(box);
        // The half-pixel tolerance avoids a clip for mere rounding.
        bool cut = pic.width > box.width + 0.5f || pic.height > box.height + 0.5f;
        if (cut) {
            // Rounded outward so that no partly covered pixel is lost: x 10.4 with width 20.2
            // becomes 10 to 31.
            int x0 = int(std::floor(dst.x)), y0 = int(std::floor(dst.y));
            PushClip({x0, y0, int(std::ceil(dst.x + dst.w)) - x0, int(std::ceil(dst.y + dst.h)) - y0});
        }
        Copy(renderer_, tex->texture, nullptr, SDL_FRect{pic.x, pic.y, pic.width, pic.height}, c);
        if (cut) PopClip();
        return;
    }
    if (image.sliceBorder <= 0) {
        Copy(renderer_, tex->texture, nullptr, dst, c);
        return;
    }
    // Nine slices: corners kept at their size, edges stretched one way, the middle both.
    float texelsPerSpritePixel = image.sprite->pixelWidth > 0 ? float(tex->width) / image.sprite->pixelWidth : 1;
    // sliceBorder counts sprite pixels, and the texture may be finer: a 64-pixel sprite on a
    // 128-texel texture turns 10 into 20 texels. Half the size is the cap, so opposite corners
    // cannot overlap.
    int sb = std::min({int(std::lround(image.sliceBorder * texelsPerSpritePixel)), tex->width / 2, tex->height / 2});
    // The same border on screen: 10 at scale 1.5 is 15 pixels, but only 10 on a 20-pixel width,
    // which leaves an empty middle for the size check below to skip.
    float db = std::min({image.sliceBorder * scale, dst.w / 2, dst.h / 2});
    int sx[4] = {0, sb, tex->width - sb, tex->width};
    int sy[4] = {0, sb, tex->height - sb, tex->height};
    float dx[4] = {dst.x, dst.x + db, dst.x + dst.w - db, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + db, dst.y + dst.h - db, dst.y + dst.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0) Copy(renderer_, tex->texture, &src, d, c);
        }
}

void FrameDrawer::DrawCanvas(Canvas& canvas, Object& o, Vec2 screen, float scale, Color tint) {
    if (!o.activeInHierarchy()) return;
    Rect r = canvas.ScreenRect(o.transform(), screen);
    SDL_FRect dst{r.x, screen.y - r.yMax(), r.width, r.height};
    Color imageTint = tint;
    if (auto* b = o.GetComponent<Button>(); b && b->enabled()) {
        // A button that is not interactable never shows as pressed, as this is asked first.
        // Pressing also changes tint, which texts and children receive; dimming changes imageTint
        // alone.
        if (!b->interactable) imageTint = Multiply(tint, ButtonLook::kDisabledTint);
        else if (b->isPressed()) imageTint = tint = Multiply(tint, ButtonLook::kPressedTint);
    }
    // What lies outside the window or the scroll view's mask is not drawn, nor decoded: the
    // closed map and side panels wait off screen.
    SDL_FRect visible = clips_.empty() ? SDL_FRect{0, 0, screen.x, screen.y}
                                       : SDL_FRect{float(clips_.back().x), float(clips_.back().y),
                                                   float(clips_.back().w), float(clips_.back().h)};
    bool shown = dst.x < visible.x + visible.w && dst.x + dst.w > visible.x && dst.y < visible.y + visible.h &&
                 dst.y + dst.h > visible.y;
    // Children are still visited when this object is out of view, since they may reach beyond its
    // rectangle.
    for (auto& c : o.components()) {
        if (!shown || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(*image, dst, scale, imageTint);
        else if (auto* text = dynamic_cast<const Text*>(c.get())) texts_.Draw(*text, dst, scale, tint);
    }
    // The mask is pushed after the object's own graphics, so it cuts the children only.
    bool masks = o.GetComponent<RectMask2D>() != nullptr && o.GetComponent<RectMask2D>()->enabled();
    // A canvas of fixed shape shows its interface inside its rectangle only (closed panels wait
    // beside it); its backdrop and a dialog's cover, in their drawing order, fill the window.
    bool fixedShape = &o == &canvas.object() && canvas.keepAspect;
    SDL_Rect inside{};
    if (masks || fixedShape) {
        int x0 = int(std::floor(dst.x)), y0 = int(std::floor(dst.y));
        inside = {x0, y0, int(std::ceil(dst.x + dst.w)) - x0, int(std::ceil(dst.y + dst.h)) - y0};
        if (masks) PushClip(inside);
    }
    for (Transform* child : o.transform().children()) {
        // Clipped child by child, since those that fill the window must escape this clip while
        // keeping their place in the drawing order.
        bool clipped = fixedShape && !canvas.FillsWindow(*child);
        if (clipped) PushClip(inside);
        DrawCanvas(canvas, child->object(), screen, scale, tint);
        if (clipped) PopClip();
    }
    if (masks) PopClip();
}

void FrameDrawer::PushClip(SDL_Rect r) {
    if (!clips_.empty()) {
        SDL_Rect both;
        // Intersecting keeps an inner clip from reaching beyond an outer one: 0..100 and 50..150
        // leave 50..100.
        if (!SDL_IntersectRect(&clips_.back(), &r, &both)) both = {0, 0, 0, 0};
        r = both;
    }
    // SDL clips everything away for an empty rectangle, but turns clipping off for a negative one.
    r.w = std::max(r.w, 0);
    r.h = std::max(r.h, 0);
    clips_.push_back(r);
    SDL_RenderSetClipRect(renderer_, &r);
}

void FrameDrawer::PopClip() {
    clips_.pop_back();
    // Entries are stored already intersected, so the top one alone restores the outer clip.
    if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace platform
