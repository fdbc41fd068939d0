/*
 * Builds one level's board and tray and keeps both in place when the window changes shape.
 * initWithLevel empties the tables, then addCells reads the level, puts a cell and a rim at each
 * used place, starts listening for touches, centres the board and builds the tray. The later steps
 * share the cell, rim and piece tables, where null means nothing is there, and find a piece's box
 * again by its colour tag. Stored progress then decides whether the board opens already filled.
 */
#include "puzzle/Board.h"

#include <algorithm>

#include "app/AssetTables.h"
#include "app/StoredKeys.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"
#include "levels/LevelGrid.h"
#include "levels/TrayGeometry.h"

using eng::Vec2;

namespace {
// Smallest rectangle around the added points. With nothing added the start values cancel out and
// the centre is (0, 0); coordinates must stay within 10000 either way.
struct Bounds {
    float minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    void add(Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    Vec2 centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

// Sprites are created by frame name, so this has to run before addCells; sheets already loaded are
// skipped.
void ensureSheetLoaded() {
    auto& frames = eng::Stage::instance().spriteFrames();
    for (const auto& sheet : plistNames)
        if (!frames.isLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
}
}  // namespace

Board* Board::createWithLevel(int level, const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                                     const std::string& setName) {
    return eng::makeNode<Board>(
        [&](Board* g) { return g->init() && g->initWithLevel(level, board, pieces, setName); });
}

Board::~Board() = default;

bool Board::initWithLevel(int level, const tinyxml2::XMLElement* board, const tinyxml2::XMLElement* pieces,
                                     const std::string& setName) {
    if (!board || !pieces) return false;
    ensureSheetLoaded();
    // Must come before addCells, because addTray looks for the first null in a colour's row to
    // know where to store its next cell.
    for (auto& row : m_cells) std::fill(std::begin(row), std::end(row), nullptr);
    for (auto& row : m_bottomSprites) std::fill(std::begin(row), std::end(row), nullptr);
    for (auto& row : m_pieceCells) std::fill(std::begin(row), std::end(row), nullptr);
    std::fill(std::begin(m_barColors), std::end(m_barColors), 0);
    std::fill(std::begin(m_mapColors), std::end(m_mapColors), 0);
    std::fill(std::begin(m_hintedColors), std::end(m_hintedColors), false);
    m_holdBox = nullptr;
    m_canPlace = m_isBusy = m_isWinning = false;
    m_boardElement = board;
    m_piecesElement = pieces;

    addCells();

    if (setName == "PRAWN" && level == 1) {
        saved::Batch batch;  // the free hint and its use
        saved::set(keys::pointOut, saved::get(keys::pointOut) + 1);
        pointOutHint();
        m_finger = makeFinger();
    }

    int progress = saved::getInt(keys::setProgressKey(setName), keys::setProgressFallback);
    // A stored progress of 5 makes levels 1 to 5 open as solved and level 6 as playable.
    m_isSolved = progress >= level;
    if (!m_isSolved) return true;
    forEachCell([](BoardCell* cell) {
        if (!cell->isFixed()) cell->fill(cell->color());
    });
    // Goes from board space through world space to tray space, because the boxes are the tray's
    // children. They wait hidden and at held size in the middle of the board.
    Vec2 centre = m_tray->convertToNodeSpace(convertToWorldSpace(centreCells()));
    for (int tag = kBoxTagBase + 1; tag <= kBoxTagBase + 13; ++tag)
        if (eng::Node* box = m_tray->getChildByTag(tag)) {
            box->setPosition(centre);
            box->setVisible(false);
            box->setScale(kHeldScale);
        }
    return true;
}

// Finger that glides in one second from a piece to the board's middle, jumps back and repeats;
// null when no piece is found.
eng::Sprite* Board::makeFinger() {
    // The piece whose cells come last in the table: the highest colour.
    TrayPiece* box = nullptr;
    for (int c = 12; c >= 1 && !box; --c)
        if (m_pieceCells[c][0]) box = boxOfColor(c);
    if (!box) return nullptr;
    eng::Sprite* finger = eng::Sprite::create("finger.png");
    // Start and target in this layer's space, so the finger follows the layer's scale on short windows.
    Vec2 start = convertToNodeSpace(m_tray->convertToWorldSpace(box->getPosition())) + Vec2(50, -50);
    Vec2 target = centreCells();
    finger->setPosition(start);
    addChild(finger, 200000);
    finger->runAction(eng::repeatForever(eng::sequence({eng::moveTo(1.0f, target), eng::place(start)})));
    return finger;
}

// Place of a hexagon before centring. Rows count downwards and even columns sit half a cell lower.
// In a 720 by 1280 window with cells of 80 by 70, column 2 of row 1 gets x = 2 * 59 + 125 = 243
// and y = 1280 - 100 - 69 - 35 = 1076.
Vec2 Board::boardPosition(int row, int col, float cw, float ch) const {
    eng::Size win = eng::Stage::instance().getWinSize();
    float x = col * (0.75f * cw - 1) + (win.width - 9 * (0.75f * cw + 1) - 1 + cw) / 2;
    float y = win.height - 100 - row * (ch - 1) - (col % 2 == 0 ? ch / 2 : 0);
    return {x, y};
}

void Board::addCells() {
    m_boardColorCount = levelfile::colorList(m_boardElement, m_mapColors, levelfile::kFixedColor);
    levelfile::BoardGrid grid;
    levelfile::readBoard(m_boardElement, grid);
    for (int i = 0; i < grid.rows; ++i)
        for (int j = 0; j < grid.width(i); ++j) {
            int value = grid.at(i, j);
            if (!value) continue;
            BoardCell* cell = BoardCell::create(value, j, i);
            eng::Sprite* rim = eng::Sprite::createWithSpriteFrameName("Hexagonal_Bottom.png");
            Vec2 at = boardPosition(i, j, cell->getContentSize().width, cell->getContentSize().height);
            cell->setPosition(at);
            rim->setPosition(at);
            rim->setScale(1.1f);
            addChild(rim, 1);
            addChild(cell, 2);
            m_cells[i][j] = cell;
            m_bottomSprites[i][j] = rim;
        }

    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchesBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchesCancelled(t, e); };
    eng::Stage::instance().events().addListener(listener, this);

    centreCells();
    addTray();
}

// Moves cells and rims so that the middle of each group sits at half the window's width and 50
// below three quarters of its height: (360, 910) at 720 by 1280. The returned centre was measured
// before the move, so it equals that point only when the board was already centred; callers that
// use it run after an earlier call.
Vec2 Board::centreCells() {
    Bounds cells, rims;
    for (int i = 0; i < levelfile::kBoardRows; ++i)
        for (int j = 0; j < levelfile::kBoardCols; ++j) {
            if (m_cells[i][j]) cells.add(m_cells[i][j]->getPosition());
            if (m_bottomSprites[i][j]) rims.add(m_bottomSprites[i][j]->getPosition());
        }
    eng::Size win = eng::Stage::instance().getWinSize();
    Vec2 band{win.width / 2, 0.75f * win.height - 50};
    Vec2 cellShift = band - cells.centre();
    Vec2 rimShift = band - rims.centre();
    for (int i = 0; i < levelfile::kBoardRows; ++i)
        for (int j = 0; j < levelfile::kBoardCols; ++j) {
            if (m_cells[i][j]) m_cells[i][j]->setPosition(m_cells[i][j]->getPosition() + cellShift);
            if (m_bottomSprites[i][j]) m_bottomSprites[i][j]->setPosition(m_bottomSprites[i][j]->getPosition() + rimShift);
        }
    return rims.centre();
}

void Board::addTray() {
    eng::Size win = eng::Stage::instance().getWinSize();
    m_tray = eng::Node::create();
    m_tray->setPosition(0, win.height / 2 - tray::kBelowMiddle);
    m_tray->setContentSize({800, win.height / tray::kHeightDivisor});
    addChild(m_tray, kTrayZ);

    m_colorCount = levelfile::colorList(m_piecesElement, m_barColors, levelfile::kPieceColors);
    levelfile::PiecesGrid grid;
    levelfile::readPieces(m_piecesElement, grid);
    float trayHeight = m_tray->getContentSize().height;
    // The first pass with a usable colour draws the grey cells for all pieces at once; later
    // passes add only their own piece.
    bool greyDone = false;
    eng::Size cellSize = eng::Sprite::createWithSpriteFrameName("Hexagonal.png")->getContentSize();  // one grey cell per letter, whichever piece it belongs to

    for (int n = 1; n <= m_colorCount; ++n) {
        int c = m_barColors[n];
        if (c < 1 || c > levelfile::kPieceColors) continue;
        TrayPiece* box = TrayPiece::create();
        box->setPieceColor(c);
        Bounds bounds;
        std::vector<std::pair<PieceCell*, Vec2>> cells;
        int used = 0;
        while (used < levelfile::kMaxCellsPerColor && m_pieceCells[c][used]) ++used;  // a second piece of a colour appends
        for (int k = 0; k < grid.rows; ++k)
            for (int x = 0; x < grid.width(k); ++x) {
                int value = grid.at(k, x);
                if (!value) continue;
                // Same column step and half-cell offset as the board, scaled down, with rows
                // hanging from the tray's top. With a cell height of 70, row 2 lies 2 * 69 = 138
                // below the inset before scaling, or 173 in an even column.
                Vec2 at{tray::kPieceScale * boardPosition(0, x, cellSize.width, cellSize.height).x,
                        trayHeight - tray::kFirstRowInset -
                            tray::kPieceScale * (k * (cellSize.height - 1) + (x % 2 == 0 ? cellSize.height / 2 : 0))};
                if (!greyDone) {
                    eng::Sprite* grey = eng::Sprite::createWithSpriteFrameName("Hexagonal.png");
                    grey->setPosition(at);
                    grey->setScale(tray::kPieceScale);
                    m_tray->addChild(grey, 2);
                }
                // Cells beyond kMaxCellsPerColor get a grey mark but no piece cell, which keeps
                // the writes inside the table row.
                if (value != c || used >= levelfile::kMaxCellsPerColor) continue;
                PieceCell* cell = PieceCell::create(c, x, k);
                m_pieceCells[c][used++] = cell;
                bounds.add(at);
                cells.emplace_back(cell, at);
            }
        greyDone = true;
        box->setContentSize({bounds.maxX - bounds.minX + tray::kBoxMarginX, bounds.maxY - bounds.minY + tray::kBoxMarginY});
        box->setPosition(bounds.centre());
        box->setHomePosition(bounds.centre());
        for (auto& [cell, at] : cells) {
            cell->setPosition(at - bounds.centre());
            cell->setScale(tray::kPieceScale);
            box->addChild(cell, 100);
        }
        m_tray->addChild(box, kTrayZ, kBoxTagBase + c);
    }
}

void Board::relayout() {
    centreCells();
    if (m_finger) {
        m_finger->removeFromParent();
        m_finger = makeFinger();
    }
    eng::Size win = eng::Stage::instance().getWinSize();
    float trayHeight = win.height / tray::kHeightDivisor;
    // Must be computed before the new size is set. If the tray grows from 500 to 560, its children
    // rise by 60 and keep their distance from its top.
    Vec2 rise{0, trayHeight - m_tray->getContentSize().height};  // the tray's rows hang from its top
    m_tray->setPosition(0, win.height / 2 - tray::kBelowMiddle);
    m_tray->setContentSize({800, trayHeight});
    for (eng::Node* child : m_tray->getChildren()) child->setPosition(child->getPosition() + rise);
    if (m_holdBox) {
        // A piece held during the change is let go with its shadows and preview; if visible, it
        // goes home in the loop below.
        removeShadows(m_holdBox);
        m_holdBox = nullptr;
        m_canPlace = false;
        forEachCell([](BoardCell* c) { c->clearPreview(); });
    }
    for (int n = 1; n <= m_colorCount; ++n) {
        TrayPiece* box = boxOfColor(m_barColors[n]);
        if (!box) continue;
        box->setHomePosition(box->homePosition() + rise);
        // A hidden box only gets its new home position; a visible one is stopped and put there at
        // once.
        if (!box->isVisible()) continue;
        box->stopAllActions();
        box->setPosition(box->homePosition());
        box->setScale(1.0f);
        m_tray->reorderChild(box, kTrayZ);
    }
    // With the visible boxes' actions stopped, no flight is left that could clear this flag.
    m_isBusy = false;
}

// Leading non-null entries of the colour's row; a full row is returned whole, and a colour out of
// range gives an empty span. Relies on cells stored without gaps, as addTray does.
std::span<PieceCell* const> Board::pieceCells(int color) const {
    if (color < 0 || color > levelfile::kPieceColors) return {};
    const auto& row = m_pieceCells[color];
    return {row, static_cast<size_t>(std::find(std::begin(row), std::end(row), nullptr) - std::begin(row))};
}

// Null before the tray exists or when the colour has no box. The cast relies on these tags being
// given to TrayPiece nodes alone.
TrayPiece* Board::boxOfColor(int color) const {
    return m_tray ? static_cast<TrayPiece*>(m_tray->getChildByTag(kBoxTagBase + color)) : nullptr;
}

// Shrinks with the window below a height of 1280: the factor is 0.75 at 960 and stays 1 at 1600.
float Board::snapDistance() {
    float h = eng::Stage::instance().getWinSize().height;
    return kSnapDistance * (h < 1280 ? h / 1280 : 1.0f);
}
