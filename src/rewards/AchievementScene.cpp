/*
 * Builds the scrolling list of achievements and handles claiming and leaving. Opening the screen
 * loads the panel and adds one row per achievement, whose stored state decides its look and
 * whether it takes a tap. A tap on a reached row redraws it as claimed, opens the hint popup,
 * records the claim and refreshes the bars of the quests it may advance. The row array ties these
 * steps together: it is indexed like the achievement tables, and each row's parts are found again
 * by the names and tag given when it was built. Closing fades the bars, plays the leaving
 * animation and then goes to the stored destination.
 */
#include "rewards/AchievementScene.h"

#include <cstdio>

#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/TextTable.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "platform/SDKUtil.h"

using namespace eng;

namespace {
constexpr const char* kSceneFile = "CSBs/AchievementScene.csb";
constexpr const char* kRowOpen = "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png";
constexpr const char* kRowClaimed = "CSBResouse/PuzzleProblem/probremBlackBG.png";
constexpr const char* kRowJustClaimed = "CSBResouse/PuzzleProblem/probremRed.png";
constexpr const char* kTexts = "Achievement.xml";
constexpr const char* kFont = "jianti.TTF";
constexpr const char* kRedDot = "redDot";
constexpr const char* kGift = "gift";
// Rows are placed downwards from here: row 0 at y 6420, row 1 at 6270, and the last of the 43 at
// 6420 - 42 * 150 = 120, which still lies inside the 6500 high container. More rows or a larger
// step need a taller container.
constexpr float kRowTop = 6420;
constexpr float kRowStep = 150;
// Names and requirements are shrunk to stay left of the gift.
constexpr float kTextRoom = 290;


Text* rowText(const std::string& text, float size, Color4B outline, Vec2 at) {
    Text* t = Text::create(text, kFont, size);
    t->enableOutline(outline, 3);
    t->setPosition(at);
    float w = t->getContentSize().width;
    // Text that fits keeps its size; one 580 wide is scaled to 290 / 580 = 0.5.
    if (w > kTextRoom) t->setScale(kTextRoom / w);
    return t;
}

std::string countText(int count, int target) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", count, target);
    return text;
}

// Finds a row's place in the display order by a linear search. An unknown id gives -1, which must
// be tested before it is used as an array index.
int rowIndex(const std::string& id) {
    for (int i = 0; i < achievements::kCount; ++i)
        if (id == achievements::achieveNames[static_cast<size_t>(i)]) return i;
    return -1;
}

// Goes from the row to its frame by name, then to the bar by tag. The result is null when either
// is absent, so callers test it.
ProgressTimer* barOf(Node* row) {
    Node* frame = kit::child(row, "progressBG");
    return frame ? dynamic_cast<ProgressTimer*>(frame->getChildByTag(AchievementScene::kBarTag)) : nullptr;
}
}  // namespace

Scene* AchievementScene::createScene() {
    return Scene::createWith(create());
}

AchievementScene* AchievementScene::create() { return createNode<AchievementScene>(); }

AchievementScene::~AchievementScene() { log("~AchievementScene()"); }

bool AchievementScene::init() {
    if (!Backdrop::init()) return false;
    SDKUtil::getInstance()->showExcitationInterstitial(InterstitialType::rewardedAchievement);
    m_banners.restart();
    return initUi();
}

bool AchievementScene::initUi() {
    kit::onBackKey(this, [this] { close(); });

    kit::arriveWithBubbles(this);

    Node* root = kit::loadScene(this, kSceneFile, 100, kit::Fit::byAspect, [](Timeline& t) { t.pause(); }).root;
    m_panel = kit::find(root, "shopBG_1");
    if (!kit::hasPanel(m_panel, kSceneFile)) return false;
    m_header = kit::find<Text>(m_panel, "achievementNum");
    if (m_header) m_header->setString(achievements::headerText());

    m_scrollView = kit::find<ScrollView>(m_panel, "ScrollView_1");
    // Without a scroll view no rows are made and the entries of m_rows stay null; the rest of the
    // screen still works and can be closed.
    if (m_scrollView) {
        m_scrollView->setInnerContainerSize({723, 6500});
        // Opacity has to cascade at each level, here and again on the row and its frame, for a
        // fade higher up to reach the parts inside.
        m_scrollView->getInnerContainer()->setCascadeOpacityEnabled(true);
        for (int i = 0; i < achievements::kCount; ++i) addRow(i);
    }

    kit::onRelease(kit::find<Widget>(m_panel, "Button_1"), [this] { close(); });
    kit::slideIn(m_panel);
    return true;
}

