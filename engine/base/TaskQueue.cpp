/*
 * Holds the lock only while the vector is touched, so waiting tasks run and are destroyed outside
 * it.
 */
#include "engine/base/TaskQueue.h"

#include <utility>

namespace eng {

void TaskQueue::post(Task task) {
    if (!task) return;
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

size_t TaskQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

void TaskQueue::runPending() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_tasks);
    }
    for (Task& task : batch) task();  // unlocked: a task may post again
}

void TaskQueue::clear() {
    // Declared outside the locked block so that the tasks' captures are destroyed after the lock
    // is released.
    std::vector<Task> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_tasks);
    }
}

}  // namespace eng
