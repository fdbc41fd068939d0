/*
 * Plays levels on a real board through simulated touches and checks what follows: the win and its
 * timing, restarts, hints, the tutorial's finger and two boards alive at once. A test opens a
 * level, drops pieces on their solution cells or fills cells directly, then steps a clock of 60
 * frames a second, since flights, bursts and blinks end only as frames run. The host counts and
 * times the board's calls on a win. Saved progress and the hint count are written before the level
 * is opened, because opening already acts on them.
 */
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
    // No time passes between here and the record call inside the last drop, so recordTime can be
    // compared exactly and the later completion measured from the same moment.
    double before = eng::Stage::instance().getTotalTime();
    placeOnSolution(3);
    EXPECT_TRUE(board->isWinning());
    EXPECT_TRUE(host->win);
    EXPECT_EQ(host->recordCalls, 1);  // the win is stored with the winning drop
    EXPECT_EQ(host->recordTime, before);
    EXPECT_FALSE(board->tray()->isVisible());
    auto effects = audio->effects();
    EXPECT_EQ(effects.back(), "Audio/Complete.mp3");
    // 116 frames are 1.933 s, just short of the 1.95 s; the next frame makes 117 / 60 = 1.95 s.
    // The pair of checks pins the completion to a single frame.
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
    EXPECT_EQ(board->heldBox(), nullptr);
}

TEST_F(WinAndRetry, RestartEmptiesTheBoardAndBringsEveryPieceHome) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    placeOnSolution(2);
    board->reTry();
    EXPECT_TRUE(board->isBusy());
    // The flight home takes 0.2 s, which is 12 frames. Piece 3 never left the tray, yet has to end
    // in the same resting state as the two that were placed.
    frames(12);
    EXPECT_FALSE(board->isBusy());
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(box(c)->isVisible());
        EXPECT_EQ(box(c)->getPosition(), box(c)->homePosition());
        EXPECT_FLOAT_EQ(box(c)->getScale(), 1.0f);
        EXPECT_EQ(box(c)->getLocalZOrder(), 10);
    }
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->isFilled());
    EXPECT_EQ(audio->effects().back(), "Audio/Retry.mp3");
}

// The release without a move starts a 0.2 s flight and no frame runs before reTry, so the board is
// still busy and ignores the call. Piece 1 staying on its cells is the proof.
TEST_F(WinAndRetry, RestartWhileAPieceFliesBackDoesNothing) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    press(boxInWorld(2));
    release(boxInWorld(2));
    board->reTry();
    EXPECT_TRUE(cell(0, 0)->isFilled());
}

TEST_F(WinAndRetry, ASolvedLevelShowsItsSolutionUntilRestarted) {
    saved::setInt("LINE", 1);
    ASSERT_TRUE(open("LINE", 1));
    EXPECT_TRUE(board->isSolved());
    for (int j = 0; j < 9; ++j) {
        EXPECT_TRUE(cell(0, j)->isFilled());
        EXPECT_EQ(cell(0, j)->fillColor(), cell(0, j)->color());
    }
    // The boxes are positioned in the tray's coordinates and centreCells in the board's, so the
    // point goes through world space before the two can be compared.
    Vec2 boardCentre = board->tray()->convertToNodeSpace(board->convertToWorldSpace(board->centreCells()));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_FALSE(box(c)->isVisible());
        EXPECT_EQ(box(c)->getPosition(), boardCentre);
        // Piece cells are scaled by 0.5 inside their box, so a box at 2 shows them at 0.5 × 2 = 1,
        // the size of the board's cells.
        EXPECT_FLOAT_EQ(box(c)->getScale(), 2.0f);
    }
    press(centre(cell(0, 0)));
    EXPECT_EQ(board->heldBox(), nullptr);
    release(centre(cell(0, 0)));

    board->reTry();
    frames(12);
    EXPECT_FALSE(board->isSolved());
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->isFilled());
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(box(c)->getPosition(), box(c)->homePosition());
    placeOnSolution(2);
    EXPECT_TRUE(cell(0, 3)->isFilled());
}

class Hints : public BoardTest {};

// Board colours in order of first appearance: 2, 1, 13, 3.
TEST_F(Hints, ChoosesTheFirstColourStillWrongAndSpendsOneHint) {
    saved::set(keys::pointOut, 3);
    ASSERT_TRUE(open("HINT", 1));
    EXPECT_EQ((std::vector<int>(board->boardColors().begin(), board->boardColors().begin() + 4)),
              (std::vector<int>{2, 1, 13, 3}));
    // Filled directly, without a drag. With colour 2 right, the hint moves on to colour 1, whose
    // two cells (0, 2) and (1, 0) are revealed together for one hint.
    cell(0, 1)->fill(2);  // colour 2's only cell, correctly covered
    board->pointOutHint();
    EXPECT_TRUE(cell(0, 2)->isHinted());
    EXPECT_TRUE(cell(1, 0)->isHinted());
    EXPECT_TRUE(cell(0, 2)->hintOverlay()->isVisible());
    EXPECT_FALSE(cell(0, 1)->isHinted());
    EXPECT_EQ(saved::get(keys::pointOut), 2);

    cell(1, 1)->fill(1);  // colour 3 covered by a wrong piece: still offered
    board->pointOutHint();
    EXPECT_TRUE(cell(1, 1)->isHinted());
    EXPECT_EQ(saved::get(keys::pointOut), 1);

    // Colour 2 is right, 1 and 3 are already revealed and 13 is the fixed cell, so the call finds
    // no candidate and must leave the last hint unspent.
    board->pointOutHint();  // nothing left to show: the fixed cell never is
    EXPECT_FALSE(cell(0, 3)->isHinted());
    EXPECT_FALSE(cell(0, 3)->hintOverlay()->isVisible());
    EXPECT_EQ(saved::get(keys::pointOut), 1);
}

