/*
 * Loads the table of pictures, then one armature, then the sounds, and moves on to home. A
 * scheduled tick asks for the pictures; each finished or skipped one passes through
 * loadingCallBack, whose count starts the armature once it reaches the table's size, and
 * loadArmature leads to loadComplete. If files are still pending at init, the same chain runs
 * through without loading anything, and preloadRest does the loading separately, with no screen of
 * its own.
 */
#include "selection/LoadingScene.h"

#include <cstdio>
#include <memory>

#include "app/AssetTables.h"
#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "engine/action/Actions.h"
#include "engine/base/Files.h"
#include "engine/base/LateFiles.h"
#include "engine/base/Log.h"
#include "engine/fx/Armature.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/ProgressBar.h"

using namespace eng;

namespace {
bool present(const std::string& name) { return Files::instance().exists(name); }

// A skipped picture is reported as a null texture, so a null sheet is accepted here and adds no
// frames.
void addSheetFrames(Texture* sheet) {
    if (sheet) Stage::instance().spriteFrames().addSpriteFramesWithFile(plistNames[0], sheet);
}
}  // namespace

Scene* LoadingScene::createScene() {
    return Scene::createWith(createNode<LoadingScene>());
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    m_requested = m_loaded = m_animationsStarted = 0;
    // Read once and kept, so every later step follows the same course even if the pending files
    // arrive in between.
    m_restLater = LateFiles::instance().pending();
    // Then it gives way to home before its first frame: its own pictures would never be drawn.
    if (!m_restLater) initUi();
    schedule([this](float dt) { loadImage(dt); }, 0, "loadImage");
    return true;
}

void LoadingScene::initUi() {
    Size win = Stage::instance().getWinSize();
    Sprite* background = Sprite::create("CSBs/CSBResouse/GameBG.png");
    background->setPosition(win.width / 2, win.height / 2);
    // Screens taller than 1280 stretch the picture to cover them: a height of 1600 gives a scale
    // of 1.25. Shorter screens keep it at full size.
    if (win.height > 1280) background->setScale(win.height / 1280);
    addChild(background);

    Sprite* track = Sprite::create("loading_under.png");
    track->setPosition(win.width / 2, 0.4f * win.height);
    addChild(track);

    Sprite* bubble = Sprite::create("LoadingPop.png");
    bubble->setPosition(win.width / 2, 0.6f * win.height);
    addChild(bubble);
    Sprite* dolphin = Sprite::create("dolphin.png");
    dolphin->setPosition(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2);
    bubble->addChild(dolphin);
    dolphin->runAction(repeatForever(easeSineInOut(rotateBy(2.0f, -360))));

    m_progress = ProgressTimer::create(Sprite::create("loading_top.png"));
    m_progress->setType(ProgressTimer::Type::bar);
    // The bar is pinned at its left edge and changes in width alone, so it fills from left to
    // right.
    m_progress->setMidpoint({0, 0.5f});
    m_progress->setBarChangeRate({1, 0});
    m_progress->setPosition(win.width / 2, 0.4f * win.height);
    m_progress->setPercentage(0);
    addChild(m_progress);
}

// With the rest on its way, home comes first: preloadRest loads every table once the rest is
// in (it may come in while this screen is up), and the skipped steps pass in one frame.
bool LoadingScene::skipped(const std::string& file) const { return m_restLater || !present(file); }

// Runs every frame until the table is used up. Skipped names are counted as done at once inside
// the loop, then at most one real request goes out per frame. The last request leaves m_requested
// at the table's size, so the following tick unschedules.
void LoadingScene::loadImage(float) {
    while (m_requested < static_cast<int>(imageNames.size()) &&
           skipped(imageNames[static_cast<size_t>(m_requested)])) {
        ++m_requested;
        loadingCallBack(nullptr);
    }
    if (m_requested >= static_cast<int>(imageNames.size())) {
        unschedule("loadImage");
        return;
    }
    const std::string& name = imageNames[static_cast<size_t>(m_requested++)];
    // The load may finish after the scene is gone, so the callback holds it weakly and then does
    // nothing.
    WeakPtr<LoadingScene> self(this);
    Stage::instance().textures().addImageAsync(name, [self](Texture* t) {
        if (LoadingScene* scene = self.get()) scene->loadingCallBack(t);
    });
}

void LoadingScene::loadingCallBack(Texture* texture) {
    if (m_loaded == 0) addSheetFrames(texture);
    log("--------loading image ----- %d ------ name: %s --------", m_loaded,
        imageNames[static_cast<size_t>(m_loaded)].c_str());
    ++m_loaded;
    // The armature is the last step, so 14 pictures of 15 steps leave the bar at 93.3.
    if (m_progress) m_progress->setPercentage(m_loaded * 100.0f / kSteps);
    if (m_loaded == static_cast<int>(imageNames.size())) loadArmature(0);
}

// Entered first from the last picture, with m_animationsStarted at 0, and again from the load's
// own callback, when a count of 1 means the armature has been dealt with. The callback ignores its
// result, so a failed load still leads home.
void LoadingScene::loadArmature(float) {
    if (m_animationsStarted > 0) {
        loadComplete();
        return;
    }
    const std::string& name = aniNames[0];
    if (skipped(name + ".ExportJson")) {
        loadComplete();
        return;
    }
    log("--------loading armature ----- %d ------ name: %s --------", 0, name.c_str());
    WeakPtr<LoadingScene> self(this);
    ArmatureDataManager::instance().addArmatureFileInfoAsync(name + "0.png", name + "0.plist", name + ".ExportJson",
                                                             [self](bool) {
                                                                 if (LoadingScene* s = self.get()) s->loadArmature(0);
                                                             });
    if (m_progress) m_progress->setPercentage((m_animationsStarted + m_loaded + 1) * 100.0f / kSteps);
    ++m_animationsStarted;
}

void LoadingScene::loadComplete() {
    // With files still pending, the sounds are left to preloadRest.
    if (!m_restLater) AudioPlayer::instance->loadResources();
    log("------- loadComplete ------");
    navigation::goHome();
}

void LoadingScene::preloadRest(std::function<void()> done) {
    // Runs after the last picture: the armature comes next, and its callback loads the sounds,
    // starts the music and calls done, in that order.
    auto afterPictures = std::make_shared<std::function<void()>>([done = std::move(done)] {
        const std::string& rig = aniNames[0];
        ArmatureDataManager::instance().addArmatureFileInfoAsync(rig + "0.png", rig + "0.plist", rig + ".ExportJson",
                                                                 [done](bool) {
                                                                     AudioPlayer::instance->loadResources();
                                                                     AudioPlayer::instance->startMusic();
                                                                     done();
                                                                 });
    });
    // The callbacks share this countdown, so pictures may finish in any order; the sheet is known
    // by its index, not by being first.
    auto left = std::make_shared<size_t>(imageNames.size());
    for (size_t i = 0; i < imageNames.size(); ++i)
        Stage::instance().textures().addImageAsync(imageNames[i], [i, left, afterPictures](Texture* t) {
            if (i == 0) addSheetFrames(t);
            if (--*left == 0) (*afterPictures)();
        });
}
