/*
 * Shows one set's levels as pages of buttons and starts the chosen one. Creation first reads the
 * stored progress and the set's two files into arrays indexed by level number, then builds the
 * buttons from them, so initXML must run before initUi. A button's look and whether it reacts both
 * follow from stateOf; a tap passes the level's two elements to navigation. The back button has
 * the level scene restore its controls before the grid removes itself.
 */
#include "selection/LevelGridLayer.h"

#include <tinyxml2.h>

#include <algorithm>

#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/TextTable.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "kit/Kit.h"
#include "levels/LevelFiles.h"
#include "selection/LevelScene.h"
#include "selection/PageControl.h"

using namespace eng;

namespace {

struct LevelLook {
    const char* basic;
    const char* hard;
};
constexpr LevelLook kDoneLook{"levelPic.png", "hardlevel2.png"};
constexpr LevelLook kCurrentLook{"levelPicCur.png", "hardlevel2now.png"};
constexpr const char* kLockedPicture = "levelPicLock.png";

// Counts the elements two levels down, inside whatever groups the root holds, and ignores their
// names and level numbers. A missing document or root counts as zero.
int boardElementCount(const std::string& setName) {
    const tinyxml2::XMLDocument* doc = levelfile::LevelFiles::instance().document(levelfile::boardFileName(setName));
    const tinyxml2::XMLElement* root = doc ? doc->RootElement() : nullptr;
    if (!root) return 0;
    int count = 0;
    for (auto* group = root->FirstChildElement(); group; group = group->NextSiblingElement())
        for (auto* e = group->FirstChildElement(); e; e = e->NextSiblingElement()) ++count;
    return count;
}

}  // namespace

LevelGridLayer* LevelGridLayer::createWithHard(const std::string& setName, bool hard) {
    return makeNode<LevelGridLayer>([&](LevelGridLayer* d) { return d->initWithHard(setName, hard); });
}

bool LevelGridLayer::initWithHard(const std::string& setName, bool hard) {
    if (!Layer::init()) return false;
    m_setName = setName;
    m_isHard = hard;
    m_startPage = 0;
    initXML();
    initUi();
    return true;
}

void LevelGridLayer::initXML() {
    m_completed = saved::getInt(keys::setProgressKey(m_setName), keys::setProgressFallback);
    levelfile::SetElements set = levelfile::openSet(m_setName);
    m_boardElements = set.board;
    m_piecesElements = set.pieces;
    m_levelCount = boardElementCount(m_setName);
    // The arrays end at kMaxLevels and m_levelCount bounds the level numbers initUi looks up, so a
    // longer file must be cut here.
    if (m_levelCount > levelfile::kMaxLevels) {
        log("level file %s: %d levels, the grid shows the first %d", levelfile::boardFileName(m_setName).c_str(),
            m_levelCount, levelfile::kMaxLevels);
        m_levelCount = levelfile::kMaxLevels;
    }
    // Rounds up: 20 levels give 19 / 20 + 1 = 1 page, 21 give 2. An empty set gives -1 / 20 + 1 =
    // 1, since the division truncates towards zero, which keeps the range of the page clamp in
    // initUi valid.
    m_pageCount = (m_levelCount - 1) / kLevelsPerPage + 1;
}

LevelGridLayer::LevelState LevelGridLayer::stateOf(int level) const {
    // With 7 completed, levels 1 to 7 are done, 8 is current and 9 onwards are locked.
    if (level <= m_completed) return LevelState::done;
    return level == m_completed + 1 ? LevelState::current : LevelState::locked;
}

