/*
 * Launches the app twice on one settings folder and checks that the seeded two hints are reported
 * the first time only, while the stored count stays two.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/scene/Stage.h"

namespace fs = std::filesystem;

namespace {

TEST(FirstRunReport, OnlyTheFirstLaunchReportsTheSeededHints) {
    // The process id keeps simultaneous runs apart.
    fs::path dir = fs::temp_directory_path() / ("reef-first-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string report = R"([{"propsId":"PointOut","propsLeft":2}])";
    for (bool first : {true, false}) {
        eng::SettingsStore::instance().open(dir.string());
        eng::Stage::instance().reset();
        // Without this the first launch's report would still be found in the second round.
        eng::logsink::clear();
        ASSERT_TRUE(AppDelegate::onNativeLoad().applicationDidFinishLaunching());
        EXPECT_EQ(eng::logsink::contains(report), first);
        EXPECT_EQ(saved::get(keys::pointOut), 2);
    }
    eng::Stage::instance().reset();
    AppDelegate::destroy();
    fs::remove_all(dir);
}

}  // namespace

