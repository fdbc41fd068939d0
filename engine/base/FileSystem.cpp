#include "engine/base/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

}  // namespace eng
