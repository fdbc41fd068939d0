/*
 * Pairs a clip opened in an owner's draw() with a callback that a marker child runs to close it.
 */
#include "engine/ui/ClipScope.h"

namespace eng {

void ClipScope::End::draw(Renderer& renderer, const Affine&) {
    if (!pending) return;
    // Moved out and cleared first, so the callback runs once per open().
    Close close = std::move(pending);
    pending = nullptr;
    close(renderer);
}

void ClipScope::attach(Node* owner) {
    if (isAttached(owner)) return;
    End* end = createNode<End>();
    m_end.reset(end);
    owner->Node::addChild(end, INT_MAX, Node::kInvalidTag);  // past any redirect of addChild
}

bool ClipScope::isAttached(const Node* owner) const {
    End* end = m_end.get();
    return end && end->getParent() == owner;
}

bool ClipScope::open(const Node* owner, Close close) {
    // A hidden marker would not be drawn, leaving the clip open.
    if (!isAttached(owner) || !m_end->isVisible()) return false;
    m_end.get()->pending = std::move(close);
    return true;
}

}  // namespace eng
