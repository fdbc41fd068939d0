#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/GlAttributes.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Stage.h"

// The page's size in CSS pixels, and the back presses it counted since the last frame.
EM_JS(int, reef_page_width, (), { return Math.max(1, Math.floor(window.innerWidth)); });
EM_JS(int, reef_page_height, (), { return Math.max(1, Math.floor(window.innerHeight)); });
EM_JS(int, reef_take_back_presses, (), {
    var n = Module.reefBackPresses | 0;
    Module.reefBackPresses = 0;
    return n;
});
// The page's safe-area insets (notch, home bar) in CSS pixels, as the page reads them.
EM_JS(double, reef_safe_top, (), { return Module.reefSafeArea ? Module.reefSafeArea().top : 0; });
EM_JS(double, reef_safe_bottom, (), { return Module.reefSafeArea ? Module.reefSafeArea().bottom : 0; });

namespace eng {
namespace {

// The shapes the game lays out, from a 3:4 tablet to a 9:21 phone: 800 wide, 1067 to 1867 high.
constexpr float kWidest = 1067.0f / 800.0f;
constexpr float kTallest = 1867.0f / 800.0f;

// The page itself when its shape is one of those, else the largest of them inside it.
Size fitToShapes(float width, float height) {
    if (height < std::floor(width * kWidest)) width = std::floor(height / kWidest);
    else if (height > std::ceil(width * kTallest)) height = std::floor(width * kTallest);
    return {std::max(1.0f, width), std::max(1.0f, height)};
}

struct Page {
    Application* app = nullptr;
    RunOptions options;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlInput> input;
    int pageWidth = 0, pageHeight = 0;
    double start = 0, last = 0;
    RunContext context;
};

Page* thePage = nullptr;

// The safe insets that fall on the canvas: it is centred in the page, so a band beside it
// takes its share of each inset.
Stage::Insets safeInsetsOn(Size canvas, int pageHeight) {
    float band = (static_cast<float>(pageHeight) - canvas.height) / 2;
    return {std::max(0.0f, static_cast<float>(reef_safe_top()) - band),
            std::max(0.0f, static_cast<float>(reef_safe_bottom()) - band)};
}

// When the page turns or the address bar comes and goes, the canvas takes the page's new
// shape and the screen is laid out again for it (Stage's view-changed handler).
void followPageSize(Page& p) {
    int w = reef_page_width(), h = reef_page_height();
    if (w == p.pageWidth && h == p.pageHeight) return;
    p.pageWidth = w;
    p.pageHeight = h;
    Size fitted = fitToShapes(static_cast<float>(w), static_cast<float>(h));
    SDL_SetWindowSize(p.window, static_cast<int>(fitted.width), static_cast<int>(fitted.height));
    // SDL leaves the CSS size alone once the page has set it; the canvas keeps its pixels.
    emscripten_set_element_css_size("#canvas", fitted.width, fitted.height);
    Stage& stage = Stage::instance();
    stage.setFrameSize(fitted, safeInsetsOn(fitted, h));
}

void sendWindowEvent(SdlInput& input, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    input.handle(e);
}

// Hidden and shown at once, as the browser tells it: the frames stop while the page is
// hidden, so SDL's own queued copies of these events would arrive too late.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (thePage) sendWindowEvent(*thePage->input, e->hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN);
    return EM_FALSE;
}

void frame(void* arg) {
    Page& p = *static_cast<Page*>(arg);
    Stage& stage = Stage::instance();
    followPageSize(p);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN))
            continue;
        p.input->handle(e);
    }
    for (int n = reef_take_back_presses(); n > 0; --n) {
        stage.events().dispatchKey(KeyCode::back, true);
        stage.events().dispatchKey(KeyCode::back, false);
    }
    double now = emscripten_get_now() / 1000.0;
    float dt = static_cast<float>(now - p.last);
    p.last = now;
    if (stage.isAnimating()) stage.step(std::clamp(dt, 0.0f, 0.25f));
    ++p.context.frame;
    p.context.time = now - p.start;
    if (p.options.afterFrame) p.options.afterFrame(p.context);
    if (stage.isAnimating()) p.renderer->present();
}

}  // namespace

int runInBrowser(Application& app, const RunOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("no canvas (%s)", SDL_GetError());
        return 1;
    }
    auto* p = new Page;  // lives as long as the page
    p->app = &app;
    p->options = options;
    requestGlAttributes(app.contextAttributes());
    Size size = fitToShapes(static_cast<float>(reef_page_width()), static_cast<float>(reef_page_height()));
    p->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 static_cast<int>(size.width), static_cast<int>(size.height), SDL_WINDOW_ALLOW_HIGHDPI);
    if (p->window) p->renderer = SdlRenderer::createForWindow(p->window, true);
    if (!p->renderer) {
        log("cannot draw on the canvas (%s)", SDL_GetError());
        return 1;
    }
    Size output = p->renderer->outputSize();
    log("canvas %.0f x %.0f points (%.0f x %.0f pixels), renderer %s", size.width, size.height, output.width,
        output.height, p->renderer->driverName());
    Stage& stage = Stage::instance();
    stage.setView(options.title, size);
    stage.setSafeInsets(safeInsetsOn(size, reef_page_height()));
    stage.setRenderer(p->renderer.get());
    p->pageWidth = reef_page_width();
    p->pageHeight = reef_page_height();
    if (!app.applicationDidFinishLaunching()) return 1;

    p->input = std::make_unique<SdlInput>(app);
    p->start = p->last = emscripten_get_now() / 1000.0;
    p->context.renderer = p->renderer.get();
    thePage = p;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_main_loop_arg(frame, p, 0, 0);
    return 0;
}

}  // namespace eng
