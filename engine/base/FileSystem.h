// The file operations of the stored settings, behind an interface so that tests can make any
// one of them fail. Each call answers as its POSIX namesake: -1 with errno set.
#pragma once

#include <sys/types.h>

#include <string>

namespace eng {

class FileSystem {
 public:
    enum class Op { Open, Read, Write, Sync, Rename, Close, SyncFolder };

    virtual ~FileSystem() = default;
    virtual int open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void* data, size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder's entries (creations, renames) durable. Not Done: errno says why.
    enum class FolderSync { Done, CannotOpen, Failed };
    virtual FolderSync syncFolder(const std::string& dir) = 0;

    // The real one.
    static FileSystem& posix();
};

}  // namespace eng
