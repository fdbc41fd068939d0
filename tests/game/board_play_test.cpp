#include "BoardFixture.h"

#include <filesystem>


using eng::Vec2;

namespace {

class WinAndRetry : public BoardTest {};

// 9 cells: completion 9 × 0.05 + 1.5 = 1.95 s after the winning drop.
TEST_F(WinAndRetry, CompletionComesAfterTheBurstsAndTheBubbles) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    placeOnSolution(2);
    double before = eng::Stage::instance().getTotalTime();
    placeOnSolution(3);
    EXPECT_TRUE(board->m_isWinning);
    EXPECT_TRUE(host->win);
    EXPECT_EQ(host->recordCalls, 1);  // the win is stored with the winning drop
    EXPECT_EQ(host->recordTime, before);
    EXPECT_FALSE(board->m_touchBar->isVisible());
    auto effects = audio->effects();
    EXPECT_EQ(effects.back(), "Audio/Complete.mp3");
    frames(116);
    EXPECT_EQ(host->overCalls, 0);
    frames(1);
    EXPECT_EQ(host->overCalls, 1);
    EXPECT_NEAR(host->overTime - before, 9 * 0.05 + 1.5, 1e-4);
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->isVisible());
    effects = audio->effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "Audio/Transition.mp3"), effects.end());
    frames(600);  // the bursts and bubbles have finished and gone
    EXPECT_EQ(host->overCalls, 1);
    EXPECT_EQ(host->recordCalls, 1);
    press(centre(cell(0, 0)));  // a won board takes no touches
    EXPECT_EQ(board->m_holdBox, nullptr);
}

TEST_F(WinAndRetry, RestartEmptiesTheBoardAndBringsEveryPieceHome) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    placeOnSolution(2);
    board->reTry();
    EXPECT_TRUE(board->m_isBusy);
    frames(12);
    EXPECT_FALSE(board->m_isBusy);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(box(c)->isVisible());
        EXPECT_EQ(box(c)->getPosition(), box(c)->m_homePos);
        EXPECT_FLOAT_EQ(box(c)->getScale(), 1.0f);
        EXPECT_EQ(box(c)->getLocalZOrder(), 10);
    }
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->m_isFilled);
    EXPECT_EQ(audio->effects().back(), "Audio/Retry.mp3");
}

TEST_F(WinAndRetry, RestartWhileAPieceFliesBackDoesNothing) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    press(boxInWorld(2));
    release(boxInWorld(2));
    board->reTry();
    EXPECT_TRUE(cell(0, 0)->m_isFilled);
}

TEST_F(WinAndRetry, ASolvedLevelShowsItsSolutionUntilRestarted) {
    saved::setInt("LINE", 1);
    ASSERT_TRUE(open("LINE", 1));
    EXPECT_TRUE(board->m_isSolved);
    for (int j = 0; j < 9; ++j) {
        EXPECT_TRUE(cell(0, j)->m_isFilled);
        EXPECT_EQ(cell(0, j)->m_fillColor, cell(0, j)->m_color);
    }
    Vec2 boardCentre = board->m_touchBar->convertToNodeSpace(board->convertToWorldSpace(board->autoVec()));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_FALSE(box(c)->isVisible());
        EXPECT_EQ(box(c)->getPosition(), boardCentre);
        EXPECT_FLOAT_EQ(box(c)->getScale(), 2.0f);
    }
    press(centre(cell(0, 0)));
    EXPECT_EQ(board->m_holdBox, nullptr);
    release(centre(cell(0, 0)));

    board->reTry();
    frames(12);
    EXPECT_FALSE(board->m_isSolved);
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->m_isFilled);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(box(c)->getPosition(), box(c)->m_homePos);
    placeOnSolution(2);
    EXPECT_TRUE(cell(0, 3)->m_isFilled);
}

class Hints : public BoardTest {};

// Board colours in order of first appearance: 2, 1, 13, 3.
TEST_F(Hints, ChoosesTheFirstColourStillWrongAndSpendsOneHint) {
    saved::set(keys::pointOut, 3);
    ASSERT_TRUE(open("HINT", 1));
    EXPECT_EQ((std::vector<int>(board->m_mapColors + 1, board->m_mapColors + 5)), (std::vector<int>{2, 1, 13, 3}));
    cell(0, 1)->m_isFilled = true;  // colour 2's only cell, correctly covered
    cell(0, 1)->m_fillColor = 2;
    board->doPodintOut();
    EXPECT_TRUE(cell(0, 2)->m_isHinted);
    EXPECT_TRUE(cell(1, 0)->m_isHinted);
    EXPECT_TRUE(cell(0, 2)->m_colorSprite->isVisible());
    EXPECT_FALSE(cell(0, 1)->m_isHinted);
    EXPECT_EQ(saved::get(keys::pointOut), 2);

    cell(1, 1)->m_isFilled = true;  // colour 3 covered by a wrong piece: still offered
    cell(1, 1)->m_fillColor = 1;
    board->doPodintOut();
    EXPECT_TRUE(cell(1, 1)->m_isHinted);
    EXPECT_EQ(saved::get(keys::pointOut), 1);

    board->doPodintOut();  // nothing left to show: the fixed cell never is
    EXPECT_FALSE(cell(0, 3)->m_isHinted);
    EXPECT_FALSE(cell(0, 3)->m_colorSprite->isVisible());
    EXPECT_EQ(saved::get(keys::pointOut), 1);
}

