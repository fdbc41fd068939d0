/*
 * Builds the popup's panel from its scene file, wires each button to the audio player, the stored
 * settings or the platform, and adds a backup section. Sound and music are mirrored in fields that
 * the tap handlers flip, while vibration is read back from storage on every tap. A picked file and
 * a typed code both end in one shared restore step, which either reports a line under the buttons
 * or rebuilds the game from the home screen. Those answers come through callbacks that may find
 * the popup gone, so they hold it weakly.
 */
#include "home/SettingsLayer.h"

#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "app/ProgressBackup.h"
#include "app/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "platform/BackupChannel.h"
#include "platform/SDKUtil.h"

using namespace eng;

namespace {
const char* soundPicture(bool on) {
    return on ? "CSBs/CSBResouse/SettingsLayer/soundOn.png" : "CSBs/CSBResouse/SettingsLayer/soundOff.png";
}
const char* musicPicture(bool on) {
    return on ? "CSBs/CSBResouse/SettingsLayer/musicOn.png" : "CSBs/CSBResouse/SettingsLayer/musicOff.png";
}
const char* vibrationPicture(bool on) {
    return on ? "CSBs/CSBResouse/SettingsLayer/vibrateOn.png" : "CSBs/CSBResouse/SettingsLayer/vibrateOff.png";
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
    // Fit::centred leaves the root at its own scale, because popIn animates the scale to suit the
    // window.
    m_root = kit::loadScene(this, "CSBs/SettingsLayer.csb", 0, kit::Fit::centred).root;
    if (!m_root) return;
    kit::popIn(m_root);

    Node* bg = m_root->findByName("bg");
    // A name that is not found gives null and a log line. The null checks below and kit::onRelease
    // then pass over that button, and the others still work.
    auto button = [bg](const char* name) { return kit::find<Button>(bg, name); };
    Button* close = button("btnClose");
    Button* quit = button("btnQuit");
    Button* sound = button("btnSound");
    Button* music = button("btnMusic");
    Button* vibration = button("btnVibrate");
    m_aboutButton = button("btnAboutUs");

    m_soundOn = AudioPlayer::instance->getSoundOn();
    m_musicOn = saved::get(keys::musicOn);
    if (sound) sound->loadTextureNormal(soundPicture(m_soundOn));
    if (music) music->loadTextureNormal(musicPicture(m_musicOn));
    if (vibration) vibration->loadTextureNormal(vibrationPicture(saved::get(keys::vibrationOn)));

    kit::onRelease(close, [this](Widget* sender) {
        sender->setTouchEnabled(false);  // a second tap must not close twice
        // The layer outlives this tap by the 0.3 seconds popOut takes, and its button would go on
        // taking touches meanwhile.
        kit::popOut(this, m_root);
    });
    kit::onRelease(quit, [](Widget* sender) {
        // One button, two meanings: with no play screen shown it asks the platform to quit,
        // otherwise it gives up the play screen and goes home.
        if (!navigation::playScreenShown()) {
            SDKUtil::getInstance()->gameOut();
            return;
        }
        // A second tap would run this handler again after the play screen has been forgotten, and
        // playScreenShown is what chooses the branch.
        sender->setTouchEnabled(false);
        navigation::forgetPlayScreen();
        navigation::goHome();
    });
    kit::onRelease(sound, [this](Widget* sender) {
        // The field flips first, so the player and the picture are both given the same new value.
        m_soundOn = !m_soundOn;
        AudioPlayer::instance->setSoundOn(m_soundOn);
        static_cast<Button*>(sender)->loadTextureNormal(soundPicture(m_soundOn));
    });
    kit::onRelease(music, [this](Widget* sender) {
        m_musicOn = !m_musicOn;
        AudioPlayer::instance->setMusicOn(m_musicOn);
        static_cast<Button*>(sender)->loadTextureNormal(musicPicture(m_musicOn));
    });
    kit::onRelease(vibration, [](Widget* sender) {
        // Storage holds the one copy of this setting, so the handler needs no field and captures
        // nothing.
        bool on = !saved::get(keys::vibrationOn);
        saved::set(keys::vibrationOn, on);
        static_cast<Button*>(sender)->loadTextureNormal(vibrationPicture(on));
    });
    if (m_aboutButton) m_aboutButton->setVisible(false);
    initBackup(bg);

    Button* player = Button::create("player.png");
    // In the root's own space, centred and 330 below its origin. As a child of the root it scales
    // and fades with the panel.
    player->setPosition(m_root->getContentSize().width / 2, -330);
    m_root->addChild(player, 100);
    kit::onRelease(player, [](Widget*) { SDKUtil::getInstance()->showUserCenter(); });
}

void SettingsLayer::initBackup(Node* bg) {
    m_backupMessage = kit::find<Text>(bg, "backupMessage");
    Button* code = kit::find<Button>(bg, "btnBackupCode");
    if (code) code->setVisible(backupChannel::hasCodeDialog());
    // The file picker, the code dialog and the restore report back through callbacks, and the
    // player may close the popup before they do. Each callback tests this pointer before touching
    // the layer.
    WeakPtr<SettingsLayer> self(this);
    // Takes the outcome of either check. With the popup gone the outcome is dropped and no restore
    // starts; with no file in it, the reason is shown instead.
    auto restoreChecked = [self](const backup::Checked& checked) {
        if (!self) return;
        if (!checked.file) {
            self->tell(checked.whyNot);
            return;
        }
        backupChannel::restore(*checked.file, [self](bool ok, const std::string& line) {
            // Success is handled without testing `self`: once the progress is replaced the game
            // must go home even if the popup has closed. The failure line does need the popup.
            if (ok) {
                // Everything on screen came from the old progress.
                navigation::forgetPlayScreen();
                // The restored progress may carry another music setting, so the player is given
                // the stored value again.
                AudioPlayer::instance->setMusicOn(saved::get(keys::musicOn));
                navigation::goHome();
                return;
            }
            if (self) self->tell(line);
        });
    };
    // Capturing `this` is enough here: the save returns its line within the tap, while the layer
    // still holds the button.
    kit::onRelease(kit::find<Button>(bg, "btnBackupSave"),
                   [this]() { tell(backupChannel::save(backup::currentFile())); });
    kit::onRelease(kit::find<Button>(bg, "btnBackupRestore"), [self, restoreChecked]() {
        backupChannel::pick([restoreChecked](const std::string& bytes) { restoreChecked(backup::checkFile(bytes)); },
                            [self](const std::string& line) {
                                if (self) self->tell(line);
                            });
    });
    kit::onRelease(code, [restoreChecked]() {
        backupChannel::showCode(backup::codeOf(backup::currentFile()),
                                [restoreChecked](const std::string& text) { restoreChecked(backup::checkCode(text)); });
    });
}

// The label may be missing from the scene file; the line then still reaches the log.
void SettingsLayer::tell(const std::string& line) {
    eng::log("backup: %s", line.c_str());
    if (m_backupMessage) m_backupMessage->setString(line);
}
