// Clipping for containers. A node draws itself before its children and the
// scene graph has no call after them, so a clipping container opens its clip
// in its own draw() and an end marker, its front-most child, closes it. A
// container whose children were all removed (the marker too) stops clipping
// rather than leaving a clip open.
#pragma once

#include <climits>
#include <functional>

#include "engine/scene/Node.h"

namespace eng {

class ClipScope {
 public:
    using Close = std::function<void(Renderer&)>;

    // Adds the marker to `owner` if it is not there; `close` runs when it is drawn after an open().
    void attach(Node* owner);
    // True when the marker is in place: the caller opens its clip and the marker will close it.
    bool open(const Node* owner, Close close);
    bool isAttached(const Node* owner) const;

 private:
    class End : public Node {
     public:
        void draw(Renderer& renderer, const Affine&) override;
        Close pending;
    };
    WeakPtr<End> m_end;  // owned by the container, as its child
};

}  // namespace eng
