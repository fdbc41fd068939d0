// A clipping node: its children show only where its stencil is. The stencil is
// a node (usually a sprite) placed in the clipping node's space, drawn into the
// mask only; the alpha threshold picks which of its pixels count (0.05: all but
// the nearly transparent). A renderer with the AlphaStencil capability clips
// per pixel; others clip to the rectangle around the stencil (inverted clipping
// then does not clip). Touches on children outside that rectangle are not taken.
#pragma once

#include "engine/ui/ClipScope.h"
#include "engine/ui/Widget.h"

namespace eng {

struct Quad;

class ClippingNode : public Node, public ClipArea {
 public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setAlphaThreshold(float threshold) { m_threshold = threshold; }
    float getAlphaThreshold() const { return m_threshold; }
    void setInverted(bool on) { m_inverted = on; }
    bool isInverted() const { return m_inverted; }
    // The stencil's quads in design space, as the mask receives them.
    std::vector<Quad> stencilQuads() const;

    bool clipContains(Vec2 world) const override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    std::vector<Quad> collect(const Affine& nodeToWorld) const;

    RefPtr<Node> m_stencil;  // not a child: it is never drawn on screen
    float m_threshold = 0.05f;
    bool m_inverted = false;
    ClipScope m_scope;
};

}  // namespace eng
