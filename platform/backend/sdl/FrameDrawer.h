#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/sdl/SpriteTextures.h"
#include "platform/backend/sdl/TextRenderer.h"
#include "platform/core/Math.h"

namespace platform {

class Engine;
class Object;
class Canvas;
class Image;
class SpriteRenderer;

// Draws one frame of the engine's world and interface with an SDL renderer: the main
// camera's background and sprites, the world-space canvases through that camera, then every
// screen canvas in sorting order.
class FrameDrawer {
public:
    FrameDrawer(SDL_Renderer* renderer, Engine& engine, const std::filesystem::path& spriteCache = {});
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;
    void Draw(Engine& engine);

private:
    void DrawWorld(Engine& engine, int screenH);
    // tint multiplies colours.
    void DrawCanvas(Canvas& canvas, Object& o, Vec2 screen, float scale, Color tint);
    void DrawImage(const Image& image, SDL_FRect dst, float scale, Color tint);
    void PushClip(SDL_Rect r);
    void PopClip();

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextRenderer texts_;
    std::vector<SpriteRenderer*> drawList_;
    std::vector<Canvas*> canvases_;
    std::vector<SDL_Rect> clips_;
    int hitFlashId_;
};

}  // namespace platform
