/*
 * Runs the game in an SDL2 window. BeginFrame drains SDL's events into the engine's input and
 * measures the delta time, the engine draws through the render hook that Open installs, and
 * EndFrame saves a due screenshot and presents. The mouse travels as queued pointer events,
 * fingers and the wheel's pinch as the frame's touch list. Positions reach the engine in drawable
 * pixels from the lower left, so UpdateScreenSize must run before events are converted. The macro
 * has to precede SDL.h, which would otherwise redefine main on some platforms.
 */
#define SDL_MAIN_HANDLED
#include "platform/backend/sdl/DesktopBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/backend/sdl/FingerTracker.h"
#include "platform/backend/sdl/FrameDrawer.h"
#include "platform/backend/sdl/WheelPinch.h"
#include "platform/input/InputDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

namespace {

// Canvas units one notch of the wheel scrolls a scroll view by.
constexpr float kWheelStep = 120;

// Climbs from the object under the point through its parents and returns the nearest active scroll
// view, so an inner view wins over the one around it. Null when nothing is hit or no ancestor
// scrolls.
ScrollRect* ScrollViewAt(Engine& engine, Vec2 at) {
    for (Object* o = HitTest(engine, at).object; o;
         o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (auto* view = o->GetComponent<ScrollRect>(); view && view->isActiveAndEnabled()) return view;
    return nullptr;
}

class DesktopBackend final : public Backend {
public:
    explicit DesktopBackend(DesktopOptions options) : options_(std::move(options)) {}
    ~DesktopBackend() override { Close(); }

    Status Open(Engine& engine) override;
    float BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    const char* name() const override { return "desktop"; }

private:
    void Close();
    void HandleEvent(Engine& engine, const SDL_Event& e);
    void UpdateScreenSize(Engine& engine);
    Vec2 FromWindow(float x, float y) const;  // window points, top-left → pixels, lower-left
    Status SaveScreenshot();

    DesktopOptions options_;
    // Each is set once its library has started, so Close undoes just what a failed Open got to.
    bool sdlStarted_ = false, imageStarted_ = false, ttfStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;
    FingerTracker fingers_;
    WheelPinch wheel_;
    std::vector<Touch> touches_;
    // Tells whether a Down has been queued without its Up; motion is ignored while it is false.
    bool mouseHeld_ = false;
    int pixelW_ = 0, pixelH_ = 0;
    float pointScaleX_ = 1, pointScaleY_ = 1;  // drawable pixels per window point
    Uint64 lastCounter_ = 0;
    int framesDrawn_ = 0;
};

Status DesktopBackend::Open(Engine& engine) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        return Status::Fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set (use --headless to run without a window)");
    // Must precede texture creation: SDL reads this hint when a texture is made, and "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Status::Fail(std::string("no display: ") + SDL_GetError());
    sdlStarted_ = true;
    int imageFlags = IMG_INIT_PNG;
    if ((IMG_Init(imageFlags) & imageFlags) != imageFlags)
        return Status::Fail(std::string("cannot start SDL_image: ") + IMG_GetError());
    imageStarted_ = true;
    if (TTF_Init() != 0)
        return Status::Fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    ttfStarted_ = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // The engine's size is taken as window points here; on a high-density display UpdateScreenSize
    // then replaces it with the larger pixel size.
    Vec2 size = engine.screenSize();
    window_ = SDL_CreateWindow("Violet Front", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.x), int(size.y),
                               flags);
    if (!window_)
        return Status::Fail(std::string("no display: cannot open a window: ") + SDL_GetError());
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        return Status::Fail(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    UpdateScreenSize(engine);
    drawer_ = std::make_unique<FrameDrawer>(renderer_, engine, options_.spriteCache);
    // Drawn once per frame after LateUpdate, before the frame's destructions.
    engine.SetRenderHook([this, previous = engine.renderHook()](Engine& e) {
        // An earlier hook is kept and runs first. The new hook holds this backend, which must
        // therefore outlive the engine's frames.
        if (previous) previous(e);
        drawer_->Draw(e);
    });
    AudioSystem::Of(engine).OpenDevice();
    return {};
}

void DesktopBackend::Close() {
    // Textures belong to the renderer and the renderer to its window, so they go in that order,
    // before the libraries quit. Clearing the pointers and flags makes a second call do nothing.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (ttfStarted_) TTF_Quit();
    if (imageStarted_) IMG_Quit();
    if (sdlStarted_) SDL_Quit();
    ttfStarted_ = imageStarted_ = sdlStarted_ = false;
}

void DesktopBackend::UpdateScreenSize(Engine& engine) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_);
    // 1280 points on 2560 pixels give 2; a window of zero size gives 1 instead of dividing by
    // zero.
    pointScaleX_ = ww > 0 ? float(pixelW_) / float(ww) : 1;
    pointScaleY_ = wh > 0 ? float(pixelH_) / float(wh) : 1;
    // When the output has no size, as a minimised window may report, the engine keeps its last
    // one.
    if (pixelW_ > 0 && pixelH_ > 0) engine.SetScreenSize(pixelW_, pixelH_);
}

