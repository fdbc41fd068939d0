/*
 * Plays a parsed script against the running game. On each frame afterFrame starts commands one
 * after another until one of them returns a task that needs more frames; that task is then stepped
 * once a frame until it reports it is done, and the next command starts in the same frame. Tasks
 * read the time through now() and send touches through the stage's dispatcher. The first failure,
 * or the end of the script, goes through finish(), which drops the task and asks the stage to
 * quit.
 */
#include "app/automation/ScriptRunner.h"

#include <climits>
#include <fstream>
#include <ostream>

#include "app/automation/BoardSolver.h"
#include "app/automation/SceneQueries.h"
#include "engine/base/SettingsStore.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/FrameCapture.h"
#include "engine/scene/Stage.h"
#include "puzzle/Board.h"

namespace automation {
namespace {

using eng::TouchPhase;
using eng::Vec2;

void touch(TouchPhase phase, Vec2 at) { eng::Stage::instance().events().dispatchTouch(phase, at); }

std::string point(Vec2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.1f, %.1f)", p.x, p.y);
    return s;
}

class Wait : public ScriptRunner::Task {
 public:
    explicit Wait(double seconds) : m_seconds(seconds) {}
    bool step(ScriptRunner& r) override {
        // The end time is fixed on the first step, as the constructor has no clock; -1 means not
        // started.
        if (m_end < 0) m_end = r.now() + m_seconds;
        // The small tolerance keeps a rounding error in the time from costing an extra frame.
        return r.now() >= m_end - 1e-6;
    }

 private:
    double m_seconds;
    double m_end = -1;
};

// Press, then release one frame later, at the same point.
class Tap : public ScriptRunner::Task {
 public:
    explicit Tap(Vec2 at) : m_at(at) {}
    bool step(ScriptRunner&) override {
        touch(m_pressed ? TouchPhase::ended : TouchPhase::began, m_at);
        bool done = m_pressed;
        m_pressed = true;
        return done;
    }

 private:
    Vec2 m_at;
    bool m_pressed = false;
};

// Press at `from`, move a step every frame for `seconds`, move to `to` and release there.
class Drag : public ScriptRunner::Task {
 public:
    Drag(Vec2 from, Vec2 to, double seconds) : m_from(from), m_to(to), m_seconds(seconds) {}
    bool step(ScriptRunner& r) override {
        if (m_start < 0) {
            m_start = r.now();
            touch(TouchPhase::began, m_from);
            return false;
        }
        // A drag of no duration counts as complete at once, which also avoids dividing by zero.
        // With x going from 100 to 400 in 0.3 s, a frame 0.1 s after the press moves to 200.
        double t = m_seconds > 0 ? (r.now() - m_start) / m_seconds : 1;
        if (t < 1 - 1e-6) {
            touch(TouchPhase::moved, m_from + (m_to - m_from) * static_cast<float>(t));
            return false;
        }
        // Frames seldom fall exactly on the end time, so a last move to the exact target comes
        // before the release.
        touch(TouchPhase::moved, m_to);
        touch(TouchPhase::ended, m_to);
        return true;
    }

 private:
    Vec2 m_from, m_to;
    double m_seconds;
    double m_start = -1;
};

// Every tray piece dragged onto its place in the drawn solution, one after another.
class Solve : public ScriptRunner::Task {
 public:
    bool step(ScriptRunner& r) override {
        // Looked up again on each step rather than kept, because the scene can change between
        // frames.
        Board* board = findBoard();
        if (!board) {
            r.fail("solve: expected a board on screen, found none");
            return true;
        }
        if (m_drag) {
            if (!m_drag->step(r)) return false;
            m_drag.reset();
            // The release has just been sent; a piece still in the tray now means that the board
            // refused the drop.
            if (!isPlaced(*board, m_color)) {
                r.fail("solve: expected the board to take the piece of colour " + std::to_string(m_color) +
                       " dropped at " + point(m_to) + ", found it back in the tray");
                return true;
            }
        }
        // No move is planned while the board is busy. The wait is timed from the first busy step
        // and cleared once the board is free, so each wait gets its own 5 s.
        if (board->isBusy()) {
            if (m_waitedSince < 0) m_waitedSince = r.now();
            if (r.now() - m_waitedSince < 5) return false;
            r.fail("solve: expected the board to settle, found a piece still flying back after 5 s");
            return true;
        }
        m_waitedSince = -1;
        std::string error;
        // A board that is already winning is asked for no move; that leaves both move and error
        // empty and leads to the completeness check below.
        std::optional<PieceMove> move = board->isWinning() ? std::nullopt : nextMove(*board, error);
        if (!error.empty()) {
            r.fail("solve: " + error);
            return true;
        }
        if (!move) {
            if (!isComplete(*board)) r.fail("solve: expected a complete board, found free cells with the tray empty");
            return true;
        }
        m_color = move->color;
        m_to = move->to;
        // In the drag command's own words, so that the moves can be replayed elsewhere (a browser).
        char line[96];
        std::snprintf(line, sizeof line, "solve: drag %.1f %.1f %.1f %.1f", move->from.x, move->from.y, move->to.x,
                      move->to.y);
        r.out() << line << std::endl;
        m_drag = std::make_unique<Drag>(move->from, move->to, 0.25);
        // Presses in the same frame in which the move was planned. The result can be ignored,
        // since the first step of a Drag returns false.
        m_drag->step(r);
        return false;
    }

