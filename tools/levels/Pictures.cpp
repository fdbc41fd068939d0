/*
 * Paints two pictures on a Canvas: a level with its solution and tray, and a curve of effort by
 * level number. For a level, layoutOf fixes the panel positions first, then boardCell and trayCell
 * turn grid cells into pixel centres from that layout, so the picture's size and its contents rest
 * on the same constants. Painting order matters, as later drawing covers earlier: rims before
 * faces, trace before dots. No state is kept between calls.
 */
#include "tools/levels/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "levels/LevelGrid.h"
#include "levels/Tray.h"

namespace reeflevels {
namespace {

// Three quarters of a cell's width, less a pixel, so that neighbouring columns interlock;
// boardCell shifts alternate columns by half a cell to match.
constexpr double kColumnStep = 0.75 * kCellWidth - 1;  // as the board layer places cells
constexpr double kRowStep = kCellHeight - 1;
constexpr double kRimScale = 1.1;
constexpr double kMargin = 20;
constexpr double kLabel = 3;  // block size of panel labels

const Rgb kWater{36, 104, 150};
const Rgb kTrayWater{26, 82, 124};
const Rgb kInk{255, 255, 255};

std::string colorFrame(int color) { return "HexColor" + std::to_string(color) + ".png"; }

// Distance from a panel's edge to the centre of its first cell: half a cell at rim scale, so the
// enlarged rim stays inside the panel with 4 pixels to spare.
constexpr double kPadX = kCellWidth * kRimScale / 2 + 4;
constexpr double kPadY = kCellHeight * kRimScale / 2 + 4;
// The title starts at y 20, is five blocks of 4 high and leaves 16 below it: 56, where the panel
// labels begin.
constexpr double kTitleHeight = 20 + 5 * 4 + 16;
constexpr double kLabelHeight = 5 * kLabel + 10;

// frameOf names the picture of a board cell.
void drawBoard(Canvas& canvas, const Sheet& sheet, const Level& level, const LevelLayout& layout, bool solution,
               const std::function<std::string(int, int)>& frameOf) {
    // Two passes over the whole board: the rims are larger than the cells, so drawing rim and face
    // together would let a later cell's rim cover its neighbour's face.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < level.board.rows; ++i)
            for (int j = 0; j < level.board.width(i); ++j) {
                if (!level.board.at(i, j)) continue;
                double x, y;
                layout.boardCell(i, j, solution, x, y);
                if (pass == 0) canvas.drawFrame(sheet, "Hexagonal_Bottom.png", x, y, kRimScale);
                else canvas.drawFrame(sheet, frameOf(i, j), x, y, 1);
            }
}

}  // namespace

void LevelLayout::boardCell(int row, int col, bool solution, double& x, double& y) const {
    x = (solution ? solutionLeft : boardLeft) + kPadX + col * kColumnStep;
    // Even columns sit half a cell lower, column 0 included; layoutOf adds the same half cell to
    // the board's height.
    y = boardTop + kPadY + row * kRowStep + (col % 2 == 0 ? kCellHeight / 2 : 0);
}

// The tray's cells as the game places them: half size, column x at half the board's x.
void LevelLayout::trayCell(int row, int col, double& x, double& y) const {
    double boardLeftInGame = (800 - 9 * (0.75 * kCellWidth + 1) - 1 + kCellWidth) / 2;
    x = trayLeft + 0.5 * (col * kColumnStep + boardLeftInGame);
    // A quarter of the cell height is half of a half-size cell, so the top row of the odd columns
    // starts 8 pixels below the band's edge.
    y = trayTop + 0.5 * (row * kRowStep + (col % 2 == 0 ? kCellHeight / 2 : 0)) + kCellHeight / 4 + 8;
}

LevelLayout layoutOf(const Level& level) {
    LevelLayout l;
    // At least one row and column, so an empty board still gets a panel of positive size.
    int cols = std::max(1, level.board.columns()), rows = std::max(1, level.board.rows);
    double boardWidth = 2 * kPadX + (cols - 1) * kColumnStep;
    double boardHeight = 2 * kPadY + (rows - 1) * kRowStep + kCellHeight / 2;
    // Wide enough for the 800-pixel tray band and for two board panels with three margins.
    // Rounding up here lets drawLevel cast to int without cutting anything off.
    l.width = std::ceil(std::max(800.0, 2 * boardWidth + 3 * kMargin));
    // What the two panels leave is shared equally left, between and right; the width above keeps
    // this at kMargin or more.
    double gap = (l.width - 2 * boardWidth) / 3;
    l.boardLeft = gap, l.solutionLeft = 2 * gap + boardWidth;
    l.boardTop = kTitleHeight + kLabelHeight;
    l.trayLeft = (l.width - 800) / 2;
    l.trayTop = l.boardTop + boardHeight + kMargin + kLabelHeight;
    l.trayHeight = 0.5 * (std::max(1, level.pieces.rows) - 1) * kRowStep + kCellHeight / 2 + 24;
    l.height = std::ceil(l.trayTop + l.trayHeight + kMargin);
    return l;
}

eng::Image drawLevel(const Level& level, const Analysis& analysis, const Sheet& sheet, const std::string& title) {
    LevelLayout layout = layoutOf(level);
    Canvas canvas(static_cast<int>(layout.width), static_cast<int>(layout.height), kWater);
    canvas.text(title, kMargin, 20, 4, kInk);

    canvas.text("BOARD", layout.boardLeft, kTitleHeight, kLabel, kInk);
    auto fixedOr = [&](int i, int j, const std::string& other) {
        return level.board.at(i, j) == levelfile::kFixedColor ? colorFrame(levelfile::kFixedColor) : other;
    };
    drawBoard(canvas, sheet, level, layout, false, [&](int i, int j) { return fixedOr(i, j, "Hexagonal.png"); });
    const Solution& solution = analysis.solution;
    if (solution.count == 0) {
        canvas.text("NO SOLUTION", layout.solutionLeft, kTitleHeight, kLabel, kInk);
    } else {
        canvas.text(solution.count == 1 ? "SOLUTION" : "A SOLUTION OF MANY", layout.solutionLeft, kTitleHeight, kLabel,
                    kInk);
        drawBoard(canvas, sheet, level, layout, true, [&](int i, int j) {
            // A cell takes the colour of the first piece whose mask holds its bit. The index stops
            // at the shorter of the two lists; a cell in no piece falls through to its fixed or
            // empty picture.
            for (size_t p = 0; p < solution.first.size() && p < analysis.colors.size(); ++p)
                if (solution.first[p] & maskOf({i, j})) return colorFrame(analysis.colors[p]);
            return fixedOr(i, j, "Hexagonal.png");
        });
    }

    canvas.text("TRAY", layout.boardLeft, layout.trayTop - kLabelHeight, kLabel, kInk);
    canvas.fill(layout.trayLeft, layout.trayTop, layout.trayLeft + 800, layout.trayTop + layout.trayHeight, kTrayWater);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < level.pieces.rows; ++k)
            for (int x = 0; x < level.pieces.width(k); ++x) {
                int v = level.pieces.at(k, x);
                if (!v) continue;
                double cx, cy;
                layout.trayCell(k, x, cx, cy);
                canvas.drawFrame(sheet, pass == 0 ? std::string("Hexagonal.png") : colorFrame(v), cx, cy, 0.5);
            }
    return canvas.image();
}

