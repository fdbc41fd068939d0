// Runs an automation script against the running game, a little every frame: the
// backend calls afterFrame() after each frame, and commands that take time (wait,
// tap, drag, solve) go on over the following frames. Input goes through the
// engine's event dispatcher, as a player's would. When the script ends the
// program is asked to quit; a failed expect stops it with a message naming the
// line, what was expected and what was found.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/automation/Script.h"
#include "engine/backend/Application.h"
#include "engine/backend/Backend.h"

namespace automation {

class ScriptRunner {
 public:
    // Echo and dump go to `out`, failures to `err`.
    ScriptRunner(Script script, eng::Application& app, std::ostream& out, std::ostream& err);
    ~ScriptRunner();

    void afterFrame(const eng::RunContext& context);

    bool isFinished() const { return m_finished; }
    bool hasFailed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

    // A command that goes on over several frames; step() returns true once it is done.
    struct Task {
        virtual ~Task() = default;
        virtual bool step(ScriptRunner& runner) = 0;
    };
    // For tasks.
    double now() const { return m_now; }
    std::ostream& out() { return m_out; }
    void fail(const std::string& what);

 private:
    // Runs one command at once, or hands back the task that carries it on.
    std::unique_ptr<Task> start(const Command& c);
    void finish();

    Script m_script;
    eng::Application& m_app;
    std::ostream& m_out;
    std::ostream& m_err;
    size_t m_next = 0;
    const Command* m_current = nullptr;
    std::unique_ptr<Task> m_task;
    double m_now = 0;
    eng::Renderer* m_renderer = nullptr;
    bool m_finished = false;
    std::string m_failure;
};

}  // namespace automation
