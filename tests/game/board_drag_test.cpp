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
        EXPECT_EQ(board->pieceCells(c)[0]->getScale(), 0.5f);
    }
}

TEST_F(Dragging, ATrayPieceReleasedWithoutMovingFliesBack) {
    ASSERT_TRUE(open("LINE", 1));
    Vec2 home = box(2)->homePosition();
    press(boxInWorld(2));
    EXPECT_EQ(board->heldBox(), box(2));
    EXPECT_FLOAT_EQ(box(2)->getScale(), 2.0f);
    EXPECT_EQ(box(2)->getLocalZOrder(), 100);
    EXPECT_NE(box(2)->getChildByTag(18000), nullptr);  // the drag shadows
    release(boxInWorld(2));
    EXPECT_TRUE(board->isBusy());
    EXPECT_EQ(box(2)->getChildByTag(18000), nullptr);
    frames(11);
    EXPECT_TRUE(board->isBusy());
    frames(1);  // 0.2 s
    EXPECT_FALSE(board->isBusy());
    EXPECT_EQ(box(2)->getPosition(), home);
    EXPECT_FLOAT_EQ(box(2)->getScale(), 1.0f);
    EXPECT_EQ(box(2)->getLocalZOrder(), 10);
    EXPECT_EQ(audio->effects(), (std::vector<std::string>{"Audio/click.mp3", "Audio/HoldUp.mp3", "Audio/PutDownWrong.mp3"}));
}

TEST_F(Dragging, AnAcceptedDropFillsItsCellsAndAPlacedPieceLiftsWhole) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(2);
    for (int j = 3; j <= 5; ++j) {
        EXPECT_TRUE(cell(0, j)->isFilled());
        EXPECT_EQ(cell(0, j)->fillColor(), 2);
        EXPECT_EQ(cell(0, j)->fillOverlay()->getOpacity(), 255);
    }
    EXPECT_FALSE(box(2)->isVisible());
    auto effects = audio->effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "Audio/PutDownRight.mp3"), 3);

    press(centre(cell(0, 4)));  // touch any cell of the placed piece
    for (int j = 3; j <= 5; ++j) {
        EXPECT_FALSE(cell(0, j)->isFilled());
        EXPECT_FALSE(cell(0, j)->fillOverlay()->isVisible());
    }
    EXPECT_EQ(board->heldBox(), box(2));
    EXPECT_TRUE(box(2)->isVisible());
    release(centre(cell(0, 4)));  // without a move: back to the tray
    frames(12);
    EXPECT_EQ(box(2)->getPosition(), box(2)->homePosition());
}

TEST_F(Dragging, APartlyOffBoardDropIsRejectedAndThePreviewClears) {
    ASSERT_TRUE(open("LINE", 1));
    Vec2 start = boxInWorld(1);
    press(start);
    move(start + Vec2(1, 1));
    Vec2 onPlace = start + Vec2(1, 1) + solutionOffset(1);
    move(onPlace);
    EXPECT_TRUE(board->canPlace());
    EXPECT_TRUE(cell(0, 0)->fillOverlay()->isVisible());
    // One column to the left: the first cell leaves the board.
    move(onPlace - Vec2(0.75f * cell(0, 0)->getContentSize().width - 1, 0));
    EXPECT_FALSE(board->canPlace());
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->fillOverlay()->isVisible()) << j;
    release(onPlace);
    EXPECT_TRUE(board->isBusy());
    EXPECT_FALSE(cell(0, 0)->isFilled());
}

