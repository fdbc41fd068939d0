/*
 * Builds the sign-in screen and pays out the day's hints. init hooks up the video callback, then
 * initUi loads the scene, turns the saved streak count into a box index, draws the seven boxes
 * from it and, when a video is ready, lays the video offer over them. A tap goes through signIn
 * and a finished video through videoSuccess; both use markSigned to write the streak and the day
 * before the hint dialog is shown. The index must be settled before layOutDays, since the boxes
 * and both sign-in paths read it.
 */
#include "rewards/DailyScene.h"

#include <string>

#include "app/Calendar.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/TextTable.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "platform/SDKUtil.h"

using namespace eng;

namespace {

constexpr const char* kSceneFile = "CSBs/DailyScene.csb";
constexpr const char* kPictures = "CSBs/CSBResouse/DailyResouse/";
constexpr int kFirstBoxNumber = 25;  // "dailyBlue_25" … "dailyBlue_31"
constexpr int kDialogZ = zorder::kDialog;
// The button is resized along with its picture, because the tick takes the place of a sign picture
// with another shape.
constexpr Size kTickSize{97, 88};

std::string picture(const std::string& name) { return kPictures + name; }


// The same picture serves the normal and the pressed state, so the button keeps its look under a
// finger.
void showPicture(Button* button, const std::string& name) {
    if (!button) return;
    button->loadTextureNormal(name);
    button->loadTexturePressed(name);
}

// The words of a tag or a button are a text over its picture, outlined in the picture's own dark
// edge; no words (a tick) hide it.
void showWords(Node* picture, const std::string& words, Color4B outline = {}) {
    auto* text = kit::child<Text>(picture, "label");
    if (!text) return;
    text->setVisible(!words.empty());
    if (words.empty()) return;
    text->setString(words);
    // An outline with alpha 0 counts as none, so a caller may leave the colour out.
    if (outline.a) text->enableOutline(outline, 3);
}

// One edge colour for each look: an ordinary day tag, today's tag, today's sign and the sign of a
// later day.
constexpr Color4B kTagEdge{20, 63, 96, 255}, kTodayEdge{114, 60, 73, 255};
constexpr Color4B kSignEdge{117, 88, 64, 255}, kLaterEdge{63, 83, 102, 255};

}  // namespace

Scene* DailyScene::createScene() {
    return Scene::createWith(create());
}

DailyScene* DailyScene::create() { return createNode<DailyScene>(); }

bool DailyScene::init() {
    if (!Backdrop::init()) return false;
    // A screen already replaced (released only after the frame) must not sign in a second time.
    NotificationCenter::instance().addObserver(this, "RewardADCallBack", [this](Ref* sender) {
        if (isRunning()) videoSuccess(sender);
    });
    return initUi();
}

bool DailyScene::initUi() {
    navigation::forgetPlayScreen();
    kit::onBackKey(this, [this] { close(true); });

    kit::arriveWithBubbles(this);

    m_root = kit::loadScene(this, kSceneFile, 100, kit::Fit::byAspect, [](Timeline&) {}).root;
    m_panel = kit::child(m_root, "shopBG_1");
    // Everything below relies on this check: m_panel is used without a further null test when the
    // jigsaw is looked up.
    if (!kit::hasPanel(m_panel, kSceneFile)) return false;
    kit::slideIn(m_panel);
    kit::onRelease(kit::find<Widget>(m_panel, "Button_1"), [this] { close(false); });
    m_videoButton = kit::find<Button>(m_panel, "Button_2");
    m_jigsaw = m_panel->findByName("dailyJIGSAW_67");

    Calendar* tool = Calendar::getInstance();
    // The saved count grows without limit and is folded onto the seven boxes: 9 gives 9 % 7 = 2,
    // the third box. The second step repairs negatives: -3 % 7 is -3, then -3 + 7 = 4.
    m_dayIndex = ((saved::get(keys::continueDay) % kDays) + kDays) % kDays;  // a damaged negative count stays on the track
    // A broken streak restarts at the first box only while today is still unsigned. Once signed,
    // markSigned has stored 1 for a new streak, so index 1 correctly means that box 0 was today's.
    if (!tool->isContinuous() && tool->isDailyReady()) m_dayIndex = 0;
    layOutDays();
    offerVideoSignIn();
    return true;
}

// Draws each box in a default look first and then overrides it by its place relative to
// m_dayIndex: ticked before it, highlighted at it while today is open, greyed words and picture
// after it. A box missing from the scene is skipped, and a missing sign or label does not stop the
// rest.
void DailyScene::layOutDays() {
    bool open = Calendar::getInstance()->isDailyReady();
    for (int i = 0; i < kDays; ++i) {
        Picture* box = dayBox(i);
        Button* sign = dayButton(i);
        Picture* label = dayLabel(i);
        if (!box) continue;
        if (sign) {
            // The hint count, such as "X2" for day 2, is added to the box rather than to the sign,
            // because the sign's position is measured in the box's coordinates. It sits 50 units
            // above the sign.
            BitmapText* reward = BitmapText::create("X" + std::to_string(dailyRewards[static_cast<size_t>(i)]),
                                                    "CSBs/CSBResouse/PuzzleProblem/caifengeshu.fnt");
            if (reward) {
                reward->setPosition(sign->getPositionX(), sign->getPositionY() + 50);
                reward->setScale(0.6f);
                box->addChild(reward);
            }
        }
        // The numbered tag is the default; the branches for today replace both its picture and its
        // words.
        if (label) label->loadTexture(picture("Day" + std::to_string(i + 1) + ".png"));
        showWords(label, texttable::get("UI.xml", "Day") + std::to_string(i + 1), kTagEdge);
        box->loadTexture(picture("dailyBlue.png"));

        if (i < m_dayIndex) {
            if (sign) sign->setContentSize(kTickSize);
            showPicture(sign, picture("tick.png"));
            showWords(sign, "");
        } else if (i == m_dayIndex && open) {
            box->loadTexture(picture("dailyyellow.png"));
            if (label) label->loadTexture(picture("Today.png"));
            showWords(label, texttable::get("UI.xml", "Today"), kTodayEdge);
            showPicture(sign, picture("dailyOK.png"));
            showWords(sign, texttable::get("UI.xml", "Sign"), kSignEdge);
            kit::onRelease(sign, [this, i] { signIn(i); });
        } else if (i == m_dayIndex) {
            // Signed today already: the index points at tomorrow, so today is the box before.
            if (i >= 1) {
                if (Picture* today = dayBox(i - 1)) today->loadTexture(picture("dailyyellow.png"));
                if (Picture* todayLabel = dayLabel(i - 1)) {
                    todayLabel->loadTexture(picture("Today.png"));
                    showWords(todayLabel, texttable::get("UI.xml", "Today"), kTodayEdge);
                }
            }
        } else {
            showPicture(sign, picture("dailyOKG.png"));
            showWords(sign, texttable::get("UI.xml", "Sign"), kLaterEdge);
        }
        // Only today's sign acts; the others are pictures that must not take a finger meant for it.
        if (sign && !(i == m_dayIndex && open)) sign->setTouchEnabled(false);
    }
}

