/*
 * Tests SettingsStore from its text format up to its behaviour when the process is killed, a file
 * is damaged or the disk refuses a write. The format tests encode and decode in memory; the others
 * open stores on a test folder and judge a save by what another store reads back from it. One
 * store at a time saves into a folder and later ones are readers, so blocks end a store before the
 * next is to write. Tests that kill the writer or limit its resources do it in a forked child, and
 * the parent inspects the files afterwards.
 */
#include "engine/base/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "engine/base/Log.h"
#include "tests/engine/SettingsFolder.h"

namespace fs = std::filesystem;
using eng::SettingsMap;
using eng::SettingsStore;
using WriteStep = SettingsStore::WriteStep;

namespace {

class SettingsStoreTest : public SettingsFolderTest {
 protected:
    std::vector<std::string> setAsideFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code a folder that does not exist yields an empty list instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(m_dir, ec))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Keys that a careless format would split, merge or mistake for its own lines.
SettingsMap trickyValues() {
    // The key with a NUL is built with its length, 3 + 1 + 4 = 8, because a plain literal would
    // end at the NUL. One key imitates an entry followed by a checksum line, so the reader has to
    // go by the stored length and not by line breaks. The two int limits test the number parser at
    // its ends.
    return {{"", 7},
            {"firstTime", false},
            {"with space", true},
            {"line\nbreak", -1},
            {std::string("nul\0byte", 8), INT_MIN},
            {"\xff\xfe high bytes", INT_MAX},
            {"b 3:abc 1\ncrc32 00000000 0\n", 0},
            {"12:colon:key", 12}};
}

// Calls the setter that matches the type held, since the store keeps bool and int apart, and
// passes on whether the value was saved.
bool setValue(SettingsStore& store, const std::string& key, eng::SettingsValue value) {
    return std::holds_alternative<bool>(value) ? store.setBool(key, std::get<bool>(value))
                                               : store.setInt(key, std::get<int>(value));
}

// Reads each value with a default that differs from it.
void expectValues(const SettingsStore& store, const SettingsMap& values) {
    for (const auto& [key, value] : values) {
        // The default must differ, or an absent key would pass. For ints value ^ 1 flips the
        // lowest bit, 12 becoming 13; adding 1 would overflow for INT_MAX.
        if (std::holds_alternative<bool>(value))
            EXPECT_EQ(store.getBool(key, !std::get<bool>(value)), std::get<bool>(value)) << key;
        else
            EXPECT_EQ(store.getInt(key, std::get<int>(value) ^ 1), std::get<int>(value)) << key;
    }
}

// Builds the closing line as the format has it: the CRC-32 of the body in eight hex digits, then
// the body's length. A body of 30 bytes gets a line that ends in " 30". With it a test can offer a
// bad body that still passes the checksum.
std::string withChecksum(const std::string& body) {
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    char line[64];
    std::snprintf(line, sizeof line, "crc32 %08lx %zu\n", crc, body.size());
    return body + line;
}

TEST(SettingsFormat, RoundTripsAnyKeyAndValue) {
    SettingsMap values = trickyValues();
    EXPECT_EQ(eng::decodeSettings(eng::encodeSettings(values)), values);
    // No settings at all is a valid file and must decode to an empty map, not to a failure.
    EXPECT_EQ(eng::decodeSettings(eng::encodeSettings({})), SettingsMap{});
}

// Tries each shorter length and each single flipped bit. The checksum line is covered as well:
// flipping bit 5 of a hex letter turns "a" into "A", the same number, and must still be refused,
// so the reader has to insist on the exact spelling.
TEST(SettingsFormat, DetectsEveryTruncationEveryBitFlipAndForeignBytes) {
    const std::string good = eng::encodeSettings(trickyValues());
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(eng::decodeSettings(good.substr(0, length))) << "truncated to " << length;
    for (size_t byte = 0; byte < good.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = good;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            EXPECT_FALSE(eng::decodeSettings(flipped)) << "byte " << byte << " bit " << bit;
        }
    }
    // The fixed seed gives the same noise on each run, with lengths from 0 to 299.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        std::string noise(rng() % 300, '\0');
        for (char& c : noise) c = static_cast<char>(rng());
        EXPECT_FALSE(eng::decodeSettings(noise));
    }
    // A correct checksum line over a body the writer never produces is still refused.
    const char* forgedBodies[] = {
        "other-header 1\n",
        "reefwright-settings 1\nb 5:ab 1\n",           // key shorter than its length
        "reefwright-settings 1\ni 1:x 01\n",           // not the canonical number
        "reefwright-settings 1\nb 1:x 2\n",            // not a bool
        "reefwright-settings 1\ni 1:x 1\ni 1:x 2\n",  // duplicate key
        "reefwright-settings 1\ns 1:x 1\n",            // unknown type
        "reefwright-settings 1\ni 1:y 1\ni 1:x 2\n",  // keys out of order
        "reefwright-settings 1\ni 1:\xff 1\ni 1:a 2\n",  // out of byte order
    };
    // Proves that withChecksum builds acceptable files; otherwise the refusals below could come
    // from a wrong checksum and prove nothing about the body.
    ASSERT_TRUE(eng::decodeSettings(withChecksum("reefwright-settings 1\ni 1:x 1\n")));  // the forger is right
    for (const char* body : forgedBodies)
        EXPECT_FALSE(eng::decodeSettings(withChecksum(body))) << body;
    std::string why;
    EXPECT_FALSE(eng::decodeSettings(withChecksum("reefwright-settings 1\nb 1:b 1\ni 1:a 2\n"), &why));
    // The header line takes 22 bytes and "b 1:b 1" with its line break 8, so the entry for "a"
    // begins at byte 30. Keys are ordered across both types.
    EXPECT_EQ(why, "key out of order at byte 30");
}

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    SettingsMap values = trickyValues();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        for (const auto& [key, value] : values) EXPECT_TRUE(setValue(store, key, value)) << key;
        EXPECT_TRUE(store.setInt("PointOut", 2));
        // A lower value after a higher one: the last write counts, not the largest.
        EXPECT_TRUE(store.setInt("PointOut", 1));
    }
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(m_dir));
    EXPECT_EQ(reopened.dataDir(), m_dir);
    expectValues(reopened, values);
    EXPECT_EQ(reopened.getInt("PointOut", 0), 1);
    EXPECT_FALSE(eng::logsink::contains("settings:"));
}

