/*
 * Shows the hint stock and trades a rewarded video for a hint. Building puts up a touch blocker,
 * the back key, the panel and its buttons, and init starts listening for video rewards once that
 * has worked. The reward comes back as a notification carrying the screen that asked, which is how
 * this shop knows its own video. The exit button and the back key share one leaving sequence, and
 * the overlay flag decides where it ends.
 */
#include "home/ShopScene.h"

#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/VideoOffer.h"
#include "app/ZOrder.h"
#include "engine/base/NotificationCenter.h"
#include "engine/event/Listeners.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "kit/Kit.h"
#include "platform/SDKUtil.h"

using namespace eng;

namespace {
constexpr const char* kSceneFile = "CSBs/ShopScene.csb";
}  // namespace

Scene* ShopScene::createScene() {
    return Scene::createWith(create());
}

ShopScene* ShopScene::create() { return createNode<ShopScene>(); }

bool ShopScene::init() {
    if (!Backdrop::init()) return false;
    // Reset here, so an opener must call showAsOverlay after init has run, not before.
    m_isOverlay = false;
    if (!buildScreen()) return false;
    NotificationCenter::instance().addObserver(this, "RewardADCallBack", [this](Ref* sender) { videoSuccess(sender); });
    return true;
}

bool ShopScene::buildScreen() {
    // Modal over the play screen: nothing beneath takes a touch while the shop is up.
    auto* blocker = TouchListener::create();
    blocker->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from the listeners behind.
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    Stage::instance().events().addListener(blocker, this);

    kit::onBackKey(this, [this] { leave(); });

    kit::arriveWithBubbles(this);

    Node* root = kit::loadScene(this, kSceneFile, 100, kit::Fit::byHeight, [](Timeline& t) { t.pause(); }).root;
    m_panel = kit::find(root, "shopPanel");
    if (!kit::hasPanel(m_panel, kSceneFile)) return false;
    kit::slideIn(m_panel);

    kit::onRelease(kit::find<Widget>(m_panel, "buttonExit"), [this] { leave(); });

    m_headLabel = kit::find<BitmapText>(m_panel, "labelHead");
    if (m_headLabel) m_headLabel->setString("X" + std::to_string(saved::get(keys::pointOut)));

    m_videoButton = kit::find<Button>(m_panel, "Button_1");
    // With no video to offer, the button gets no handler, but the shop is complete and init goes
    // on.
    if (!offerVideo(m_videoButton, RewardADType::shop)) return true;
    kit::onRelease(m_videoButton, [this] {
        // `this` is the sender that videoSuccess compares. The button is then disabled so that a
        // second tap cannot ask for another video.
        SDKUtil::getInstance()->playRewardAD(RewardADType::shop, this);
        m_videoButton->setEnabled(false);
    });
    return true;
}

void ShopScene::videoSuccess(Ref* sender) {
    if (sender != this) return;  // another screen's video
    navigation::showHintsReceived(this, zorder::kDialog, 1, navigation::HintSource::video);
    // Read after the call above, so the label and the report include whatever it changed.
    int stock = saved::get(keys::pointOut);
    if (m_headLabel) m_headLabel->setString(std::to_string(stock));
    SDKUtil::getInstance()->UMSaveProps("PointOut", stock, "reward", "");
}

bool ShopScene::closeByBack() {
    leave();
    return true;
}

void ShopScene::leave() {
    if (m_leaving) return;  // one exit sequence, however often it is asked for
    m_leaving = true;
    // The callback runs about two seconds later, a second of sliding and a second of waiting, and
    // m_leaving blocks further requests throughout.
    kit::leaveWithBubbles(this, m_panel, [this] {
        if (m_isOverlay) {
            removeFromParent();
        } else {
            navigation::goHome();
        }
    });
}
