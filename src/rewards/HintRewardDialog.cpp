/*
 * Credits hints and shows how many there were. The grant happens during initialisation and does
 * not wait for OK, so confirm deals only with the interstitial event and with leaving. Each path
 * through initStarNumber calls grantHints once: from initUi, or directly when the base layer
 * fails.
 */
#include "rewards/HintRewardDialog.h"

#include "app/PlayScreen.h"
#include "app/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "kit/Kit.h"
#include "platform/SDKUtil.h"
#include "rewards/HintDialogLayout.h"

using namespace eng;

namespace {
constexpr const char* kSceneFile = "CSBs/TishiRewardScene.csb";
}

HintRewardDialog* HintRewardDialog::createWithCount(int count, HintSource source, bool granted) {
    return makeNode<HintRewardDialog>([&](HintRewardDialog* d) { return d->initStarNumber(count, source, granted); });
}

bool HintRewardDialog::initStarNumber(int count, HintSource source, bool granted) {
    m_count = count;
    m_source = source;
    m_granted = granted;
    bool shown = BaseLayer::init();
    if (shown) {
        shown = initUi();
    } else {
        grantHints();
    }
    // A dimmer without its OK button could never be closed: the hints stay granted, the dialog goes.
    if (!shown) log("TishiReward: %s cannot be shown; %d hints granted without it", kSceneFile, count);
    return shown;
}

bool HintRewardDialog::initUi() {
    Node* root = hintdialog::addRoot(this, kSceneFile);
    Node* panel = kit::find(root, "shopBG_1");
    auto* label = kit::find<BitmapText>(panel, "BitmapFontLabel_17");
    log("TextBMFont----->%d", label ? 0 : 1);
    if (label) label->setString(std::to_string(m_count));

    // Granted before the OK button is looked up, so a missing button can end the dialog without
    // costing the player the hints.
    grantHints();

    auto* ok = kit::find<Widget>(panel, "Button_6");
    if (!ok) return false;
    kit::onRelease(ok, [this] { confirm(); });
    return true;
}

void HintRewardDialog::grantHints() {
    int stock = saved::get(keys::pointOut);
    // With m_granted set, the stock is left alone, because adding m_count again would pay twice.
    if (!m_granted) {
        stock += m_count;
        saved::set(keys::pointOut, stock);
    }
    // Posted after the stock is saved, so an observer that reads it sees the new number. It goes
    // out for hints granted earlier too.
    NotificationCenter::instance().post(PlayScreen::kHintStockChanged);
}

void HintRewardDialog::confirm() {
    if (m_closing) return;
    m_closing = true;  // one close, however often it is tapped
    SDKUtil* sdk = SDKUtil::getInstance();
    if (m_source == HintSource::signIn) sdk->addInterstitialEvent(InterstitialType::dailyCheck);
    if (m_source == HintSource::dailyPuzzle) sdk->addInterstitialEvent(InterstitialType::dailyMission);
    // An achievement leaves through goHome and returns before the fade-out below, which the other
    // sources use.
    if (m_source == HintSource::achievement) {
        sdk->addInterstitialEvent(InterstitialType::achievement);
        navigation::goHome();
        return;
    }
    hintdialog::close(this);
}

bool HintRewardDialog::closeByBack() {
    confirm();
    return true;
}