// Players' files carry this format: a file written by the store of December 2026 still reads,
// and writing the same values gives the same bytes, header line included.
TEST_F(SettingsStoreTest, AFileWrittenByAnEarlierReleaseReadsAndRewritesByteForByte) {
    std::string sample = readFile(fs::path(REEF_TEST_DATA) / "settings" / "written-2026-12.dat");
    ASSERT_EQ(sample.rfind("reefwright-settings 1\n", 0), 0u);
    // The store has not been opened yet, so the folder for the sample has to be made by hand.
    fs::create_directories(m_dir);
    writeFile(file("settings.dat"), sample);
    SettingsStore store;
    ASSERT_TRUE(store.open(m_dir));
    expectValues(store, {{"firstTime", false}, {"PointOut", 2}, {"level 3 stars", 3}, {"coins", -12}, {"sound", true}});
    ASSERT_TRUE(store.setInt("PointOut", 2));
    EXPECT_EQ(readFile(file("settings.dat")), sample);
}

TEST_F(SettingsStoreTest, ReadsDefaultsForAbsentKeysAndForTheOtherType) {
    SettingsStore store;
    ASSERT_TRUE(store.open(m_dir));
    EXPECT_TRUE(store.getBool("firstTime", true));
    EXPECT_EQ(store.getInt("WinNum", -1), -1);
    ASSERT_TRUE(store.setInt("musicOn", 0));
    // Asked with both defaults, because one alone could not tell "the default is returned" from
    // "the int 0 is converted to false".
    EXPECT_TRUE(store.getBool("musicOn", true));
    EXPECT_FALSE(store.getBool("musicOn", false));
    ASSERT_TRUE(store.setBool("musicOn", false));  // a write replaces the type too
    EXPECT_EQ(store.getInt("musicOn", 5), 5);
    EXPECT_FALSE(store.getBool("musicOn", true));
}

