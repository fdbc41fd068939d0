#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() {
    // Releasing may destroy nodes, which come back here: the entries are out of reach first.
    std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    m_byTarget.clear();
    for (Entry& e : entries) e.action->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    const uint64_t id = m_nextId++;
    action->retain();
    m_entries.push_back({target, action, id, paused});
    action->startWithTarget(target);
    m_byTarget[target].push_back(id);
}

ActionManager::Entry* ActionManager::find(uint64_t id) {
    return const_cast<Entry*>(static_cast<const ActionManager*>(this)->find(id));
}

const ActionManager::Entry* ActionManager::find(uint64_t id) const {
    if (m_entries.empty() || id < m_entries.front().id) return nullptr;
    // Ids rise one by one, so an entry sits at most its id's distance from the first;
    // exactly there until a sweep closes gaps.
    const size_t most = std::min<uint64_t>(id - m_entries.front().id, m_entries.size() - 1);
    if (m_entries[most].id == id) return &m_entries[most];
    auto end = m_entries.begin() + static_cast<std::ptrdiff_t>(most);
    auto it = std::lower_bound(m_entries.begin(), end, id, [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != end && it->id == id ? &*it : nullptr;
}

void ActionManager::unindex(const Entry& e) {
    auto it = m_byTarget.find(e.target);
    if (it == m_byTarget.end()) return;
    std::erase(it->second, e.id);
    if (it->second.empty()) m_byTarget.erase(it);
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.paused = true;
    ++m_dead;
    m_killedSinceCollect = true;
    e.action->stop();
}

void ActionManager::collect(bool sweepAll) {
    if (m_updating || !m_killedSinceCollect) return;
    m_killedSinceCollect = false;
    if (!sweepAll && m_dead * 2 < m_entries.size()) return;
    // Releasing may destroy nodes, which come back here: the entries are swept first.
    std::vector<Action*> released;
    released.reserve(m_dead);
    for (const Entry& e : m_entries)
        if (e.dead) released.push_back(e.action);
    std::erase_if(m_entries, [](const Entry& e) { return e.dead; });
    m_dead = 0;
    for (Action* a : released) a->release();
}

const ActionManager::Ids* ActionManager::idsOf(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : &it->second;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    std::vector<uint64_t> matches;
    if (const Ids* own = idsOf(action->getTarget()))
        for (uint64_t id : *own)
            if (find(id)->action == action) matches.push_back(id);
    if (matches.empty())  // started on more than one node, or not running
        for (const Entry& e : m_entries)
            if (!e.dead && e.action == action) matches.push_back(e.id);
    for (uint64_t id : matches) unindex(*find(id));
    for (uint64_t id : matches) kill(*find(id));
    collect(false);
}

void ActionManager::removeAllActions(const Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    Ids own = std::move(it->second);
    m_byTarget.erase(it);
    for (uint64_t id : own)
        if (Entry* e = find(id)) kill(*e);
    collect(false);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    const Ids* own = idsOf(target);
    if (!own) return;
    auto it = std::find_if(own->begin(), own->end(), [&](uint64_t id) { return find(id)->action->getTag() == tag; });
    if (it == own->end()) return;
    Entry& e = *find(*it);
    unindex(e);
    kill(e);
    collect(false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Ids* own = idsOf(target))
        for (uint64_t id : *own)
            if (const Entry* e = find(id); e->action->getTag() == tag) return e->action;
    return nullptr;
}

int ActionManager::actionCount(const Node* target) const {
    const Ids* own = idsOf(target);
    return own ? static_cast<int>(own->size()) : 0;
}

void ActionManager::pauseTarget(const Node* target) {
    if (const Ids* own = idsOf(target))
        for (uint64_t id : *own) find(id)->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (const Ids* own = idsOf(target))
        for (uint64_t id : *own) find(id)->paused = false;
}

// Each frame walks every action's chain (entry, action, running child, its child, target): the
// next few chains are fetched in stages, a level deeper each stage, so no step waits on memory.
// Forced inline: GCC drops a helper whose only effect is a prefetch.
[[gnu::always_inline]] inline void ActionManager::fetchAhead(size_t i, size_t count) const {
    constexpr size_t kStage = 4;
    if (i + 3 * kStage < count) {
        __builtin_prefetch(m_entries[i + 3 * kStage].action);
        __builtin_prefetch(m_entries[i + 3 * kStage].target);
    }
    if (i + 2 * kStage < count)
        if (const Action* child = m_entries[i + 2 * kStage].action->running()) __builtin_prefetch(child);
    if (i + kStage < count)
        if (const Action* child = m_entries[i + kStage].action->running())
            if (const Action* grandchild = child->running()) __builtin_prefetch(grandchild);
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Entries are not freed while updating; new ones are appended past the end,
    // which may move them: an entry is looked up again after its step.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        fetchAhead(i, count);
        const Entry& e = m_entries[i];
        if (e.paused) continue;
        Node* target = e.target;  // never null; kept alive while its action steps
        target->retain();
        if (e.action->step(dt) && !m_entries[i].dead) {
            unindex(m_entries[i]);
            kill(m_entries[i]);
        }
        target->release();
    }
    m_updating = false;
    collect(true);
}

}  // namespace eng
