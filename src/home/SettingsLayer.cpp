#include "home/SettingsLayer.h"

#include "app/AudioPlayer.h"
#include "app/MyUtils.h"
#include "app/StoredKeys.h"
#include "engine/action/Actions.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"
#include "home/StartScene.h"
#include "platform/SDKUtil.h"
#include "puzzle/GameScene.h"

using namespace eng;

namespace {
const char* soundPicture(bool on) {
    return on ? "CSBs/CSBResouse/SettingsLayer/soundOn.png" : "CSBs/CSBResouse/SettingsLayer/soundOff.png";
}
const char* musicPicture(bool on) {
    return on ? "CSBs/CSBResouse/SettingsLayer/musicOn.png" : "CSBs/CSBResouse/SettingsLayer/musicOff.png";
}

// Press feedback on every phase; `action` on release only.
template <class F>
void onRelease(Widget* w, F action) {
    if (!w) return;
    w->addTouchEventListener([action](Widget* sender, TouchPhase phase) {
        MyUtils::TouchCallBack(sender, phase, 1.0f);
        if (phase == TouchPhase::ended) action(sender);
    });
}
}  // namespace

SettingsLayer* SettingsLayer::create() { return createNode<SettingsLayer>(); }

bool SettingsLayer::init() {
    if (!BaseLayer::init()) return false;
    initUI();
    return true;
}

void SettingsLayer::initUI() {
    SDKUtil::getInstance()->showExcitationInterstitial(InterstitialType::rewardedSetting);
    m_root = SceneFile::load("CSBs/SettingsLayer.csb");
    if (!m_root) return;
    Size win = Stage::instance().getWinSize();
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(win.width / 2, win.height / 2);
    addChild(m_root);
    MyUtils::popLayer(m_root);

    Node* bg = m_root->findByName("bg");
    auto button = [bg](const char* name) { return bg ? dynamic_cast<Button*>(bg->findByName(name)) : nullptr; };
    Button* close = button("btnClose");
    Button* quit = button("btnQuit");
    Button* sound = button("btnSound");
    Button* music = button("btnMusic");
    m_aboutButton = button("btnAboutUs");

    m_soundOn = AudioPlayer::instance->getSoundOn();
    m_musicOn = saved::get(keys::musicOn);
    if (sound) sound->loadTextureNormal(soundPicture(m_soundOn));
    if (music) music->loadTextureNormal(musicPicture(m_musicOn));

    onRelease(close, [this](Widget* sender) {
        sender->setTouchEnabled(false);  // a second tap must not close twice
        // The pop-out ends by removing the panel (and its actions), so the layer keeps its own time.
        Action* popOut = MyUtils::hideLayer(0.1f);
        float duration = static_cast<float>(popOut->getDuration());
        m_root->runAction(popOut);
        runAction(sequence({delay(duration), removeSelf()}));
    });
    onRelease(quit, [](Widget* sender) {
        if (!GameScene::_gameScene) {
            SDKUtil::getInstance()->gameOut();
            return;
        }
        sender->setTouchEnabled(false);
        GameScene::_gameScene = nullptr;
        if (Scene* home = StartScene::createScene()) Stage::instance().replaceScene(home);
    });
    onRelease(sound, [this](Widget* sender) {
        m_soundOn = !m_soundOn;
        AudioPlayer::instance->setSoundOn(m_soundOn);
        static_cast<Button*>(sender)->loadTextureNormal(soundPicture(m_soundOn));
    });
    onRelease(music, [this](Widget* sender) {
        m_musicOn = !m_musicOn;
        AudioPlayer::instance->setMusicOn(m_musicOn);
        static_cast<Button*>(sender)->loadTextureNormal(musicPicture(m_musicOn));
    });
    if (m_aboutButton) m_aboutButton->setVisible(false);

    Button* player = Button::create("player.png");
    player->setPosition(m_root->getContentSize().width / 2, -330);
    m_root->addChild(player, 100);
    onRelease(player, [](Widget*) { SDKUtil::getInstance()->showUserCenter(); });
}