TEST_F(SettingsStoreTest, OpenFailsOnAnUnusableFolderAndTheStoreWorksInMemory) {
    // A path below a plain file cannot become a folder whatever rights the user has, so this also
    // fails for root, which permission bits would not stop.
    writeFile(m_root / "plain-file", "x");
    SettingsStore store;
    EXPECT_FALSE(store.open((m_root / "plain-file" / "data").string()));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(eng::logsink::contains("settings: cannot use data folder"));
    // The result reports that nothing was saved, but the value is kept in memory, as the next line
    // reads.
    EXPECT_FALSE(store.setInt("PointOut", 3));
    EXPECT_EQ(store.getInt("PointOut", 0), 3);
}

// --- Batches: one save for several values.

TEST_F(SettingsStoreTest, ABatchSavesAllItsValuesAtOnceInTheSameFile) {
    SettingsStore store;
    ASSERT_TRUE(store.open(m_dir));
    ASSERT_TRUE(store.setInt("PRAWN", 4));
    int saves = 0;
    // TempWritten comes once in each write, so this counts the writes.
    store.setWriteStepHook([&saves](WriteStep s) { saves += s == WriteStep::TempWritten; });
    const SettingsMap batched = {{"PRAWN", 5}, {"StarNumber", 5}, {"HasSenior", true}, {"progress_UNLOCK_EASY", 5}};
    {
        SettingsStore::Batch batch(store);
        for (const auto& [key, value] : batched) EXPECT_TRUE(setValue(store, key, value)) << key;
        {
            // Committing the inner batch reports success but writes nothing; its value goes out
            // with the outer commit, which is why saves is still 0 below.
            SettingsStore::Batch inner(store);  // joins the outer batch
            EXPECT_TRUE(store.setInt("achive_SEA_MISSION_1", 1));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(saves, 0);
        expectValues(store, batched);  // the batch reads its own writes
        // A second store sees the disk and not the first one's memory, so it still finds 4 and no
        // StarNumber until the batch is committed.
        SettingsStore other;
        ASSERT_TRUE(other.open(m_dir));
        EXPECT_EQ(other.getInt("PRAWN", 0), 4);
        EXPECT_EQ(other.getInt("StarNumber", 0), 0);
        eng::logsink::clear();  // it says it is a second copy, a reader
        EXPECT_TRUE(batch.commit());
        EXPECT_EQ(saves, 1);
    }
    EXPECT_EQ(saves, 1);  // committed once, not again when it ends
    SettingsMap all = batched;
    all["achive_SEA_MISSION_1"] = 1;
    EXPECT_EQ(readFile(file("settings.dat")), eng::encodeSettings(all));
    // The backup is the state before the whole batch. Had the batch been saved value by value, the
    // backup would hold part of it.
    EXPECT_EQ(eng::decodeSettings(readFile(file("settings.bak"))), (SettingsMap{{"PRAWN", 4}}));

    {
        // Setting the value already stored leaves nothing to write, so the end of this batch does
        // not add to saves.
        SettingsStore::Batch unchanged(store);
        store.setInt("PRAWN", 5);
    }
    {
        // Without a commit the batch saves when it goes out of scope. Two values for one key cost
        // one write, and the later one, 4, is stored.
        SettingsStore::Batch endsByItself(store);
        store.setInt("PointOut", 3);
        store.setInt("PointOut", 4);
    }
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(eng::logsink::contains("settings:"));
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(m_dir));
    expectValues(reopened, batched);
    EXPECT_EQ(reopened.getInt("PointOut", 0), 4);
}

TEST_F(SettingsStoreTest, ABatchThatCannotBeSavedSaysWhichValuesAreLost) {
    writeFile(m_root / "plain-file", "x");
    SettingsStore store;
    EXPECT_FALSE(store.open((m_root / "plain-file" / "data").string()));
    SettingsStore::Batch batch(store);
    // In a batch with a usable folder a setter returns true before anything is written; here it
    // returns false at once, as there is nowhere to save.
    for (const char* key : {"PRAWN", "StarNumber", "progress_UNLOCK_EASY", "progress_UNLOCK_HARD", "HasSenior"})
        EXPECT_FALSE(store.setInt(key, 1)) << key;
    EXPECT_FALSE(batch.commit());
    // Three keys are named and the other two counted, in the order they were set: sorted by bytes,
    // HasSenior would come first.
    EXPECT_TRUE(eng::logsink::contains(
        "settings: \"PRAWN\", \"StarNumber\", \"progress_UNLOCK_EASY\" and 2 more not saved: no usable data folder"));
    EXPECT_EQ(store.getInt("HasSenior", 0), 1);
}

