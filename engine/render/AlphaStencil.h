// An optional renderer capability: clipping to the pixels of a stencil picture
// whose alpha passes a threshold. A renderer that offers it derives from this
// class as well as from Renderer; clipping nodes ask for it with dynamic_cast
// and fall back to a rectangular clip around the stencil when it is missing.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class AlphaStencil {
 public:
    virtual ~AlphaStencil() = default;
    // Draws after this call show only where a stencil quad's alpha exceeds
    // `alphaThreshold` (0 … 1), or only elsewhere when `inverted`; nested calls intersect.
    virtual void pushAlphaStencil(const std::vector<Quad>& stencil, float alphaThreshold, bool inverted) = 0;
    virtual void popAlphaStencil() = 0;
};

}  // namespace eng
