// The desktop program: the game in a window, or headless.
#include <cstdio>
#include <filesystem>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "engine/backend/Backend.h"
#include "engine/base/Files.h"
#include "engine/base/SettingsStore.h"
#include "engine/scene/Stage.h"
#include "platform/DesktopSdkHost.h"

namespace {

std::string resourcesBesideProgram() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("res") : (exe.parent_path() / "res").string();
}

}  // namespace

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

    eng::Files::instance().setRoot(cl.resDir.empty() ? resourcesBesideProgram() : cl.resDir);
    eng::SettingsStore::instance().open(cl.dataDir.empty() ? eng::SettingsStore::defaultDataDir() : cl.dataDir);
    if (!cl.sdkClasspath.empty()) DesktopSdkHost::start(cl.sdkClasspath);

    AppDelegate& app = AppDelegate::onNativeLoad();
    eng::RunOptions options;
    options.title = "Reefwright";
    options.windowSize = cl.windowSize;
    options.frames = cl.frames;
    int status = cl.headless ? eng::runHeadless(app, options) : eng::runWindowed(app, options);

    eng::Stage::instance().reset();
    AppDelegate::destroy();
    DesktopSdkHost::shutdown();
    return status;
}
