// The stored settings: bool and int values by string key, read with a default. A write is on
// disk before it returns; the writes of a Batch reach the disk together, in one save, when the
// batch ends. Main thread only.
//
// Files in the data folder (format in SettingsFormat.h):
//   settings.dat             the current copy
//   settings.bak             the copy before the last write: the fallback when settings.dat is damaged
//   settings.tmp             a write in progress; never read (settings.tmp-N when something
//                            that cannot be written over holds that name)
//   settings.lock            locked while a copy of the game saves into the folder
//   settings.*.damaged-N     copies that failed their check, set aside and kept
// A save writes the whole map to settings.tmp and syncs it, turns settings.dat into settings.bak,
// renames settings.tmp to settings.dat and syncs the folder. A kill at any instant thus leaves every
// returned write and committed batch readable (settings.dat, or settings.bak between the two
// renames), and a power loss leaves the old or the new values of the save in flight: all of a
// batch or none of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/base/SettingsFormat.h"

namespace eng {

class SettingsStore {
 public:
    // The game's store; open() it once at start-up.
    static SettingsStore& instance();

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // --- Opening
    // Creates the folder if needed and loads the newest good copy, setting damaged ones aside.
    // False (logged) when the folder is unusable: values then live in memory only. A copy that
    // cannot be read (an I/O error, tried a few times) is not damaged: it stays where it is, the
    // values come from the older copy or the defaults, and nothing is saved in this run, so what
    // was not read is never written over. A folder another copy of the game saves into is read
    // but not saved into either.
    bool open(const std::string& dataDir);
    bool isOpen() const { return m_open; }
    // Why writes stay in memory for the rest of the run (None while the store saves).
    enum class NotSaving { None, NoFolder, Unreadable, OtherCopy };
    NotSaving notSaving() const { return m_notSaving; }
    const std::string& dataDir() const { return m_dataDir; }
    // $XDG_DATA_HOME/<folder> (when absolute), else $HOME/.local/share/<folder>; the game names the folder.
    static std::string defaultDataDir(const std::string& folder);

    // --- Reading: the default when the key is absent or holds the other type
    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    const SettingsMap& values() const { return m_values; }

    // --- Writing: true only once the value is on disk. A failure is logged; the value still
    // changes in memory so the running game stays consistent, and the next write retries.
    // Inside a batch a write changes memory only and returns whether the store can save.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);

    // --- Batches: one event's values, saved together. While a Batch lives, writes wait in memory
    // (and reads see them); the outermost batch saves them all at once when it commits or goes
    // out of scope. Batches nest: an inner one joins the outer one.
    class Batch {
     public:
        explicit Batch(SettingsStore& store = SettingsStore::instance());
        ~Batch() { commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch early. True once its values are on disk (an inner batch: once the store
        // can save them; the outer batch saves).
        bool commit();

     private:
        SettingsStore& m_store;
        bool m_done = false;
        bool m_result = false;
    };

    // Replaces every value at once (a restored backup) in one save, the old copy kept as the
    // backup. False (logged) when that cannot be saved: the values then stay as they were.
    bool replaceAll(SettingsMap values);

    // Saves what is not on disk yet (a save that failed), e.g. on the way out. True when the
    // files hold every value; a failure is logged.
    bool flush();

    // --- Called after every completed write, e.g. to copy the folder on to lasting storage.
    void setAfterSaveHook(std::function<void()> hook) { m_afterSave = std::move(hook); }

    // --- Tests: called after each I/O step of a write, e.g. to kill the process there.
    enum class WriteStep { TempWritten, TempSynced, CurrentKeptAsBackup, TempInstalled, FolderSynced };
    void setWriteStepHook(std::function<void(WriteStep)> hook) { m_stepHook = std::move(hook); }
    // Tests: the file operations to use (null: the real ones). Set before open().
    void setFileSystem(FileSystem* files) { m_files = files ? files : &FileSystem::posix(); }

 private:
    bool set(const std::string& key, SettingsValue value);
    bool canSave() const { return m_open && m_notSaving == NotSaving::None; }
    // Saves the whole map; `what` names the values in flight for the log.
    bool persist(const std::string& what);
    bool setAside(const std::string& name, const std::string& why);
    // Opens the temporary file for writing, clearing a leftover in its way; -1 with errno.
    int createTemp();
    std::string pathOf(const std::string& name) const { return m_dataDir + "/" + name; }
    void step(WriteStep s) {
        if (m_stepHook) m_stepHook(s);
    }

    std::string m_dataDir;
    bool m_open = false;
    bool m_onDisk = false;   // the files hold exactly m_values
    bool m_unsaved = false;  // a value changed since the last completed save
    SettingsMap m_values;
    int m_batchDepth = 0;
    std::vector<std::string> m_batchKeys;  // changed in the open batch, in order
    std::function<void(WriteStep)> m_stepHook;
    std::function<void()> m_afterSave;
    FileSystem* m_files = &FileSystem::posix();
    std::string m_tempName = "settings.tmp";
    NotSaving m_notSaving = NotSaving::None;
    int m_lockFd = -1;
};

}  // namespace eng
