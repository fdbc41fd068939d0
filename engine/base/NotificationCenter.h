// Named notifications, delivered at once to every observer on the main thread.
// Observers are keyed by an owner object and go away with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Ref;

class NotificationCenter {
 public:
    using Handler = std::function<void(Ref* payload)>;

    static NotificationCenter& instance();

    void addObserver(Ref* owner, const std::string& name, Handler handler);
    void removeObserver(Ref* owner, const std::string& name);
    void removeAllObservers(Ref* owner);
    // Observers added during delivery wait for the next post; removed ones are skipped.
    void post(const std::string& name, Ref* payload = nullptr);
    int observerCount(const std::string& name) const;

 private:
    struct Observer {
        Ref* owner;
        std::string name;
        Handler handler;
        unsigned id;
    };
    std::vector<Observer> m_observers;
    unsigned m_nextId = 1;
};

}  // namespace eng
