/*
 * Lists the sets of one group as cards on pages and opens the level grid of the chosen one over
 * them. Creation collects the group's names and ranges, then builds the controls. Swipes, arrow
 * taps and reopening a set each update m_currentPage and carry it over to the page indicator.
 * m_openGrid tells whether a grid is up: opening one hides the list's controls, and the grid's
 * back button calls difficultButtonHide to bring them back.
 */
#include "selection/LevelScene.h"

#include <algorithm>

#include "app/Achievements.h"
#include "app/AudioPlayer.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/TextTable.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/action/Composite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "levels/LevelSets.h"
#include "selection/LevelGridLayer.h"
#include "selection/PageControl.h"

using namespace eng;

namespace {

// White on a dark sea-blue outline reads over the bright water and over every card colour.
const Color4B kOutline{29, 88, 120, 255};
const Color4B kShadow{11, 42, 68, 255};

template <class T>
void outline(T* label, int width) {
    label->enableOutline(kOutline, width);
    label->enableShadow(kShadow, {2, -2});
}

// How far right of the star icon the total stands, by its number of digits.
float starLabelOffset(int stars) {
    // The label is placed by its centre, so a longer number needs a larger offset to keep its left
    // end off the icon.
    if (stars < 10) return 80;
    if (stars < 100) return 100;
    if (stars < 1000) return 110;
    return 120;
}

// Wait, grow, wiggle, settle: the red dot's call for attention.
Action* redDotWiggle() {
    // One round takes 20.6 seconds: 19 of waiting and eight steps of 0.2. It ends upright at scale
    // 0.7, the size addTopBar gives the dot, so rounds join without a jump.
    return repeatForever(sequence({delay(19), scaleTo(0.2f, 1.0f), rotateTo(0.2f, 20), rotateTo(0.2f, -20),
                                   rotateTo(0.2f, 20), rotateTo(0.2f, -20), rotateTo(0.2f, 20), rotateTo(0.2f, 0),
                                   scaleTo(0.2f, 0.7f)}));
}

}  // namespace

Scene* LevelScene::createScene(bool hard) {
    return Scene::createWith(createWithHard(hard));
}

LevelScene* LevelScene::createWithHard(bool hard) {
    return makeNode<LevelScene>([hard](LevelScene* s) { return s->initWithHard(hard); });
}

bool LevelScene::initWithHard(bool hard) {
    if (!Backdrop::init()) return false;
    m_isHard = hard;
    m_title = texttable::get("UI.xml", hard ? "Difficult" : "Base");
    m_currentPage = 0;
    m_openGrid = nullptr;
    // Names and range labels are filled side by side, so one index serves both, and in the hard
    // group also the deep set list that thresholdInForce reads.
    for (const levelfile::LevelSet* set : levelfile::setsOf(hard ? levelfile::Group::deep : levelfile::Group::easy)) {
        m_setNames.push_back(set->name);
        m_rangeLabels.push_back(levelfile::pieceRangeLabel(*set));
    }
    // Rounds up, so a partly filled last page still counts.
    m_pageCount = (static_cast<int>(m_setNames.size()) + kSetsPerPage - 1) / kSetsPerPage;
    initUi();
    return true;
}

int LevelScene::thresholdInForce(int hardIndex) {
    // hardIndex must be a valid position in the deep group. With hasSenior set, kDeepGroupStars
    // comes off the set's own threshold; a result of zero or less no longer holds the set back.
    int own = levelfile::setsOf(levelfile::Group::deep)[static_cast<size_t>(hardIndex)]->starsToOpen;
    return saved::get(keys::hasSenior) ? own - levelfile::kDeepGroupStars : own;
}

