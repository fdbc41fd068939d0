/*
 * Holds back at most one screen request while files are on their way and runs it when ready() is
 * called.
 */
#include "app/Arrival.h"

#include <utility>

namespace arrival {

namespace {
struct State {
    bool ready = true;
    std::function<void()> waiting;
    std::function<void(bool)> mark;
};

State& state() {
    static State s;
    return s;
}

void showMark(bool shown) {
    if (state().mark) state().mark(shown);
}
}  // namespace

void expectRest() { state().ready = false; }

void ready() {
    State& s = state();
    if (s.ready) return;
    s.ready = true;
    // Taken out and cleared before it runs, with ready already true, so a screen that calls open()
    // itself gets through at once.
    std::function<void()> screen = std::move(s.waiting);
    s.waiting = nullptr;
    if (!screen) return;
    showMark(false);
    screen();
}

bool isReady() { return state().ready; }

void open(std::function<void()> screen) {
    State& s = state();
    if (s.ready) {
        screen();
        return;
    }
    if (!s.waiting) showMark(true);
    s.waiting = std::move(screen);
}

void setWaitingMark(std::function<void(bool shown)> mark) { state().mark = std::move(mark); }

void reset() { state() = State{}; }

}  // namespace arrival
