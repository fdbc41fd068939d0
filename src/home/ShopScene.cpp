#include "home/ShopScene.h"

#include "app/AudioPlayer.h"
#include "app/MyUtils.h"
#include "app/StoredKeys.h"
#include "app/TopDialog.h"
#include "app/VideoOffer.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "home/StartScene.h"
#include "platform/SDKUtil.h"
#include "puzzle/TishiReward.h"

using namespace eng;

namespace {
constexpr int kEffectZ = 10004;
}  // namespace

Scene* ShopScene::createScene() {
    return Scene::createWith(create());
}

ShopScene* ShopScene::create() { return createNode<ShopScene>(); }

bool ShopScene::init() {
    if (!ParentScene::init()) return false;
    m_isOverlay = false;
    buildScreen();
    NotificationCenter::instance().addObserver(this, "RewardADCallBack", [this](Ref* sender) { videoSuccess(sender); });
    return true;
}

void ShopScene::buildScreen() {
    Size v = Stage::instance().getVisibleSize();
    // Modal over the play screen: nothing beneath takes a touch while the shop is up.
    auto* blocker = TouchListener::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    Stage::instance().events().addListener(blocker, this);

    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::back && !dialogs::closeTopmost(this)) leave();
    };
    Stage::instance().events().addListener(keys, this);

    playIfSoundOn(&AudioPlayer::playTransitionSound);
    ParticleSystem::play(this, "dapaopao_1.plist", {0.5f * v.width, 0}, kEffectZ);

    m_root = SceneFile::load("CSBs/ShopScene.csb");
    if (!m_root) return;
    addChild(m_root, 100);
    if (v.height < 1280) {
        m_root->setScale(v.height / 1280);
        log("visibleSize.height:%f,rootNodeX:%f", v.height, m_root->getPositionX());
    }
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(v.width / 2, v.height / 2);
    if (Timeline* timeline = SceneFile::loadTimeline("CSBs/ShopScene.csb")) {
        m_root->runAction(timeline);
        timeline->pause();
    }

    m_panel = m_root->findByName("shopPanel");
    if (!m_panel) return;
    m_panel->setOpacity(0);
    m_panel->runAction(spawn({fadeIn(1.0f), moveBy(1.0f, {0, -150})}));

    if (auto* exit = dynamic_cast<Widget*>(m_panel->findByName("buttonExit")))
        exit->addTouchEventListener([this](Widget* sender, TouchPhase phase) {
            MyUtils::TouchCallBack(sender, phase, 1.0f);
            if (phase == TouchPhase::ended) leave();
        });

    m_headLabel = dynamic_cast<BitmapText*>(m_panel->findByName("labelHead"));
    if (m_headLabel) m_headLabel->setString("X" + std::to_string(saved::get(keys::pointOut)));

    m_videoButton = dynamic_cast<Button*>(m_panel->findByName("Button_1"));
    if (!offerVideo(m_videoButton, RewardADType::shop)) return;
    m_videoButton->addTouchEventListener([this](Widget* sender, TouchPhase phase) {
        MyUtils::TouchCallBack(sender, phase, 1.0f);
        if (phase != TouchPhase::ended) return;
        SDKUtil::getInstance()->playRewardAD(RewardADType::shop, this);
        m_videoButton->setEnabled(false);
    });
}

void ShopScene::videoSuccess(Ref* sender) {
    if (sender != this) return;  // another screen's video
    if (auto* reward = TishiReward::creatStarNumber(1, 0)) addChild(reward, 10000);
    int stock = saved::get(keys::pointOut);
    if (m_headLabel) m_headLabel->setString(std::to_string(stock));
    SDKUtil::getInstance()->UMSaveProps("PointOut", stock, "reward", "");
}

bool ShopScene::closeByBack() {
    leave();
    return true;
}

void ShopScene::leave() {
    if (m_leaving || !m_panel) return;  // one exit sequence, however often it is asked for
    m_leaving = true;
    Size v = Stage::instance().getVisibleSize();
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    ParticleSystem::play(this, "dapaopao.plist", {0.5f * v.width, 200}, kEffectZ);
    m_panel->runAction(sequence({spawn({fadeOut(1.0f), moveBy(1.0f, {0, 150})}), delay(1.0f), callFunc([this] {
                                     if (m_isOverlay) {
                                         removeFromParent();
                                     } else if (Scene* home = StartScene::createScene()) {
                                         Stage::instance().replaceScene(home);
                                     }
                                 })}));
}
