#include "BoardFixture.h"

#include <cmath>

using eng::Vec2;

namespace {

class Dragging : public BoardTest {};

TEST_F(Dragging, BoardIsCentredAndPiecesLieInTheTrayAtHalfSize) {
    ASSERT_TRUE(open("LINE", 1));
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int j = 0; j < 9; ++j) {
        Vec2 p = cell(0, j)->getPosition();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR((minX + maxX) / 2, 400, 1e-3);
    EXPECT_NEAR((minY + maxY) / 2, 0.75f * 1280 - 50, 1e-3);
    for (int c = 1; c <= 3; ++c) {
        ASSERT_NE(box(c), nullptr);
        EXPECT_EQ(box(c)->getTag(), 500 + c);
        EXPECT_FLOAT_EQ(box(c)->getScale(), 1.0f);
        EXPECT_EQ(BlockGame::MoveBoxArr[c][0]->getScale(), 0.5f);
    }
}

TEST_F(Dragging, ATrayPieceReleasedWithoutMovingFliesBack) {
    ASSERT_TRUE(open("LINE", 1));
    Vec2 home = box(2)->m_homePos;
    press(boxInWorld(2));
    EXPECT_EQ(board->m_holdBox, box(2));
    EXPECT_FLOAT_EQ(box(2)->getScale(), 2.0f);
    EXPECT_EQ(box(2)->getLocalZOrder(), 100);
    EXPECT_NE(box(2)->getChildByTag(18000), nullptr);  // the drag shadows
    release(boxInWorld(2));
    EXPECT_TRUE(board->m_isBusy);
    EXPECT_EQ(box(2)->getChildByTag(18000), nullptr);
    frames(11);
    EXPECT_TRUE(board->m_isBusy);
    frames(1);  // 0.2 s
    EXPECT_FALSE(board->m_isBusy);
    EXPECT_EQ(box(2)->getPosition(), home);
    EXPECT_FLOAT_EQ(box(2)->getScale(), 1.0f);
    EXPECT_EQ(box(2)->getLocalZOrder(), 10);
    EXPECT_EQ(audio->effects(), (std::vector<std::string>{"Audio/click.mp3", "Audio/HoldUp.mp3", "Audio/PutDownWrong.mp3"}));
}

TEST_F(Dragging, AnAcceptedDropFillsItsCellsAndAPlacedPieceLiftsWhole) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(2);
    for (int j = 3; j <= 5; ++j) {
        EXPECT_TRUE(cell(0, j)->m_isFilled);
        EXPECT_EQ(cell(0, j)->m_fillColor, 2);
        EXPECT_EQ(cell(0, j)->m_alphaSprite->getOpacity(), 255);
    }
    EXPECT_FALSE(box(2)->isVisible());
    auto effects = audio->effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "Audio/PutDownRight.mp3"), 3);

    press(centre(cell(0, 4)));  // touch any cell of the placed piece
    for (int j = 3; j <= 5; ++j) {
        EXPECT_FALSE(cell(0, j)->m_isFilled);
        EXPECT_FALSE(cell(0, j)->m_alphaSprite->isVisible());
    }
    EXPECT_EQ(board->m_holdBox, box(2));
    EXPECT_TRUE(box(2)->isVisible());
    release(centre(cell(0, 4)));  // without a move: back to the tray
    frames(12);
    EXPECT_EQ(box(2)->getPosition(), box(2)->m_homePos);
}

TEST_F(Dragging, APartlyOffBoardDropIsRejectedAndThePreviewClears) {
    ASSERT_TRUE(open("LINE", 1));
    Vec2 start = boxInWorld(1);
    press(start);
    move(start + Vec2(1, 1));
    Vec2 onPlace = start + Vec2(1, 1) + solutionOffset(1);
    move(onPlace);
    EXPECT_TRUE(board->m_canPlace);
    EXPECT_TRUE(cell(0, 0)->m_alphaSprite->isVisible());
    // One column to the left: the first cell leaves the board.
    move(onPlace - Vec2(0.75f * cell(0, 0)->getContentSize().width - 1, 0));
    EXPECT_FALSE(board->m_canPlace);
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->m_alphaSprite->isVisible()) << j;
    release(onPlace);
    EXPECT_TRUE(board->m_isBusy);
    EXPECT_FALSE(cell(0, 0)->m_isFilled);
}

