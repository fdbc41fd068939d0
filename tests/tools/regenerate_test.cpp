// Every shipped set comes back byte for byte from its seed: the generator's behaviour for a
// shipped seed has not changed, so the committed files can always be remade and checked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelSets.h"
#include "tools/levels/Commands.h"

namespace fs = std::filesystem;

namespace levelfile {
void PrintTo(const LevelSet& set, std::ostream* out) { *out << set.name; }
}  // namespace levelfile

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Regenerated : public ::testing::TestWithParam<levelfile::LevelSet> {};

TEST_P(Regenerated, FromItsSeedTheSetIsTheCommittedFiles) {
    std::string name = GetParam().name;
    std::string pattern = (fs::temp_directory_path() / "reef-regenerate-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(reeflevels::runGenerate({"--set", name, "--out", dir.string()}, out), 0);  // the default seed
    std::fclose(out);
    for (const std::string& file : {name + ".xml", name + "2.xml"}) {
        fs::path committed = fs::path(REEF_SOURCE_DIR) / "assets/xml" / file;
        ASSERT_TRUE(fs::exists(dir / file)) << file;
        EXPECT_TRUE(bytesOf(dir / file) == bytesOf(committed)) << file << " differs from " << committed;
    }
    fs::remove_all(dir);
}

// The sanitizer builds generate some forty times slower: there, one set of each group.
std::vector<levelfile::LevelSet> setsToRegenerate() {
    std::vector<levelfile::LevelSet> sets;
    for (const levelfile::LevelSet& set : levelfile::kLevelSets) {
#ifdef REEF_SANITIZE_BUILD
        if (std::string(set.name) != "PRAWN" && std::string(set.name) != "SEA_SNAKE") continue;
#endif
        sets.push_back(set);
    }
    return sets;
}

INSTANTIATE_TEST_SUITE_P(ShippedSets, Regenerated, ::testing::ValuesIn(setsToRegenerate()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
