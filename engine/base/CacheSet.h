// Caches of loaded files, one per kind, held by their owner (the stage) and all
// dropped together when it resets, so nothing read for one run outlives it.
// A kind is any default-constructible type; it is made on first use.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace eng {

class CacheSet {
 public:
    template <class T>
    T& get() {
        auto& slot = m_caches[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slot).value;
    }
    template <class T>
    void drop() { m_caches.erase(std::type_index(typeid(T))); }
    void clear() { m_caches.clear(); }

 private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder : Slot {
        T value;
    };
    std::map<std::type_index, std::unique_ptr<Slot>> m_caches;
};

}  // namespace eng
