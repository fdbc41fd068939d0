/*
 * Keeps every listener in a flat retained vector and again in an index by node, and routes input
 * to them by draw order. A began touch is offered front to back and the listeners that accept it
 * are kept in m_claimed; the later phases go to those alone. Keys are ranked afresh for each event
 * and reach every live listener, since no handler can consume one. Handlers may add or remove
 * listeners during a dispatch, so it walks copies that hold references and checks each listener
 * again before calling it.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"
#include "engine/scene/Stage.h"
#include "engine/base/Contract.h"

namespace eng {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (!ENG_EXPECT(!listener->m_registered, "listener added twice (node \"%s\")", node->getName().c_str())) return;
    listener->m_node = node;
    listener->m_registered = true;
    // Pausing and resuming reach only listeners already indexed under the node, so a new one takes
    // its starting state from the node itself.
    listener->m_paused = !node->isRunning();
    listener->m_slot = m_listeners.size();
    listener->m_added = m_added++;
    m_listeners.emplace_back(listener);
    m_byNode[node].push_back(listener);
}

// Constant-time removal: the last entry fills the gap. With five listeners, removing slot 1 moves
// the one from slot 4 there and sets its m_slot to 1. m_byNode is not touched, so callers take the
// listener out of it first, and must not use the pointer afterwards.
void EventDispatcher::unregister(EventListener* listener) {
    listener->m_registered = false;
    size_t slot = listener->m_slot;
    if (slot + 1 != m_listeners.size()) {
        m_listeners[slot] = std::move(m_listeners.back());
        m_listeners[slot]->m_slot = slot;
    }
    m_listeners.pop_back();  // may release the listener
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    auto it = m_byNode.find(listener->m_node);
    if (it != m_byNode.end()) {
        std::erase(it->second, listener);
        if (it->second.empty()) m_byNode.erase(it);
    }
    unregister(listener);
}

void EventDispatcher::removeListenersForTarget(const Node* node) {
    auto it = m_byNode.find(node);
    if (it == m_byNode.end()) return;
    std::vector<EventListener*> listeners = std::move(it->second);
    m_byNode.erase(it);
    for (EventListener* l : listeners) unregister(l);
}

void EventDispatcher::pauseListenersForTarget(const Node* node) {
    if (auto it = m_byNode.find(node); it != m_byNode.end())
        for (EventListener* l : it->second) l->m_paused = true;
}

void EventDispatcher::resumeListenersForTarget(const Node* node) {
    if (auto it = m_byNode.find(node); it != m_byNode.end())
        for (EventListener* l : it->second) l->m_paused = false;
}

void EventDispatcher::removeAll() {
    // The flags go first because a dispatch in progress may still hold copies of these listeners;
    // m_registered tells it to skip them.
    for (auto& l : m_listeners) l->m_registered = false;
    m_byNode.clear();
    m_listeners.clear();
    m_claimed.clear();
    m_touch.reset(nullptr);
}

bool EventDispatcher::isLive(const EventListener& l) {
    if (!l.m_registered || l.m_paused || !l.m_enabled || !l.m_node || !l.m_node->isRunning()) return false;
    for (const Node* n = l.m_node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// A node's position in the draw order is its rank, and a higher rank is further in front: of nodes
// ranked 0, 1 and 2, the listeners of 2 come first. Nodes outside the running scene have no rank
// and are left out. The returned references keep listeners alive while handlers remove them.
template <class T>
std::vector<RefPtr<T>> EventDispatcher::listenersInFrontOrder() const {
    std::vector<RefPtr<T>> out;
    Node* scene = Stage::instance().getRunningScene();
    if (!scene) return out;
    std::vector<Node*> order;
    scene->collectDrawOrder(order, true);
    std::unordered_map<const Node*, size_t> rank;
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<std::pair<size_t, T*>> ranked;
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        auto* l = dynamic_cast<T*>(m_listeners[i].get());
        if (!l || !isLive(*l)) continue;
        auto it = rank.find(l->m_node);
        if (it != rank.end()) ranked.emplace_back(it->second, l);
    }
    // Front-most first; listeners of one node in the order they were added.
    std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) {
        return a.first != b.first ? a.first > b.first : a.second->m_added < b.second->m_added;
    });
    for (auto& [r, l] : ranked) out.emplace_back(l);
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 location) {
    if (phase == TouchPhase::began) {
        if (m_touch) return;  // one touch at a time
        m_touch.reset(makeTouch(location));
        m_claimed.clear();
        // A handler may call removeAll(), which resets m_touch; this reference keeps the touch
        // valid for the rest of the loop.
        RefPtr<Touch> touch = m_touch;
        for (auto& l : listenersInFrontOrder<TouchListener>()) {
            if (!isLive(*l) || !l->onTouchBegan) continue;
            Event event(l->m_node);
            if (!l->onTouchBegan(touch.get(), &event)) continue;
            m_claimed.push_back(l);
            // A claim without swallowing lets the loop go on, so several listeners can hold the
            // same touch.
            if (l->m_swallow) break;
        }
        return;
    }
    if (!m_touch) return;
    RefPtr<Touch> touch = m_touch;
    // A release in place skips moveTo, which would zero the delta: after a move from x 10 to 14,
    // ending at 14 still reports a delta of 4.
    if (phase == TouchPhase::moved) touch->moveTo(location);
    else if (location != touch->getLocation()) touch->moveTo(location);
    std::vector<RefPtr<TouchListener>> claimed = m_claimed;
    // The touch is over before its last handlers run, so hasActiveTouch() is false inside them and
    // a new touch can begin there.
    if (phase != TouchPhase::moved) {
        m_claimed.clear();
        m_touch.reset(nullptr);
    }
    for (auto& l : claimed) {
        if (!l->m_registered) continue;  // removed by an earlier handler of this touch
        Event event(l->m_node);
        auto& handler = phase == TouchPhase::moved   ? l->onTouchMoved
                        : phase == TouchPhase::ended ? l->onTouchEnded
                                                     : l->onTouchCancelled;
        if (handler) handler(touch.get(), &event);
    }
}

Touch* EventDispatcher::makeTouch(Vec2 location) {
    auto* t = new Touch(m_nextTouchId++, location);
    t->autorelease();
    return t;
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    for (auto& l : listenersInFrontOrder<KeyboardListener>()) {
        if (!isLive(*l)) continue;
        Event event(l->m_node);
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
    }
}

}  // namespace eng