TEST_F(SettingsStoreTest, TheAfterSaveHookRunsOnceForEachCompletedWriteWithTheValueOnDisk) {
    SettingsStore store;
    ASSERT_TRUE(store.open(m_dir));
    std::vector<int> seenOnDisk;
    // Reads the folder from inside the hook, so the new file must already be in place when the
    // hook runs.
    store.setAfterSaveHook([&] {
        SettingsStore reader;
        EXPECT_TRUE(reader.open(m_dir));
        seenOnDisk.push_back(reader.getInt("PointOut", -1));
    });
    EXPECT_TRUE(store.setInt("PointOut", 3));
    EXPECT_TRUE(store.setInt("PointOut", 3));  // unchanged: nothing written
    EXPECT_TRUE(store.setInt("PointOut", 4));
    // Three calls but two entries: the repeated 3 wrote nothing and so did not run the hook.
    EXPECT_EQ(seenOnDisk, (std::vector<int>{3, 4}));

    writeFile(m_root / "plain-file", "x");
    SettingsStore unusable;
    EXPECT_FALSE(unusable.open((m_root / "plain-file" / "data").string()));
    bool called = false;
    unusable.setAfterSaveHook([&] { called = true; });
    EXPECT_FALSE(unusable.setInt("PointOut", 5));
    EXPECT_FALSE(called);
}

// --- Kills while writing. A child process writes; the parent kills it with SIGKILL and reopens.

// Values written once before the kills; every reopen must still hold them all.
const SettingsMap kFixedValues = {{"firstTime", false}, {"PointOut", 2}, {"HasSenior", true},
                                  {"PRAWN", 80}, {"achive_first", 2}, {"musicOn", false}};

