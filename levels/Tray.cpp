#include "levels/Tray.h"

#include <algorithm>
#include <cmath>

namespace reeflevels {
namespace {

constexpr double kColumnStep = tray::kPieceScale * (0.75 * kCellWidth - 1);  // 34
constexpr double kRowStep = tray::kPieceScale * (kCellHeight - 1);           // 39.5
constexpr double kStagger = tray::kPieceScale * (kCellHeight / 2);           // 20

// The board layer's columns: cells 0.75 × cw + 1 apart at full size, the board centred on an
// 800-point-wide screen.
constexpr double kScreenWidth = 800;
constexpr double kBoardLeft = (kScreenWidth - levelfile::kBoardCols * (0.75 * kCellWidth + 1) - 1 + kCellWidth) / 2;
// The tray column under the middle of the screen, where the layout is centred.
constexpr double kCentreColumn = (kScreenWidth / 2 - tray::kPieceScale * kBoardLeft) / kColumnStep;

// A shape's anchor is tried from this many rows above the tray's first, so that a shape whose
// first cell is not its top one still reaches row 0.
constexpr int kRowsAboveTray = 8;
constexpr int kFar = 1 << 20;  // beyond any grid coordinate
constexpr double kFarPoints = 1e9;

double cellX(int col) { return col * kColumnStep; }
double cellY(int row, int col) { return -(row * kRowStep + (col % 2 == 0 ? kStagger : 0)); }

double shortScale(double h) { return h < kDesignHeight ? h / kDesignHeight : 1.0; }

// The box of a piece with these cells: their centres' bounding box plus the margins.
TrayRect boxOf(const std::vector<Offset>& cells, int color) {
    TrayRect r{color, kFarPoints, kFarPoints, -kFarPoints, -kFarPoints};
    for (Offset o : cells) {
        r.minX = std::min(r.minX, cellX(o.col)), r.maxX = std::max(r.maxX, cellX(o.col));
        r.minY = std::min(r.minY, cellY(o.row, o.col)), r.maxY = std::max(r.maxY, cellY(o.row, o.col));
    }
    r.minX -= kBoxMarginX / 2, r.maxX += kBoxMarginX / 2;
    r.minY -= kBoxMarginY / 2, r.maxY += kBoxMarginY / 2;
    return r;
}

}  // namespace

double trayBottom(double h, int rows) {
    double s = shortScale(h);
    double shiftY = h < kDesignHeight ? (1 - s) * kDesignHeight * 0.5 : 0;
    double trayY = h / 2 - tray::kBelowMiddle, trayHeight = h / tray::kHeightDivisor;
    double lowestCentre = trayY + trayHeight - tray::kFirstRowInset + cellY(rows - 1, 0);
    double halfCell = tray::kPieceScale * kCellHeight / 2;
    return shiftY + s * (lowestCentre - halfCell);
}

double controlsTop(double h) { return kControlsOrigin + shortScale(h) * kControlsHeight; }

int trayRowLimit() {
    int rows = 0;
    while (rows < levelfile::kPieceRows && trayBottom(kShortWindowHeight, rows + 1) >= controlsTop(kShortWindowHeight) &&
           trayBottom(kDesignHeight, rows + 1) >= controlsTop(kDesignHeight))
        ++rows;
    return rows;
}

std::vector<TrayRect> trayRects(const Level& level) {
    std::vector<TrayRect> rects;
    for (int color : level.pieceColors()) rects.push_back(boxOf(level.pieceCells(color), color));
    return rects;
}

bool overlap(const TrayRect& a, const TrayRect& b) {
    // Boxes that only touch are fine: a tap must lie strictly inside a box to lift its piece.
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

namespace {

struct Placed {
    std::vector<Offset> cells;
    TrayRect rect;
};
using Placement = std::vector<Placed>;  // one per shape, in the shapes' order

struct Extent {
    int minRow = kFar, maxRow = -1, minCol = kFar, maxCol = -1;
};

Extent extentOf(const Placement& placement) {
    Extent e;
    for (const Placed& p : placement)
        for (Offset o : p.cells)
            e.minRow = std::min(e.minRow, o.row), e.maxRow = std::max(e.maxRow, o.row),
            e.minCol = std::min(e.minCol, o.col), e.maxCol = std::max(e.maxCol, o.col);
    return e;
}

struct TrayRules {
    int rowLimit;
    const std::vector<int>* columnParity;  // may be null
};

// The cells of the shape anchored at `anchor`; false when one of them lies outside the tray.
bool cellsAt(const Shape& shape, Offset anchor, int rowLimit, std::vector<Offset>& cells) {
    Axial base = toAxial(anchor);
    bool inside = true;
    for (Axial s : shape) {
        Offset o = toOffset(base + s);
        inside = inside && o.row >= 0 && o.row < rowLimit && o.col >= 0 && o.col < levelfile::kPieceCols;
        cells.push_back(o);
    }
    return inside;
}

// The first anchor (in reading order, or column by column) where the shape's box meets none of
// `boxes`; false when there is none.
bool placeShape(const Shape& shape, int parity, bool byColumn, const TrayRules& rules,
                const std::vector<TrayRect>& boxes, Placed& out) {
    const int rowsTried = rules.rowLimit + kRowsAboveTray;
    const int cols = levelfile::kPieceCols;
    for (int a = 0; a < (byColumn ? cols : rowsTried); ++a)
        for (int b = 0; b < (byColumn ? rowsTried : cols); ++b) {
            int row = (byColumn ? b : a) - kRowsAboveTray, col = byColumn ? a : b;
            if (rules.columnParity && col % 2 != parity % 2) continue;
            std::vector<Offset> cells;
            if (!cellsAt(shape, {row, col}, rules.rowLimit, cells)) continue;
            TrayRect r = boxOf(cells, 0);
            if (std::any_of(boxes.begin(), boxes.end(), [&](const TrayRect& q) { return overlap(q, r); })) continue;
            out = {cells, r};
            return true;
        }
    return false;
}

// Every shape, in the given order, at its first free place.
bool placeAll(const std::vector<Shape>& shapes, const std::vector<size_t>& order, bool byColumn,
              const TrayRules& rules, Placement& out) {
    out.assign(shapes.size(), {});
    std::vector<TrayRect> boxes;
    for (size_t idx : order) {
        int parity = rules.columnParity ? (*rules.columnParity)[idx] : 0;
        if (!placeShape(shapes[idx], parity, byColumn, rules, boxes, out[idx])) return false;
        boxes.push_back(out[idx].rect);
    }
    return true;
}

// The orders the shapes are tried in: largest first, widest, tallest, then as given.
std::vector<std::vector<size_t>> candidateOrders(const std::vector<Shape>& shapes) {
    std::vector<size_t> given(shapes.size());
    for (size_t i = 0; i < given.size(); ++i) given[i] = i;
    auto sortedBy = [&](auto key) {
        std::vector<size_t> o = given;
        std::stable_sort(o.begin(), o.end(), [&](size_t a, size_t b) { return key(a) > key(b); });
        return o;
    };
    auto span = [&](size_t i, bool q) {
        int lo = kFar, hi = -kFar;
        for (Axial a : shapes[i]) {
            int v = q ? a.q : toOffset(a).row;
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return hi - lo;
    };
    return {sortedBy([&](size_t i) { return shapes[i].size(); }), sortedBy([&](size_t i) { return span(i, true); }),
            sortedBy([&](size_t i) { return span(i, false); }), given};
}

// The placement with the fewest rows, then the fewest columns; empty when nothing fits.
Placement tightestPlacement(const std::vector<Shape>& shapes, const TrayRules& rules) {
    Placement best, tried;
    int bestRows = kFar, bestCols = kFar;
    for (const auto& order : candidateOrders(shapes))
        for (bool byColumn : {false, true}) {
            if (!placeAll(shapes, order, byColumn, rules, tried)) continue;
            Extent e = extentOf(tried);
            int rows = e.maxRow - e.minRow, cols = e.maxCol - e.minCol;
            if (rows < bestRows || (rows == bestRows && cols < bestCols)) best = tried, bestRows = rows, bestCols = cols;
        }
    return best;
}

// The even column shift (it keeps every shape) that brings the layout closest to the middle.
int centringShift(const Extent& e) {
    int first = e.minCol % 2 == 0 ? -e.minCol : 1 - e.minCol;
    int shift = first;
    double bestOff = kFarPoints;
    for (int s = first; s + e.maxCol < levelfile::kPieceCols; s += 2) {
        double off = std::abs((s + e.minCol + s + e.maxCol) / 2.0 - kCentreColumn);
        if (off < bestOff) bestOff = off, shift = s;
    }
    return shift;
}

// The pieces grid: the placement moved up to the first row and shifted by `shift` columns.
levelfile::PiecesGrid piecesGrid(const Placement& placement, const std::vector<int>& colors, const Extent& e,
                                 int shift) {
    levelfile::PiecesGrid grid{};
    for (size_t i = 0; i < placement.size(); ++i)
        for (Offset o : placement[i].cells) {
            int r = o.row - e.minRow, c = o.col + shift;
            grid.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<uint8_t>(colors[i]);
        }
    grid.rows = e.maxRow - e.minRow + 1;
    for (int r = 0; r < grid.rows; ++r) {
        int w = 0;
        for (int c = 0; c < levelfile::kPieceCols; ++c)
            if (grid.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]) w = c + 1;
        grid.lengths[static_cast<size_t>(r)] = w;
    }
    return grid;
}

}  // namespace

bool layOutTray(Level& level, const std::vector<Shape>& shapes, const std::vector<int>& colors, int rowLimit,
                const std::vector<int>* columnParity) {
    TrayRules rules{std::min(rowLimit, levelfile::kPieceRows), columnParity};
    Placement best = tightestPlacement(shapes, rules);
    if (best.empty()) return false;
    Extent e = extentOf(best);
    level.pieces = piecesGrid(best, colors, e, centringShift(e));
    return true;
}

}  // namespace reeflevels
