#include <SDL.h>

#include <algorithm>

#include "engine/backend/Backend.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

// Largest size of the design aspect that fits the usable screen area.
Size fitToScreen(Size wanted) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    float scale = std::min({1.0f, usable.w * 0.95f / wanted.width, usable.h * 0.95f / wanted.height});
    return {std::max(1.0f, wanted.width * scale), std::max(1.0f, wanted.height * scale)};
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

Vec2 toDesign(int x, int y) { return Stage::instance().frameToDesign({static_cast<float>(x), static_cast<float>(y)}); }

}  // namespace

int runWindowed(Application& app, const RunOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("no display (%s): running headless", SDL_GetError());
        return runHeadless(app, options);
    }
    Window w;
    ContextAttributes attrs = app.contextAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    Size size = fitToScreen(options.windowSize);
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(size.width), static_cast<int>(size.height), SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        log("cannot open a window (%s): running headless", SDL_GetError());
        return runHeadless(app, options);
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);

    Stage& stage = Stage::instance();
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w.window, &pw, &ph);
    stage.setView(options.title, {static_cast<float>(pw), static_cast<float>(ph)});
    if (!app.applicationDidFinishLaunching()) return 1;

    EventDispatcher& events = stage.events();
    bool pressed = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (long frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: stage.requestQuit(); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !pressed) {
                        pressed = true;
                        events.dispatchTouch(TouchPhase::began, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (pressed) events.dispatchTouch(TouchPhase::moved, toDesign(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                        pressed = false;
                        events.dispatchTouch(TouchPhase::ended, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    SDL_Keycode k = e.key.keysym.sym;
                    if ((k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) && !e.key.repeat)
                        events.dispatchKey(KeyCode::back, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_LEAVE && pressed) {
                        pressed = false;
                        events.dispatchTouch(TouchPhase::cancelled, events.hasActiveTouch() ? Vec2{} : Vec2{});
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        app.applicationDidEnterBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        app.applicationWillEnterForeground();
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        stage.setFrameSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                    }
                    break;
                default: break;
            }
        }
        if (stage.isQuitRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / frequency);
        last = now;
        if (stage.isAnimating()) {
            stage.step(std::min(dt, 0.25f));
            SDL_SetRenderDrawColor(w.renderer, 10, 52, 84, 255);
            SDL_RenderClear(w.renderer);
            SDL_RenderPresent(w.renderer);
        } else {
            SDL_WaitEventTimeout(nullptr, 100);
        }
        if (options.afterFrame) options.afterFrame(frame);
        double spent = (SDL_GetPerformanceCounter() - now) / frequency;
        double wait = stage.getAnimationInterval() - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    return 0;
}

}  // namespace eng
