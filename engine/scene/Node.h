// The scene-graph node.
//
// Lifecycle: create() → addChild() (the parent retains) → onEnter() when it joins
// the running scene → onExit() when it leaves → cleanup() (actions, schedules and
// listeners stop) → destroyed when the last reference goes. A node may remove
// itself, or its scene may be replaced, from inside its own callbacks: release is
// deferred until the callback has returned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Action;
class Renderer;

class Node : public Ref {
 public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // --- Hierarchy: children are kept sorted by local z-order, ties in the order added.
    virtual void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded).
    Node* findByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const {
        closeGaps();
        return m_children;
    }
    size_t getChildrenCount() const { return m_children.size() - m_gaps; }
    Node* getParent() const { return m_parent; }
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }

    // --- Geometry, in the parent's space unless named otherwise.
    void setPosition(Vec2 p) {
        m_position = p;
        m_transformDirty |= kMoved;
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition({x, m_position.y}); }
    void setPositionY(float y) { setPosition({m_position.x, y}); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const { return {m_anchor.x * m_size.width, m_anchor.y * m_size.height}; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_size; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, m_scaleY); }
    void setScaleY(float sy) { setScale(m_scaleX, sy); }
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Position names the bottom-left corner instead of the anchor (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    Rect getBoundingBox() const;

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The same, with the node's anchor point as the local origin.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;

    // --- Appearance.
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times the parent's displayed one when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(Color3B color) { m_color = color; }
    Color3B getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // --- Lifecycle.
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- Actions, bound to this node; they stop when it is cleaned up.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- Scheduling, paused while the node is off stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float) {}
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- Drawing: visit() walks the subtree back to front; draw() paints this node only.
    void visit(Renderer& renderer, const Affine& parentToWorld);
    virtual void draw(Renderer&, const Affine& /*nodeToWorld*/) {}
    // Back-to-front order of this subtree (this node included), as visit() draws it.
    void collectDrawOrder(std::vector<Node*>& out, bool visibleOnly) const;

 public:
    Node() = default;  // use create(); public so that createNode<> can allocate subclasses

 protected:
    ~Node() override;

 private:
    void insertChild(Node* child, int z);
    void visit(Renderer& renderer, const Affine& parentToWorld, bool parentIsIdentity);
    [[gnu::noinline]] size_t visitChildrenBehind(Renderer& renderer, const Affine& world);
    [[gnu::noinline]] void visitChildrenFrom(size_t i, Renderer& renderer, const Affine& world);
    void updateTransform() const;
    void reshapeTransform() const;
    void placeTransform() const;
    void detachChild(Node* child, bool cleanup);
    // A removed child leaves a gap that the next read of the children closes: removing many
    // children one by one moves the rest once, not once for each.
    void closeGaps() const {
        if (m_gaps) closeGapsNow();
    }
    void closeGapsNow() const;
    void numberChildrenFrom(size_t first) const;

    // What a frame reads of every node comes first: a few cache lines, not a scattered object.
    bool m_visible = true;
    // What changed since the transform was made: a move only shifts it.
    enum : uint8_t { kMoved = 1, kReshaped = 2 };
    mutable uint8_t m_transformDirty = kReshaped;
    bool m_ignoreAnchor = false;
    bool m_running = false;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    Color3B m_color;
    uint8_t m_opacity = 255;  // right after the colour: the two are read as one tint
    int m_localZOrder = 0;
    Vec2 m_position;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    Vec2 m_anchor;
    Size m_size;
    mutable Affine m_transform;
    mutable Vec2 m_anchorShift;  // where the transform takes the anchor, before the move
    mutable uint32_t m_slot = 0;  // where this node stands in its parent's children
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;  // retained; null where a child left a gap, never last
    int m_tag = kInvalidTag;
    mutable uint32_t m_gaps = 0;
    std::string m_name;
};

// Two-step creation shared by every node type: allocate, init(), autorelease.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T();
    if (!node->init(std::forward<Args>(args)...)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The same for initialisers with arguments: makeNode<T>([&](T* n) { return n->initWithX(a, b); }).
template <class T, class Init>
T* makeNode(Init&& initialise) {
    T* node = new T();
    if (!initialise(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace eng
