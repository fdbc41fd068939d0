/*
 * Opens a desktop window and drives the application from one loop: poll events, step the stage by
 * the measured time, report the frame, present it, and sleep for what is left of the interval.
 * When SDL's video or the renderer cannot be had, the headless loop runs instead with the same
 * options. The stage borrows the window's renderer, so the renderer has to be detached from it
 * before it is destroyed.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/GlAttributes.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/FrameCapture.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

// Largest size of the same aspect that fits the usable screen area.
Size fitToScreen(Size wanted) {
    // The scale stops at 1, so a window is never enlarged, and 5% of the usable area stays free.
    // For 800 x 1280 on a usable 1920 x 1000 the height decides: 950 / 1280 = 0.742, which gives
    // 593 x 950.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    float scale = std::min({1.0f, usable.w * 0.95f / wanted.width, usable.h * 0.95f / wanted.height});
    return {std::max(1.0f, std::floor(wanted.width * scale)), std::max(1.0f, std::floor(wanted.height * scale))};
}

// Cleans up on every way out of runWindowed(). The order matters: the stage lets go of the
// renderer, the renderer goes before its window, and SDL shuts down fully once no subsystem is
// left in use.
struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    ~Window() {
        Stage::instance().setRenderer(nullptr);
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
};

}  // namespace

int runWindowed(Application& app, const RunOptions& options) {
    // Without the capture, the pointer leaving the window while pressed is seen, and cancels.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("no display (%s): running headless", SDL_GetError());
        return runHeadless(app, options);
    }
    Window w;
    requestGlAttributes(app.contextAttributes());
    Size size = fitToScreen(options.windowSize);
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(size.width), static_cast<int>(size.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) w.renderer = SdlRenderer::createForWindow(w.window, true);
    // Catches both failures, since without a window no renderer was made.
    if (!w.renderer) {
        log("cannot open a window (%s): running headless", SDL_GetError());
        return runHeadless(app, options);
    }

    Stage& stage = Stage::instance();
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w.window, &pw, &ph);
    Size output = w.renderer->outputSize();
    log("window %d x %d points (%.0f x %.0f pixels), renderer %s", pw, ph, output.width, output.height,
        w.renderer->driverName());
    // The window system may grant another size than the one asked for, so the stage is given the
    // size read back.
    stage.setView(options.title, {static_cast<float>(pw), static_cast<float>(ph)});
    stage.setRenderer(w.renderer.get());
    if (!app.applicationDidFinishLaunching()) return 1;

    SdlInput input(app);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The clock starts after launching, so loading time does not end up in the first step.
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    RunContext context;
    context.renderer = w.renderer.get();
    for (long frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle(e);
        if (stage.isQuitRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / frequency);
        last = now;
        // After a stall the scene moves on by at most 0.25 s, while context.time keeps the real
        // time. When not animating, the loop waits up to 100 ms for an event; the null pointer
        // leaves that event queued for the next poll.
        if (stage.isAnimating()) stage.step(std::min(dt, 0.25f));
        else SDL_WaitEventTimeout(nullptr, 100);
        context.frame = frame;
        context.time = (SDL_GetPerformanceCounter() - start) / frequency;
        if (options.afterFrame) options.afterFrame(context);
        if (stage.isAnimating()) w.renderer->present();
        double spent = (SDL_GetPerformanceCounter() - now) / frequency;
        // With an interval of 1/60 s and 5 ms spent, 11.67 ms remain, and the cast makes that an
        // 11 ms delay.
        double wait = stage.getAnimationInterval() - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    if (!options.screenshot.empty() && !saveScreenshot(w.renderer.get(), options.screenshot)) return 1;
    return 0;
}

}  // namespace eng
