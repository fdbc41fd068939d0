#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->action.reset(action);
    entry->paused = paused;
    action->startWithTarget(target);
    m_byTarget[target].push_back(entry.get());
    m_entries.push_back(std::move(entry));
}

void ActionManager::unindex(Entry& e) {
    auto it = m_byTarget.find(e.target);
    if (it == m_byTarget.end()) return;
    std::erase(it->second, &e);
    if (it->second.empty()) m_byTarget.erase(it);
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    ++m_dead;
    m_killed.push_back(&e);
    e.action->stop();
}

void ActionManager::collect(bool sweepAll) {
    if (m_updating || m_killed.empty()) return;
    // Releasing may destroy nodes, which come back here: nothing of ours is held meanwhile.
    std::vector<RefPtr<Action>> released;
    released.reserve(m_killed.size());
    for (Entry* e : m_killed) released.push_back(std::move(e->action));
    m_killed.clear();
    if (sweepAll || m_dead * 2 >= m_entries.size()) {
        std::erase_if(m_entries, [](const auto& e) { return e->dead; });
        m_dead = 0;
    }
    released.clear();
}

const ActionManager::Entries* ActionManager::entriesOf(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : &it->second;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    std::vector<Entry*> matches;
    if (const Entries* own = entriesOf(action->getTarget()))
        for (Entry* e : *own)
            if (e->action.get() == action) matches.push_back(e);
    if (matches.empty())  // started on more than one node, or not running
        for (auto& e : m_entries)
            if (!e->dead && e->action.get() == action) matches.push_back(e.get());
    for (Entry* e : matches) unindex(*e);
    for (Entry* e : matches) kill(*e);
    collect(false);
}

void ActionManager::removeAllActions(const Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    Entries own = std::move(it->second);
    m_byTarget.erase(it);
    for (Entry* e : own) kill(*e);
    collect(false);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    const Entries* own = entriesOf(target);
    if (!own) return;
    auto it = std::find_if(own->begin(), own->end(), [&](const Entry* e) { return e->action->getTag() == tag; });
    if (it == own->end()) return;
    Entry* e = *it;
    unindex(*e);
    kill(*e);
    collect(false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entries* own = entriesOf(target))
        for (const Entry* e : *own)
            if (e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::actionCount(const Node* target) const {
    const Entries* own = entriesOf(target);
    return own ? static_cast<int>(own->size()) : 0;
}

void ActionManager::pauseTarget(const Node* target) {
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end())
        for (Entry* e : it->second) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end())
        for (Entry* e : it->second) e->paused = false;
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Entries are neither moved nor freed while updating; new ones are appended past the end.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.dead || e.paused) continue;
        RefPtr<Node> keepAlive(e.target);
        if (e.action->step(dt) && !e.dead) {
            unindex(e);
            kill(e);
        }
    }
    m_updating = false;
    collect(true);
}

}  // namespace eng