// The snap window is 38 points on each axis at full height, 38 × 1067/1280 ≈ 31.7 on a 1067-high window.
TEST_F(Dragging, SnapDistanceFollowsTheWindowHeight) {
    struct Case {
        float height, offset;
        bool fits;
    } cases[] = {{1280, 37, true}, {1280, 39, false}, {1067, 31, true}, {1067, 32.5f, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(open("LINE", 1, c.height));
        Vec2 start = boxInWorld(3);
        press(start);
        move(start + Vec2(1, 1));
        move(start + Vec2(1, 1) + solutionOffset(3) + Vec2(0, c.offset));
        EXPECT_EQ(board->m_canPlace, c.fits) << c.height << " " << c.offset;
        release(start);
        frames(12);
    }
    EXPECT_NEAR(BlockGame::snapDistance(), 38.0f * 1067 / 1280, 1e-4);
}

TEST_F(Dragging, ATouchDuringTheReturnFlightClicksButIsNotTaken) {
    ASSERT_TRUE(open("LINE", 1));
    press(boxInWorld(1));
    release(boxInWorld(1));
    audio->clear();
    press(boxInWorld(2));
    EXPECT_EQ(board->m_holdBox, nullptr);
    EXPECT_EQ(audio->effects(), std::vector<std::string>{"Audio/click.mp3"});
    release(boxInWorld(2));
}

TEST_F(Dragging, TappingAnEmptyCellPicksNothingUp) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    press(centre(cell(0, 4)));
    EXPECT_EQ(board->m_holdBox, nullptr);
    release(centre(cell(0, 4)));
    EXPECT_TRUE(cell(0, 0)->m_isFilled);
}

TEST_F(Dragging, OnePieceCellBetweenTwoFreeCellsFillsBoth) {
    ASSERT_TRUE(open("LINE", 2));  // board "bc", pieces of one cell each
    Vec2 start = boxInWorld(1);
    press(start);
    move(start + Vec2(1, 1));
    Vec2 between = (centre(cell(0, 0)) + centre(cell(0, 1))) / 2;
    Vec2 t = between - centre(BlockGame::MoveBoxArr[1][0]);
    move(start + Vec2(1, 1) + t);
    release(start + Vec2(1, 1) + t);
    EXPECT_EQ(cell(0, 0)->m_fillColor, 1);
    EXPECT_EQ(cell(0, 1)->m_fillColor, 1);
    EXPECT_TRUE(board->m_isWinning);  // both cells filled: the board is full
}

// A touch cancelled mid-drag leaves the piece held; its stale preview must not
// decide where the next piece lands.
TEST_F(Dragging, ACancelledDragLeavesNoPreviewForTheNextPiece) {
    ASSERT_TRUE(open("LINE", 1));
    Vec2 start = boxInWorld(1);
    press(start);
    move(start + Vec2(1, 1));
    move(start + Vec2(1, 1) + solutionOffset(1));
    eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::cancelled, start);
    press(boxInWorld(3));
    release(boxInWorld(3));
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->m_isFilled) << j;
    EXPECT_TRUE(board->m_isBusy);
}

TEST_F(Dragging, SoundSwitchedOffPlaysNoEffect) {
    ASSERT_TRUE(open("LINE", 1));
    AudioPlayer::instance->setSoundOn(false);
    placeOnSolution(1);
    press(boxInWorld(2));
    release(boxInWorld(2));
    frames(20);
    EXPECT_TRUE(audio->effects().empty());
    EXPECT_TRUE(cell(0, 0)->m_isFilled);
}

}  // namespace
