// Timed callbacks keyed by (target, key): every frame, every interval, or once
// after a delay. Targets do not own their entries; a node unschedules all of its
// callbacks when it is cleaned up or destroyed, and pauses them while it is off stage.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
 public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kForever = UINT_MAX;

    // Fires first after `delay` (or `interval` when there is no delay), then every
    // `interval` (0: every frame), `repeat` more times. Rescheduling a key replaces it.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAll(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // Entries scheduled while updating start in the next frame.
    void update(float dt);

 private:
    struct Entry {
        Callback callback;
        const void* target;
        std::string key;
        double interval;
        double nextFire;  // time since scheduling at which it fires next
        double elapsed = 0;
        double lastFire = 0;
        unsigned remaining;  // fires left after the next one
        bool paused;
        bool dead = false;
    };
    Entry* find(const std::string& key, const void* target) const;
    void kill(Entry& entry);
    // Drops dead entries once they are as many as the live ones, so that killing is cheap.
    void compact(bool always);

    std::vector<std::shared_ptr<Entry>> m_entries;  // in the order they fire
    // Each target's live entries, found at once: leaving a scene of n nodes costs n, not n².
    std::unordered_map<const void*, std::vector<Entry*>> m_byTarget;
    size_t m_dead = 0;
    bool m_updating = false;
};

}  // namespace eng
