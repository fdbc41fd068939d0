/*
 * Deletes objects whose count has reached zero, after dropping their observer entries, and
 * releases the references parked in the autorelease pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/NotificationCenter.h"

namespace eng {

Ref::~Ref() {
    if (m_alive) *m_alive = false;
    if (m_observes) NotificationCenter::instance().removeAllObservers(this);
}

void Ref::destroy() { delete this; }

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<bool>& Ref::aliveToken() {
    if (!m_alive) m_alive = std::make_shared<bool>(true);
    return m_alive;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others.
    while (!m_objects.empty()) {
        // Swapping leaves m_objects empty for such late additions, so they cannot disturb the
        // inner loop; they form the next batch.
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace eng
