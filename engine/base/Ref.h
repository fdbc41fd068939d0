// Reference counting for engine objects.
//
// Life of an object: a factory creates it with count 1 and hands it to the
// autorelease pool, which drops that reference at the end of the frame. Whoever
// keeps the object (a parent node, a cache, the action manager) retains it.
// WeakPtr observes an object without keeping it alive: anything that may
// outlive its target (timers, platform answers, async loads) holds one.
#pragma once

#include <cassert>
#include <memory>
#include <vector>

namespace eng {

class Ref {
 public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_count; }
    // Inline: the frame's loops retain and release around every step.
    void release() {
        assert(m_count > 0);
        if (--m_count == 0) destroy();
    }
    Ref* autorelease();
    int referenceCount() const { return m_count; }

 protected:
    Ref() = default;
    virtual ~Ref();

 private:
    template <class T> friend class WeakPtr;
    friend class NotificationCenter;

    const std::shared_ptr<bool>& aliveToken();
    void destroy();

    int m_count = 1;
    bool m_observes = false;        // registered with the notification centre
    std::shared_ptr<bool> m_alive;  // made on the first WeakPtr
};

// Drops one reference of every object handed to it when drained (end of frame).
class AutoreleasePool {
 public:
    static AutoreleasePool& instance();
    void add(Ref* object) { m_objects.push_back(object); }
    void drain();
    ~AutoreleasePool() { drain(); }

 private:
    std::vector<Ref*> m_objects;
};

template <class T>
class WeakPtr {
 public:
    WeakPtr() = default;
    WeakPtr(T* object) { reset(object); }  // NOLINT: implicit on purpose
    void reset(T* object) {
        m_object = object;
        m_alive = object ? std::weak_ptr<bool>(static_cast<Ref*>(object)->aliveToken()) : std::weak_ptr<bool>();
    }
    // The object, or null once it has been destroyed.
    T* get() const { return m_alive.expired() ? nullptr : m_object; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

 private:
    T* m_object = nullptr;
    std::weak_ptr<bool> m_alive;
};

// Owning handle for engine objects kept outside the scene graph (retains; releases on reset).
template <class T>
class RefPtr {
 public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) { if (m_object) m_object->retain(); }  // NOLINT
    RefPtr(const RefPtr& o) : RefPtr(o.m_object) {}
    RefPtr& operator=(const RefPtr& o) { reset(o.m_object); return *this; }
    ~RefPtr() { reset(nullptr); }
    void reset(T* object) {
        if (object) object->retain();
        if (m_object) m_object->release();
        m_object = object;
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

 private:
    T* m_object = nullptr;
};

}  // namespace eng