// Collects a whole int even if read() delivers it in parts, and tries again when a signal
// interrupts it. Returns false on an error or when the pipe has ended; out may then be partly
// filled, so callers use it only after true.
bool readInt(int fd, int& out) {
    char* at = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, at + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

class SettingsKillTest : public SettingsStoreTest {
 protected:
    // The store ends with SetUp and so gives up the folder; a child could not save into it
    // otherwise.
    void SetUp() override {
        SettingsStoreTest::SetUp();
        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        for (const auto& [key, value] : kFixedValues) ASSERT_TRUE(setValue(store, key, value));
    }

    // Reopens after a kill: readable, nothing set aside, the fixed values intact.
    int reopenedSequence() {
        // Reads seq with a default of 0, so 0 means that no sequence write has landed. The store
        // ends on return, leaving the folder to the next writer.
        SettingsStore store;
        EXPECT_TRUE(store.open(m_dir));
        expectValues(store, kFixedValues);
        EXPECT_EQ(setAsideFiles(), std::vector<std::string>{});
        EXPECT_FALSE(eng::logsink::contains("damaged"));
        return store.getInt("seq", 0);
    }

    // A child opens the store and makes its writes, killed at the given step of saving.
    template <class Writes>
    void killWhileWriting(std::optional<WriteStep> step, Writes writes) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which skips the exit handlers and the flushing of output
        // buffers it inherited from the test process. The store is created here, after the fork,
        // so the child itself holds the folder.
        if (child == 0) {
            SettingsStore store;
            if (!store.open(m_dir)) ::_exit(3);
            // An empty step equals no write step, so the hook never fires and the writes have to
            // raise the kill themselves. SIGKILL cannot be caught and runs no destructors, so
            // nothing is tidied up or saved on the way out.
            store.setWriteStepHook([step](WriteStep s) {
                if (s == step) ::raise(SIGKILL);
            });
            writes(store);
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Rules out a child that left by itself: code 3 means it could not open the store, 4 that
        // the writes ended without reaching the step.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
};

// A child counts seq upwards and sends each number through a pipe once its write has returned; the
// parent kills it after a few numbers and compares the file with the last number received. The
// seeds are fixed, but the moment of the kill depends on scheduling.
TEST_F(SettingsKillTest, KillsAtRandomPointsLoseNoReturnedWrite) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> acknowledgements(0, 5);
    int sequence = 0;
    for (int kill = 0; kill < 200; ++kill) {
        // Each side closes the end it does not use. If the parent kept the writing end, its last
        // loop of reads would wait forever, because the pipe would never end.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SettingsStore store;
            if (!store.open(m_dir)) ::_exit(3);
            // Goes on from the stored value, so the numbers rise by one across all the rounds.
            for (int n = store.getInt("seq", 0) + 1;; ++n) {
                if (!store.setInt("seq", n)) ::_exit(4);
                // Sent only after setInt has returned true, so a number in the pipe stands for a
                // write the store has promised to keep.
                if (::write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(5);
            }
        }
        ::close(fds[1]);
        // acknowledged starts from the value found after the previous kill. With wanted at 0 the
        // child may die before it has even opened the store, and that value must then still be
        // there.
        int wanted = acknowledgements(rng), acknowledged = sequence, n = 0;
        bool childAlive = true;
        for (int i = 0; i < wanted && childAlive; ++i) {
            childAlive = readInt(fds[0], n);
            if (childAlive) acknowledged = n;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // If the pipe ended before the kill, the child gave up on its own and the round proves
        // nothing.
        ASSERT_TRUE(childAlive && WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        while (readInt(fds[0], n)) acknowledged = n;  // returned writes the parent had not read yet
        ::close(fds[0]);

        sequence = reopenedSequence();
        // Every returned write is there; at most the one in flight landed beyond it.
        ASSERT_GE(sequence, acknowledged) << "kill " << kill;
        // The child can die after a save is in place but before its number is sent. With 41 as the
        // last number received, 41 and 42 are both right; 40 would be a lost write and 43 is
        // impossible.
        ASSERT_LE(sequence, acknowledged + 1) << "kill " << kill;
    }
}

TEST_F(SettingsKillTest, KillAtEveryStepOfAWriteLeavesTheOldOrTheNewValue) {
    struct Case {
        WriteStep step;
        bool newValueLanded;
    };
    // The line is drawn at the rename that puts the temporary file in place: a kill before it
    // leaves the old value, a kill after it the new one.
    const Case cases[] = {{WriteStep::TempWritten, false},
                          {WriteStep::TempSynced, false},
                          {WriteStep::CurrentKeptAsBackup, false},  // no settings.dat: the backup is read
                          {WriteStep::TempInstalled, true},
                          {WriteStep::FolderSynced, true}};
    // Steps of 10 keep the cases apart: the first expects 10 or 11, the second 20 or 21, so a
    // value left from an earlier case cannot pass.
    int sequence = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        {
            // In a block of its own, so the folder is free again before the child opens it.
            SettingsStore store;
            ASSERT_TRUE(store.open(m_dir));
            ASSERT_TRUE(store.setInt("seq", sequence));
        }
        killWhileWriting(c.step, [&](SettingsStore& store) { store.setInt("seq", sequence + 1); });
        EXPECT_EQ(reopenedSequence(), c.newValueLanded ? sequence + 1 : sequence);
        sequence += 10;
    }
}

TEST_F(SettingsKillTest, KillAtEveryStepOfABatchLeavesAllOfItOrNone) {
    struct Case {
        const char* name;
        std::optional<WriteStep> step;  // none: killed inside the batch, before it commits
        bool landed;
    };
    const Case cases[] = {{"before the commit", std::nullopt, false},
                          {"temp written", WriteStep::TempWritten, false},
                          {"temp synced", WriteStep::TempSynced, false},
                          {"current kept as backup", WriteStep::CurrentKeptAsBackup, false},
                          {"temp installed", WriteStep::TempInstalled, true},
                          {"folder synced", WriteStep::FolderSynced, true}};
    // Four ints that carry the same number and a bool that flips with them: a batch that landed in
    // part would show as a disagreement among them.
    const char* copies[] = {"seq", "StarNumber", "progress_UNLOCK_EASY", "progress_SEA_MISSION_6"};
    int sequence = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SettingsStore store;
            ASSERT_TRUE(store.open(m_dir));
            SettingsStore::Batch batch(store);
            for (const char* key : copies) store.setInt(key, sequence);
            store.setBool("SAVE_FISH_PRAWN", false);
            ASSERT_TRUE(batch.commit());
        }
        killWhileWriting(c.step, [&](SettingsStore& store) {
            SettingsStore::Batch batch(store);
            for (const char* key : copies) store.setInt(key, sequence + 1);
            store.setBool("SAVE_FISH_PRAWN", true);
            // The batch's destructor does not run after this signal, so its values stay unsaved,
            // unlike those of a batch that simply goes out of scope.
            if (!c.step) ::raise(SIGKILL);
            batch.commit();
        });
        int expected = c.landed ? sequence + 1 : sequence;
        EXPECT_EQ(reopenedSequence(), expected);
        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        for (const char* key : copies) EXPECT_EQ(store.getInt(key, 0), expected) << key;
        // The default is the opposite of the expected value, so a lost key fails too.
        EXPECT_EQ(store.getBool("SAVE_FISH_PRAWN", !c.landed), c.landed);
        sequence += 10;
    }
}