void AchievementScene::addRow(int i) {
    const auto at = static_cast<size_t>(i);
    const std::string id = achievements::achieveNames[at];
    const int target = achievements::achieveTargets[at];
    const int count = achievements::counter(id);
    const int state = achievements::state(id);

    Button* row = Button::create(kRowOpen, kRowOpen, "");
    row->setName(id);
    row->setCascadeOpacityEnabled(true);
    row->setPosition(361.5f, kRowTop - kRowStep * static_cast<float>(i));
    m_scrollView->addChild(row, 1);
    m_rows[at] = row;
    Size rs = row->getContentSize();

    Sprite* frame = Sprite::create("CSBs/CSBResouse/PuzzleProblem/probremYellow2.png");
    frame->setName("progressBG");
    frame->setCascadeOpacityEnabled(true);
    frame->setPosition(500, 75);
    row->addChild(frame, 0);
    Size fs = frame->getContentSize();

    ProgressTimer* bar = ProgressTimer::create(Sprite::create("CSBs/CSBResouse/PuzzleProblem/progress.png"));
    bar->setType(ProgressTimer::Type::bar);
    // The midpoint on the left edge and a change rate along x alone make the bar fill from left to
    // right.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(static_cast<float>(achievements::percentOf(count, target)));
    bar->setPosition(fs.width / 2, fs.height / 2);
    bar->setOpacity(0);
    bar->runAction(fadeIn(1.0f));
    frame->addChild(bar, 1, kBarTag);

    Text* counts = Text::create(countText(count, target), kFont, 36);
    counts->enableOutline({29, 88, 120, 255}, 3);
    counts->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(counts, 1);

    Sprite* gift = Sprite::create("CSBs/CSBResouse/PuzzleProblem/gift.png");
    gift->setName(kGift);
    gift->setPosition(390, 75);
    row->addChild(gift);

    row->addChild(rowText(texttable::get(kTexts, id), 48, {29, 88, 120, 255}, {200, 88}));
    row->addChild(rowText(texttable::get(kTexts, achievements::requirementKey(i)), 30, {42, 79, 78, 255}, {200, 36}));

    // A reached row is the only kind that stays touchable, so this branch returns before touch is
    // switched off below. The listener keeps the index, with which claim() looks up both the id
    // and the row.
    if (state == achievements::reached) {
        Sprite* dot = Sprite::create("tishiRed.png");
        dot->setName(kRedDot);
        dot->setPosition(rs.width - 30, rs.height * 0.75f);
        row->addChild(dot, 10);
        row->addTouchEventListener([this, i](Widget*, TouchPhase phase) {
            if (phase == TouchPhase::ended) claim(i);
        });
        return;
    }
    // Open and claimed rows take no touch; a drag on them still scrolls the list.
    row->setTouchEnabled(false);
    // The gift and the progress frame give way to a tick placed where the frame was. The frame is
    // hidden rather than removed, so barOf() still finds the bar inside it.
    if (state == achievements::claimed) {
        frame->setVisible(false);
        gift->setVisible(false);
        Sprite* tick = Sprite::create("achiveGou.png");
        tick->setPosition(frame->getPosition());
        row->addChild(tick);
        row->loadTextureNormal(kRowClaimed);
        row->loadTexturePressed(kRowClaimed);
    }
}

void AchievementScene::claim(int i) {
    const auto at = static_cast<size_t>(i);
    const std::string id = achievements::achieveNames[at];
    Button* row = m_rows[at];
    // The state is read again at the tap, because the one seen when the row was built may be out
    // of date; a row already claimed must not grant a second hint.
    if (!row || achievements::state(id) != achievements::reached) return;

    playIfSoundOn(&AudioPlayer::playClickSound);
    row->loadTextures(kRowJustClaimed, kRowJustClaimed, kRowJustClaimed);
    // Disabled at once, so the row takes no further taps while the popup is open.
    row->setEnabled(false);
    Node* frame = row->getChildByName("progressBG");
    for (Node* n : {row->getChildByName(kRedDot), frame, row->getChildByName(kGift)})
        if (n) n->setVisible(false);
    Sprite* tick = Sprite::create("achiveGou.png");
    if (frame) tick->setPosition(frame->getPosition());
    row->addChild(tick);

    // The popup grants the hint; its OK leads home, so one claim ends the visit.
    saved::Batch batch;  // the hint, the claim and the quests it advances
    navigation::showHintsReceived(this, zorder::kDialog, 1, navigation::HintSource::achievement);
    // Sent after the popup has granted the hint, so the reported stock includes it.
    SDKUtil::getInstance()->UMSaveProps("PointOut", saved::get(keys::pointOut), "task", "");
    for (const std::string& quest : achievements::claim(id)) showMissionComplete(quest);
    // A claim can advance quests that have rows of their own in this list, so their bars are
    // updated in place instead of rebuilding the rows. Quests without a row or a bar are skipped.
    for (const char* quest : achievements::questNames) {
        int q = rowIndex(quest);
        if (ProgressTimer* bar = q < 0 ? nullptr : barOf(m_rows[static_cast<size_t>(q)]))
            bar->setPercentage(static_cast<float>(achievements::questPercentAfterClaim(quest)));
    }
    if (m_header) m_header->setString(achievements::headerText());
}


void AchievementScene::close() {
    // One closing sequence: a second back key during the first changes nothing.
    if (m_closing) return;
    m_closing = true;
    // The bars get their own fade-out, matching the one second fade-in they were given in
    // addRow().
    for (Button* row : m_rows)
        if (ProgressTimer* bar = barOf(row)) bar->runAction(fadeOut(1.0f));
    kit::leaveWithBubbles(this, m_panel, [this] { leave(); });
}

// Only stores the destination. leave() reads it when the closing ends, so it can be set at any
// time before then, including after the screen has been put in its scene.
void AchievementScene::setReturn(navigation::Back back, std::optional<std::string> reopenSet) {
    m_back = back;
    m_reopenSet = std::move(reopenSet);
}

void AchievementScene::leave() {
    // Going home ignores the set to reopen. Otherwise the stored value selects the hard or the
    // other level choice, and an empty name is passed when no set was given.
    if (m_back == navigation::Back::home) {
        navigation::goHome();
        return;
    }
    navigation::goLevelChoice(m_back == navigation::Back::hardLevels, m_reopenSet.value_or(""));
}
