/*
 * Runs the application without a window, advancing the stage 1/60 s a frame so that results do not
 * depend on the machine's speed. The loop ends at the frame limit or on a quit request, and the
 * screenshot is written after it.
 */
#include "engine/backend/Backend.h"
#include "engine/scene/FrameCapture.h"
#include "engine/scene/Stage.h"

namespace eng {

int runHeadless(Application& app, const RunOptions& options) {
    Stage& stage = Stage::instance();
    stage.setView(options.title, options.windowSize);
    stage.setSettledLoads(true);  // simulated time must not race the picture decoder
    if (!app.applicationDidFinishLaunching()) return 1;
    const double dt = 1.0 / 60.0;
    RunContext context;
    context.renderer = options.offscreen;
    for (long frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        if (stage.isQuitRequested()) break;
        if (stage.isAnimating()) stage.step(static_cast<float>(dt));
        context.frame = frame;
        // Multiplying instead of summing dt keeps rounding errors from piling up: frame 90 is at
        // 1.5 s.
        context.time = frame * dt;
        if (options.afterFrame) options.afterFrame(context);
    }
    if (!options.screenshot.empty() && !saveScreenshot(options.offscreen, options.screenshot)) return 1;
    return 0;
}

}  // namespace eng
