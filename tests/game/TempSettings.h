// A stored-settings store in a fresh temporary folder for each test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/SettingsStore.h"

class TempSettings {
 public:
    explicit TempSettings(const std::string& tag)
        : m_dir(std::filesystem::temp_directory_path() / ("reef-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_dir);
        eng::SettingsStore::instance().open(m_dir.string());
    }
    ~TempSettings() { std::filesystem::remove_all(m_dir); }
    // Opens the same folder again, as the next launch of the program would.
    void reopen() const { eng::SettingsStore::instance().open(m_dir.string()); }
    const std::filesystem::path& dir() const { return m_dir; }

 private:
    std::filesystem::path m_dir;
};