// The snap window is 38 points on each axis at full height, 38 × 1067/1280 ≈ 31.7 on a 1067-high window,
// and a taller window keeps the 38 of 1280; only a window shorter than 1280 logs its scale, once a move.
TEST_F(Dragging, SnapDistanceFollowsTheWindowHeight) {
    struct Case {
        float height, offset;
        bool fits;
        const char* scaleLine;  // nullptr: none logged
    } cases[] = {{1280, 37, true, nullptr},
                 {1280, 39, false, nullptr},
                 {1422, 37, true, nullptr},
                 {1422, 39, false, nullptr},
                 {1067, 31, true, "----------0.833594--------"},
                 {1067, 32.5f, false, "----------0.833594--------"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(open("LINE", 1, c.height));
        Vec2 start = boxInWorld(3);
        eng::logsink::clear();
        press(start);
        move(start + Vec2(1, 1));
        move(start + Vec2(1, 1) + solutionOffset(3) + Vec2(0, c.offset));
        EXPECT_EQ(board->canPlace(), c.fits) << c.height << " " << c.offset;
        std::vector<std::string> scaleLines;
        for (const std::string& line : eng::logsink::lines())
            if (line.starts_with("----------")) scaleLines.push_back(line);
        EXPECT_EQ(scaleLines, c.scaleLine ? std::vector<std::string>(2, c.scaleLine) : std::vector<std::string>{})
            << c.height;
        release(start);
        frames(12);
    }
    EXPECT_NEAR(Board::snapDistance(), 38.0f * 1067 / 1280, 1e-4);
}

TEST_F(Dragging, ATouchDuringTheReturnFlightClicksButIsNotTaken) {
    ASSERT_TRUE(open("LINE", 1));
    press(boxInWorld(1));
    release(boxInWorld(1));
    audio->clear();
    press(boxInWorld(2));
    EXPECT_EQ(board->heldBox(), nullptr);
    EXPECT_EQ(audio->effects(), std::vector<std::string>{"Audio/click.mp3"});
    release(boxInWorld(2));
}

// The hit area of a tray piece is its box: a touch just inside an edge lifts it, just outside does not.
TEST_F(Dragging, ATrayPieceIsPickedOnlyInsideItsBox) {
    struct Case {
        const char* edge;
        Vec2 direction;  // from the box's centre towards the edge
        float beyond;    // points past the edge in tray coordinates; negative: inside
    } cases[] = {
        {"left, inside", {-1, 0}, -0.5f},  {"left, outside", {-1, 0}, 0.5f},
        {"right, inside", {1, 0}, -0.5f},  {"right, outside", {1, 0}, 0.5f},
        {"bottom, inside", {0, -1}, -0.5f}, {"bottom, outside", {0, -1}, 0.5f},
        {"top, inside", {0, 1}, -0.5f},    {"top, outside", {0, 1}, 0.5f},
    };
    for (int color = 1; color <= 3; ++color)
        for (const Case& c : cases) {
            ASSERT_TRUE(open("LINE", 1));
            eng::Size size = box(color)->getContentSize();
            Vec2 half{size.width / 2 + c.beyond, size.height / 2 + c.beyond};
            Vec2 at = board->tray()->convertToWorldSpace(box(color)->getPosition() +
                                                              Vec2(c.direction.x * half.x, c.direction.y * half.y));
            press(at);
            bool inside = c.beyond < 0;
            EXPECT_EQ(board->heldBox() == box(color), inside) << "colour " << color << ", " << c.edge;
            EXPECT_EQ(box(color)->getScale(), inside ? 2.0f : 1.0f) << "colour " << color << ", " << c.edge;
            release(at);
        }
}

// Cells of another piece are never free: a drop that would cover some of them is rejected whole,
// the placed piece stays as it was and the held one flies home. On a board without that piece the
// same drop holds.
TEST_F(Dragging, ADropPartlyOntoAPlacedPieceIsRejected) {
    using Cells = std::vector<std::pair<int, int>>;  // (row, column)
    struct Piece {
        int color, column;  // where its first cell goes (the pieces of "LINE" are three in a row)
    };
    struct Case {
        Piece placed, held;
    } cases[] = {
        {{2, 3}, {1, 2}},  // two cells onto it, from the left
        {{2, 3}, {3, 4}},  // two cells, from the right
        {{1, 2}, {3, 4}},  // one cell
    };
    const int solutionColumn[] = {0, 0, 3, 6};
    auto drag = [&](Piece p) {
        Vec2 start = boxInWorld(p.color);
        press(start);
        move(start + Vec2(1, 1));
        Vec2 to = start + Vec2(1, 1) + solutionOffset(p.color) + centre(cell(0, p.column)) -
                  centre(cell(0, solutionColumn[p.color]));
        move(to);
        return to;
    };
    auto filled = [this] {
        Cells cells;
        board->forEachCell([&](BoardCell* bc) {
            if (bc->isFilled()) cells.emplace_back(bc->row(), bc->col());
        });
        return cells;
    };
    auto threeFrom = [](int column) { return Cells{{0, column}, {0, column + 1}, {0, column + 2}}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.held.color << " at column " << c.held.column
                                        << " onto colour " << c.placed.color << " at " << c.placed.column);
        ASSERT_TRUE(open("LINE", 1));
        release(drag(c.held));
        EXPECT_EQ(filled(), threeFrom(c.held.column)) << "alone on the board";

        ASSERT_TRUE(open("LINE", 1));
        release(drag(c.placed));
        ASSERT_EQ(filled(), threeFrom(c.placed.column));
        audio->clear();
        Vec2 to = drag(c.held);
        EXPECT_FALSE(board->canPlace());
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(cell(0, j)->fillOverlay()->isVisible(), cell(0, j)->isFilled()) << j;  // no preview
        release(to);
        EXPECT_EQ(filled(), threeFrom(c.placed.column));
        for (int j = c.placed.column; j < c.placed.column + 3; ++j) EXPECT_EQ(cell(0, j)->fillColor(), c.placed.color) << j;
        EXPECT_TRUE(board->isBusy());
        frames(12);
        EXPECT_TRUE(box(c.held.color)->isVisible());
        EXPECT_EQ(box(c.held.color)->getPosition(), box(c.held.color)->homePosition());
        EXPECT_EQ(audio->effects(), (std::vector<std::string>{"Audio/click.mp3", "Audio/HoldUp.mp3", "Audio/PutDownWrong.mp3"}));
    }
}

