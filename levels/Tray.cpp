#include "levels/Tray.h"

#include <algorithm>
#include <cmath>

namespace reeflevels {
namespace {

constexpr double kColumnStep = 0.5 * (0.75 * kCellWidth - 1);  // 34
constexpr double kRowStep = 0.5 * (kCellHeight - 1);           // 39.5
constexpr double kStagger = 0.5 * (kCellHeight / 2);           // 20

// The column under the middle of an 800-point-wide screen (the board is centred there).
constexpr double kCentreColumn = (400 - 0.5 * (800 - 9 * (0.75 * kCellWidth + 1) - 1 + kCellWidth) / 2) / kColumnStep;

double cellX(int col) { return col * kColumnStep; }
double cellY(int row, int col) { return -(row * kRowStep + (col % 2 == 0 ? kStagger : 0)); }

double shortScale(double h) { return h < kDesignHeight ? h / kDesignHeight : 1.0; }

}  // namespace

double trayBottom(double h, int rows) {
    double s = shortScale(h);
    double shiftY = h < kDesignHeight ? (1 - s) * kDesignHeight * 0.5 : 0;
    double trayY = h / 2 - 250, trayHeight = h / 6;
    double lowestCentre = trayY + trayHeight - 35 + cellY(rows - 1, 0);
    double halfCell = 0.5 * kCellHeight / 2;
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
    for (int color : level.pieceColors()) {
        TrayRect r{color, 1e9, 1e9, -1e9, -1e9};
        for (Offset o : level.pieceCells(color)) {
            r.minX = std::min(r.minX, cellX(o.col));
            r.maxX = std::max(r.maxX, cellX(o.col));
            r.minY = std::min(r.minY, cellY(o.row, o.col));
            r.maxY = std::max(r.maxY, cellY(o.row, o.col));
        }
        r.minX -= kBoxMarginX / 2, r.maxX += kBoxMarginX / 2;
        r.minY -= kBoxMarginY / 2, r.maxY += kBoxMarginY / 2;
        rects.push_back(r);
    }
    return rects;
}

bool overlap(const TrayRect& a, const TrayRect& b) {
    // Boxes that only touch are fine: a tap must lie strictly inside a box to lift its piece.
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

bool layOutTray(Level& level, const std::vector<Shape>& shapes, const std::vector<int>& colors, int rowLimit,
                const std::vector<int>* columnParity) {
    const int cols = levelfile::kPieceCols;
    rowLimit = std::min(rowLimit, levelfile::kPieceRows);
    struct Placed {
        std::vector<Offset> cells;
        TrayRect rect;
    };
    auto rectOf = [](const std::vector<Offset>& cells) {
        TrayRect r{0, 1e9, 1e9, -1e9, -1e9};
        for (Offset o : cells) {
            r.minX = std::min(r.minX, cellX(o.col)), r.maxX = std::max(r.maxX, cellX(o.col));
            r.minY = std::min(r.minY, cellY(o.row, o.col)), r.maxY = std::max(r.maxY, cellY(o.row, o.col));
        }
        r.minX -= kBoxMarginX / 2, r.maxX += kBoxMarginX / 2;
        r.minY -= kBoxMarginY / 2, r.maxY += kBoxMarginY / 2;
        return r;
    };
    // Each piece, in the given order, goes to the first place (reading order, or column by
    // column) where its box meets no other box.
    auto attempt = [&](const std::vector<size_t>& order, bool byColumn, std::vector<Placed>& out) {
        out.assign(shapes.size(), {});
        std::vector<TrayRect> boxes;
        for (size_t idx : order) {
            bool done = false;
            for (int a = 0; a < (byColumn ? cols : rowLimit + 8) && !done; ++a)
                for (int b = 0; b < (byColumn ? rowLimit + 8 : cols) && !done; ++b) {
                    int row = (byColumn ? b : a) - 8, col = byColumn ? a : b;
                    if (columnParity && col % 2 != (*columnParity)[idx] % 2) continue;
                    Axial base = toAxial({row, col});
                    std::vector<Offset> cells;
                    bool inside = true;
                    for (Axial s : shapes[idx]) {
                        Offset o = toOffset(base + s);
                        inside = inside && o.row >= 0 && o.row < rowLimit && o.col >= 0 && o.col < cols;
                        cells.push_back(o);
                    }
                    if (!inside) continue;
                    TrayRect r = rectOf(cells);
                    bool clear = true;
                    for (const TrayRect& q : boxes) clear = clear && !overlap(q, r);
                    if (!clear) continue;
                    boxes.push_back(r);
                    out[idx] = {cells, r};
                    done = true;
                }
            if (!done) return false;
        }
        return true;
    };
    auto extent = [](const std::vector<Placed>& placed, int& minRow, int& maxRow, int& minCol, int& maxCol) {
        minRow = minCol = 1 << 20, maxRow = maxCol = -1;
        for (const Placed& p : placed)
            for (Offset o : p.cells)
                minRow = std::min(minRow, o.row), maxRow = std::max(maxRow, o.row), minCol = std::min(minCol, o.col),
                maxCol = std::max(maxCol, o.col);
    };

    std::vector<std::vector<size_t>> orders;
    std::vector<size_t> base(shapes.size());
    for (size_t i = 0; i < base.size(); ++i) base[i] = i;
    auto sortedBy = [&](auto key) {
        std::vector<size_t> o = base;
        std::stable_sort(o.begin(), o.end(), [&](size_t a, size_t b) { return key(a) > key(b); });
        return o;
    };
    auto span = [&](size_t i, bool q) {
        int lo = 1 << 20, hi = -(1 << 20);
        for (Axial a : shapes[i]) {
            int v = q ? a.q : toOffset(a).row;
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return hi - lo;
    };
    orders.push_back(sortedBy([&](size_t i) { return shapes[i].size(); }));
    orders.push_back(sortedBy([&](size_t i) { return span(i, true); }));
    orders.push_back(sortedBy([&](size_t i) { return span(i, false); }));
    orders.push_back(base);

    std::vector<Placed> best, tried;
    int bestRows = 1 << 20, bestCols = 1 << 20;
    for (const auto& order : orders)
        for (bool byColumn : {false, true}) {
            if (!attempt(order, byColumn, tried)) continue;
            int r0, r1, c0, c1;
            extent(tried, r0, r1, c0, c1);
            if (r1 - r0 < bestRows || (r1 - r0 == bestRows && c1 - c0 < bestCols))
                best = tried, bestRows = r1 - r0, bestCols = c1 - c0;
        }
    if (best.empty()) return false;

    // Centre the layout under the board: shift by an even number of columns (keeps every
    // shape), and move it up to the first row.
    int minRow, maxRow, minCol, maxCol;
    extent(best, minRow, maxRow, minCol, maxCol);
    int first = minCol % 2 == 0 ? -minCol : 1 - minCol;
    int shift = first;
    double bestOff = 1e9;
    for (int s = first; s + maxCol < cols; s += 2) {
        double off = std::abs((s + minCol + s + maxCol) / 2.0 - kCentreColumn);
        if (off < bestOff) bestOff = off, shift = s;
    }
    level.pieces = levelfile::PiecesGrid{};
    for (size_t i = 0; i < best.size(); ++i)
        for (Offset o : best[i].cells) {
            int r = o.row - minRow, c = o.col + shift;
            level.pieces.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<uint8_t>(colors[i]);
        }
    level.pieces.rows = maxRow - minRow + 1;
    for (int r = 0; r < level.pieces.rows; ++r) {
        int w = 0;
        for (int c = 0; c < cols; ++c)
            if (level.pieces.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]) w = c + 1;
        level.pieces.lengths[static_cast<size_t>(r)] = w;
    }
    return true;
}

}  // namespace reeflevels
