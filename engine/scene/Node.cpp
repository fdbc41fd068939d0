/*
 * Keeps the scene tree: ordered children, cached transforms, the enter, exit and cleanup walks,
 * and drawing from back to front. Children stay sorted by z-order and each knows its slot in the
 * parent's list; a removal may leave a null there, so code that walks the list calls closeGaps()
 * first. Setters only mark the transform dirty, and the next read or visit() rebuilds as much as
 * changed. Actions, listeners and callbacks live in the Stage and its scheduler under the node's
 * address, so entering, leaving and destruction must all be reported there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Contract.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {
// scheduleUpdate() and unscheduleUpdate() meet through this key; another callback scheduled on the
// node under it would be ended by unscheduleUpdate() as well.
const std::string kUpdateKey = "__update";
}

Node* Node::create() { return createNode<Node>(); }

bool Node::init() { return true; }

// The Stage and scheduler let go of this address before the memory goes. Children get no onExit()
// or cleanup() here, only their parent link cleared and the parent's reference released, so one
// that is retained elsewhere lives on without a parent. Gaps are skipped rather than closed.
Node::~Node() {
    Stage& stage = Stage::instance();
    stage.nodeCleaned(this);
    stage.scheduler().unscheduleAll(this);
    for (Node* child : m_children) {
        if (!child) continue;
        child->m_parent = nullptr;
        child->release();
    }
}

// --- Hierarchy

void Node::insertChild(Node* child, int z) {
    closeGaps();
    child->m_localZOrder = z;
    // Finds the first child with a greater z, so a newcomer lands behind its equals in the list:
    // adding 0 to -1, 0, 0, 2 gives slot 3. The comparison reads every child it meets, hence
    // closeGaps() first.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), z,
                               [](int zz, const Node* n) { return zz < n->m_localZOrder; });
    const auto slot = static_cast<size_t>(at - m_children.begin());
    m_children.insert(at, child);
    numberChildrenFrom(slot);
}

// Slots are plain indices into the list, gaps included, so whatever shifts children must renumber
// from the first one that moved.
void Node::numberChildrenFrom(size_t first) const {
    for (size_t i = first; i < m_children.size(); ++i) m_children[i]->m_slot = static_cast<uint32_t>(i);
}

void Node::closeGapsNow() const {
    std::erase(m_children, nullptr);
    m_gaps = 0;
    numberChildrenFrom(0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (!ENG_EXPECT(!child->m_parent, "node \"%s\" already has a parent", child->m_name.c_str())) return;
    // The parent's own reference, given back by detachChild() or the destructor.
    child->retain();
    child->m_parent = this;
    if (tag != kInvalidTag) child->m_tag = tag;
    insertChild(child, localZOrder);
    // Comes last, so that the child's onEnter() already finds its parent, tag and place in the
    // list.
    if (m_running) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    // Named before it is added, so onEnter() can read the name; the call below goes through the
    // virtual addChild() and reaches a subclass override.
    child->setName(name);
    addChild(child, localZOrder);
}

Node* Node::getChildByTag(int tag) const {
    closeGaps();
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    closeGaps();
    for (Node* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// Each child is tested before its own subtree, and that subtree before the next sibling: with
// children A and X, where A also holds an X, the one inside A is found.
Node* Node::findByName(const std::string& name) const {
    closeGaps();
    for (Node* c : m_children) {
        if (c->m_name == name) return c;
        if (Node* deeper = c->findByName(name)) return deeper;
    }
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // Only the last child is really popped; others leave a null. From a, b, c, d, removing c gives
    // a, b, null, d with one gap; removing d then pops it and the null behind it, leaving a, b and
    // no gaps. The list thus never ends in a null.
    if (child->m_slot + 1 < m_children.size()) {
        m_children[child->m_slot] = nullptr;
        ++m_gaps;
    } else {
        m_children.pop_back();
        for (; !m_children.empty() && !m_children.back(); --m_gaps) m_children.pop_back();
    }
    // The child has left the list but keeps m_parent until both handlers have run, so they can
    // still ask for their parent.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // Deferred: the child may be running one of its own handlers right now.
    child->autorelease();
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->m_parent == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    // Taking children from the back pops each one without leaving a gap, and rereading the list
    // every turn also catches children added by a handler meanwhile.
    closeGaps();
    while (!m_children.empty()) detachChild(m_children.back(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    // Must precede reading the slot, which closing the gaps may change.
    closeGaps();
    const uint32_t from = child->m_slot;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(from));
    insertChild(child, localZOrder);  // re-added last among equals
    // insertChild() numbers only from the new slot on. With z 0, 1, 2, 3 for a, b, c, d, moving a
    // to 2 gives b, c, a, d: it numbers from slot 2, and b and c are put right here.
    numberChildrenFrom(std::min(from, child->m_slot));
}

void Node::setLocalZOrder(int z) {
    // Without a parent the value is merely stored, and addChild() later replaces it with its own
    // argument.
    if (m_parent) m_parent->reorderChild(this, z);
    else m_localZOrder = z;
}

// --- Geometry

void Node::setAnchorPoint(Vec2 anchor) {
    m_anchor = anchor;
    m_transformDirty |= kReshaped;
}

void Node::setContentSize(Size size) {
    m_size = size;
    // The anchor is a fraction of the size, so a resize shifts the node's origin too and needs the
    // full rebuild.
    m_transformDirty |= kReshaped;
}

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    m_transformDirty |= kReshaped;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty |= kReshaped;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    m_transformDirty |= kReshaped;
}

// A move changes only the offset: the rest is kept from the last full update.
inline void Node::updateTransform() const {
    // A full rebuild ends in placeTransform() itself, so it also covers a move made at the same
    // time.
    if (m_transformDirty & kReshaped) reshapeTransform();
    else placeTransform();
    m_transformDirty = 0;
}

void Node::reshapeTransform() const {
    float c = 1, s = 0;  // most nodes are upright: no sine and cosine
    if (m_rotation != 0) {
        float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;  // clockwise
        c = std::cos(radians);
        s = std::sin(radians);
    }
    Vec2 anchor = getAnchorPointInPoints();
    Affine t{c * m_scaleX, s * m_scaleX, -s * m_scaleY, c * m_scaleY, 0, 0};
    // Taken while the offset is still 0, so this is the effect of scale and rotation alone. Size
    // 100 × 50, anchor (0.5, 0.5) and scale 2 give (-100, -50); at position (300, 200) the final
    // offset is (200, 150).
    m_anchorShift = t.apply({-anchor.x, -anchor.y});
    m_transform = t;
    placeTransform();
}

inline void Node::placeTransform() const {
    // When the anchor is ignored for position, adding it back cancels the shift of an unscaled,
    // upright node, whose corner then lies on the position; scale and rotation still turn about
    // the anchor.
    Vec2 origin = m_ignoreAnchor ? m_position + getAnchorPointInPoints() : m_position;
    m_transform.tx = origin.x + m_anchorShift.x;
    m_transform.ty = origin.y + m_anchorShift.y;
}

Affine Node::nodeToParentTransform() const {
    if (m_transformDirty) updateTransform();
    return m_transform;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverse().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, m_size.width, m_size.height});
}

// --- Appearance

uint8_t Node::getDisplayedOpacity() const {
    // It is the parent's flag that counts, and the climb ends at the first parent that does not
    // cascade. Opacity 128 under a displayed 128 gives 16384 / 255 = 64.
    if (!m_parent || !m_parent->m_cascadeOpacity) return m_opacity;
    return static_cast<uint8_t>(m_opacity * m_parent->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!m_parent || !m_parent->m_cascadeColor) return m_color;
    Color3B p = m_parent->getDisplayedColor();
    return {static_cast<uint8_t>(m_color.r * p.r / 255), static_cast<uint8_t>(m_color.g * p.g / 255),
            static_cast<uint8_t>(m_color.b * p.b / 255)};
}

// --- Lifecycle

void Node::onEnter() {
    // Set before any handler runs, so a child added from one of them is entered by addChild()
    // itself.
    m_running = true;
    Stage& stage = Stage::instance();
    stage.scheduler().resumeTarget(this);
    stage.nodeResumed(this);
    // Handlers may add or remove siblings, so the walk uses a copy; the test below passes over
    // children that have left or have already been entered.
    std::vector<Node*> children = getChildren();
    for (Node* c : children)
        if (c->m_parent == this && !c->m_running) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added by a handler during the exit is not entered.
    m_running = false;
    Stage& stage = Stage::instance();
    stage.scheduler().pauseTarget(this);
    stage.nodePaused(this);
    std::vector<Node*> children = getChildren();
    for (Node* c : children)
        if (c->m_parent == this && c->m_running) c->onExit();
}

void Node::cleanup() {
    Stage::instance().nodeCleaned(this);  // actions and listeners
    unscheduleAllCallbacks();
    std::vector<Node*> children = getChildren();
    for (Node* c : children) c->cleanup();
}

// --- Scheduling

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, 0, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The last argument starts the callback paused while the node is off stage; onEnter() resumes
    // it.
    Stage::instance().scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Stage::instance().scheduler().unschedule(key, this); }
void Node::unscheduleAllCallbacks() { Stage::instance().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return Stage::instance().scheduler().isScheduled(key, this); }

// --- Drawing

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Tested once per parent and handed on to the children, instead of once for every child.
    visit(renderer, parentToWorld, parentToWorld.isIdentity());
}

// Under an identity (a scene at the origin) a node's world transform is its own:
// the same values, without the multiply.
void Node::visit(Renderer& renderer, const Affine& parentToWorld, bool parentIsIdentity) {
    // Hiding a node hides its whole subtree, and a dirty transform stays dirty until it is needed.
    if (!m_visible) return;
    if (m_transformDirty) updateTransform();
    const Affine world = parentIsIdentity ? m_transform : parentToWorld * m_transform;
    // Splits the children around this node: with z -1, 0, 3 the first is drawn here, i becomes 1,
    // and the other two follow the node's own draw().
    size_t i = m_children.empty() ? 0 : visitChildrenBehind(renderer, world);
    draw(renderer, world);
    if (i < m_children.size()) visitChildrenFrom(i, renderer, world);
}

// Out of line: most nodes are leaves (which never have gaps). Returns the first child in front
// of this node. A child removed while the others are visited closes its gap at once: the rest
// move up under the loop, as when a removal moved them itself.
size_t Node::visitChildrenBehind(Renderer& renderer, const Affine& world) {
    const bool worldIsIdentity = world.isIdentity();
    closeGaps();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        m_children[i]->visit(renderer, world, worldIsIdentity);
        closeGaps();
    }
    return i;
}

void Node::visitChildrenFrom(size_t i, Renderer& renderer, const Affine& world) {
    const bool worldIsIdentity = world.isIdentity();
    closeGaps();
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, world, worldIsIdentity);
        // The next turn dereferences m_children[i], which a removal during the visit may have left
        // null.
        closeGaps();
    }
}

// Appends to out without clearing it. The split at z-order 0 must match visit(), or the order
// would no longer be the drawn one. No handlers run during this walk, so closing the gaps once per
// node is enough.
void Node::collectDrawOrder(std::vector<Node*>& out, bool visibleOnly) const {
    if (visibleOnly && !m_visible) return;
    closeGaps();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->collectDrawOrder(out, visibleOnly);
    out.push_back(const_cast<Node*>(this));
    for (; i < m_children.size(); ++i) m_children[i]->collectDrawOrder(out, visibleOnly);
}

}  // namespace eng
