// The armature player ("bone animations"): a rig from an ".ExportJson" file
// whose bone pictures are frames of a sprite sheet (picture + frame list). The
// data manager loads the three files once, asynchronously if asked; armatures
// are then made by the rig's name.
//
//   ArmatureDataManager::instance().addArmatureFileInfoAsync(
//       "xiangzi0.png", "xiangzi0.plist", "xiangzi.ExportJson", [](bool ok) { ... });
//   auto* box = Armature::create("xiangzi");
//   box->getAnimation().playWithIndex(0);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/fx/Rig.h"

namespace eng {

class ArmatureDataManager {
 public:
    using Completion = std::function<void(bool loaded)>;

    static ArmatureDataManager& instance();

    // Reads the three files now; false (logged) when one is missing or unusable.
    bool addArmatureFileInfo(const std::string& picture, const std::string& frameList, const std::string& description);
    // Decodes the picture on the loader thread; the frame list and description are
    // read and `done` runs on the main thread in a later frame. `done` may run after
    // its caller is gone: capture a WeakPtr.
    void addArmatureFileInfoAsync(const std::string& picture, const std::string& frameList,
                                  const std::string& description, Completion done);
    // Null when no armature of that name was loaded.
    std::shared_ptr<const RigData> getArmatureData(const std::string& name) const;
    void removeAll() { m_rigs.clear(); }

 private:
    bool finish(Texture* texture, const std::string& frameList, const std::string& description);
    std::map<std::string, std::shared_ptr<const RigData>> m_rigs;
};

class Armature;

// What an armature plays; `loop` -1 keeps the movement's own setting.
class ArmatureAnimation {
 public:
    explicit ArmatureAnimation(Armature& owner) : m_owner(owner) {}
    bool playWithIndex(int index, int loop = -1);
    bool play(const std::string& movement, int loop = -1);
    void stop();
    bool isPlaying() const;
    std::string getCurrentMovementID() const;

 private:
    Armature& m_owner;
};

class Armature : public RigNode {
 public:
    // Null (logged) when no armature of that name was loaded; bones whose frame is
    // missing show nothing (logged by the frame cache).
    static Armature* create(const std::string& name);
    ArmatureAnimation& getAnimation() { return m_animation; }

    Armature() : m_animation(*this) {}

 private:
    ArmatureAnimation m_animation;
};

}  // namespace eng
