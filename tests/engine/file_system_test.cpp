// The real file layer under the stored settings: its failures answer as the POSIX calls do, so
// the store's diagnostics name the true cause; and the store on it in a folder it may not write.
#include "engine/base/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "tests/engine/FaultyFileSystem.h"
#include "tests/engine/SettingsFolder.h"

namespace fs = std::filesystem;
using eng::FileSystem;

namespace {

class PosixFiles : public SettingsFolderTest {
 protected:
    FileSystem& files = FileSystem::posix();
};

TEST_F(PosixFiles, AFileWrittenSyncedAndRenamedReadsBack) {
    std::string temp = (m_root / "a.tmp").string(), current = (m_root / "a").string();
    writeFile(current, "old");
    int fd = files.open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(files.write(fd, "new", 3), 3);
    EXPECT_EQ(files.fsync(fd), 0);
    EXPECT_EQ(files.close(fd), 0);
    EXPECT_EQ(files.rename(temp, current), 0);  // over the old one
    EXPECT_EQ(files.syncFolder(m_root.string()), eng::FileSystem::FolderSync::Done);
    fd = files.open(current, O_RDONLY | O_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    char bytes[8] = {};
    EXPECT_EQ(files.read(fd, bytes, sizeof bytes), 3);
    EXPECT_STREQ(bytes, "new");
    EXPECT_EQ(files.close(fd), 0);
    EXPECT_FALSE(fs::exists(temp));
}

// Each failure: the failing answer and the errno a caller reports.
TEST_F(PosixFiles, FailuresAnswerWithTheirErrno) {
    writeFile(m_root / "plain", "x");
    int closed = files.open((m_root / "plain").string(), O_RDONLY | O_CLOEXEC, 0);
    ASSERT_GE(closed, 0);
    ASSERT_EQ(files.close(closed), 0);
    char byte = 0;
    const std::string missing = (m_root / "missing").string(), plain = (m_root / "plain").string();
    constexpr auto CannotOpen = eng::FileSystem::FolderSync::CannotOpen;
    struct Case {
        const char* name;
        std::function<bool()> fails;  // true when the call answered with its failure
        int error;
    } cases[] = {
        {"open of a missing file", [&] { return files.open(missing, O_RDONLY, 0) == -1; }, ENOENT},
        {"open under a missing folder", [&] { return files.open(missing + "/f", O_WRONLY | O_CREAT, 0644) == -1; }, ENOENT},
        {"open under a regular file", [&] { return files.open(plain + "/f", O_WRONLY | O_CREAT, 0644) == -1; }, ENOTDIR},
        {"write to a closed fd", [&] { return files.write(closed, "x", 1) == -1; }, EBADF},
        {"read from a closed fd", [&] { return files.read(closed, &byte, 1) == -1; }, EBADF},
        {"sync of a closed fd", [&] { return files.fsync(closed) == -1; }, EBADF},
        {"close of a closed fd", [&] { return files.close(closed) == -1; }, EBADF},
        {"rename onto a missing folder", [&] { return files.rename(plain, missing + "/plain") == -1; }, ENOENT},
        {"rename of a missing file", [&] { return files.rename(missing, plain) == -1; }, ENOENT},
        {"syncFolder of a missing folder", [&] { return files.syncFolder(missing) == CannotOpen; }, ENOENT},
        {"syncFolder of a regular file", [&] { return files.syncFolder(plain) == CannotOpen; }, ENOTDIR},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_TRUE(c.fails()) << c.name;
        EXPECT_EQ(errno, c.error) << c.name << ": " << std::strerror(errno);
    }
    EXPECT_EQ(readFile(plain), "x") << "the failed renames left it alone";
    EXPECT_FALSE(fs::exists(missing));
}

// A whole file put in place: the new bytes once it succeeds; whatever step fails, the old file as
// it was, no temporary left beside it and the reason of that step. Only the folder's sync may
// fail after the rename, which has already put the new file in place.
TEST_F(PosixFiles, AReplacedFileIsTheOldOrTheNewOneWhateverStepFails) {
    using Op = FileSystem::Op;
    const std::string path = (m_root / "backup.dat").string();
    struct Case {
        Op op;
        int error;
        bool replaced;
    } cases[] = {
        {Op::Open, EACCES, false}, {Op::Write, ENOSPC, false}, {Op::Sync, EIO, false},
        {Op::Close, EIO, false},   {Op::Rename, EXDEV, false}, {Op::SyncFolder, EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        writeFile(path, "old");
        FaultyFileSystem faulty;
        faulty.failNth(c.op, 1, c.error);
        std::string why;
        EXPECT_EQ(eng::replaceFile(path, "new bytes", why, faulty), c.replaced);
        EXPECT_EQ(readFile(path), c.replaced ? "new bytes" : "old");
        EXPECT_EQ(why, c.replaced ? "" : std::strerror(c.error));
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
    std::string why;
    EXPECT_TRUE(eng::replaceFile((m_root / "fresh").string(), "made", why));
    EXPECT_EQ(readFile(m_root / "fresh"), "made");
    EXPECT_FALSE(eng::replaceFile((m_root / "no-such-folder" / "f").string(), "x", why));
    EXPECT_EQ(why, std::strerror(ENOENT));
}

// A data folder the game may read but not write (a read-only mount, a folder of another user):
// the stored progress is there, a change is refused with the reason, kept in memory, and the
// files stay as they were. Checked in a child that drops root, for whom permissions do not count.
TEST_F(PosixFiles, TheStoreInAFolderItCannotWriteKeepsTheFilesAndPlaysOnInMemory) {
    auto names = [this] {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(m_dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    std::string before;
    {
        eng::SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        ASSERT_TRUE(store.setInt("PointOut", 4));
        before = readFile(file("settings.dat"));
    }
    const std::vector<std::string> filesBefore = names();
    fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(m_dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    enum Fault { CannotDropRoot = 1, NotOpened = 2, ProgressLost = 4, ReportedSaved = 8, NotInMemory = 16, NotLogged = 32 };
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int faults = 0;
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(CannotDropRoot);
        eng::SettingsStore store;
        if (!store.open(m_dir)) faults |= NotOpened;
        if (store.getInt("PointOut", 0) != 4) faults |= ProgressLost;
        eng::logsink::clear();
        if (store.setInt("PointOut", 5)) faults |= ReportedSaved;
        if (store.getInt("PointOut", 0) != 5) faults |= NotInMemory;
        if (!eng::logsink::contains("\"PointOut\" not saved: cannot create") ||
            !eng::logsink::contains(std::strerror(EACCES)) || eng::logsink::contains("cannot be written over"))
            faults |= NotLogged;
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(m_dir, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    int faults = WEXITSTATUS(status);
    EXPECT_FALSE(faults & CannotDropRoot);
    EXPECT_FALSE(faults & NotOpened);
    EXPECT_FALSE(faults & ProgressLost);
    EXPECT_FALSE(faults & ReportedSaved);
    EXPECT_FALSE(faults & NotInMemory);
    EXPECT_FALSE(faults & NotLogged);
    EXPECT_EQ(readFile(file("settings.dat")), before);
    EXPECT_EQ(names(), filesBefore);
}

}  // namespace