eng::Image drawCurve(const std::string& title, const std::vector<CurvePoint>& levels) {
    const Rgb paper{248, 248, 244}, grid{214, 218, 222}, axis{60, 66, 72}, trace{150, 158, 166};
    // Okabe and Ito's colours, told apart in every kind of colour vision.
    const Rgb byPieces[] = {{0, 114, 178}, {230, 159, 0}, {0, 158, 115}, {204, 121, 167},
                            {86, 180, 233}, {213, 94, 0}, {240, 228, 66}, {0, 0, 0}};
    const int width = 960, height = 560;
    const double left = 80, right = width - 30, top = 100, bottom = height - 70;
    Canvas canvas(width, height, paper);
    canvas.text(title, left, 20, 4, axis);
    // Must come before levels[0] is read below; an empty set gives a picture with just the title.
    if (levels.empty()) return canvas.image();
    int minPieces = 99, maxPieces = 0;
    for (const CurvePoint& p : levels) minPieces = std::min(minPieces, p.pieces), maxPieces = std::max(maxPieces, p.pieces);
    // Colours count from the smallest piece count in this curve, so the same count can differ in
    // colour between sets: with 5 to 9 pieces, 5 takes the first colour and 9 the fifth. Counts
    // seven or more above the smallest share the last.
    auto pieceColour = [&](int n) { return byPieces[static_cast<size_t>(std::clamp(n - minPieces, 0, 7))]; };

    double lo = levels[0].effort, hi = lo;
    for (const CurvePoint& p : levels) lo = std::min(lo, p.effort), hi = std::max(hi, p.effort);
    // The axis spans whole numbers and at least one unit, or py would divide by zero: efforts all
    // equal to 3 give 3 to 4.
    lo = std::floor(lo), hi = std::max(lo + 1, std::ceil(hi));
    double step = hi - lo > 10 ? 2 : 1;
    int n = static_cast<int>(levels.size());
    // Takes level numbers from 1, so level 1 lies on the left edge and level n on the right; a
    // single level goes in the middle.
    auto px = [&](double level) { return left + (right - left) * (n > 1 ? (level - 1) / (n - 1) : 0.5); };
    auto py = [&](double effort) { return bottom - (bottom - top) * (effort - lo) / (hi - lo); };

    char label[32];
    for (double e = lo; e <= hi + 1e-9; e += step) {
        canvas.line(left, py(e), right, py(e), 1, grid);
        std::snprintf(label, sizeof label, "%g", e);
        canvas.text(label, left - 12 - Canvas::textWidth(label, 3), py(e) - 7, 3, axis);
    }
    for (int l = 0; l <= n; l += 10) {
        // Ticks fall at 1, 10, 20 and so on, as there is no level 0.
        int at = std::max(1, l);
        canvas.line(px(at), bottom, px(at), bottom + 8, 2, axis);
        std::snprintf(label, sizeof label, "%d", at);
        canvas.text(label, px(at) - Canvas::textWidth(label, 3) / 2, bottom + 16, 3, axis);
    }
    canvas.line(left, top, left, bottom, 2, axis);
    canvas.line(left, bottom, right, bottom, 2, axis);
    canvas.text("LEVEL", (left + right) / 2 - Canvas::textWidth("LEVEL", 3) / 2, bottom + 40, 3, axis);
    canvas.text("EFFORT", left - 60, top - 36, 3, axis);

    // Here i is a level number while the vector counts from 0, so the segment joins levels i and i
    // + 1.
    for (int i = 1; i < n; ++i)
        canvas.line(px(i), py(levels[static_cast<size_t>(i - 1)].effort), px(i + 1), py(levels[static_cast<size_t>(i)].effort), 1.5,
                    trace);
    for (int i = 0; i < n; ++i) {
        const CurvePoint& p = levels[static_cast<size_t>(i)];
        // The larger dark dot beneath leaves a 1.5-pixel outline, which keeps the pale yellow
        // visible on the paper.
        canvas.dot(px(i + 1), py(p.effort), 6, axis);
        canvas.dot(px(i + 1), py(p.effort), 4.5, pieceColour(p.pieces));
    }

    // Legend: the piece counts present.
    double x = right - (maxPieces - minPieces + 1) * 54 - Canvas::textWidth("PIECES", 3) + 10;
    x += canvas.text("PIECES", x, 56, 3, axis) + 22;
    for (int k = minPieces; k <= maxPieces; ++k) {
        canvas.dot(x, 63, 6, axis);
        canvas.dot(x, 63, 4.5, pieceColour(k));
        std::snprintf(label, sizeof label, "%d", k);
        canvas.text(label, x + 12, 56, 3, axis);
        x += 54;
    }
    return canvas.image();
}

}  // namespace reeflevels