TEST_F(Dragging, TappingAnEmptyCellPicksNothingUp) {
    ASSERT_TRUE(open("LINE", 1));
    placeOnSolution(1);
    press(centre(cell(0, 4)));
    EXPECT_EQ(board->heldBox(), nullptr);
    release(centre(cell(0, 4)));
    EXPECT_TRUE(cell(0, 0)->isFilled());
}

// Each piece cell lands on its nearest free cell only, and a drop holds only when its cells
// land on as many distinct cells in the piece's own shape; the preview shows exactly those.
TEST_F(Dragging, APieceCellLandsOnOneCellAndADropKeepsThePieceShape) {
    using Cells = std::vector<std::pair<int, int>>;  // (row, column)
    struct Case {
        const char* name;
        const char* set;
        // Where the middle of the held piece is let go: board cell a + f × (board cell b − a).
        std::pair<int, int> a, b;
        float f;
        Cells fills;  // empty: rejected
    } cases[] = {
        // "bc": one cell between the two columns, within 38 points of both.
        {"between two columns, nearer the right", "LINE", {0, 0}, {0, 1}, 0.55f, {{0, 1}}},
        {"between two columns, nearer the left", "LINE", {0, 0}, {0, 1}, 0.45f, {{0, 0}}},
        // A slanted pair between the cells (1, 0) and (0, 2), which do not touch: each of its
        // cells finds a free cell of its own, 34 points across.
        {"two cells, not the piece's shape", "SPREAD", {1, 0}, {0, 2}, 0.5f, {}},
        // The pair centred on (0, 2): both its cells are nearest to that one.
        {"two cells on one", "SPREAD", {0, 2}, {0, 2}, 0.0f, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(c.set, std::string(c.set) == "LINE" ? 2 : 1)) << c.name;
        Vec2 start = boxInWorld(1);
        press(start);
        move(start + Vec2(1, 1));
        Vec2 middle;
        int n = 0;
        for (PieceCell* m : board->pieceCells(1))
            if (m) middle += centre(m), ++n;
        middle = middle / static_cast<float>(n);
        Vec2 a = centre(cell(c.a.first, c.a.second)), b = centre(cell(c.b.first, c.b.second));
        Vec2 to = start + Vec2(1, 1) + a + (b - a) * c.f - middle;
        move(to);
        Cells previewed, filled;
        board->forEachCell([&](BoardCell* bc) {
            if (bc->fillOverlay()->isVisible()) previewed.emplace_back(bc->row(), bc->col());
        });
        release(to);
        board->forEachCell([&](BoardCell* bc) {
            if (bc->isFilled()) filled.emplace_back(bc->row(), bc->col());
        });
        EXPECT_EQ(filled, c.fills) << c.name;
        EXPECT_EQ(previewed, c.fills) << c.name;
        EXPECT_FALSE(board->isWinning()) << c.name;
        EXPECT_EQ(board->isBusy(), c.fills.empty()) << c.name;  // rejected: flying home
        frames(12);
    }
}