void LevelScene::initUi() {
    kit::onBackKey(this, goHome);
    if (AudioPlayer::instance->getMusicOn()) AudioPlayer::instance->playLevelBackgroundMusic();

    Size v = Stage::instance().getVisibleSize();
    // The top bar comes first: the arrows below take their distance from the window's edge from
    // the trophy button it creates.
    addTopBar(v);

    float a = m_achievementButton->getContentSize().width;
    m_leftArrow = Button::create("jiantou.png", "jiantou.png");
    m_leftArrow->setFlippedX(true);
    m_leftArrow->setName("leftArrow");
    m_leftArrow->setPosition(a / 2 + 10, v.height / 2);
    addChild(m_leftArrow, 200);
    m_rightArrow = Button::create("jiantou.png", "jiantou.png");
    m_rightArrow->setName("rightArrow");
    m_rightArrow->setPosition(v.width - 10 - a / 2, v.height / 2);
    addChild(m_rightArrow, 200);

    m_pageView = PageView::create();
    m_pageView->setTouchEnabled(true);
    m_pageView->setContentSize({v.width * static_cast<float>(m_pageCount), v.height});
    m_pageView->setAnchorPoint({0, 0});
    m_pageView->setPosition(0, 30);
    addChild(m_pageView, 100);

    m_pageControl = PageControl::addUnder(this, m_pageCount);

    m_backButton = Button::create("CSBs/CSBResouse/GameResouce/BackButton.png",
                                  "CSBs/CSBResouse/GameResouce/BackButton.png");
    m_backButton->setName("backButton");
    m_backButton->setPosition(100, kit::bottomEdge() + 200);
    addChild(m_backButton, 200);

    m_pageControl->setPage(m_currentPage);
    updateArrows();

    int sets = static_cast<int>(m_setNames.size());
    for (int p = 0; p < m_pageCount; ++p) {
        Panel* page = Panel::create(v);
        for (int s = 0; s < kSetsPerPage; ++s) {
            int i = p * kSetsPerPage + s;
            if (i < sets) addSetButton(page, i, s, v);
        }
        m_pageView->addPage(page);
    }

    // The bounds are tested here although updateArrows hides an arrow at its end of the list,
    // because turnTo takes its page unchecked.
    kit::onRelease(m_leftArrow, [this] { if (m_currentPage > 0) turnTo(m_currentPage - 1); });
    kit::onRelease(m_rightArrow, [this] { if (m_currentPage < m_pageCount - 1) turnTo(m_currentPage + 1); });
    kit::onRelease(m_backButton, [] { goHome(); });
    kit::onRelease(m_achievementButton, [this] { openAchievements(); });
    m_pageView->addEventListener([this](PageView* sender, PageView::Event event) { pageViewEvent(sender, event); });
}

void LevelScene::addTopBar(Size v) {
    m_starIcon = Sprite::create("TopStar.png");
    m_starIcon->setPosition(100, kit::topEdge() - 100);
    addChild(m_starIcon);

    int stars = saved::get(keys::starNumber);
    m_starLabel = BitmapText::create(std::to_string(stars), "fonts/dabiaoti.fnt");
    m_starLabel->setPosition(m_starIcon->getPositionX() + starLabelOffset(stars), m_starIcon->getPositionY());
    addChild(m_starLabel);

    m_titleLabel = Text::create(m_title, "CSBs/jianti.TTF", 72);
    outline(m_titleLabel, 4);
    m_titleLabel->setPosition(v.width / 2, kit::topEdge() - 100);
    addChild(m_titleLabel);

    const char* trophy = "CSBs/CSBResouse/HomeResouse/homeChengjiu.png";
    m_achievementButton = Button::create(trophy, trophy);
    m_achievementButton->setName("achievementButton");
    m_achievementButton->setPosition(v.width - 100, kit::topEdge() - 100);
    // Z-order 1000 keeps the trophy above an open grid at 300. It is also left out of the controls
    // a grid hides, so the achievements can be opened from there.
    addChild(m_achievementButton, 1000);
    if (achievements::hasPendingClaim()) {
        Size b = m_achievementButton->getContentSize();
        m_redDot = Sprite::create("tishiRed.png");
        m_redDot->setPosition(b.width - 10, b.height);
        m_redDot->setScale(0.7f);
        m_achievementButton->addChild(m_redDot);
        m_redDot->runAction(redDotWiggle());
    }
    fitTitle(v);
}

