/*
 * Works out, one piece at a time, the drag that solves the board on screen. findBoard searches the
 * running scene, and nextMove takes the first colour whose box still shows in the tray, giving a
 * point to grab it and a point to drop it, both in world space. The drop comes from matching the
 * centre of the piece's cells with the centre of its cells in the drawn solution. Nothing is moved
 * here, so the caller must carry out each move before asking for the next.
 */
#include "app/automation/BoardSolver.h"

#include <cmath>
#include <vector>

#include "engine/scene/Stage.h"
#include "puzzle/Board.h"

namespace automation {
namespace {

using eng::Vec2;

Board* findIn(eng::Node* n) {
    if (auto* b = dynamic_cast<Board*>(n)) return b;
    for (eng::Node* c : n->getChildren())
        if (Board* b = findIn(c)) return b;
    return nullptr;
}

Vec2 worldCentre(const eng::Node& n) {
    eng::Size s = n.getContentSize();
    return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

// A tray point picks `box` when it lies inside it and inside no box asked before it
// (the tray pass goes through the colour list in order) and on no filled board cell.
bool picks(const Board& board, const TrayPiece& box, Vec2 trayPoint) {
    auto inside = [](const eng::Node& b, Vec2 p) {
        Vec2 d = p - b.getPosition();
        eng::Size s = b.getContentSize();
        // The point must lie more than 2 units inside each edge: in a box 100 wide, less than 48
        // from the middle.
        return std::fabs(d.x) < s.width / 2 - 2 && std::fabs(d.y) < s.height / 2 - 2;
    };
    if (!inside(box, trayPoint)) return false;
    Vec2 world = board.tray()->convertToWorldSpace(trayPoint);
    bool onBoard = false;
    board.forEachCell([&](const BoardCell* c) {
        // Empty cells and fixed cells do not block a point.
        if (!c->isFilled() || c->isFixed()) return;
        Vec2 l = c->convertToNodeSpace(world);
        if (l.x > 0 && l.x < c->getContentSize().width && l.y > 0 && l.y < c->getContentSize().height) onBoard = true;
    });
    if (onBoard) return false;
    for (int color : board.trayColors()) {
        const TrayPiece* other = board.boxOfColor(color);
        // Reaching `box` means that no visible box earlier in the order holds the point; later
        // ones do not matter.
        if (other == &box) return true;
        if (other && other->isVisible() && inside(*other, trayPoint)) return false;
    }
    return true;
}

}  // namespace

Board* findBoard() {
    eng::Scene* scene = eng::Stage::instance().getRunningScene();
    return scene ? findIn(scene) : nullptr;
}

bool isPlaced(const Board& board, int color) {
    const TrayPiece* box = board.boxOfColor(color);
    // A hidden box counts as placed, and so does a colour that has no box.
    return !box || !box->isVisible();
}

bool isComplete(const Board& board) {
    bool full = true;
    // Only filling is tested; colours are not compared with the solution.
    board.forEachCell([&](const BoardCell* c) { full = full && c->isFilled(); });
    return full;
}

// No move with `error` untouched means there is no tray or no piece left in it; no move with
// `error` set means the first waiting piece cannot be handled, and later colours are not tried.
// Pass in an empty `error` to tell the two apart.
std::optional<PieceMove> nextMove(const Board& board, std::string& error) {
    if (!board.tray()) return std::nullopt;
    for (int color : board.trayColors()) {
        const TrayPiece* box = board.boxOfColor(color);
        if (!box || !box->isVisible()) continue;

        std::vector<Vec2> cells;  // piece cells in box space
        for (const PieceCell* cell : board.pieceCells(color)) cells.push_back(cell->getPosition());
        Vec2 solution;
        int solutionCells = 0;
        board.forEachCell([&](const BoardCell* c) {
            if (c->color() != color || c->isFixed()) return;
            solution += worldCentre(*c);
            ++solutionCells;
        });
        // The two centres can only be matched when both sides have the same number of cells; this
        // also keeps the divisions below from dividing by zero.
        if (cells.empty() || solutionCells != static_cast<int>(cells.size())) {
            error = "the piece of colour " + std::to_string(color) + " has " + std::to_string(cells.size()) +
                    " cells, the drawn solution " + std::to_string(solutionCells);
            return std::nullopt;
        }
        Vec2 mean;
        for (Vec2 c : cells) mean += c;
        mean = mean / static_cast<float>(cells.size());
        solution = solution / static_cast<float>(solutionCells);

        // Held, the box sits at the touch point at the held scale: its cells' centre is
        // position + scale × (mean − anchor), in tray space.
        Vec2 offset = (mean - box->getAnchorPointInPoints()) * Board::kHeldScale;
        // If the held scale were 1, a mean of (60, 40) and an anchor of (50, 50) would give an
        // offset of (10, -10), so a solution centred on (200, 300) needs a drop at (190, 310).
        Vec2 drop = board.tray()->convertToNodeSpace(solution) - offset;

        // The box's own position is tried first, then the centre of each of its cells at the tray
        // scale, since another box or a filled cell may cover some of them. At scale 0.5, a cell
        // 40 right of the anchor lies 20 right of the position.
        std::vector<Vec2> candidates{box->getPosition()};
        for (Vec2 c : cells) candidates.push_back(box->getPosition() + (c - box->getAnchorPointInPoints()) * box->getScale());
        for (Vec2 p : candidates)
            if (picks(board, *box, p))
                return PieceMove{color, board.tray()->convertToWorldSpace(p), board.tray()->convertToWorldSpace(drop)};
        error = "no point of the tray picks the piece of colour " + std::to_string(color);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace automation
