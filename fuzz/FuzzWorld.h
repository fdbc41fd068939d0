// What every fuzz target shares: a stage without a window, a resource root of its own that the
// input is written into ($REEF_FUZZ_ROOT, else a temporary folder), quiet logging, and the split
// of one input into the files of a reader that reads several ("<file 1>\n--8<--\n<file 2>...").
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace fuzzworld {

inline constexpr std::string_view kCut = "\n--8<--\n";

// Exactly n parts; missing ones are empty.
inline std::vector<std::string> split(const uint8_t* data, size_t size, size_t n) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    while (out.size() + 1 < n) {
        size_t cut = in.find(kCut);
        if (cut == std::string_view::npos) break;
        out.emplace_back(in.substr(0, cut));
        in.remove_prefix(cut + kCut.size());
    }
    out.emplace_back(in);
    out.resize(n);
    return out;
}

class World {
 public:
    static World& instance() {
        static World world;
        return world;
    }
    const std::filesystem::path& root() const { return m_root; }
    eng::Scene* scene() const { return m_scene; }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((m_root / name).parent_path());
        std::ofstream(m_root / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A plain picture in the texture cache under `key`, as a file of that name would give.
    eng::Texture* picture(const std::string& key, int width, int height) const {
        auto& textures = eng::Stage::instance().textures();
        if (eng::Texture* t = textures.getTextureForKey(key)) return t;
        return textures.addTexture(key, width, height,
                                   std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255));
    }
    // n frames of 1/60 s: actions, timelines, particles and rigs move, autoreleased objects go.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Stage::instance().step(1.0f / 60);
    }
    // After every input: nothing the input made outlives it, and the log does not grow.
    void endInput() {
        m_scene->removeAllChildren();
        frames(1);
        eng::logsink::clear();
    }

 private:
    World() {
        // ./reef names a folder of the build (libFuzzer's exits skip atexit handlers); else a fresh one.
        if (const char* given = std::getenv("REEF_FUZZ_ROOT"); given && given[0]) {
            m_root = given;
            std::filesystem::remove_all(m_root);
            std::filesystem::create_directories(m_root);
        } else {
            char pattern[] = "/tmp/reef-fuzz-XXXXXX";
            m_root = ::mkdtemp(pattern) ? pattern : "/tmp";
        }
        eng::logsink::setEcho(std::getenv("REEF_FUZZ_LOG") != nullptr);
        eng::Files::instance().setRoot(m_root.string());
        eng::Stage& stage = eng::Stage::instance();
        stage.setView("fuzz", {800, 1280});
        stage.setDesignResolutionSize({800, 1280});
        stage.setSettledLoads(true);
        m_scene = eng::Scene::create();
        stage.runWithScene(m_scene);
        frames(1);
    }
    std::filesystem::path m_root;
    eng::Scene* m_scene = nullptr;
};

}  // namespace fuzzworld