// A long group name would run under the star total or the trophy: it shrinks to the room between them.
void LevelScene::fitTitle(Size v) {
    const float margin = 16;
    float left = m_starLabel->getPositionX() + m_starLabel->getContentSize().width / 2 + margin;
    float right = m_achievementButton->getPositionX() - m_achievementButton->getContentSize().width / 2 - margin;
    // The title is centred, so its room is twice the narrower side. On a width of 800 with left at
    // 236 and right at 634 that is 2 * 164 = 328, and a title 410 wide is scaled to 0.8. The room
    // > 0 test keeps a negative scale out when there is no space.
    float room = 2 * std::min(v.width / 2 - left, right - v.width / 2);
    float width = m_titleLabel->getContentSize().width;
    if (room > 0 && width > room) m_titleLabel->setScale(room / width);
}

void LevelScene::addSetButton(Node* page, int index, int slot, Size v) {
    const std::string& name = m_setNames[static_cast<size_t>(index)];
    // Only the hard group locks its cards. The lock changes picture and icon, but the card keeps
    // its handler so that a tap can show the stars prompt.
    bool locked = m_isHard && saved::get(keys::starNumber) < thresholdInForce(index);
    const char* picture = locked ? "bottomBlack.png" : m_isHard ? "bottomHard.png" : "bottomRed.png";
    Button* button = Button::create(picture, picture);
    button->setName(name);
    Size b = button->getContentSize();
    float k = v.height / 1280;
    // Two columns at 31 and 69 percent of the width, rows 300 apart from 325 below the top edge,
    // times k: slot 3 is on the right, 625 k down.
    button->setPosition(slot % 2 == 0 ? 0.31f * v.width : 0.69f * v.width,
                        kit::topEdge() - k * (325 + 300 * static_cast<float>(slot / 2)));
    if (v.height < 1280) button->setScale(k);

    Text* title = Text::create(texttable::get("UI.xml", name), "CSBs/jianti.TTF", 36);
    title->setPosition(b.width / 2, b.height - 50);
    outline(title, 3);
    button->addChild(title);

    std::string range = texttable::get("UI.xml", "blockNum") + m_rangeLabels[static_cast<size_t>(index)];
    Text* rangeLabel = Text::create(range, "CSBs/jianti.TTF", 32);
    rangeLabel->setPosition(b.width / 2, title->getPositionY() - 50);
    outline(rangeLabel, 3);
    button->addChild(rangeLabel);

    // The star stands clear of the piece range above it and of the count's pill below.
    Sprite* star = Sprite::create(locked ? "HomeLock.png" : "starOne.png");
    star->setPosition(b.width / 2, b.height / 2 - 30);
    star->setScale(0.9f);
    button->addChild(star);

    int done = saved::getInt(keys::setProgressKey(name), keys::setProgressFallback);
    BitmapText* progress =
        BitmapText::create(std::to_string(done) + "/" + std::to_string(levelfile::kLevelsPerSet), "xxzt.fnt");
    progress->setPosition(b.width / 2, 43);
    progress->setScale(1.1f);
    button->addChild(progress);

    float base = button->getScale();
    kit::onRelease(button, [this, index] { onSetChosen(index); }, base);
    page->addChild(button);
    m_setButtons.push_back(button);
}

void LevelScene::onSetChosen(int index) {
    if (m_isHard) {
        // The total is compared afresh at the tap: a set needing 300 with 260 stars in hand
        // prompts for 40 more, and equal numbers open it.
        int need = thresholdInForce(index), have = saved::get(keys::starNumber);
        if (have < need) {
            navigation::showStarsNeeded(this, zorder::kDialog, need - have, navigation::StarsPrompt::secondClose);
            return;
        }
    }
    difficultButtonShow(m_setNames[static_cast<size_t>(index)]);
}

