// Bone rigs: the shared core of the skeletal and the armature animation players.
// A rig is a tree of bones, each optionally showing one picture, and named
// animations that move the bones over time. The file format is in README.md.
//
// A RigNode plays animations on numbered tracks (later tracks override earlier
// ones for the same bone and property), steps them every frame while on stage,
// and draws the bones' pictures in their z-order, at the node's origin.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

struct RigBone {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for the rig's origin
    Vec2 position;
    float rotation = 0;  // degrees, clockwise
    Vec2 scale{1, 1};
    float opacity = 255;
    std::string picture;  // empty: the bone shows nothing
    Vec2 anchor{0.5f, 0.5f};
    int z = 0;
};

struct RigChannel {
    enum class Kind { position, rotation, scale, opacity };
    int bone = 0;
    Kind kind = Kind::rotation;
    struct Key {
        float time;
        float a, b;
    };
    std::vector<Key> keys;  // sorted by time, at least one
};

struct RigAnimation {
    std::string name;
    float duration = 0;  // seconds
    bool loop = true;
    std::vector<RigChannel> channels;
};

struct RigData {
    std::string name;
    std::vector<RigBone> bones;
    std::vector<RigAnimation> animations;
    int findBone(const std::string& name) const;
    int findAnimation(const std::string& name) const;
};

// Reads a rig from its JSON document; null (logged with `origin`) when it is unusable.
std::shared_ptr<RigData> parseRig(const JsonValue& root, const std::string& origin);

class RigNode : public Node {
 public:
    // False (logged) when the rig has no such animation.
    bool play(const std::string& animation, bool loop, int track = 0);
    bool playIndex(int index, bool loop, int track = 0);
    void stopTrack(int track);
    bool isPlaying(int track = 0) const;
    // Empty when the track plays nothing.
    std::string getCurrentAnimation(int track = 0) const;
    const RigData* getRig() const { return m_rig.get(); }

    // A bone's transform into the node's space in the current pose; identity for an unknown bone.
    Affine boneTransform(const std::string& bone) const;
    float boneOpacity(const std::string& bone) const;

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 protected:
    // `pictures` holds one frame (or null) per bone; `scale` scales the whole rig.
    bool initWithRig(std::shared_ptr<const RigData> rig, std::vector<RefPtr<SpriteFrame>> pictures, float scale);

 private:
    struct Track {
        int animation = -1;
        float time = 0;
        bool loop = false;
        bool playing = false;
    };
    struct Pose {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
        float opacity = 255;
    };
    void pose();
    std::vector<Affine> worldTransforms() const;

    std::shared_ptr<const RigData> m_rig;
    std::vector<RefPtr<SpriteFrame>> m_pictures;
    std::vector<Pose> m_pose;
    std::vector<int> m_drawOrder;
    std::map<int, Track> m_tracks;
    float m_scale = 1;
};

}  // namespace eng
