// The progress backup: what a backup file or code must pass before it is restored, and the
// settings dialog's buttons on the desktop (a file beside the data folder).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayScreenFixture.h"

#include "app/ProgressBackup.h"
#include "engine/base/SettingsFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/HomeScene.h"
#include "home/SettingsLayer.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::string progressFile() {
    return encodeSettings({{"PRAWN", 12}, {"StarNumber", 12}, {"musicOn", false}, {"achive_star10", 2}});
}

TEST(BackupCheck, AGoodFileAndItsCodePass) {
    std::string file = progressFile();
    EXPECT_EQ(backup::checkFile(file).file, file);
    std::string code = backup::codeOf(file);
    EXPECT_EQ(code.substr(0, 4), "RW1-");
    EXPECT_EQ(backup::checkCode(code).file, file);
    // As pasted from a mail: wrapped and indented.
    EXPECT_EQ(backup::checkCode("  " + code.substr(0, 10) + "\n  " + code.substr(10) + "\n").file, file);
}

TEST(BackupCheck, ADamagedOneIsRefusedSayingWhy) {
    std::string file = progressFile(), code = backup::codeOf(file);
    std::string flipped = file;
    // Flipping the lowest bit of byte 30 leaves the length alone, so the refusal has to come from
    // the checksum and not from the check that catches a truncated file. The sample must stay
    // longer than 30 bytes for this index.
    flipped[30] ^= 1;
    // The rows are built so that the reason names the check that was meant. PRAWN at 81 gets a
    // correct checksum from encodeSettings and fails on its range; the oversized file has
    // 1,048,577 bytes, one more than 1 << 20; the foreign letter replaces index 8, behind the
    // four-letter prefix, so the text still passes for a code.
    struct Case {
        const char* what;
        backup::Checked checked;
        const char* why;
    } cases[] = {
        {"empty", backup::checkFile(""), "empty"},
        {"cut short", backup::checkFile(file.substr(0, file.size() - 9)), "truncated"},
        {"a flipped bit", backup::checkFile(flipped), "checksum mismatch"},
        {"a level past the set's end", backup::checkFile(encodeSettings({{"PRAWN", 81}})), "\"PRAWN\" holds 81, outside 0 to 80"},
        {"hints below none", backup::checkFile(encodeSettings({{"PointOut", -1}})), "\"PointOut\" holds -1"},
        {"a switch for a count", backup::checkFile(encodeSettings({{"StarNumber", true}})), "\"StarNumber\" is not a number"},
        {"too large", backup::checkFile(std::string((1 << 20) + 1, 'x')), "too large"},
        {"not a code", backup::checkCode("hello"), "not a Reefwright progress code"},
        {"a foreign letter", backup::checkCode(code.substr(0, 8) + "*" + code.substr(9)), "a letter that no code has"},
        {"a code cut short", backup::checkCode(code.substr(0, code.size() - 6)), "incomplete code"},
        {"a code of damage", backup::checkCode(backup::codeOf(flipped)), "checksum mismatch"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.checked.file) << c.what;
        EXPECT_NE(c.checked.whyNot.find(c.why), std::string::npos) << c.what << ": " << c.checked.whyNot;
        EXPECT_NE(c.checked.whyNot.find("nothing was changed"), std::string::npos) << c.what;
    }
}

// The desktop's dialog over home, its store in root/data, so the backup is root/reefwright-progress.dat.
class BackupButtons : public PlayScreenTest {
 protected:
    // The store is opened on an emptied root before home is created, so whatever home reads comes
    // from this test's own data and not from an earlier run that had the same process id.
    void SetUp() override {
        PlayScreenTest::SetUp();
        fs::remove_all(root);
        SettingsStore::instance().open((root / "data").string());
        Stage::instance().replaceScene(HomeScene::createScene());
        frames(5);
    }
    void TearDown() override {
        PlayScreenTest::TearDown();
        fs::remove_all(root);
    }
    SettingsLayer* openSettings() {
        SettingsLayer* layer = SettingsLayer::create();
        running()->addChild(layer, 10000, "set");
        frames(20);
        return layer;
    }
    // Reads the label through an unchecked cast, so the layer must still be in place and hold a
    // Text of that name. After a successful restore the dialog is gone, and its message can no
    // longer be asked for.
    static std::string message(Node* layer) { return static_cast<Text*>(layer->findByName("backupMessage"))->getString(); }
    // Binary mode keeps the bytes as stored, which the checksum and the byte comparisons rely on.
    // A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    fs::path root = fs::temp_directory_path() / ("reef-backup-" + std::to_string(::getpid()));
    // Built from root, so it has to be declared after it: members are initialised in order of
    // declaration.
    fs::path backupFile = root / "reefwright-progress.dat";
};

TEST_F(BackupButtons, SavedThenRestoredBringsTheProgressBackAndGoesHome) {
    saved::setInt(keys::setProgressKey("PRAWN"), 7);
    SettingsLayer* layer = openSettings();
    EXPECT_FALSE(layer->findByName("btnBackupCode")->isVisible());  // no code dialog on the desktop
    tap(layer->findByName("btnBackupSave"));
    EXPECT_EQ(message(layer), "Progress saved to " + backupFile.string());
    EXPECT_EQ(backup::checkFile(read(backupFile)).file, backup::currentFile());

    // Both a number and a switch now differ from the saved backup, so a restore that did nothing,
    // or only half, would show.
    saved::setInt(keys::setProgressKey("PRAWN"), 9);
    saved::set(keys::musicOn, false);
    tap(layer->findByName("btnBackupRestore"));
    EXPECT_EQ(saved::getInt("PRAWN", 0), 7);
    EXPECT_TRUE(saved::get(keys::musicOn));
    EXPECT_EQ(audio->currentMusic(), "Audio/MainBG.mp3");
    frames(60);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_EQ(running()->getChildByName("set"), nullptr);  // a fresh home, without the dialog
    // On disk too: the next launch reads the restored progress.
    SettingsStore::instance().open((root / "data").string());
    EXPECT_EQ(saved::getInt("PRAWN", 0), 7);
}

TEST_F(BackupButtons, ADamagedOrMissingBackupChangesNothing) {
    saved::setInt(keys::setProgressKey("PRAWN"), 9);
    std::string stored = read(root / "data" / "settings.dat");
    SettingsLayer* layer = openSettings();
    tap(layer->findByName("btnBackupRestore"));
    EXPECT_EQ(message(layer), "No backup to restore: " + backupFile.string() + " is not there.");

    // 3 lies in range and differs from the stored 9, so the flipped bit is the only ground for
    // refusal, and a restore that slipped through would be seen in the value.
    std::string damaged = encodeSettings({{"PRAWN", 3}});
    damaged[damaged.size() - 3] ^= 1;
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // the tap reads it.
    std::ofstream(backupFile, std::ios::binary) << damaged;
    tap(layer->findByName("btnBackupRestore"));
    EXPECT_EQ(message(layer), "This backup is damaged (checksum mismatch); nothing was changed.");
    EXPECT_EQ(saved::getInt("PRAWN", 0), 9);
    EXPECT_EQ(read(root / "data" / "settings.dat"), stored);
    EXPECT_EQ(running()->getChildByName("set"), layer);
}

}  // namespace
