// Work handed over from any thread to the one that owns the queue.
//
// post() may be called from any thread at any time; runPending() runs, on the
// owner's thread, everything posted before it began, in posting order. Work posted
// while it runs (by a task or by another thread) waits for the next call, so one
// call always ends. The stage owns one and runs it once a frame on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class TaskQueue {
 public:
    using Task = std::function<void()>;

    // Any thread.
    void post(Task task);
    size_t pendingCount() const;

    // The owner's thread only.
    void runPending();
    // Drops what is waiting, unrun.
    void clear();

 private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

}  // namespace eng
