// The web build packs home's full-colour pictures as RGBA rows without PNG's filters
// (tools/web/png.mjs), to decode faster on a phone: every pixel must come out as it went in.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tools/assets/Picture.h"

namespace fs = std::filesystem;

namespace {

TEST(WebPictures, UnfilteredCopiesKeepEveryPixelOfRgbAndRgbaPictures) {
    if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    const fs::path dir = fs::temp_directory_path() / ("reef-web-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::mt19937 random(7);
    for (int channels : {3, 4}) {
        // Bands of gradients, flat steps and noise: stb's writer picks each row's filter, so all
        // five turn up, with the Paeth predictor's ties.
        const int w = 97, h = 83;
        std::vector<unsigned char> data(static_cast<size_t>(w) * h * channels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c)
                    data[(static_cast<size_t>(y) * w + x) * channels + c] = static_cast<unsigned char>(
                        y % 20 < 7 ? x * 3 + y * c + random() % 9 : y % 20 < 14 ? (x / 8) * 40 + (y / 5) * 16 * c : random());
        const fs::path source = dir / ("source" + std::to_string(channels) + ".png");
        const fs::path packed = dir / ("packed" + std::to_string(channels) + ".png");
        ASSERT_TRUE(stbi_write_png(source.c_str(), w, h, channels, data.data(), w * channels));
        const std::string rewrite = "node --input-type=module -e \"import fs from 'node:fs'; "
                                    "import { unfilteredRgba } from '" REEF_SOURCE_DIR "/tools/web/png.mjs'; "
                                    "fs.writeFileSync(process.argv[2], unfilteredRgba(fs.readFileSync(process.argv[1])));\" " +
                                    source.string() + " " + packed.string();
        ASSERT_EQ(std::system(rewrite.c_str()), 0) << rewrite;

        assets::Picture before, after;
        std::string error;
        ASSERT_TRUE(assets::loadPng(source.string(), before, error)) << error;
        ASSERT_TRUE(assets::loadPng(packed.string(), after, error)) << error;
        EXPECT_EQ(after.width, w);
        EXPECT_EQ(after.height, h);
        EXPECT_TRUE(after.pixels == before.pixels) << channels << " channels";
        std::ifstream in(packed, std::ios::binary);
        std::vector<char> head(26);
        in.read(head.data(), 26);
        EXPECT_EQ(head[25], 6) << "written as RGBA";
    }
    fs::remove_all(dir);
}

}  // namespace
