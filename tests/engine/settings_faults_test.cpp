// The store on a file system that fails on purpose: every failure of a save is reported once and
// costs only that save; read errors are not damage; leftovers do not block saving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "tests/engine/FaultyFileSystem.h"
#include "tests/engine/SettingsFolder.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using Op = eng::FileSystem::Op;

namespace {

// Counts lines, not occurrences, so a result of 1 means that the problem was reported once.
int linesWith(const std::string& fragment) {
    const auto& lines = eng::logsink::lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

const char* opName(Op op) {
    // Indexed by the enum's value, so the names must stay in the order of Op, with one for each
    // value.
    static const char* names[] = {"open", "read", "write", "fsync", "rename", "close", "folder sync"};
    return names[static_cast<int>(op)];
}

class SettingsFaultTest : public SettingsFolderTest {
 protected:
    // The folder's names other than the two copies and the lock.
    std::vector<std::string> strayFiles() const {
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            std::string name = entry.path().filename().string();
            if (name != "settings.dat" && name != "settings.bak" && name != "settings.lock") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // What a fresh store, on the real file system, reads from the folder.
    std::pair<int, int> stored() const {
        // The probe may open the folder while the tested store still holds it; it is then a second
        // copy that reads and leaves the files alone. The default of -1 shows a value that never
        // reached the disk.
        SettingsStore probe;
        EXPECT_TRUE(probe.open(m_dir));
        return {probe.getInt("PointOut", -1), probe.getInt("StarNumber", -1)};
    }
    // Both keys go out in one save, so a stored pair with two different numbers would mean that
    // half of a batch had landed. The result is that of the commit, the moment the disk is
    // touched.
    static bool save(SettingsStore& store, int value) {
        SettingsStore::Batch batch(store);
        store.setInt("PointOut", value);
        store.setInt("StarNumber", value);
        return batch.commit();
    }
    // settings.bak holds 1, settings.dat holds 2.
    void twoSaves() {
        // The second save turns the first one's file into the backup. The store ends with this
        // function and gives up the folder, so the store under test can become the one that saves.
        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        ASSERT_TRUE(save(store, 1));
        ASSERT_TRUE(save(store, 2));
    }

};

// Walks through the calls a save makes: for each error and each kind of call it fails the first
// such call, then the second and so on, each time in a new folder, and checks the result, the log,
// the disk and the following save.
TEST_F(SettingsFaultTest, EachFailedCallOfASaveIsReportedOnceAndCostsOnlyThatSave) {
    const Op ops[] = {Op::Open, Op::Read, Op::Write, Op::Sync, Op::Rename, Op::Close, Op::SyncFolder};
    int injected = 0;
    for (int error : {EIO, ENOSPC}) {
        for (Op op : ops) {
            int callsInASave = 0;
            // The loop has no count of its own. If a save makes two renames, rounds 1 and 2 each
            // fail one of them, and round 3 finds that its fault never came due and leaves.
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(opName(op)) + " call " + std::to_string(nth) + " fails with " +
                             std::strerror(error));
                fs::remove_all(m_dir);
                FaultyFileSystem files;
                SettingsStore store;
                store.setFileSystem(&files);
                ASSERT_TRUE(store.open(m_dir));
                // Two good saves first, so that the third has a current copy and a backup to deal
                // with, as in normal use.
                ASSERT_TRUE(save(store, 1));
                ASSERT_TRUE(save(store, 2));
                eng::logsink::clear();
                files.failNth(op, nth, error);
                // Only the calls of the save below may be counted; those of the two earlier saves
                // would keep the loop going past the last real call.
                files.calls.clear();
                bool saved = save(store, 3);
                if (files.count(op) < nth) break;
                callsInASave = nth;
                ++injected;

                // Reads of the current copy are tried twice (and a failed close after reading harms
                // nothing); anything else fails the save.
                auto failed = std::find_if(files.calls.begin(), files.calls.end(), [](auto& c) { return c.failed; });
                ASSERT_NE(failed, files.calls.end());
                // The path must be settings.dat itself. A rename is recorded as "from -> to", so
                // moving settings.dat to the backup does not match and counts as a failure of the
                // save.
                bool retried = op != Op::Write && op != Op::Sync && failed->path == file("settings.dat").string();
                EXPECT_EQ(saved, retried);
                // A failed folder sync comes after the new copy is in place: written, not yet durable.
                bool written = op == Op::SyncFolder;
                // The condition reads as (saved || written) ? 0 : 1. A save ends in one of three
                // ways: done and silent, written but not durable with its own message, or "not
                // saved".
                EXPECT_EQ(linesWith("not saved"), saved || written ? 0 : 1);
                EXPECT_EQ(linesWith("written to"), written ? 1 : 0);
                EXPECT_EQ(linesWith(std::strerror(error)), saved ? 0 : 1);
                // A failed folder sync leaves the renamed files, only not known to be durable.
                int expected = saved || op == Op::SyncFolder ? 3 : 2;
                EXPECT_EQ(stored(), std::make_pair(expected, expected));
                EXPECT_EQ(strayFiles(), std::vector<std::string>{});

                // The game plays on: the next save stores everything.
                files.clearFaults();
                // Memory keeps the value whether or not the save succeeded.
                EXPECT_EQ(store.getInt("StarNumber", 0), 3);
                EXPECT_TRUE(store.setInt("PointOut", 4));
                // The store writes its whole map each time, so saving PointOut 4 also brings the 3
                // of StarNumber that the failed save left behind.
                EXPECT_EQ(stored(), std::make_pair(4, 3));
            }
            // Without this an operation that a save never uses would pass untested, since its loop
            // would end in the first round.
            EXPECT_GE(callsInASave, 1) << "a save makes no " << opName(op) << " call";
        }
    }
    // Two errors times seven operations give 14 if each operation is called once; 20 asks that
    // later calls were reached as well.
    EXPECT_GE(injected, 20);
}

TEST_F(SettingsFaultTest, TheTemporaryFileIsSyncedBeforeItReplacesTheCurrentCopy) {
    FaultyFileSystem files;
    SettingsStore store;
    store.setFileSystem(&files);
    ASSERT_TRUE(store.open(m_dir));
    ASSERT_TRUE(save(store, 1));
    files.calls.clear();
    ASSERT_TRUE(save(store, 2));

    const std::string temp = file("settings.tmp").string();
    // Gives the position of the first call of that kind whose path begins with the given text, or
    // -1 if there is none.
    auto at = [&](Op op, const std::string& path) {
        auto it = std::find_if(files.calls.begin(), files.calls.end(),
                               [&](auto& c) { return c.op == op && c.path.rfind(path, 0) == 0; });
        return it == files.calls.end() ? -1 : static_cast<int>(it - files.calls.begin());
    };
    int written = at(Op::Write, temp), synced = at(Op::Sync, temp), closed = at(Op::Close, temp);
    // The arrow after the name picks the rename that moves the temporary file away.
    int installed = at(Op::Rename, temp + " -> "), folderSynced = at(Op::SyncFolder, m_dir);
    // One check for -1 is enough: if a later step were absent, its -1 would break the chain of
    // comparisons below. The order matters because a rename that reaches the disk before the
    // file's data could leave a current copy with no valid content after a power cut.
    ASSERT_GE(written, 0);
    EXPECT_LT(written, synced);
    EXPECT_LT(synced, closed);
    EXPECT_LT(closed, installed);
    EXPECT_LT(installed, folderSynced);
}

// An I/O error says nothing about the bytes: the file stays, the store tries again.
TEST_F(SettingsFaultTest, AReadErrorIsNotDamageAndWhatWasNotReadIsNeverWrittenOver) {
    // The path is a fragment, so "settings." hits both copies. The value played with tells which
    // copy was used: 2 is settings.dat, 1 is settings.bak, -1 neither.
    struct Case {
        const char* name;
        Op op;
        const char* path;
        int times;          // failing calls, -1: all of them
        int playedWith;     // the value the run plays with (-1: defaults)
    };
    // A copy is tried five times before it counts as unreadable.
    const Case cases[] = {
        {"a moment of failed opens", Op::Open, "settings.", 4, 2},
        {"a moment of failed reads", Op::Read, "settings.dat", 4, 2},
        {"settings.dat cannot be opened", Op::Open, "settings.dat", -1, 1},
        {"reads of settings.dat keep failing", Op::Read, "settings.dat", -1, 1},
        {"neither copy can be read", Op::Read, "settings.", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        twoSaves();
        const std::string current = readFile(file("settings.dat")), backup = readFile(file("settings.bak"));
        eng::logsink::clear();

        FaultyFileSystem files;
        files.failAllOn(c.op, c.path, EIO, c.times);
        SettingsStore store;
        store.setFileSystem(&files);
        // Opening succeeds even when no copy can be read; the store then plays with the backup or
        // with defaults.
        ASSERT_TRUE(store.open(m_dir));
        EXPECT_EQ(linesWith("damaged"), 0);
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
        EXPECT_EQ(store.getInt("PointOut", -1), c.playedWith);
        // Four failures are fewer than the five tries, so the fifth gets through and the store
        // saves as usual.
        if (c.times > 0) {
            EXPECT_EQ(store.notSaving(), SettingsStore::NotSaving::None);
            EXPECT_TRUE(store.setInt("StarNumber", 5));
            continue;
        }
        // The run plays on in memory, says so once, and writes nothing over the unread copy: not
        // the launch's own saves, not once the file can be read again, not on the way out.
        EXPECT_EQ(store.notSaving(), SettingsStore::NotSaving::Unreadable);
        EXPECT_EQ(linesWith("without saving"), 1);
        EXPECT_FALSE(store.setInt("StarNumber", 5));
        // The disk works again from here, yet the store must go on refusing: its values do not
        // come from settings.dat, and saving them would replace progress it never saw.
        files.clearFaults();
        EXPECT_FALSE(save(store, 6));
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(linesWith("not saved"), 1);  // the flush's
        EXPECT_EQ(readFile(file("settings.dat")), current);
        EXPECT_EQ(readFile(file("settings.bak")), backup);
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
        EXPECT_EQ(stored(), std::make_pair(2, 2));  // the next start has it all
    }
}

TEST_F(SettingsFaultTest, ASecondCopyOfTheGameReadsTheFolderButNeverSavesIntoIt) {
    // Stays open through the block below and so keeps the folder for itself.
    SettingsStore first;
    ASSERT_TRUE(first.open(m_dir));
    ASSERT_TRUE(save(first, 1));
    writeFile(file("settings.bak"), "damaged");  // only the saving copy may set files aside
    eng::logsink::clear();
    {
        SettingsStore second;
        ASSERT_TRUE(second.open(m_dir));
        EXPECT_EQ(second.notSaving(), SettingsStore::NotSaving::OtherCopy);
        EXPECT_EQ(linesWith("another copy of the game is using"), 1);
        EXPECT_EQ(second.getInt("PointOut", 0), 1);
        const std::string before = readFile(file("settings.dat"));
        EXPECT_FALSE(save(second, 9));
        EXPECT_FALSE(second.flush());
        EXPECT_FALSE(second.replaceAll({{"PointOut", 9}}));  // a restored backup neither
        EXPECT_EQ(readFile(file("settings.dat")), before);
        EXPECT_EQ(readFile(file("settings.bak")), "damaged");
        EXPECT_FALSE(fs::exists(file("settings.tmp")));
        // The first copy saves on as if alone.
        EXPECT_TRUE(save(first, 2));
    }
    // Once the first copy has gone, the next one saves.
    first.open(m_dir + "-elsewhere");
    SettingsStore next;
    ASSERT_TRUE(next.open(m_dir));
    EXPECT_EQ(next.notSaving(), SettingsStore::NotSaving::None);
    EXPECT_EQ(next.getInt("PointOut", 0), 2);
    EXPECT_TRUE(save(next, 3));
}

// flush() repeats a save that failed earlier. With the disk back it succeeds and stores 7; with
// the disk still failing it reports the loss once more.
TEST_F(SettingsFaultTest, AFailedSaveIsTriedOnceMoreOnTheWayOut) {
    for (bool stillFailing : {false, true}) {
        SCOPED_TRACE(stillFailing ? "the disk still fails" : "the disk came back");
        fs::remove_all(m_dir);
        FaultyFileSystem files;
        SettingsStore store;
        store.setFileSystem(&files);
        ASSERT_TRUE(store.open(m_dir));
        EXPECT_TRUE(store.flush());  // nothing to save
        files.failAllOn(Op::Write, "settings.tmp", ENOSPC);
        EXPECT_FALSE(save(store, 7));
        if (!stillFailing) files.clearFaults();
        // Drops the message of the first failure, so that the count below covers the flush alone.
        eng::logsink::clear();
        EXPECT_EQ(store.flush(), !stillFailing);
        EXPECT_EQ(linesWith("not saved"), stillFailing ? 1 : 0);
        // Nothing was saved before the fault, so a flush that fails leaves the probe with its
        // defaults.
        EXPECT_EQ(stored(), stillFailing ? std::make_pair(-1, -1) : std::make_pair(7, 7));
    }
}

TEST_F(SettingsFaultTest, AFolderThatCannotBeSyncedIsReportedAsWrittenNotDurable) {
    using FolderSync = eng::FileSystem::FolderSync;
    for (FolderSync fault : {FolderSync::CannotOpen, FolderSync::Failed}) {
        fs::remove_all(m_dir);
        FaultyFileSystem files;
        // Chooses which of the two ways the folder sync goes wrong; failAllOn below makes it
        // happen.
        files.setFolderFault(fault);
        SettingsStore store;
        store.setFileSystem(&files);
        ASSERT_TRUE(store.open(m_dir));
        eng::logsink::clear();
        files.failAllOn(Op::SyncFolder, m_dir, EIO);
        EXPECT_FALSE(save(store, 4));  // not known to be durable
        EXPECT_EQ(linesWith("not saved"), 0);
        EXPECT_EQ(linesWith(fault == FolderSync::CannotOpen ? "cannot open the folder to sync it" : "cannot sync the folder"), 1);
        EXPECT_EQ(stored(), std::make_pair(4, 4));  // yet in place
        files.clearFaults();
        // The values are already in the file, but flush() must not take that as done while the
        // folder sync is still owed.
        EXPECT_TRUE(store.flush());  // made durable on the way out
    }
}

TEST_F(SettingsFaultTest, AReadErrorDuringASaveFailsItAndSetsNothingAside) {
    twoSaves();
    const std::string current = readFile(file("settings.dat")), backup = readFile(file("settings.bak"));
    FaultyFileSystem files;
    SettingsStore store;
    store.setFileSystem(&files);
    ASSERT_TRUE(store.open(m_dir));
    eng::logsink::clear();
    // Set after open(), so the copy was read well at the start and the fault meets the read that a
    // save does before it turns settings.dat into the backup.
    files.failAllOn(Op::Read, "settings.dat", EIO);
    EXPECT_FALSE(save(store, 3));
    EXPECT_EQ(linesWith("not saved"), 1);
    EXPECT_EQ(linesWith("damaged"), 0);
    EXPECT_EQ(readFile(file("settings.dat")), current);
    EXPECT_EQ(readFile(file("settings.bak")), backup);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    files.clearFaults();
    EXPECT_TRUE(store.setInt("PointOut", 4));
    EXPECT_EQ(stored(), std::make_pair(4, 3));
}

TEST_F(SettingsFaultTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    for (bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "damaged while running" : "damaged at start-up");
        fs::remove_all(m_dir);
        twoSaves();
        FaultyFileSystem files;
        // Only renames to a ".damaged-" name fail; the renames of a normal save would work, so a
        // store that skipped the setting aside would overwrite the file.
        files.failAllOn(Op::Rename, ".damaged-", EACCES);
        SettingsStore store;
        store.setFileSystem(&files);
        if (!whileRunning) writeFile(file("settings.dat"), "garbage");
        eng::logsink::clear();
        // Damage at start-up that cannot be set aside makes open() fail. In the other round the
        // file is still good here and is damaged just after.
        EXPECT_EQ(store.open(m_dir), whileRunning);
        if (whileRunning) writeFile(file("settings.dat"), "garbage");
        EXPECT_FALSE(save(store, 3));
        EXPECT_FALSE(store.setInt("PointOut", 4));
        EXPECT_GE(linesWith("cannot be set aside"), 1);
        EXPECT_EQ(readFile(file("settings.dat")), "garbage");
        EXPECT_EQ(store.getInt("PointOut", 0), 4);
    }
}

TEST_F(SettingsFaultTest, ALeftoverInTheTemporaryFilesPlaceDoesNotBlockSaving) {
    // plant puts something in the place of settings.tmp before the store opens, and logged is the
    // message expected once for the two saves.
    struct Case {
        const char* name;
        void (*plant)(const fs::path& temp, const fs::path& outside);
        const char* logged;
    };
    const Case cases[] = {
        {"a folder",
         [](const fs::path& temp, const fs::path&) {
             fs::create_directory(temp);
             std::ofstream(temp / "keep") << "someone's file";
         },
         "saving through"},
        {"a link to a file elsewhere",
         [](const fs::path& temp, const fs::path& outside) { fs::create_symlink(outside, temp); },
         "removed the stale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        twoSaves();
        const fs::path outside = m_root / "outside";
        std::ofstream(outside) << "not ours";
        c.plant(file("settings.tmp"), outside);
        eng::logsink::clear();
        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        EXPECT_TRUE(save(store, 3));
        EXPECT_TRUE(store.setInt("PointOut", 4));
        EXPECT_EQ(stored(), std::make_pair(4, 3));
        EXPECT_EQ(linesWith(c.logged), 1);
        EXPECT_EQ(linesWith("not saved"), 0);
        // Writing through the link would have changed this file, and renaming the link into place
        // would have made settings.dat a link to it.
        EXPECT_EQ(readFile(outside), "not ours");
        EXPECT_FALSE(fs::is_symlink(file("settings.dat")));
        // True for the planted folder alone. It is not the store's to delete, so its content must
        // still be there.
        if (fs::is_directory(file("settings.tmp"))) {
            EXPECT_EQ(readFile(file("settings.tmp") / "keep"), "someone's file");
        }
    }
}

}  // namespace
