/*
 * Runs timed callbacks from accumulated frame time. Entries are owned by one list in firing order
 * and indexed by target through raw pointers. Cancelling takes an entry out of the index at once
 * but only marks it dead in the list, which is swept later, so callbacks may schedule and cancel
 * freely during an update.
 */
#include "engine/base/Scheduler.h"
#include "engine/base/Contract.h"

#include <algorithm>

namespace eng {
namespace {
// Frame deltas are floats; a fire time reached to within this counts as reached.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    ENG_EXPECT(!(interval < 0), "schedule \"%s\" with a negative interval %g", key.c_str(), static_cast<double>(interval));
    // Keeps one live entry per target and key, which find() relies on.
    unschedule(key, target);
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(0.0f, interval);
    // With delay 2 and interval 0.5 it fires at 2, 2.5, 3; with both 0, on the next update.
    entry->nextFire = delay > 0 ? delay : entry->interval;
    entry->remaining = repeat;
    entry->paused = paused;
    m_byTarget[target].push_back(entry.get());
    m_entries.push_back(std::move(entry));
}

Scheduler::Entry* Scheduler::find(const std::string& key, const void* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (Entry* e : it->second)
        if (e->key == key) return e;
    return nullptr;
}

void Scheduler::kill(Entry& entry) {
    entry.dead = true;
    ++m_dead;
    auto it = m_byTarget.find(entry.target);
    std::erase(it->second, &entry);
    if (it->second.empty()) m_byTarget.erase(it);
}

void Scheduler::compact(bool always) {
    // With four entries, one dead is left (2 < 4) and two are swept.
    if (m_updating || m_dead == 0 || (!always && m_dead * 2 < m_entries.size())) return;
    std::erase_if(m_entries, [](const auto& e) { return e->dead; });
    m_dead = 0;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Entry* e = find(key, target)) kill(*e);
    compact(false);
}

void Scheduler::unscheduleAll(const void* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    // Marking the whole list avoids the search through it that kill() makes for each entry.
    std::vector<Entry*> entries = std::move(it->second);
    m_byTarget.erase(it);
    for (Entry* e : entries) e->dead = true;
    m_dead += entries.size();
    compact(false);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

void Scheduler::pauseTarget(const void* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end())
        for (Entry* e : it->second) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end())
        for (Entry* e : it->second) e->paused = false;
}

void Scheduler::update(float dt) {
    m_updating = true;
    // The copy shares ownership and stays fixed while callbacks add to m_entries.
    std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (auto& e : snapshot) {
        if (e->dead || e->paused) continue;
        e->elapsed += dt;
        if (e->elapsed + kEpsilon < e->nextFire) continue;
        // A callback gets the time since its last fire, not the frame's. Missed fires merge: at
        // interval 0.1, a 0.25 frame fires once with 0.25.
        float sinceLast = static_cast<float>(e->elapsed - e->lastFire);
        e->lastFire = e->elapsed;
        // Keep to the interval grid; after a long frame, fire again next frame at the latest.
        e->nextFire = std::max(e->nextFire + e->interval, e->elapsed);
        Callback callback = e->callback;  // may unschedule itself
        // Killed before the call, so the callback can schedule the same key again and the new
        // entry survives.
        if (e->remaining == 0) kill(*e);
        else if (e->remaining != kForever) --e->remaining;
        callback(sinceLast);
    }
    m_updating = false;
    compact(true);
}

}  // namespace eng