TEST_F(Hints, RevealedCellsDropInBlinkAndSurviveARestart) {
    saved::set(keys::pointOut, 1);
    ASSERT_TRUE(open("HINT", 1));
    board->doPodintOut();
    eng::Sprite* s = cell(0, 1)->m_colorSprite;
    Vec2 rest = {cell(0, 1)->getContentSize().width / 2, cell(0, 1)->getContentSize().height / 2};
    frames(1);
    EXPECT_GT(s->getPositionY(), rest.y + 90);
    frames(29);
    EXPECT_NEAR(s->getPositionY(), rest.y, 1e-3);
    frames(30);
    EXPECT_EQ(s->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(s->getOpacity(), 100);
    EXPECT_GT(s->getLocalZOrder(), cell(0, 1)->m_alphaSprite->getLocalZOrder());  // drawn over a wrong fill
    board->reTry();
    frames(12);
    EXPECT_TRUE(cell(0, 1)->m_isHinted);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getNumberOfRunningActions(), 1);
}

TEST_F(Hints, TheTutorialGivesItsFirstHintFreeAndPointsTheWay) {
    saved::set(keys::pointOut, 2);
    ASSERT_TRUE(open("PRAWN", 1));
    EXPECT_EQ(saved::get(keys::pointOut), 2);
    EXPECT_TRUE(cell(0, 0)->m_isHinted);  // colour 1, the first on the board
    ASSERT_NE(board->m_finger, nullptr);
    Vec2 start = board->m_finger->getPosition();
    EXPECT_NEAR(start.x, boxInWorld(3).x + 50, 1e-3);
    EXPECT_NEAR(start.y, boxInWorld(3).y - 50, 1e-3);
    frames(30);
    Vec2 target = board->autoVec();
    EXPECT_NEAR(board->m_finger->getPositionX(), (start.x + target.x) / 2, 1e-2);
    frames(30);
    EXPECT_LT(board->m_finger->getPosition().distance(start), 0.01f);  // back at the start each second

    placeOnSolution(1);
    placeOnSolution(2);
    placeOnSolution(3);
    EXPECT_EQ(board->m_finger, nullptr);
}

class BoardLifetime : public BoardTest {};

TEST_F(BoardLifetime, TablesAreClearedWhenTheirBoardGoesAway) {
    ASSERT_TRUE(open("LINE", 1));
    BlockGame* first = board;
    auto lv = levelfile::openLevel("LINE", 2);
    BlockGame* second = BlockGame::creatWithLevel(2, lv.board, lv.pieces, "LINE");
    host->addChild(second);
    first->removeFromParent();
    frames(1);  // the first board is destroyed; the second one's tables stay
    EXPECT_NE(BlockGame::BlockBgArr[0][0], nullptr);
    EXPECT_EQ(BlockGame::BlockBgArr[0][0]->getParent(), second);
    second->removeFromParent();
    frames(1);
    for (auto& row : BlockGame::BlockBgArr)
        for (BlockCell* c : row) EXPECT_EQ(c, nullptr);
    for (auto& row : BlockGame::MoveBoxArr)
        for (MoveBox* m : row) EXPECT_EQ(m, nullptr);
}

TEST_F(BoardLifetime, OutOfModelLevelsAreClampedNotOverrun) {
    ASSERT_TRUE(open("WIDE", 1));
    EXPECT_EQ(cell(0, 8)->m_color, 1);
    EXPECT_TRUE(eng::logsink::contains("WIDE"));
    EXPECT_EQ(BlockGame::MoveBoxArr[1][49] != nullptr, true);
}

// Every shipped level of a few sets can be built and won by dragging.
class ShippedLevels : public BoardTest {};

TEST_F(ShippedLevels, FirstLevelsOfEachSetAreWonByDragging) {
    eng::Files::instance().setRoot(REEF_RES_DIR);
    if (!eng::Files::instance().exists("xml/PRAWN.xml")) GTEST_SKIP() << "no shipped levels in this build";
    for (const std::string set : {"PRAWN", "JELLYFISH", "SEA_TURTLE"})
        for (int level : {1, 2, 40, 80}) {
            saved::set(keys::pointOut, 5);
            ASSERT_TRUE(open(set, level)) << set << " " << level;
            for (int n = 1; n <= board->m_colorCount; ++n) placeOnSolution(board->m_barColors[n]);
            EXPECT_TRUE(board->m_isWinning) << set << " " << level;
            frames(400);
            EXPECT_EQ(host->overCalls, 1) << set << " " << level;
        }
}

}  // namespace
