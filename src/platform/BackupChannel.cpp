// The desktop's backup: one file, reefwright-progress.dat, in the data folder's parent (beside
// the data folder, outside what the store manages), named on screen.
#include "platform/BackupChannel.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace fs = std::filesystem;

namespace backupChannel {
namespace {

std::string backupPath() {
    fs::path data(eng::SettingsStore::instance().dataDir());
    fs::path parent = data.has_parent_path() ? data.parent_path() : fs::path(".");
    return (parent / "reefwright-progress.dat").string();
}

}  // namespace

bool hasCodeDialog() { return false; }

std::string save(const std::string& file) {
    std::string path = backupPath(), why;
    if (!eng::replaceFile(path, file, why)) {
        eng::log("backup: cannot write %s (%s)", path.c_str(), why.c_str());
        return "Cannot save to " + path + " (" + why + ").";
    }
    eng::log("backup: progress saved to %s", path.c_str());
    return "Progress saved to " + path;
}

void pick(std::function<void(std::string)> got, std::function<void(std::string)> told) {
    std::string path = backupPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        told("No backup to restore: " + path + " is not there.");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    got(bytes.str());
}

void showCode(const std::string&, std::function<void(std::string)>) {}

void restore(const std::string& file, std::function<void(bool, std::string)> done) {
    // Through the store's own save: the progress it replaces becomes settings.bak, and a run that
    // does not save (another copy saves here, or the progress could not be read) refuses.
    std::optional<eng::SettingsMap> values = eng::decodeSettings(file);
    if (!values || !eng::SettingsStore::instance().replaceAll(std::move(*values))) {
        done(false, "Cannot restore: the progress cannot be saved here now; nothing was changed.");
        return;
    }
    eng::log("backup: progress restored from %s", backupPath().c_str());
    done(true, "Progress restored from " + backupPath());
}

}  // namespace backupChannel
