// Files that arrive after the start. The browser build downloads what the home screen needs
// first and the rest while the player is on it; everywhere else every file is there at once.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

namespace eng {

class LateFiles {
 public:
    static LateFiles& instance();

    // Some files are still on their way (said before the first frame).
    void expect() { m_pending = true; }
    bool pending() const { return m_pending; }
    // They are in: runs what waited for them, in the order it was given.
    void arrived();
    // Runs `work` now when nothing is on its way, else once everything has arrived.
    void whenArrived(std::function<void()> work);
    void reset();  // nothing pending, nothing waiting (tests)

 private:
    bool m_pending = false;
    std::vector<std::function<void()>> m_waiting;
};

}  // namespace eng
