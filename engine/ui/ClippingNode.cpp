/*
 * Limits where children show by replaying the stencil into a collector and giving the resulting
 * quads to the renderer. collect() visits the stencil under a given transform; draw() turns the
 * quads into an alpha mask or a clip rectangle, while clipContains() uses their bounds for
 * touches. The marker in m_scope undoes the clip after the children, and without it draw() opens
 * nothing. The stencil is not a child, so onEnter(), onExit() and cleanup() are passed on to it by
 * hand.
 */
#include "engine/ui/ClippingNode.h"

#include <algorithm>

#include "engine/render/AlphaStencil.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Catches what a stencil draws.
class QuadCollector : public Renderer {
 public:
    void beginFrame(Color4B) override {}
    void drawQuad(const Quad& q) override { quads.push_back(q); }
    void drawRect(const Affine& transform, Size size, Color4B color) override {
        Quad q;
        q.size = size;
        q.transform = transform;
        q.tint = color;
        quads.push_back(q);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    std::vector<Quad> quads;
};

Rect boundsOf(const std::vector<Quad>& quads) {
    Rect all;
    bool first = true;
    for (const Quad& q : quads) {
        Rect r = q.transform.applyToRect({0, 0, q.size.width, q.size.height});
        if (first) {
            // The first quad replaces the default rectangle, which could otherwise stretch the
            // bounds; quads spanning x 0 to 10 and 20 to 30 then give x 0, width 30.
            all = r;
            first = false;
            continue;
        }
        float x0 = std::min(all.minX(), r.minX()), y0 = std::min(all.minY(), r.minY());
        float x1 = std::max(all.maxX(), r.maxX()), y1 = std::max(all.maxY(), r.maxY());
        all = {x0, y0, x1 - x0, y1 - y0};
    }
    return all;
}

}  // namespace

ClippingNode* ClippingNode::create() { return createNode<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* clip = create();
    if (clip) clip->setStencil(stencil);
    return clip;
}

void ClippingNode::setStencil(Node* stencil) {
    // No parent forwards these calls, so a stencil swapped while the node is running is stopped
    // and started here.
    if (m_stencil && isRunning()) m_stencil->onExit();
    m_stencil.reset(stencil);
    if (stencil && isRunning()) stencil->onEnter();
    m_scope.attach(this);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil && !m_stencil->isRunning()) m_stencil->onEnter();
}

void ClippingNode::onExit() {
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

std::vector<Quad> ClippingNode::collect(const Affine& nodeToWorld) const {
    QuadCollector collector;
    if (m_stencil) m_stencil->visit(collector, nodeToWorld);
    return std::move(collector.quads);
}

std::vector<Quad> ClippingNode::stencilQuads() const { return collect(nodeToWorldTransform()); }

bool ClippingNode::clipContains(Vec2 world) const {
    // An inverted mask shows children outside the stencil, so its bounds cannot limit touches.
    if (!m_stencil || m_inverted) return true;
    return boundsOf(stencilQuads()).containsPoint(world);
}

void ClippingNode::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_stencil) return;
    std::vector<Quad> quads = collect(nodeToWorld);
    if (auto* masks = dynamic_cast<AlphaStencil*>(&renderer)) {
        // Pushed only after open() succeeds: a mask with no marker to pop it would go on clipping
        // whatever is drawn next.
        if (m_scope.open(this, [masks](Renderer&) { masks->popAlphaStencil(); }))
            masks->pushAlphaStencil(quads, m_threshold, m_inverted);
    } else if (!m_inverted) {
        if (m_scope.open(this, [](Renderer& r) { r.popClip(); })) renderer.pushClip(boundsOf(quads));
    }
}

}  // namespace eng
