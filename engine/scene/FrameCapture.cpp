/*
 * Draws the stage's scene through a given renderer and reads the pixels back, optionally saving
 * them as a PNG.
 */
#include "engine/scene/FrameCapture.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

namespace eng {

bool captureFrame(Renderer* renderer, Image& out) {
    if (!renderer) return false;
    Stage& stage = Stage::instance();
    Renderer* previous = stage.getRenderer();
    // The stage holds one current renderer, so this one stands in for the drawing and the previous
    // one returns afterwards.
    stage.setRenderer(renderer);
    stage.drawScene();
    stage.setRenderer(previous);
    return renderer->readPixels(out);
}

bool saveScreenshot(Renderer* renderer, const std::string& path) {
    Image image;
    if (!captureFrame(renderer, image)) {
        log("screenshot %s: nothing to read the picture from", path.c_str());
        return false;
    }
    return savePng(image, path);
}

}  // namespace eng