// Runs after layOutDays and changes the finished layout: the signs are made transparent and fade
// back in after three seconds, and the video button takes the jigsaw's place. With today already
// signed, or without a video to play, the layout stays as it was.
void DailyScene::offerVideoSignIn() {
    if (!Calendar::getInstance()->isDailyReady() || !SDKUtil::getInstance()->hasRewardAD(RewardADType::over1)) return;
    for (int i = 0; i < kDays; ++i) {
        if (Button* sign = dayButton(i)) {
            sign->setOpacity(0);
            sign->runAction(sequence({delay(3.0f), fadeIn(0.1f)}));
        }
    }
    if (m_jigsaw) m_jigsaw->setVisible(false);
    if (!m_videoButton) return;
    m_videoButton->setVisible(true);
    // This screen is handed over as the sender, which videoSuccess compares with itself to
    // recognise its own video.
    kit::onRelease(m_videoButton, [this] { SDKUtil::getInstance()->playRewardAD(RewardADType::over1, this); });
}

// Needs a day from 0 to 6, as it indexes the reward table unchecked. It gives no hints itself; its
// callers do that, because a video pays a different amount.
void DailyScene::markSigned(int day) {
    Calendar* tool = Calendar::getInstance();
    // A streak of 3 becomes 4 when it continues and 1 when it does not. The streak question is
    // asked before recordToday stores the new day, so it is answered against the previous sign-in.
    saved::set(keys::continueDay, tool->isContinuous() ? saved::get(keys::continueDay) + 1 : 1);
    tool->recordToday(keys::lastDailyDay.name);
    if (Button* sign = dayButton(day)) {
        // All three button pictures become the tick, so it also shows once the button is disabled
        // below.
        sign->loadTextures(picture("tick.png"), picture("tick.png"), picture("tick.png"));
        sign->setContentSize(kTickSize);
        sign->setEnabled(false);
        showWords(sign, "");
    }
    log("--->%d", dailyRewards[static_cast<size_t>(day)]);
}

void DailyScene::signIn(int day) {
    if (!Calendar::getInstance()->isDailyReady()) return;  // once a day, however the taps arrive
    saved::Batch batch;  // the day signed and its hints
    markSigned(day);
    navigation::showHintsReceived(this, kDialogZ, dailyRewards[static_cast<size_t>(day)],
                                  navigation::HintSource::signIn);
    SDKUtil::getInstance()->UMSaveProps("PointOut", saved::get(keys::pointOut), "sign", "");
}

// The day is checked again when the video ends, since the player may have signed in by tapping in
// the meantime. In that case no second reward is given, but the video offer is still taken down.
void DailyScene::videoSuccess(Ref* sender) {
    if (sender != this) return;  // another screen's video
    log("111111111111111");
    if (Calendar::getInstance()->isDailyReady()) {
        saved::Batch batch;
        markSigned(m_dayIndex);
        // The extra hint is added here and not in the table: box index 4 pays 3 + 1 = 4 by video,
        // against 3 by tap.
        navigation::showHintsReceived(this, kDialogZ, dailyRewards[static_cast<size_t>(m_dayIndex)] + 1,
                                      navigation::HintSource::video);
    }
    if (m_jigsaw) m_jigsaw->setVisible(true);
    if (m_videoButton) m_videoButton->setVisible(false);
}


void DailyScene::close(bool byBackKey) {
    if (m_closing) return;  // one exit sequence, however often it is asked for
    m_closing = true;
    kit::leaveWithBubbles(this, m_panel, navigation::goHome, byBackKey ? kit::Sound::transition : kit::Sound::quiet);
}

// Boxes are found by name, with the number counted on from the first: i = 0 is "dailyBlue_25", i =
// 6 is "dailyBlue_31". An index off the track or a missing panel gives null, so layOutDays may ask
// for a neighbouring box without care.
Picture* DailyScene::dayBox(int i) const {
    if (!m_panel || i < 0 || i >= kDays) return nullptr;
    return kit::find<Picture>(m_panel, "dailyBlue_" + std::to_string(kFirstBoxNumber + i));
}

Button* DailyScene::dayButton(int i) const {
    Picture* box = dayBox(i);
    return kit::child<Button>(box, "Button_3");
}

Picture* DailyScene::dayLabel(int i) const {
    Picture* box = dayBox(i);
    return kit::child<Picture>(box, "Sprite_26");
}
