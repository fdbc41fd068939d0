#include "engine/backend/Backend.h"
#include "engine/scene/Stage.h"

namespace eng {

int runHeadless(Application& app, const RunOptions& options) {
    Stage& stage = Stage::instance();
    stage.setView(options.title, options.windowSize);
    if (!app.applicationDidFinishLaunching()) return 1;
    const float dt = 1.0f / 60.0f;
    for (long frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        if (stage.isQuitRequested()) break;
        if (stage.isAnimating()) stage.step(dt);
        if (options.afterFrame) options.afterFrame(frame);
    }
    return 0;
}

}  // namespace eng
