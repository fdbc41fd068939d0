/*
 * Holds timed callbacks and moves their clocks on by the frame time in update(). An entry's clock
 * starts at zero when it is scheduled and stands still while it is paused. Removal during an
 * update only marks entries dead, and the list is swept after the pass.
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
    unschedule(key, target);
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(0.0f, interval);
    // With interval 0.5 and delay 2 it fires at 2, 2.5 and 3; without a delay at 0.5, 1 and 1.5.
    entry->nextFire = delay > 0 ? delay : entry->interval;
    entry->remaining = repeat;
    entry->paused = paused;
    m_entries.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& e : m_entries)
        if (e->target == target && e->key == key) e->dead = true;
    if (!m_updating) std::erase_if(m_entries, [](const auto& e) { return e->dead; });
}

void Scheduler::unscheduleAll(const void* target) {
    for (auto& e : m_entries)
        if (e->target == target) e->dead = true;
    if (!m_updating) std::erase_if(m_entries, [](const auto& e) { return e->dead; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return !e->dead && e->target == target && e->key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    for (auto& e : m_entries)
        if (e->target == target) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& e : m_entries)
        if (e->target == target) e->paused = false;
}

void Scheduler::update(float dt) {
    m_updating = true;
    // The pass walks a copy, because a callback may schedule and so grow m_entries. The shared
    // pointers keep the entries alive until the pass ends.
    std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (auto& e : snapshot) {
        if (e->dead || e->paused) continue;
        e->elapsed += dt;
        if (e->elapsed + kEpsilon < e->nextFire) continue;
        // The callback gets the time since its own last fire, not the frame time. With interval 1,
        // a first frame of 3.5 passes 3.5 and sets nextFire to max(1 + 1, 3.5), so it fires again
        // in the next frame.
        float sinceLast = static_cast<float>(e->elapsed - e->lastFire);
        e->lastFire = e->elapsed;
        // Keep to the interval grid; after a long frame, fire again next frame at the latest.
        e->nextFire = std::max(e->nextFire + e->interval, e->elapsed);
        // A repeat of 2 makes three fires: remaining goes 2, 1, 0 and the third marks it dead.
        // This happens before the call, so the last callback may schedule its key anew.
        if (e->remaining == 0) e->dead = true;
        else if (e->remaining != kForever) --e->remaining;
        Callback callback = e->callback;  // may unschedule itself
        callback(sinceLast);
    }
    m_updating = false;
    std::erase_if(m_entries, [](const auto& e) { return e->dead; });
}

}  // namespace eng