// --- Damage: the damaged copy is set aside unchanged and the last good copy is used.

struct Damage {
    // Truncate keeps the bytes before at, FlipBit inverts the lowest bit of that byte, and Random
    // replaces the whole content without using at.
    enum Kind { None, Missing, Truncate, FlipBit, Random } kind = None;
    long at = 0;  // byte; negative counts from the end
};

// Returns the damaged bytes, or nothing when the file is left alone or removed.
std::optional<std::string> applyDamage(const fs::path& path, Damage damage) {
    // An empty result tells the caller that there are no damaged bytes to look for in a file set
    // aside.
    if (damage.kind == Damage::None) return std::nullopt;
    if (damage.kind == Damage::Missing) {
        fs::remove(path);
        return std::nullopt;
    }
    std::string bytes = readFile(path);
    // An at of -5 in a file of 80 bytes becomes 75, so truncating there cuts off the last five
    // bytes.
    size_t at = static_cast<size_t>(damage.at < 0 ? static_cast<long>(bytes.size()) + damage.at : damage.at);
    if (damage.kind == Damage::Truncate) bytes.resize(at);
    if (damage.kind == Damage::FlipBit) bytes[at] = static_cast<char>(bytes[at] ^ 1);
    if (damage.kind == Damage::Random) {
        // Seeded by the file's size, so a given file gets the same random bytes on each run.
        std::mt19937 rng(static_cast<unsigned>(bytes.size()));
        for (char& c : bytes) c = static_cast<char>(rng());
    }
    writeFile(path, bytes);
    return bytes;
}