// The tray keeps a piece's column parity, the board need not: moved by an odd number of columns,
// a piece's cells change row parity (a pair level in the tray stands on two rows), and the drop
// still holds. Cells that only snap one by one, not in the piece's shape, do not.
TEST_F(Dragging, ADropShiftedByAnOddNumberOfColumnsHoldsWhenItKeepsTheShape) {
    using Cells = std::vector<std::pair<int, int>>;  // (row, column)
    struct Case {
        const char* name;
        int level;    // of the fixture set "SHIFT": its board is the free cells, all of colour 1
        Cells fills;  // empty: rejected
    } cases[] = {
        {"a pair, one column right", 1, {{0, 2}, {1, 1}}},
        {"a pair, one column left", 2, {{0, 0}, {1, 1}}},
        {"three in a zigzag, three columns right", 3, {{0, 4}, {1, 3}, {1, 5}}},
        {"a pair onto two cells sheared apart, one column right", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open("SHIFT", c.level));
        Vec2 start = boxInWorld(1);
        press(start);
        move(start + Vec2(1, 1));
        // The middle of the held piece onto the middle of the free cells.
        Vec2 pieceMiddle, freeMiddle;
        int pieceCells = 0, freeCells = 0;
        for (PieceCell* m : board->pieceCells(1))
            if (m) pieceMiddle += centre(m), ++pieceCells;
        board->forEachCell([&](BoardCell* bc) { freeMiddle += centre(bc), ++freeCells; });
        ASSERT_EQ(pieceCells, freeCells);
        Vec2 to = start + Vec2(1, 1) + freeMiddle / static_cast<float>(freeCells) -
                  pieceMiddle / static_cast<float>(pieceCells);
        move(to);
        EXPECT_EQ(board->canPlace(), !c.fills.empty());
        release(to);
        Cells filled;
        board->forEachCell([&](BoardCell* bc) {
            if (bc->isFilled()) filled.emplace_back(bc->row(), bc->col());
        });
        EXPECT_EQ(filled, c.fills);
        EXPECT_EQ(box(1)->isVisible(), c.fills.empty());
        EXPECT_EQ(board->isWinning(), !c.fills.empty());  // the whole board was the piece's
        frames(12);
    }
}

// Focus lost mid-drag: the held piece goes back to the tray as a rejected drop does, and its
// stale preview does not decide where the next piece lands.
TEST_F(Dragging, ACancelledDragSendsThePieceHome) {
    ASSERT_TRUE(open("LINE", 1));
    Vec2 start = boxInWorld(1);
    press(start);
    move(start + Vec2(1, 1));
    move(start + Vec2(1, 1) + solutionOffset(1));
    eng::Stage::instance().events().dispatchTouch(eng::TouchPhase::cancelled, start);
    EXPECT_EQ(board->heldBox(), nullptr);
    EXPECT_EQ(box(1)->getChildByTag(18000), nullptr);
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->fillOverlay()->isVisible()) << j;
    frames(12);
    EXPECT_FALSE(board->isBusy());
    EXPECT_TRUE(box(1)->isVisible());
    EXPECT_EQ(box(1)->getPosition(), box(1)->homePosition());
    EXPECT_FLOAT_EQ(box(1)->getScale(), 1.0f);
    EXPECT_EQ(box(1)->getLocalZOrder(), 10);

    press(boxInWorld(3));
    EXPECT_EQ(board->heldBox(), box(3));
    release(boxInWorld(3));
    for (int j = 0; j < 9; ++j) EXPECT_FALSE(cell(0, j)->isFilled()) << j;
    frames(12);
    placeOnSolution(1);  // the piece plays on from the tray
    EXPECT_TRUE(cell(0, 0)->isFilled());
}

TEST_F(Dragging, SoundSwitchedOffPlaysNoEffect) {
    ASSERT_TRUE(open("LINE", 1));
    AudioPlayer::instance->setSoundOn(false);
    placeOnSolution(1);
    press(boxInWorld(2));
    release(boxInWorld(2));
    frames(20);
    EXPECT_TRUE(audio->effects().empty());
    EXPECT_TRUE(cell(0, 0)->isFilled());
}

// An accepted drop asks the platform for one short buzz (one for the piece, not one a cell), a
// refused one for the double buzz at once; switched off in the settings, neither.
TEST_F(Dragging, DropsVibrateOnceEachUnlessSwitchedOff) {
    auto asked = [] {
        std::vector<std::string> out;
        for (const std::string& line : eng::logsink::lines())
            if (line.rfind("vibrate ", 0) == 0) out.push_back(line);
        return out;
    };
    ASSERT_TRUE(open("LINE", 1));
    eng::logsink::clear();
    press(boxInWorld(2));
    release(boxInWorld(2));  // not moved: refused
    EXPECT_EQ(asked(), std::vector<std::string>{"vibrate 40,60,40"});
    frames(20);
    eng::logsink::clear();
    placeOnSolution(2);  // three cells
    EXPECT_EQ(asked(), std::vector<std::string>{"vibrate 15"});

    saved::set(keys::vibrationOn, false);
    eng::logsink::clear();
    placeOnSolution(1);
    press(boxInWorld(3));
    release(boxInWorld(3));
    frames(20);
    EXPECT_TRUE(cell(0, 0)->isFilled());
    EXPECT_TRUE(asked().empty());
}

}  // namespace
