// The board layer: one level as hexagon cells in the upper part of the screen
// and, below, the tray with every piece at half size. It keeps the tables through
// which dragging, the hint, the win sequence and the restart reach its cells and
// pieces; they point into its own children and go with it.
#pragma once

#include <span>
#include <string>

#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "levels/LevelFormat.h"
#include "puzzle/BoardCell.h"
#include "puzzle/PieceCell.h"
#include "puzzle/TrayPiece.h"

namespace tinyxml2 {
class XMLElement;
}

class Board : public eng::Layer {
 public:
    static constexpr int kBoxTagBase = 500;     // a piece's box is the tray child tagged colour + 500
    static constexpr int kShadowTagBase = 18000;
    static constexpr float kHeldScale = 2.0f;
    static constexpr int kHeldZ = 100;
    static constexpr int kTrayZ = 10;
    static constexpr float kSnapDistance = 38.0f;
    static constexpr float kReturnTime = 0.2f;

    static Board* createWithLevel(int level, const tinyxml2::XMLElement* board,
                                     const tinyxml2::XMLElement* pieces, const std::string& setName);
    virtual bool initWithLevel(int level, const tinyxml2::XMLElement* board,
                                      const tinyxml2::XMLElement* pieces, const std::string& setName);
    void addCells();
    // Moves the cells into the board's band of the window; the centre of their rims.
    eng::Vec2 centreCells();
    void addTray();

    // Dragging.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);
    void onTouchesCancelled(eng::Touch* touch, eng::Event* event);

    // The window changed shape: the board is centred again and the tray placed for it, the
    // placed pieces stay placed, a held or flying piece is put back in the tray at once.
    void relayout();

    // Hint, win, restart.
    void pointOutHint();
    void winAction();
    void reTry();

    // Calls f on every board cell, rows top to bottom, columns left to right.
    template <class F>
    void forEachCell(F&& f) const {
        for (auto& row : m_cells)
            for (BoardCell* cell : row)
                if (cell) f(cell);
    }
    // The cell at a place of the board grid, or null.
    BoardCell* cellAt(int row, int col) const { return m_cells[row][col]; }
    // The cells of a colour's piece, in the order of the pieces grid.
    std::span<PieceCell* const> pieceCells(int color) const;
    // The colours of the board's cells and of the tray's pieces, in order of first appearance.
    std::span<const int> boardColors() const { return {m_mapColors + 1, static_cast<size_t>(m_boardColorCount)}; }
    std::span<const int> trayColors() const { return {m_barColors + 1, static_cast<size_t>(m_colorCount)}; }

    // The box of a colour's piece, or null.
    TrayPiece* boxOfColor(int color) const;
    // Snap distance on this window: 38 points, scaled down on windows shorter than 1280.
    static float snapDistance();

    // The tray node the pieces' boxes lie on (tray coordinates are its space).
    const eng::Node* tray() const { return m_tray; }
    // The piece being dragged, or null.
    TrayPiece* heldBox() const { return m_holdBox; }
    // Whether the held piece would land if dropped now.
    bool canPlace() const { return m_canPlace; }
    // A piece is flying back to the tray.
    bool isBusy() const { return m_isBusy; }
    bool isWinning() const { return m_isWinning; }
    // A level done before opens filled and takes no touches until restarted.
    bool isSolved() const { return m_isSolved; }
    // The tutorial's pointing finger, or null.
    const eng::Sprite* finger() const { return m_finger; }

 protected:
    ~Board() override;

 private:
    int m_colorCount = 0;
    int m_boardColorCount = 0;
    eng::Node* m_tray = nullptr;
    TrayPiece* m_holdBox = nullptr;
    eng::Sprite* m_finger = nullptr;
    bool m_canPlace = false;
    BoardCell* m_cells[levelfile::kBoardRows][levelfile::kBoardCols] = {};
    eng::Sprite* m_bottomSprites[levelfile::kBoardRows][levelfile::kBoardCols] = {};
    PieceCell* m_pieceCells[13][levelfile::kMaxCellsPerColor] = {};
    const tinyxml2::XMLElement* m_boardElement = nullptr;
    const tinyxml2::XMLElement* m_piecesElement = nullptr;
    int m_barColors[13] = {};
    int m_mapColors[14] = {};
    bool m_hintedColors[13] = {};
    bool m_isBusy = false;
    bool m_isWinning = false;
    bool m_isSolved = false;

    eng::Vec2 boardPosition(int row, int col, float cw, float ch) const;
    void lift(TrayPiece* box, eng::Vec2 at);
    void addShadows(TrayPiece* box);
    void removeShadows(TrayPiece* box);
    void flyHome(TrayPiece* box, bool playWrongSound);
    // Marks the free cells the held piece would fill if dropped now: each of its cells on its
    // nearest free cell within the snap distance, no two on the same one, the piece's own shape
    // kept. Marks nothing and returns false when the drop would not hold.
    bool markLanding();
    bool boardFull() const;
    eng::Sprite* makeFinger();
};
