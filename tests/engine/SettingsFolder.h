// A data folder of its own for each settings test, removed afterwards, and the bytes of its files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SettingsFolderTest : public ::testing::Test {
 protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "reef-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_dir = (m_root / "data").string();
        eng::logsink::clear();
        eng::logsink::setEcho(false);
    }
    void TearDown() override {
        eng::logsink::setEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::filesystem::path file(const std::string& name) const { return std::filesystem::path(m_dir) / name; }

    std::filesystem::path m_root;  // the test's own folder; the store's data folder is m_dir inside it
    std::string m_dir;
};
