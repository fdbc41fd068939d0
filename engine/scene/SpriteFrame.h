// A named rectangle of a texture (one picture of a sprite sheet), and the cache
// that loads frame lists. The cache owns the frames; frames retain their texture.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
 public:
    // rect in texture pixels, origin top-left.
    static SpriteFrame* create(Texture* texture, Rect rect);
    Texture* getTexture() const { return m_texture.get(); }
    Rect getRect() const { return m_rect; }
    Size getOriginalSize() const { return m_rect.size; }

 private:
    SpriteFrame(Texture* texture, Rect rect) : m_texture(texture), m_rect(rect) {}
    RefPtr<Texture> m_texture;
    Rect m_rect;
};

class SpriteFrameCache {
 public:
    // Loads a frame list; its picture is the list's "textureFileName" beside it,
    // unless a loaded texture is given. False (logged) when the list is unusable.
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture = nullptr);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, logged once per name, when no such frame was loaded.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasFrame(const std::string& name) const { return m_frames.count(name) > 0; }
    bool isLoaded(const std::string& plist) const { return m_loadedLists.count(plist) > 0; }
    void removeAll();

 private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::set<std::string> m_loadedLists;
    std::set<std::string> m_reported;
};

}  // namespace eng
