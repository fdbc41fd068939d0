/*
 * Loads a rig together with its pictures and makes nodes that play it. Loading now and loading
 * asynchronously both end in finish(), which stores the parsed rig under its name;
 * Armature::create looks it up there, so loading has to be complete first. ArmatureAnimation
 * settles the loop argument and passes playback on to track 0 of its owner.
 */
#include "engine/fx/Armature.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {

ArmatureDataManager& ArmatureDataManager::instance() {
    static auto* manager = new ArmatureDataManager();  // lives to the end, like the stage
    return *manager;
}

// Each step needs the one before it, and the rig is stored last, so a failed load registers no
// rig. Sprite frames added before a bad description are not taken back here.
bool ArmatureDataManager::finish(Texture* texture, const std::string& frameList, const std::string& description) {
    if (!texture) return false;  // logged by the texture cache
    if (!Stage::instance().spriteFrames().addSpriteFramesWithFile(frameList, texture)) return false;
    auto json = loadJson(description);
    if (!json) return false;
    auto rig = parseRig(*json, description);
    if (!rig) return false;
    // A description without a name is registered by its file name: "fx/box.ExportJson" becomes
    // "box".
    if (rig->name.empty()) rig->name = std::filesystem::path(description).stem().string();
    // Loading the same name again replaces the entry; shared pointers already handed out keep the
    // old rig alive.
    m_rigs[rig->name] = rig;
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& picture, const std::string& frameList,
                                              const std::string& description) {
    return finish(Stage::instance().textures().addImage(picture), frameList, description);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& picture, const std::string& frameList,
                                                   const std::string& description, Completion done) {
    // The strings are captured by value because the callback outlives this call; capturing this is
    // fine as the manager is never destroyed.
    Stage::instance().textures().addImageAsync(picture, [this, frameList, description, done](Texture* texture) {
        bool ok = finish(texture, frameList, description);
        if (done) done(ok);
    });
}

std::shared_ptr<const RigData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_rigs.find(name);
    return it == m_rigs.end() ? nullptr : it->second;
}

Armature* Armature::create(const std::string& name) {
    auto rig = ArmatureDataManager::instance().getArmatureData(name);
    if (!rig) {
        log("no armature named %s has been loaded", name.c_str());
        return nullptr;
    }
    std::vector<RefPtr<SpriteFrame>> pictures;
    // One entry per bone, null for a bone without a picture, so that pictures and bones share
    // their indices.
    for (const RigBone& bone : rig->bones)
        pictures.emplace_back(bone.picture.empty() ? nullptr
                                                   : Stage::instance().spriteFrames().getSpriteFrameByName(bone.picture));
    auto* armature = new Armature();
    if (!armature->initWithRig(rig, std::move(pictures), 1)) {
        armature->release();
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

bool ArmatureAnimation::playWithIndex(int index, int loop) {
    const RigData* rig = m_owner.getRig();
    if (!rig || index < 0 || static_cast<size_t>(index) >= rig->animations.size())
        return m_owner.playIndex(index, false);  // logs
    // A negative loop keeps the movement's own setting, 0 plays it once and a positive value
    // repeats it. The number is not a count: 3 repeats just as 1 does.
    bool repeat = loop < 0 ? rig->animations[static_cast<size_t>(index)].loop : loop > 0;
    return m_owner.playIndex(index, repeat);
}

bool ArmatureAnimation::play(const std::string& movement, int loop) {
    const RigData* rig = m_owner.getRig();
    int index = rig ? rig->findAnimation(movement) : -1;
    if (index < 0) return m_owner.play(movement, false);  // logs
    return playWithIndex(index, loop);
}

void ArmatureAnimation::stop() { m_owner.stopTrack(0); }
bool ArmatureAnimation::isPlaying() const { return m_owner.isPlaying(0); }
std::string ArmatureAnimation::getCurrentMovementID() const { return m_owner.getCurrentAnimation(0); }

}  // namespace eng
