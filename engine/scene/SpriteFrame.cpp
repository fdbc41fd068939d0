/*
 * Turns frame lists into named rectangles of a shared texture and hands them out by name. Loading
 * validates each rectangle against the picture before storing it, so one bad entry costs only
 * itself. The cache also remembers which lists were loaded and which missing names were already
 * logged.
 */
#include "engine/scene/SpriteFrame.h"

#include <filesystem>

#include "engine/base/FileNumber.h"
#include "engine/base/Log.h"
#include "engine/base/PropertyList.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect) {
    auto* frame = new SpriteFrame(texture, rect);
    frame->autorelease();
    return frame;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    auto root = loadPlist(plist);
    if (!root || !root->isDict() || !(*root)["frames"].isDict()) {
        log("unusable frame list: %s", plist.c_str());
        return false;
    }
    if (!texture) {
        std::string picture = (*root)["metadata"]["textureFileName"].asString();
        if (picture.empty()) picture = std::filesystem::path(plist).replace_extension(".png").string();
        std::string folder = std::filesystem::path(plist).parent_path().string();
        if (!folder.empty()) picture = folder + "/" + picture;
        texture = Stage::instance().textures().addImage(picture);
        // Leaves before the list is recorded, so isLoaded() stays false.
        if (!texture) return false;
    }
    for (const auto& [name, f] : (*root)["frames"].dict()) {
        // f and name are captured through initialisers because C++17 lambdas cannot capture
        // structured bindings directly.
        auto in = [&, &f = f, &name = name](const char* key) {
            return fileNumber(f[key].asNumber(), -kFileFloatLimit, kFileFloatLimit, 0.0f,
                              "frame list " + plist + ": frame " + name + " " + key);
        };
        Rect rect(in("x"), in("y"), in("width"), in("height"));
        // Edges may touch the picture's border: in a 256-pixel-wide picture, x 200 with width 56
        // passes and width 57 is skipped.
        bool inside = rect.minX() >= 0 && rect.minY() >= 0 && rect.size.width > 0 && rect.size.height > 0 &&
                      rect.maxX() <= texture->getPixelsWide() && rect.maxY() <= texture->getPixelsHigh();
        if (!inside) {
            log("frame %s of %s lies outside its picture", name.c_str(), plist.c_str());
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, rect), name);
    }
    // Recorded even if some frames were skipped. Nothing above consults this set, so a repeated
    // call reads the list again.
    m_loadedLists.insert(plist);
    return true;
}

// The cache's reference keeps an autoreleased frame alive past the pool's drain. A name already in
// use is rebound to the new frame.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) { m_frames[name].reset(frame); }

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it != m_frames.end()) return it->second.get();
    // insert() reports true only for a name not yet in the set, which limits the log to one line.
    if (m_reported.insert(name).second) log("missing sprite frame: %s", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    m_loadedLists.clear();
    m_reported.clear();
}

}  // namespace eng
