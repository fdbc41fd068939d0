// Shortcut hunt on shipped levels, through real touches: every piece is dropped at many points
// around every free cell, between columns included. No drop may fill other cells than as many as
// its piece has, in its shape, and a player who always takes the drop that fills the most cells
// never finishes a level with pieces left in the tray.
#include "BoardFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

using eng::Vec2;

namespace {

using Cells = std::vector<std::pair<int, int>>;  // (row, column), in table order

// A set of cells up to translation on the hex lattice (odd column shifts included).
std::vector<std::pair<int, int>> shapeOf(const Cells& cells) {
    std::vector<std::pair<int, int>> lattice;
    for (auto [row, col] : cells) lattice.emplace_back(col, row - (col + 1) / 2);
    std::sort(lattice.begin(), lattice.end());
    for (size_t i = lattice.size(); i-- > 0;)
        lattice[i] = {lattice[i].first - lattice[0].first, lattice[i].second - lattice[0].second};
    return lattice;
}

class Shortcuts : public BoardTest {
 protected:
    void SetUp() override {
        BoardTest::SetUp();
        eng::Files::instance().reset();
        eng::Files::instance().setRoot(REEF_RES_DIR);
    }

    struct Drop {
        int color = 0;
        Vec2 at;  // where the piece's first cell is let go, in world space
    };

    Cells cellsWhere(bool (*pred)(const BoardCell*)) const {
        Cells out;
        board->forEachCell([&](BoardCell* c) {
            if (pred(c)) out.emplace_back(c->row(), c->col());
        });
        return out;
    }
    Cells pieceCells(int color) const {
        Cells out;
        for (PieceCell* m : board->pieceCells(color))
            if (m) out.emplace_back(m->row(), m->col());
        return out;
    }
    bool inTray(int color) const { return box(color) && box(color)->isVisible(); }

    // Drags the piece from the tray and lets it go at the drop; returns the cells it filled
    // (none when rejected), after checking them against the piece and the preview.
    Cells drop(const Drop& d) {
        Vec2 start = boxInWorld(d.color);
        press(start);
        move(start + Vec2(1, 1));
        Vec2 to = start + Vec2(1, 1) + d.at - centre(board->pieceCells(d.color)[0]);
        move(to);
        Cells previewed = cellsWhere([](const BoardCell* c) { return !c->isFilled() && c->fillOverlay()->isVisible(); });
        Cells before = cellsWhere([](const BoardCell* c) { return c->isFilled(); });
        release(to);
        Cells filled;
        for (auto& rc : cellsWhere([](const BoardCell* c) { return c->isFilled(); }))
            if (std::find(before.begin(), before.end(), rc) == before.end()) filled.push_back(rc);
        EXPECT_EQ(previewed, filled) << "colour " << d.color;
        if (!filled.empty()) {
            Cells own = pieceCells(d.color);
            EXPECT_EQ(filled.size(), own.size()) << "colour " << d.color;
            EXPECT_EQ(shapeOf(filled), shapeOf(own)) << "colour " << d.color;
        } else {
            frames(12);  // the flight home
        }
        return filled;
    }
    // Lifts a placed piece off the board and lets it fly home.
    void undo(const Cells& filled) {
        Vec2 at = centre(cell(filled[0].first, filled[0].second));
        press(at);
        release(at);
        frames(12);
    }

    // Every drop of every tray piece with its first cell on a free cell or halfway to a cell of
    // a neighbouring column (neighbouring columns stand half a cell apart in height).
    std::vector<Drop> candidates() const {
        std::vector<Drop> out;
        float dx = halfColumn();
        for (int color : board->trayColors()) {
            if (!inTray(color)) continue;
            board->forEachCell([&](BoardCell* c) {
                if (c->isFilled()) return;
                for (float x : {-dx, 0.0f, dx})
                    for (float y : {-20.0f, 0.0f, 20.0f}) out.push_back({color, centre(c) + Vec2(x, y)});
            });
        }
        return out;
    }
    float halfColumn() const {
        float w = 0;
        board->forEachCell([&](BoardCell* c) { w = c->getContentSize().width; });
        return 0.5f * (0.75f * w - 1);  // columns stand 0.75 × width − 1 apart
    }

    // Plays greedily: each turn tries every candidate and makes the drop that fills the most
    // cells. Returns the pieces left in the tray when the board is full, -1 when it got stuck.
    int playGreedily() {
        for (;;) {
            Drop best;
            size_t bestFill = 0;
            for (const Drop& d : candidates()) {
                Cells filled = drop(d);
                if (filled.empty()) continue;
                if (filled.size() > bestFill) best = d, bestFill = filled.size();
                undo(filled);
            }
            if (!bestFill) return -1;
            drop(best);
            if (board->isWinning()) {
                int left = 0;
                for (int color : board->trayColors()) left += inTray(color);
                return left;
            }
        }
    }
};

TEST_F(Shortcuts, NoLevelIsFinishedWithPiecesLeftInTheTray) {
    struct Level {
        const char* set;
        int number;
    } levels[] = {{"PRAWN", 1}, {"PRAWN", 2}, {"PRAWN", 5}, {"PRAWN", 40}, {"STARFISH", 1}, {"STARFISH", 80}, {"SEA_TURTLE", 80}};
    for (const Level& lv : levels) {
        ASSERT_TRUE(open(lv.set, lv.number)) << lv.set << " " << lv.number;
        int left = playGreedily();
        EXPECT_LE(left, 0) << lv.set << " " << lv.number << " finished with " << left << " pieces in the tray";
    }
}

}  // namespace