void LevelScene::difficultButtonShow(const std::string& setName) {
    LevelGridLayer* grid = LevelGridLayer::createWithHard(setName, m_isHard);
    // The new grid is made before anything changes, so if that fails, the list or a grid already
    // open stays as it was.
    if (!grid) return;
    // One grid at a time: a second call replaces the first.
    if (m_openGrid) m_openGrid->removeFromParent();
    // Hidden rather than removed, so difficultButtonHide can bring the same nodes back; its list
    // must match this one.
    for (Node* n : std::initializer_list<Node*>{m_leftArrow, m_rightArrow, m_pageView, m_pageControl, m_titleLabel,
                                                m_starLabel, m_starIcon, m_backButton})
        n->setVisible(false);
    m_openGrid = grid;
    addChild(grid, 300);
    // Reopened from a game or the achievements, the list behind the grid is the set's own page.
    auto at = std::find(m_setNames.begin(), m_setNames.end(), setName);
    // A name outside this group still has its grid opened and just leaves the page alone. The
    // arrows are not refreshed here, since updateArrows could make them visible again behind the
    // grid; difficultButtonHide does it.
    if (at != m_setNames.end()) {
        m_currentPage = static_cast<int>(at - m_setNames.begin()) / kSetsPerPage;
        m_pageView->setCurrentPageIndex(m_currentPage);
        m_pageControl->setPage(m_currentPage);
    }
}

void LevelScene::difficultButtonHide() {
    for (Node* n : std::initializer_list<Node*>{m_leftArrow, m_rightArrow, m_pageView, m_pageControl, m_titleLabel,
                                                m_starLabel, m_starIcon, m_backButton})
        n->setVisible(true);
    // Only the pointer is dropped; the grid, which calls this from its back button, removes itself
    // afterwards.
    m_openGrid = nullptr;
    m_currentPage = m_pageView->getCurrentPageIndex();
    // Must follow the loop above, which shows both arrows whatever the page.
    updateArrows();
}

void LevelScene::pageViewEvent(PageView* sender, PageView::Event event) {
    if (event != PageView::Event::turning || !sender) return;
    m_currentPage = sender->getCurrentPageIndex();
    m_pageControl->setPage(m_currentPage);
    updateArrows();
}

// Callers pass a page from 0 to m_pageCount - 1. Page number, indicator and arrows are set without
// waiting for the scroll, so a quick second tap counts on from the new page.
void LevelScene::turnTo(int page) {
    m_currentPage = page;
    m_pageView->scrollToPage(page);
    m_pageControl->setPage(page);
    updateArrows();
}

// An arrow shows only where there is a page to turn to, so a one-page group never shows one.
void LevelScene::updateArrows() {
    m_leftArrow->setVisible(m_currentPage > 0);
    m_rightArrow->setVisible(m_currentPage < m_pageCount - 1);
}

void LevelScene::showGroup(bool hard, const std::string& reopenSet) {
    // The scene, with the set's grid already open if one was asked for, is complete before it
    // replaces the running one. If the layer cannot be made, the current scene stays.
    LevelScene* levels = createWithHard(hard);
    if (!levels) return;
    Scene* scene = Scene::createWith(levels);
    if (!reopenSet.empty()) levels->difficultButtonShow(reopenSet);
    Stage::instance().replaceScene(scene);
}

std::string LevelScene::openSet() const { return m_openGrid ? m_openGrid->setName() : std::string(); }

void LevelScene::openAchievements() {
    // Stays without a value while the list is showing; otherwise it names the set whose grid is
    // up. The group goes along as the place to return to.
    std::optional<std::string> reopen;
    if (m_openGrid) reopen = m_openGrid->setName();
    navigation::goAchievements(m_isHard ? navigation::Back::hardLevels : navigation::Back::basicLevels, reopen);
}

void LevelScene::goHome() {
    navigation::goHome();
}
