// What a drawing backend must provide. Nodes describe themselves through these
// calls while the stage visits the running scene, back to front. Transforms map
// node space to design space (origin bottom-left, y up); the backend maps design
// space to its pixels, the design width filling the output's width.
//
// Backends: sdl/ (one SDL_Renderer path for the window and for offscreen
// pictures). A backend may batch: it only has to keep the order of the calls.
#pragma once

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace eng {

class Texture;

struct Quad {
    const Texture* texture = nullptr;
    Rect source;         // in texture pixels, origin top-left
    Size size;           // quad size in node space, drawn from (0, 0)
    Affine transform;    // node space to design space
    Color4B tint;        // colour and displayed opacity
    bool flipX = false;
    bool flipY = false;
    bool additive = false;
};

class Renderer {
 public:
    virtual ~Renderer() = default;

    // --- One frame: begin, any number of draws, end.
    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void drawRect(const Affine& transform, Size size, Color4B color) = 0;
    // Clipping to a rectangle in design space; nested calls intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;

    // --- Looking at the result.
    // The pixels of the frame last drawn (RGBA, top row first); false when the backend keeps none.
    virtual bool readPixels(Image&) { return false; }
    // Size of the output in pixels.
    virtual Size outputSize() const { return {}; }
    struct Stats {
        int quads = 0;       // quads and rectangles drawn (after culling)
        int drawCalls = 0;   // calls into the backend's library: one per batch
    };
    // Counters of the frame last drawn.
    virtual Stats stats() const { return {}; }
};

}  // namespace eng