TEST_F(Hints, RevealedCellsDropInBlinkAndSurviveARestart) {
    saved::set(keys::pointOut, 1);
    ASSERT_TRUE(open("HINT", 1));
    board->pointOutHint();
    const eng::Sprite* s = cell(0, 1)->hintOverlay();
    Vec2 rest = {cell(0, 1)->getContentSize().width / 2, cell(0, 1)->getContentSize().height / 2};
    frames(1);
    EXPECT_GT(s->getPositionY(), rest.y + 90);
    // The drop from above ends at frame 30, half a second in. The blink then takes half a second
    // each way: opacity 0 at frame 60 and 100 at frame 90.
    frames(29);
    EXPECT_NEAR(s->getPositionY(), rest.y, 1e-3);
    frames(30);
    EXPECT_EQ(s->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(s->getOpacity(), 100);
    EXPECT_GT(s->getLocalZOrder(), cell(0, 1)->fillOverlay()->getLocalZOrder());  // drawn over a wrong fill
    board->reTry();
    frames(12);
    EXPECT_TRUE(cell(0, 1)->isHinted());
    EXPECT_TRUE(s->isVisible());
    // Exactly one action: the blink goes on after the restart and has not been started a second
    // time on top of itself.
    EXPECT_EQ(s->getNumberOfRunningActions(), 1);
}

TEST_F(Hints, TheTutorialGivesItsFirstHintFreeAndPointsTheWay) {
    saved::set(keys::pointOut, 2);
    ASSERT_TRUE(open("PRAWN", 1));
    EXPECT_EQ(saved::get(keys::pointOut), 2);
    EXPECT_TRUE(cell(0, 0)->isHinted());  // colour 1, the first on the board
    ASSERT_NE(board->finger(), nullptr);
    Vec2 start = board->finger()->getPosition();
    EXPECT_NEAR(start.x, boxInWorld(3).x + 50, 1e-3);
    EXPECT_NEAR(start.y, boxInWorld(3).y - 50, 1e-3);
    // Half of the one-second trip, so the finger stands midway between its start and the board's
    // centre.
    frames(30);
    Vec2 target = board->centreCells();
    EXPECT_NEAR(board->finger()->getPositionX(), (start.x + target.x) / 2, 1e-2);
    frames(30);
    EXPECT_LT(board->finger()->getPosition().distance(start), 0.01f);  // back at the start each second

    placeOnSolution(1);
    placeOnSolution(2);
    placeOnSolution(3);
    EXPECT_EQ(board->finger(), nullptr);
}

class BoardLifetime : public BoardTest {};

// Two boards at once (a replay builds the new one before the old one goes): each one's
// tables point at its own cells and pieces, and the old one going leaves the new one whole.
TEST_F(BoardLifetime, EachBoardKeepsItsOwnTables) {
    ASSERT_TRUE(open("LINE", 1));
    // This extra reference keeps the first board alive until it is dropped on purpose below, after
    // removeFromParent has given up the host's.
    eng::RefPtr<Board> first(board);
    // Level 2 gives colour 1 a single cell where level 1 gives it three, so the size checks below
    // would expose tables shared between the boards.
    auto lv = levelfile::openLevel("LINE", 2);
    Board* second = Board::createWithLevel(2, lv.board, lv.pieces, "LINE");
    host->addChild(second);
    for (const Board* b : {first.get(), second}) {
        ASSERT_NE(b->cellAt(0, 0), nullptr);
        EXPECT_EQ(b->cellAt(0, 0)->getParent(), b);
        for (int color : b->trayColors())
            for (const PieceCell* m : b->pieceCells(color)) EXPECT_EQ(m->getParent(), b->boxOfColor(color));
    }
    EXPECT_EQ(first->pieceCells(1).size(), 3u);
    first->removeFromParent();
    first = nullptr;
    frames(1);  // the first board is destroyed; the second one's tables stay
    ASSERT_NE(second->cellAt(0, 0), nullptr);
    EXPECT_EQ(second->cellAt(0, 0)->getParent(), second);
    EXPECT_EQ(second->pieceCells(1).size(), 1u);
}

TEST_F(BoardLifetime, OutOfModelLevelsAreClampedNotOverrun) {
    ASSERT_TRUE(open("WIDE", 1));
    EXPECT_EQ(cell(0, 8)->color(), 1);
    EXPECT_TRUE(eng::logsink::contains("WIDE"));
    EXPECT_EQ(board->pieceCells(1).size(), 50u);  // the table's 50 cells, no more
}

// Every shipped level of a few sets can be built and won by dragging.
class ShippedLevels : public BoardTest {};

TEST_F(ShippedLevels, FirstLevelsOfEachSetAreWonByDragging) {
    // The root has to be set before the existence check, which looks under it. A build without the
    // shipped levels skips the test instead of failing it.
    eng::Files::instance().setRoot(REEF_RES_DIR);
    if (!eng::Files::instance().exists("xml/PRAWN.xml")) GTEST_SKIP() << "no shipped levels in this build";
    for (const std::string set : {"PRAWN", "JELLYFISH", "SEA_TURTLE"})
        for (int level : {1, 2, 40, 80}) {
            saved::set(keys::pointOut, 5);
            ASSERT_TRUE(open(set, level)) << set << " " << level;
            for (int color : board->trayColors()) placeOnSolution(color);
            EXPECT_TRUE(board->isWinning()) << set << " " << level;
            // 400 frames are 6.67 s. At 0.05 s a cell plus 1.5 s, that is long enough for a board
            // of up to 103 cells to report its completion.
            frames(400);
            EXPECT_EQ(host->overCalls, 1) << set << " " << level;
        }
}

}  // namespace
