/*
 * Keeps a flat list of observers, each with an owner, a name and an id, and delivers a post by
 * calling the matching handlers in turn before it returns. Registering marks the owner, and its
 * destructor removes the entries when that mark is set.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* owner, const std::string& name, Handler handler) {
    owner->m_observes = true;
    m_observers.push_back({owner, name, std::move(handler), m_nextId++});
}

void NotificationCenter::removeObserver(Ref* owner, const std::string& name) {
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeAllObservers(Ref* owner) {
    std::erase_if(m_observers, [&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::post(const std::string& name, Ref* payload) {
    // A handler may add or remove observers, which can move or free the list's elements. So the
    // ids are fixed first, and each is looked up again just before its call.
    std::vector<unsigned> ids;
    for (const auto& o : m_observers)
        if (o.name == name) ids.push_back(o.id);
    for (unsigned id : ids) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const Observer& o) { return o.id == id; });
        if (it == m_observers.end()) continue;
        Handler handler = it->handler;  // the observer may remove itself while handling
        handler(payload);
    }
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(m_observers.begin(), m_observers.end(),
                                          [&](const Observer& o) { return o.name == name; }));
}

}  // namespace eng
