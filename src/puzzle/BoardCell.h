// One board cell: its solution colour, what was dropped on it, and the two
// overlays (the fill or preview, and the hint's solution colour).
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class BoardCell : public eng::Sprite {
 public:
    static BoardCell* create(int color, int col, int row);
    bool initWithCell(int color, int col, int row);

    // Its place and the colour the solution gives it; a fixed cell is filled from the start.
    int color() const { return m_color; }
    int col() const { return m_col; }
    int row() const { return m_row; }
    bool isFixed() const { return m_isFixed; }

    // What covers it. A lifted piece leaves its colour behind on the freed cells.
    bool isFilled() const { return m_isFilled; }
    int fillColor() const { return m_fillColor; }
    // A piece of `color` dropped on it: its colour at full opacity.
    void fill(int color);
    // Its piece is lifted again: free, the overlay hidden.
    void pickUp();
    // The level starts again: free, no colour, the grey overlay.
    void reset();

    // The landing preview of the held piece.
    bool isMarked() const { return m_isMarked; }
    void setMarked(bool marked) { m_isMarked = marked; }
    // Unmarked, and a free cell's preview hidden.
    void clearPreview();
    // Shows the fill overlay with a frame at opacity 150.
    void showAlphaWithName(const std::string& frameName);
    void hideAlphaSprite();

    // The hint: the solution colour drops in and blinks for the rest of the level.
    bool isHinted() const { return m_isHinted; }
    void showHint();

    const eng::Sprite* fillOverlay() const { return m_alphaSprite; }
    const eng::Sprite* hintOverlay() const { return m_colorSprite; }

 private:
    int m_color = 0;
    int m_fillColor = 0;
    int m_col = 0;
    int m_row = 0;
    bool m_isMarked = false;
    eng::Sprite* m_alphaSprite = nullptr;
    eng::Sprite* m_colorSprite = nullptr;
    bool m_isFilled = false;
    bool m_isFixed = false;
    bool m_isHinted = false;
};

// "HexColor%d.png" for a colour value.
std::string hexColorFrame(int color);
