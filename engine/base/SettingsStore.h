// The stored settings: bool and int values by string key, read with a default, each write on
// disk before it returns. Main thread only.
//
// Files in the data folder (format in SettingsFormat.h):
//   settings.dat             the current copy
//   settings.bak             the copy before the last write: the fallback when settings.dat is damaged
//   settings.tmp             a write in progress; never read
//   settings.*.damaged-N     copies that failed their check, set aside and kept
// A write saves the whole map to settings.tmp and syncs it, turns settings.dat into settings.bak,
// renames settings.tmp to settings.dat and syncs the folder. A kill at any instant thus leaves every
// returned write readable (settings.dat, or settings.bak between the two renames), and a power
// loss leaves the old or the new value of the write in flight.
#pragma once

#include <functional>
#include <string>

#include "engine/base/SettingsFormat.h"

namespace eng {

class SettingsStore {
 public:
    // The game's store; open() it once at start-up.
    static SettingsStore& instance();

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // --- Opening
    // Creates the folder if needed and loads the newest good copy, setting damaged ones aside.
    // False (logged) when the folder is unusable: values then live in memory only.
    bool open(const std::string& dataDir);
    bool isOpen() const { return m_open; }
    const std::string& dataDir() const { return m_dataDir; }
    // $XDG_DATA_HOME/reefwright (when absolute), else $HOME/.local/share/reefwright.
    static std::string defaultDataDir();

    // --- Reading: the default when the key is absent or holds the other type
    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;

    // --- Writing: true only once the value is on disk. A failure is logged; the value still
    // changes in memory so the running game stays consistent, and the next write retries.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);

    // --- Called after every completed write, e.g. to copy the folder on to lasting storage.
    void setAfterSaveHook(std::function<void()> hook) { m_afterSave = std::move(hook); }

    // --- Tests: called after each I/O step of a write, e.g. to kill the process there.
    enum class WriteStep { TempWritten, TempSynced, CurrentKeptAsBackup, TempInstalled, FolderSynced };
    void setWriteStepHook(std::function<void(WriteStep)> hook) { m_stepHook = std::move(hook); }

 private:
    bool set(const std::string& key, SettingsValue value);
    bool persist(const std::string& key);
    bool setAside(const std::string& name, const std::string& why);
    std::string pathOf(const std::string& name) const { return m_dataDir + "/" + name; }
    void step(WriteStep s) {
        if (m_stepHook) m_stepHook(s);
    }

    std::string m_dataDir;
    bool m_open = false;
    bool m_onDisk = false;  // the files hold exactly m_values
    SettingsMap m_values;
    std::function<void(WriteStep)> m_stepHook;
    std::function<void()> m_afterSave;
};

}  // namespace eng
