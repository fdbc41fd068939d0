// The desktop's backup: one file, reefwright-progress.dat, in the data folder's parent (beside
// the data folder, outside what the store manages), named on screen.
#include "platform/BackupChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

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

// Writes `bytes` to `path` so that a kill leaves the old file or the new one: a synced
// temporary beside it, renamed over it, and the folder synced.
bool writeWhole(const std::string& path, const std::string& bytes, std::string& why) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    ::close(fd);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    fs::path folder = fs::path(path).parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool hasCodeDialog() { return false; }

std::string save(const std::string& file) {
    std::string path = backupPath(), why;
    if (!writeWhole(path, file, why)) {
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