// With a scale of 2 and 1080 pixels of height, the point (10, 0) becomes (21, 1079): half a point
// is added and y is turned upward.
Vec2 DesktopBackend::FromWindow(float x, float y) const {
    // The centre of the pixel under the pointer.
    return {(x + 0.5f) * pointScaleX_, float(pixelH_) - (y + 0.5f) * pointScaleY_};
}

void DesktopBackend::HandleEvent(Engine& engine, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenSize(engine);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release may go to another window, so held presses are ended here; a later
                // button-up then finds mouseHeld_ false and is ignored.
                fingers_.CancelAll();
                if (mouseHeld_) {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    InputOf(engine).QueuePointer(PointerEventKind::Up, FromWindow(float(x), float(y)));
                    mouseHeld_ = false;
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouseHeld_) {
                mouseHeld_ = true;
                InputOf(engine).QueuePointer(PointerEventKind::Down, FromWindow(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseHeld_)
                InputOf(engine).QueuePointer(PointerEventKind::Move, FromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
                mouseHeld_ = false;
                InputOf(engine).QueuePointer(PointerEventKind::Up, FromWindow(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            float steps = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            if (steps == 0) break;
            // Over a scroll view (the story, the records, the map) the wheel scrolls it;
            // elsewhere it pinches the battle camera.
            Vec2 at = FromWindow(float(x), float(y));
            // A steps value of 1 asks for a scroll of -120, and one of -0.5 for 60.
            if (ScrollRect* view = ScrollViewAt(engine, at)) view->ScrollBy({0, -steps * kWheelStep});
            else wheel_.AddWheel(steps, at);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as 0..1 fractions from the top left: y = 0.25 on 1080
            // pixels is 810 from the bottom.
            Vec2 p{e.tfinger.x * float(pixelW_), (1 - e.tfinger.y) * float(pixelH_)};
            if (e.type == SDL_FINGERDOWN) fingers_.Down(int64_t(e.tfinger.fingerId), p);
            else if (e.type == SDL_FINGERMOTION) fingers_.Move(int64_t(e.tfinger.fingerId), p);
            else fingers_.Up(int64_t(e.tfinger.fingerId), p);
            break;
        }
        default:
            break;
    }
}

float DesktopBackend::BeginFrame(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(engine, e);
    // Real fingers win over the wheel's pretend ones.
    bool realFingers = !fingers_.empty();
    // realFingers is taken before this call, which forgets the fingers it reports as ended; taken
    // after, the wheel could add touches to the list that carries the last finger's end.
    fingers_.Frame(touches_);
    if (!realFingers) wheel_.Frame(touches_);
    InputOf(engine).SetTouches(touches_);

    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no earlier counter to subtract and takes 1/60 s.
    float dt = lastCounter_ == 0 ? 1.0f / 60.0f : float(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    return dt;
}

// Must run before SDL_RenderPresent, after which the back buffer's contents are undefined. Surface
// and read-back use the same pixel format, so the bytes fit as they are.
Status DesktopBackend::SaveScreenshot() {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return Status::Fail(SDL_GetError());
    Status saved;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
        saved = Status::Fail(SDL_GetError());
    else if (IMG_SavePNG(shot, options_.screenshotPath.c_str()) != 0)
        saved = Status::Fail(IMG_GetError());
    SDL_FreeSurface(shot);
    return saved;
}

void DesktopBackend::EndFrame(Engine& engine) {
    ++framesDrawn_;
    // Equality makes this happen once, and a screenshotFrames of 0 or less counts as 1. With 3,
    // the third frame is saved and the run ends.
    if (!options_.screenshotPath.empty() && framesDrawn_ == std::max(1, options_.screenshotFrames)) {
        if (Status saved = SaveScreenshot()) {
            engine.RequestQuit();
        } else {
            const std::string& error = saved.error();
            engine.crashReporter().Report("cannot save the screenshot " + options_.screenshotPath + ": " + error, false);
            SDL_Log("violet-front: cannot save the screenshot %s: %s", options_.screenshotPath.c_str(), error.c_str());
            engine.RequestQuit(1);
        }
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options) {
    return std::make_unique<DesktopBackend>(options);
}

// Leaves vsync, visibility and the sprite cache at their defaults.
std::unique_ptr<Backend> MakeDesktopBackend(const std::string& screenshotPath, int screenshotFrames) {
    DesktopOptions options;
    options.screenshotPath = screenshotPath;
    options.screenshotFrames = screenshotFrames;
    return MakeDesktopBackend(options);
}

}  // namespace platform
