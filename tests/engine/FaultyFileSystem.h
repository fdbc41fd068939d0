// The real file operations, except those told to fail: the Nth call of a kind, or every call of
// a kind on a path containing some text. Records each call in order.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"

class FaultyFileSystem final : public eng::FileSystem {
 public:
    struct Call {
        Op op;
        std::string path;  // the file (for Rename: its source)
        bool failed;
    };

    // Fails the nth call (from 1) of op, counted from now.
    void failNth(Op op, int nth, int error) {
        m_counts.clear();
        m_nth = {op, nth, error};
    }
    // Fails every call of op on a path containing pathPart, or only the first `times` of them.
    void failAllOn(Op op, std::string pathPart, int error, int times = -1) {
        m_paths = {op, std::move(pathPart), error, times};
    }
    void clearFaults() {
        m_nth = {};
        m_paths = {};
    }
    int count(Op op) const {
        auto it = m_counts.find(op);
        return it == m_counts.end() ? 0 : it->second;
    }
    std::vector<Call> calls;

    int open(const std::string& path, int flags, mode_t mode) override {
        if (fails(Op::Open, path)) return -1;
        int fd = posix().open(path, flags, mode);
        if (fd >= 0) m_fileOf[fd] = path;
        return fd;
    }
    ssize_t read(int fd, void* buffer, size_t size) override {
        return fails(Op::Read, pathOf(fd)) ? -1 : posix().read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        return fails(Op::Write, pathOf(fd)) ? -1 : posix().write(fd, data, size);
    }
    int fsync(int fd) override { return fails(Op::Sync, pathOf(fd)) ? -1 : posix().fsync(fd); }
    int close(int fd) override {
        bool fail = fails(Op::Close, pathOf(fd));
        m_fileOf.erase(fd);
        int result = posix().close(fd);  // a failed close still frees the descriptor
        if (fail) errno = m_error;
        return fail ? -1 : result;
    }
    int rename(const std::string& from, const std::string& to) override {
        return fails(Op::Rename, from + " -> " + to) ? -1 : posix().rename(from, to);
    }
    FolderSync syncFolder(const std::string& dir) override {
        return fails(Op::SyncFolder, dir) ? m_folderFault : posix().syncFolder(dir);
    }
    // How a failed folder sync fails: the folder cannot be opened, or its sync fails.
    void setFolderFault(FolderSync fault) { m_folderFault = fault; }

 private:
    struct Nth {
        Op op = Op::Open;
        int nth = 0;
        int error = 0;
    };
    struct OnPath {
        Op op = Op::Open;
        std::string part;
        int error = 0;
        int times = -1;  // -1: every time
    };
    std::string pathOf(int fd) const {
        auto it = m_fileOf.find(fd);
        return it == m_fileOf.end() ? std::string() : it->second;
    }
    bool fails(Op op, const std::string& path) {
        int n = ++m_counts[op];
        bool onPath = !m_paths.part.empty() && m_paths.times != 0 && op == m_paths.op &&
                      path.find(m_paths.part) != std::string::npos;
        if (onPath && m_paths.times > 0) --m_paths.times;
        bool fail = (m_nth.nth > 0 && op == m_nth.op && n == m_nth.nth) || onPath;
        calls.push_back({op, path, fail});
        if (fail) m_error = errno = (m_nth.nth > 0 && op == m_nth.op && n == m_nth.nth) ? m_nth.error : m_paths.error;
        return fail;
    }

    std::map<Op, int> m_counts;
    std::map<int, std::string> m_fileOf;
    Nth m_nth;
    OnPath m_paths;
    int m_error = 0;
    FolderSync m_folderFault = FolderSync::Failed;
};