 private:
    std::unique_ptr<Drag> m_drag;
    int m_color = 0;
    Vec2 m_to;
    double m_waitedSince = -1;
};

// Reads the key twice with different defaults. A stored 7 comes back as 7 both times; a missing
// key gives back each default, and the difference shows that it is absent.
std::string settingFound(const std::string& key, bool asBool) {
    eng::SettingsStore& s = eng::SettingsStore::instance();
    if (asBool) {
        bool a = s.getBool(key, false), b = s.getBool(key, true);
        return a != b ? "absent" : (a ? "true" : "false");
    }
    int a = s.getInt(key, INT_MIN), b = s.getInt(key, INT_MAX);
    return a != b ? "absent" : std::to_string(a);
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, eng::Application& app, std::ostream& out, std::ostream& err)
    : m_script(std::move(script)), m_app(app), m_out(out), m_err(err) {}

ScriptRunner::~ScriptRunner() = default;

// Only the first failure is kept and printed. finish() destroys the running task, so a task that
// calls this must return at once without touching its own members. The line is 0 when no command
// has started.
void ScriptRunner::fail(const std::string& what) {
    if (hasFailed()) return;
    int line = m_current ? m_current->line : 0;
    m_failure = m_script.file + ":" + std::to_string(line) + ": " + what;
    m_err << m_failure << std::endl;
    finish();
}

void ScriptRunner::finish() {
    m_finished = true;
    m_task.reset();
    eng::Stage::instance().requestQuit();
}

void ScriptRunner::afterFrame(const eng::RunContext& context) {
    m_now = context.time;
    m_renderer = context.renderer;
    // Commands without a task run back to back within one frame. A new task gets its first step in
    // the frame that starts it, and the loop returns only when a task needs another frame.
    while (!m_finished) {
        if (m_task) {
            if (!m_task->step(*this)) return;
            m_task.reset();
            continue;
        }
        if (m_next >= m_script.commands.size()) {
            finish();
            return;
        }
        // Points into m_script.commands, which must not change while the script runs.
        m_current = &m_script.commands[m_next++];
        std::unique_ptr<Task> task = start(*m_current);
        if (task && !m_finished) m_task = std::move(task);
    }
}

std::unique_ptr<ScriptRunner::Task> ScriptRunner::start(const Command& c) {
    const auto& n = c.numbers;
    eng::EventDispatcher& events = eng::Stage::instance().events();
    switch (c.op) {
        // The parser has checked how many numbers each command holds, so they are indexed
        // directly.
        case Op::wait: return std::make_unique<Wait>(n[0]);
        case Op::tap: return std::make_unique<Tap>(Vec2{n[0], n[1]});
        case Op::drag: return std::make_unique<Drag>(Vec2{n[0], n[1]}, Vec2{n[2], n[3]}, n[4]);
        case Op::solve: return std::make_unique<Solve>();
        case Op::tapNode: {
            eng::Node* node = frontMostShown(c.text);
            if (!node) {
                fail("tap-node " + c.text + ": expected a visible node of that name, found " +
                     (anyNamed(c.text) ? "only hidden ones" : "none"));
                return nullptr;
            }
            // The point is worked out once, so press and release hit the same spot even if the
            // node moves in between.
            return std::make_unique<Tap>(centreInWorld(*node));
        }
        case Op::keyBack:
            events.dispatchKey(eng::KeyCode::back, true);
            events.dispatchKey(eng::KeyCode::back, false);
            return nullptr;
        case Op::background: m_app.applicationDidEnterBackground(); return nullptr;
        case Op::foreground: m_app.applicationWillEnterForeground(); return nullptr;
        case Op::screenshot:
            if (!eng::saveScreenshot(m_renderer, c.text)) fail("screenshot " + c.text + ": expected a picture, found none");
            return nullptr;
        case Op::dump:
            if (c.text.empty()) {
                dumpScene(m_out);
            } else {
                std::ofstream file(c.text);
                dumpScene(file);
                // Tested after writing, so it catches both a file that did not open and a write
                // that failed.
                if (!file) fail("dump " + c.text + ": cannot write the file");
            }
            return nullptr;
        case Op::expectNode: {
            // One shown node is enough for "visible"; "hidden" means the name exists but no node
            // of that name is shown.
            std::string found = frontMostShown(c.text) ? "visible" : anyNamed(c.text) ? "hidden" : "absent";
            if (found != c.expected) fail("expected node " + c.text + " " + c.expected + ", found " + found);
            return nullptr;
        }
        case Op::expectSetting: {
            // The expected word decides how the setting is read: true or false as a bool, anything
            // else as an integer.
            std::string found = settingFound(c.text, c.expected == "true" || c.expected == "false");
            if (found != c.expected) fail("expected setting " + c.text + " = " + c.expected + ", found " + found);
            return nullptr;
        }
        case Op::expectScene: {
            eng::Node* top = topLayer();
            std::string found = top ? className(*top) : "no scene";
            if (found != currentClassName(c.text)) fail("expected scene " + c.text + ", found " + found);
            return nullptr;
        }
        case Op::echo: m_out << c.text << std::endl; return nullptr;
    }
    return nullptr;
}

}  // namespace automation
