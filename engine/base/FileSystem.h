// The file operations of the stored settings and of whole-file writes, behind an interface so
// that tests can make any one of them fail. Each call answers as its POSIX namesake: -1 with
// errno set.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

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

// Writes all of bytes to fd, again where a write was cut short. False with errno set.
bool writeAll(FileSystem& files, int fd, std::string_view bytes);

// Puts bytes at path so that a kill at any instant leaves the old file or the new one: a synced
// temporary beside it (path + ".tmp"), renamed over it, then the folder synced where it can be.
// False with the reason in why, the temporary gone and the old file as it was.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& why,
                 FileSystem& files = FileSystem::posix());

}  // namespace eng
