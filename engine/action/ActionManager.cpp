#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->action.reset(action);
    entry->paused = paused;
    action->startWithTarget(target);
    m_entries.push_back(std::move(entry));
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.action->stop();
}

void ActionManager::compact() {
    if (!m_updating) std::erase_if(m_entries, [](const auto& e) { return e->dead; });
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : m_entries)
        if (e->action.get() == action) kill(*e);
    compact();
}

void ActionManager::removeAllActions(const Node* target) {
    for (auto& e : m_entries)
        if (e->target == target) kill(*e);
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : m_entries)
        if (e->target == target && !e->dead && e->action->getTag() == tag) {
            kill(*e);
            break;
        }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : m_entries)
        if (e->target == target && !e->dead && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::actionCount(const Node* target) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const auto& e) { return e->target == target && !e->dead; }));
}

void ActionManager::pauseTarget(const Node* target) {
    for (auto& e : m_entries)
        if (e->target == target) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& e : m_entries)
        if (e->target == target) e->paused = false;
}

void ActionManager::update(float dt) {
    m_updating = true;
    std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (auto& e : snapshot) {
        if (e->dead || e->paused) continue;
        RefPtr<Node> keepAlive(e->target);
        RefPtr<Action> keepAction(e->action.get());
        if (e->action->step(dt)) kill(*e);
    }
    m_updating = false;
    compact();
}

}  // namespace eng
