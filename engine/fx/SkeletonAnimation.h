// The skeletal animation player: a rig from a ".json" file whose bone pictures
// are regions of the picture named in an ".atlas" file (formats in README.md).
//
//   auto* glow = SkeletonAnimation::createWithFile("skeleton.json", "skeleton.atlas", 1.0f);
//   glow->setAnimation(0, "animation", true);
#pragma once

#include <string>

#include "engine/fx/Rig.h"

namespace eng {

class SkeletonAnimation : public RigNode {
 public:
    // Null (logged with the file name) when either file is missing or unusable.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // Plays `name` on `track` from its start; false (logged) when there is no such animation.
    bool setAnimation(int track, const std::string& name, bool loop) { return play(name, loop, track); }
    void clearTrack(int track = 0) { stopTrack(track); }
    // Forgets the files read so far (tests, reloading assets).
    static void clearCache();
};

}  // namespace eng
