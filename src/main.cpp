// The desktop program: the game in a window, or headless for screenshots and scripts.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/AppDelegate.h"
#include "app/Calendar.h"
#include "app/CommandLine.h"
#include "app/ErrorScene.h"
#include "app/GameName.h"
#include "app/Navigation.h"
#include "app/RandomStreams.h"
#include "app/automation/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/backend/Backend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/scene/Stage.h"
#include "levels/LevelFiles.h"
#include "platform/DesktopSdkHost.h"

namespace {

// The link names the running executable, so /opt/game/reef gives /opt/game/res whatever the
// working directory is. When it cannot be read, the answer is `res` relative to the working
// directory.
std::string resourcesBesideProgram() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("res") : (exe.parent_path() / "res").string();
}

eng::Scene* openLevel(const CommandLine::SetLevel& ref) {
    levelfile::LevelRef level = levelfile::refTo(ref.set, ref.level);
    if (!level) {
        eng::log("cannot open level %s:%d", ref.set.c_str(), ref.level);
        return nullptr;
    }
    return navigation::levelScene(level);
}

}  // namespace

// Checks what can be refused first, then sets up the services, runs the loop and takes everything
// down. It returns 0 for help, 2 for a bad command line, date or resource tree, and 1 for a script
// that cannot be loaded, a script that failed or an error screen; otherwise the loop's own status.
int main(int argc, char** argv) {
    CommandLine cl = CommandLine::parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "reefwright: %s\n%s", cl.error.c_str(), CommandLine::usage());
        return 2;
    }
    // The test itself fixes the date; without a given date the calendar is left alone.
    if (cl.today && !Calendar::getInstance()->setFixedDate(cl.today->year, cl.today->month, cl.today->day)) {
        std::fprintf(stderr, "reefwright: --today: no such date\n");
        return 2;
    }
    // A given seed of 0 is used as it is; only an absent one falls back to the clock.
    randomStreams::seed(cl.seed ? *cl.seed : randomStreams::clockSeed());
    const std::string res = cl.resDir.empty() ? resourcesBesideProgram() : cl.resDir;
    if (std::string problem = CommandLine::resourceTreeProblem(res); !problem.empty()) {
        std::fprintf(stderr, "reefwright: %s %s: %s\n", cl.resDir.empty() ? "resource tree" : "--res", res.c_str(),
                     problem.c_str());
        return 2;
    }

    // The script is read here, so a bad one ends the program before settings, sound or the app are
    // touched. Its runner needs the app and is made further down.
    std::unique_ptr<automation::ScriptRunner> runner;
    std::optional<automation::Script> script;
    if (!cl.script.empty()) {
        std::string error;
        script = automation::loadScript(cl.script, error);
        if (!script) {
            std::fprintf(stderr, "reefwright: %s\n", error.c_str());
            return 1;
        }
    }

    eng::Files::instance().setRoot(res);
    eng::SettingsStore::instance().open(cl.dataDir.empty() ? eng::SettingsStore::defaultDataDir(kDataFolderName) : cl.dataDir);
    // The result is not checked because a failed start is not fatal: platform calls then give
    // their defaults.
    if (!cl.sdkClasspath.empty()) DesktopSdkHost::start(cl.sdkClasspath);
    eng::setTextRasterizer(eng::createSdlText());
    if (cl.headless) eng::log("headless: sound is silent");
    else eng::Audio::instance().setBackend(eng::createSdlAudio());

    AppDelegate& app = AppDelegate::onNativeLoad();
    // The level is opened when the app calls this, not here; the lambda carries its own copy of
    // the reference.
    if (cl.playLevel) app.setFirstScene([first = *cl.playLevel] { return openLevel(first); });

    // Made for windowed runs too. Fractions of the size are dropped, and `options` gets only a
    // plain pointer, so this owner must outlive the run.
    std::unique_ptr<eng::Renderer> offscreen =
        eng::createOffscreenRenderer(static_cast<int>(cl.windowSize.width), static_cast<int>(cl.windowSize.height));
    eng::RunOptions options;
    options.title = kGameTitle;
    options.windowSize = cl.windowSize;
    options.frames = cl.frames;
    options.screenshot = cl.screenshot;
    options.offscreen = offscreen.get();
    if (script) runner = std::make_unique<automation::ScriptRunner>(std::move(*script), app, std::cout, std::cerr);
    else if (cl.headless && cl.frames == 0) options.frames = 1;
    // Headless, nobody would see the error screen: stop there and fail.
    options.afterFrame = [&runner, headless = cl.headless](const eng::RunContext& c) {
        // Once a headless run has failed, the script gets no more frames. In a window it keeps
        // running.
        if (headless && !ErrorScene::failure().empty()) eng::Stage::instance().requestQuit();
        else if (runner) runner->afterFrame(c);
    };
    eng::Stage::instance().setSafeInsets({cl.safeArea.width, cl.safeArea.height});
    int status = cl.headless ? eng::runHeadless(app, options) : eng::runWindowed(app, options);
    // A failed script turns even a loop status of 0 into 1.
    if (runner && runner->hasFailed()) status = 1;
    // A save that failed during play gets one more try on the way out.
    if (!eng::SettingsStore::instance().flush()) std::fprintf(stderr, "reefwright: the last changes could not be saved\n");
    if (!ErrorScene::failure().empty()) {
        std::fprintf(stderr, "reefwright: %s\n", ErrorScene::failure().c_str());
        status = 1;
    }

    // The stage is reset first, while the app, the Java machine, the renderer, the sound and the
    // text rasterizer still exist.
    eng::Stage::instance().reset();
    AppDelegate::destroy();
    DesktopSdkHost::shutdown();
    offscreen.reset();
    eng::Audio::instance().setBackend(nullptr);
    eng::setTextRasterizer(nullptr);
    return status;
}
