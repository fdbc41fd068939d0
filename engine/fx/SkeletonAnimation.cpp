/*
 * Builds skeleton nodes from a rig file and an atlas file. createWithFile takes the parsed rig
 * from a cache held by the Stage, or parses and stores it, while the atlas is read again on each
 * call. It then looks up a region for each bone by picture name and hands rig and pictures to
 * RigNode, which animates and draws them. Nodes made from the same cached rig share it and must
 * not change it.
 */
#include "engine/fx/SkeletonAnimation.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

struct Atlas {
    std::map<std::string, RefPtr<SpriteFrame>> regions;
};

// "picture <file>" then "region <name> <x> <y> <width> <height>" lines; '#' starts a comment.
std::shared_ptr<Atlas> readAtlas(const std::string& file) {
    // A region is cut from the picture named last before it, so one atlas may use several
    // pictures. A malformed or unknown line rejects the whole atlas, but a region outside its
    // picture is only skipped.
    auto text = Files::instance().read(file, readlimit::kDocument);
    if (!text) return nullptr;
    auto atlas = std::make_shared<Atlas>();
    Texture* texture = nullptr;
    std::istringstream lines(*text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        // Skips blank lines and comments. Reading a word passes over leading spaces, so an
        // indented '#' counts too.
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "picture") {
            std::string picture;
            words >> picture;
            std::string folder = std::filesystem::path(file).parent_path().string();
            texture = Stage::instance().textures().addImage(folder.empty() ? picture : folder + "/" + picture);
            if (!texture) {
                log("atlas %s: picture %s cannot be loaded", file.c_str(), picture.c_str());
                return nullptr;
            }
        } else if (word == "region") {
            std::string name;
            float x, y, w, h;
            if (!texture || !(words >> name >> x >> y >> w >> h)) {
                log("atlas %s: line %d is not \"region name x y width height\" after a picture", file.c_str(), number);
                return nullptr;
            }
            // Touching the edge is allowed: in a picture 64 wide, x 32 with width 32 passes and
            // width 33 is left out.
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture->getPixelsWide() || y + h > texture->getPixelsHigh()) {
                log("atlas %s: region %s lies outside its picture", file.c_str(), name.c_str());
                continue;
            }
            // A repeated region name replaces the earlier frame.
            atlas->regions[name].reset(SpriteFrame::create(texture, {x, y, w, h}));
        } else {
            log("atlas %s: unknown line %d", file.c_str(), number);
            return nullptr;
        }
    }
    return atlas;
}

struct RigCache {
    std::map<std::string, std::shared_ptr<const RigData>> rigs;
};

std::map<std::string, std::shared_ptr<const RigData>>& rigCache() {
    return Stage::instance().caches().get<RigCache>().rigs;
}

}  // namespace

// Nodes already made keep their rig through their own shared pointer; only later createWithFile
// calls parse the file again.
void SkeletonAnimation::clearCache() { Stage::instance().caches().drop<RigCache>(); }

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    std::shared_ptr<const RigData> rig;
    if (auto it = rigCache().find(jsonFile); it != rigCache().end()) {
        rig = it->second;
    } else {
        auto json = loadJson(jsonFile);
        if (!json) return nullptr;
        rig = parseRig(*json, jsonFile);
        if (!rig) return nullptr;
        // Only a usable rig is stored, so a file that failed is tried again on the next call.
        rigCache()[jsonFile] = rig;
    }
    auto atlas = readAtlas(atlasFile);
    if (!atlas) return nullptr;
    std::vector<RefPtr<SpriteFrame>> pictures;
    for (const RigBone& bone : rig->bones) {
        SpriteFrame* frame = nullptr;
        if (!bone.picture.empty()) {
            auto it = atlas->regions.find(bone.picture);
            if (it != atlas->regions.end()) frame = it->second.get();
            else log("skeleton %s: atlas %s has no region %s", jsonFile.c_str(), atlasFile.c_str(), bone.picture.c_str());
        }
        // Added even when null, because pictures are matched to bones by index; skipping one would
        // shift the pictures of all later bones.
        pictures.emplace_back(frame);
    }
    auto* node = new SkeletonAnimation();
    if (!node->initWithRig(rig, std::move(pictures), scale)) {
        // autorelease has not been called yet, so the reference from new must be given up here.
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace eng
