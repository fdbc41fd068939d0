// What a drawing backend must provide. Nodes describe themselves through these
// calls while the stage visits the running scene, back to front.
#pragma once

#include "engine/base/Types.h"

namespace eng {

class Node;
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
    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void drawRect(const Affine& transform, Size size, Color4B color) = 0;
    // Clipping to a rectangle in design space; nested calls intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // Which node is being drawn (recording renderers and debugging use it).
    virtual void setCurrentNode(const Node*) {}
};

}  // namespace eng