void LevelGridLayer::initUi() {
    Size v = Stage::instance().getVisibleSize();
    float k = v.height / 1280;

    m_title = Text::create(texttable::get("UI.xml", m_setName), "CSBs/jianti.TTF", 72);
    m_title->enableOutline({29, 88, 120, 255}, 4);  // dark enough for white to read over the bright water
    m_title->enableShadow({11, 42, 68, 255}, {2, -2});
    m_title->setPosition(v.width / 2, kit::topEdge() - 100);
    addChild(m_title);

    m_pageView = PageView::create();
    m_pageView->setTouchEnabled(true);
    m_pageView->setContentSize(v);
    m_pageView->setPosition(0, 30);
    addChild(m_pageView, 100);

    m_backButton = Button::create("CSBs/CSBResouse/GameResouce/BackButton.png",
                                  "CSBs/CSBResouse/GameResouce/BackButton.png");
    m_backButton->setName("gridBackButton");
    m_backButton->setPosition(100, kit::bottomEdge() + 200);
    kit::onRelease(m_backButton, [this] { onBack(); });
    addChild(m_backButton, 200);

    m_pageControl = PageControl::addUnder(this, m_pageCount);

    for (int p = 0; p < m_pageCount; ++p) {
        Panel* page = Panel::create(v);
        for (int i = 0; i < kLevelsPerPage; ++i) {
            int level = p * kLevelsPerPage + i + 1;
            if (level > m_levelCount) break;
            // The count comes from elements, the arrays go by level number, so a number within the
            // count can still have no element.
            if (!m_boardElements[static_cast<size_t>(level)]) {
                log("ERROR:level xml error!");
                log("level file %s level %d: no board element, the grid ends before its page",
                    levelfile::boardFileName(m_setName).c_str(), level);
                return;
            }
            Button* button = makeLevelButton(level);
            button->setName("level" + std::to_string(level));
            if (v.height < 1280) button->setScale(k);
            // Columns stand at one to four fifths of the width. Rows start 300 below the top edge
            // and are 150 apart, times k: i = 5 is the second column and second row, 450 k down.
            button->setPosition(v.width * static_cast<float>(i % kColumns + 1) / 5,
                                kit::topEdge() - k * (300 + 150 * static_cast<float>(i / kColumns)));
            page->addChild(button);
            m_levelButtons[static_cast<size_t>(level)] = button;
            // Locked buttons get no handler, so a tap on one opens nothing. The scale is read
            // after the shrink for short windows, so the handler gets the size really shown.
            if (stateOf(level) != LevelState::locked) {
                float base = button->getScale();
                kit::onRelease(button, [this, level] { openLevel(level); }, base);
            }
        }
        m_pageView->addPage(page);
    }
    m_pageView->addEventListener([this](PageView* sender, PageView::Event event) { pageViewEvent(sender, event); });

    // Opens on the page of the last completed level; the clamp covers a stored value beyond the set.
    m_startPage = std::clamp((m_completed - 1) / kLevelsPerPage, 0, m_pageCount - 1);
    // With 45 completed the page is 44 / 20 = 2, counted from 0; with none, -1 / 20 truncates to
    // 0.
    m_pageView->setCurrentPageIndex(m_startPage);
    m_pageControl->setPage(m_startPage);
}

// Builds the picture and its decorations only; initUi adds name, scale, place and handler. A
// locked level shows a lock and no number, a done one a number and a star, the current one just
// the number.
Button* LevelGridLayer::makeLevelButton(int level) {
    LevelState state = stateOf(level);
    const char* picture = state == LevelState::locked ? kLockedPicture
                          : state == LevelState::done ? (m_isHard ? kDoneLook.hard : kDoneLook.basic)
                                                      : (m_isHard ? kCurrentLook.hard : kCurrentLook.basic);
    Button* button = Button::create(picture, picture);
    Size b = button->getContentSize();
    if (state == LevelState::locked) {
        Sprite* lock = Sprite::create("HomeLock.png");
        lock->setPosition(b.width / 2, b.height / 2);
        button->addChild(lock);
        return button;
    }
    BitmapText* number =
        BitmapText::create(std::to_string(level), state == LevelState::done ? "guanqia.fnt" : "fonts/guanqia.fnt");
    number->setPosition(b.width / 2, b.height / 2);
    button->addChild(number);
    if (state == LevelState::done) {
        Sprite* star = Sprite::create("starOne.png");
        star->setPosition(b.width - 30, b.height - 10);
        star->setScale(0.6f);
        button->addChild(star);
    }
    return button;
}

void LevelGridLayer::openLevel(int level) {
    const tinyxml2::XMLElement* board = m_boardElements[static_cast<size_t>(level)];
    const tinyxml2::XMLElement* pieces = m_piecesElements[static_cast<size_t>(level)];
    // A level without its tray cannot be played; the play screen would stay empty.
    if (!board || !pieces) {
        log("level file %s level %d: no pieces, not opened", levelfile::piecesFileName(m_setName).c_str(), level);
        return;
    }
    navigation::goLevel({m_setName, level, {board, pieces}});
}

void LevelGridLayer::pageViewEvent(PageView* sender, PageView::Event event) {
    if (event != PageView::Event::turning || !sender) return;
    m_pageControl->setPage(sender->getCurrentPageIndex());
}

void LevelGridLayer::onBack() {
    // The scene must show its controls again and drop its pointer to this grid first; removal
    // comes last because it may destroy this object.
    if (auto* levels = dynamic_cast<LevelScene*>(getParent())) levels->difficultButtonHide();
    removeFromParent();
}
