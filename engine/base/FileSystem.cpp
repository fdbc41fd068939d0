/*
 * Forwards file calls to POSIX and builds on them a whole-file replacement. The bytes go to a
 * temporary file beside the target, which is synced, closed and then renamed over it, so a reader
 * opening the path finds the old content or the new, not a part.
 */
#include "engine/base/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
    int open(const std::string& path, int flags, mode_t mode) override { return ::open(path.c_str(), flags, mode); }
    ssize_t read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
    ssize_t write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str());
    }
    FolderSync syncFolder(const std::string& dir) override {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return FolderSync::CannotOpen;
        bool ok = ::fsync(fd) == 0;
        // close() may change errno, so the sync's own error is kept and put back for the caller.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return ok ? FolderSync::Done : FolderSync::Failed;
    }
};

}  // namespace

FileSystem& FileSystem::posix() {
    static PosixFileSystem files;
    return files;
}

// A write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the other 6.
// An interrupted call is retried; a write of zero bytes becomes EIO, or the loop might never end.
bool writeAll(FileSystem& files, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = files.write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& why, FileSystem& files) {
    const std::string temp = path + ".tmp";
    int fd = files.open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(files, fd, bytes) && files.fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    // Closed even after a failed write, to release the descriptor, but the first error stays in
    // `why`.
    if (files.close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok && files.rename(temp, path) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place whatever this gives; only a power loss could still undo it.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, so the current folder is synced.
    files.syncFolder(folder.empty() ? "." : folder);
    return true;
}

}  // namespace eng