TEST_F(SettingsStoreTest, DamageIsDetectedAndTheLastGoodCopyUsed) {
    // settings.bak holds PointOut 1 and settings.dat holds PointOut 2 before the damage.
    // In settings.dat, byte 35 is the digit "2" of "i 8:PointOut 2": flipping its low bit reads "3".
    enum Source { Current = 2, Backup = 1, Defaults = -1 };
    struct Case {
        const char* name;
        Damage current, backup;
        Source expected;
        // Compared with a sorted list, so names of settings.bak have to come before those of
        // settings.dat.
        std::vector<std::string> setAside;
        // Plants a file under the first free name, so the new one must become number 2 and the old
        // one keep its content.
        bool earlierDamagedCopy = false;
    };
    const Case cases[] = {
        {"zero length", {Damage::Truncate, 0}, {}, Backup, {"settings.dat.damaged-1"}},
        {"truncated to one byte", {Damage::Truncate, 1}, {}, Backup, {"settings.dat.damaged-1"}},
        {"truncated inside an entry", {Damage::Truncate, 30}, {}, Backup, {"settings.dat.damaged-1"}},
        {"truncated inside the checksum line", {Damage::Truncate, -5}, {}, Backup, {"settings.dat.damaged-1"}},
        {"last byte missing", {Damage::Truncate, -1}, {}, Backup, {"settings.dat.damaged-1"}},
        {"bit flipped in a value", {Damage::FlipBit, 35}, {}, Backup, {"settings.dat.damaged-1"}},
        {"bit flipped in the checksum", {Damage::FlipBit, -4}, {}, Backup, {"settings.dat.damaged-1"}},
        {"random bytes", {Damage::Random}, {}, Backup, {"settings.dat.damaged-1"}},
        {"earlier damaged copy kept", {Damage::Truncate, 0}, {}, Backup,
         {"settings.dat.damaged-1", "settings.dat.damaged-2"}, true},
        {"current missing: killed between the renames", {Damage::Missing}, {}, Backup, {}},
        {"backup damaged, current good", {}, {Damage::Truncate, 10}, Current, {"settings.bak.damaged-1"}},
        {"both damaged", {Damage::FlipBit, 35}, {Damage::Random}, Defaults,
         {"settings.bak.damaged-1", "settings.dat.damaged-1"}},
        {"current damaged, backup missing", {Damage::Random}, {Damage::Missing}, Defaults, {"settings.dat.damaged-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        // The messages of the previous case would otherwise satisfy or break the log checks below.
        eng::logsink::clear();
        {
            SettingsStore store;
            ASSERT_TRUE(store.open(m_dir));
            // Saved first, so both copies hold it and it reads true only when the store fell back
            // to defaults.
            ASSERT_TRUE(store.setBool("firstTime", false));
            ASSERT_TRUE(store.setInt("PointOut", 1));
            ASSERT_TRUE(store.setInt("PointOut", 2));
        }
        // PointOut sorts before firstTime because capitals come first in byte order. The header
        // takes bytes 0 to 21 and "i 8:PointOut " 22 to 34, which puts the digit at 35. If the
        // format moves it, this stops the test before a flip hits something else.
        ASSERT_EQ(readFile(file("settings.dat"))[35], '2');
        if (c.earlierDamagedCopy) writeFile(file("settings.dat.damaged-1"), "earlier");
        auto damagedCurrent = applyDamage(file("settings.dat"), c.current);
        auto damagedBackup = applyDamage(file("settings.bak"), c.backup);

        SettingsStore store;
        ASSERT_TRUE(store.open(m_dir));
        EXPECT_EQ(store.getInt("PointOut", -1), c.expected);
        EXPECT_EQ(store.getBool("firstTime", true), c.expected == Defaults);
        EXPECT_EQ(setAsideFiles(), c.setAside);
        const std::string newest = c.earlierDamagedCopy ? "damaged-2" : "damaged-1";
        if (damagedCurrent) {
            EXPECT_EQ(readFile(file("settings.dat." + newest)), *damagedCurrent);
        }
        if (damagedBackup) {
            EXPECT_EQ(readFile(file("settings.bak.damaged-1")), *damagedBackup);
        }
        if (c.earlierDamagedCopy) {
            EXPECT_EQ(readFile(file("settings.dat.damaged-1")), "earlier");
        }
        // A file that is simply not there counts as no damage: the case of the kill between the
        // renames logs nothing of the kind and sets nothing aside.
        EXPECT_EQ(eng::logsink::contains("is damaged"), !c.setAside.empty());
        EXPECT_EQ(eng::logsink::contains("starting from defaults"), c.expected == Defaults);

        // The store carries on from there.
        ASSERT_TRUE(store.setInt("WinNum", 4));
        SettingsStore reopened;
        ASSERT_TRUE(reopened.open(m_dir));
        EXPECT_EQ(reopened.getInt("PointOut", -1), c.expected);
        EXPECT_EQ(reopened.getInt("WinNum", -1), 4);
        // The save after the recovery must work on good files and not set aside another one.
        EXPECT_EQ(setAsideFiles(), c.setAside);
    }
}

// A save checks the current copy before making it the backup. The file with PointOut 2 is cut to
// 20 bytes, less than the header line, so it is set aside; the backup stays at 1 and the new file
// gets 3 from memory.
TEST_F(SettingsStoreTest, ACurrentCopyDamagedWhileRunningIsSetAsideNotMadeTheBackup) {
    SettingsStore store;
    ASSERT_TRUE(store.open(m_dir));
    ASSERT_TRUE(store.setInt("PointOut", 1));
    ASSERT_TRUE(store.setInt("PointOut", 2));
    auto damaged = applyDamage(file("settings.dat"), {Damage::Truncate, 20});
    ASSERT_TRUE(store.setInt("PointOut", 3));
    EXPECT_EQ(readFile(file("settings.dat.damaged-1")), *damaged);
    EXPECT_EQ(eng::decodeSettings(readFile(file("settings.bak"))), (SettingsMap{{"PointOut", 1}}));
    EXPECT_EQ(eng::decodeSettings(readFile(file("settings.dat"))), (SettingsMap{{"PointOut", 3}}));
}

// --- Failed writes: reported in the log, never as success, nothing on disk harmed.

TEST_F(SettingsStoreTest, AFailedWriteIsReportedAndRetriedByTheNextWrite) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas below cannot capture and get the folder as an
        // argument.
        void (*sabotage)(const std::string& dir);
        void (*repair)(const std::string& dir);
    };
    const Case cases[] = {
        {"file size limit (as a full disk)",
         [](const std::string&) {
             ::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // The header line alone has 22 bytes, so no save fits into 16. With SIGXFSZ ignored
             // the write fails with an error instead of ending the process. Only the soft limit is
             // lowered, because a process without privileges could not raise the hard one again.
             limit.rlim_cur = 16;
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         [](const std::string&) {
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"data folder replaced by a file",
         [](const std::string& dir) {
             fs::rename(dir, dir + ".moved");
             writeFile(dir, "not a folder");
         },
         [](const std::string& dir) {
             fs::remove(dir);
             fs::rename(dir + ".moved", dir);
         }},
    };
    // One bit for each fault, so a single exit code can report several: 5 would mean
    // ReportedSuccess and NotLogged. All together they make 31, well clear of the 100 used when
    // the store cannot be opened.
    enum Fault { ReportedSuccess = 1, NotInMemory = 2, NotLogged = 4, DiskChanged = 8, RetryFailed = 16 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        {
            SettingsStore store;
            ASSERT_TRUE(store.open(m_dir));
            ASSERT_TRUE(store.setInt("PointOut", 1));
        }
        // In a child, so that the sabotage (a resource limit) stays there.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int faults = 0;
            SettingsStore store;
            if (!store.open(m_dir)) ::_exit(100);
            eng::logsink::clear();
            c.sabotage(m_dir);
            if (store.setInt("PointOut", 2)) faults |= ReportedSuccess;
            if (store.getInt("PointOut", 0) != 2) faults |= NotInMemory;
            if (!eng::logsink::contains("settings: \"PointOut\" not saved")) faults |= NotLogged;
            c.repair(m_dir);
            // Looks at the disk after the repair but before the retry: the failed save must have
            // left the old value and no temporary file.
            SettingsStore probe;
            if (!probe.open(m_dir) || probe.getInt("PointOut", 0) != 1 || fs::exists(file("settings.tmp")))
                faults |= DiskChanged;
            if (!store.setInt("PointOut", 2)) faults |= RetryFailed;  // same value, but not yet on disk
            ::_exit(faults);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (see enum Fault): " << WEXITSTATUS(status);
        SettingsStore reopened;
        ASSERT_TRUE(reopened.open(m_dir));
        // The child left through _exit, so no destructor saved for it; the 2 on disk comes from
        // its retry.
        EXPECT_EQ(reopened.getInt("PointOut", 0), 2);
        EXPECT_EQ(setAsideFiles(), std::vector<std::string>{});
    }
}

TEST(SettingsStoreDefaults, DataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;  // null: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/reefwright"},
        {nullptr, "/home/player/.local/share/reefwright"},
        {"", "/home/player/.local/share/reefwright"},
        {"relative/data", "/home/player/.local/share/reefwright"},  // ignored by the XDG rules
    };
    // Copies the text, since a pointer from getenv may not outlive a later setenv, and keeps
    // "unset" apart from any value so that it can be restored as such.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    ::setenv("HOME", "/home/player", 1);
    // HOME is the same for each case, so the result depends on XDG_DATA_HOME alone.
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(SettingsStore::defaultDataDir("reefwright"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, and later tests would see the changes. The
    // checks above are EXPECTs, which do not leave the test, so this is reached even after a
    // failure.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
