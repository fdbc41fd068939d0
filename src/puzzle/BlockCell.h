// One board cell: its solution colour, what was dropped on it, and the two
// overlays (the fill or preview, and the hint's solution colour).
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class BlockCell : public eng::Sprite {
 public:
    static BlockCell* create(int color, int col, int row);
    bool initWithCell(int color, int col, int row);

    // Shows the fill overlay with a frame at opacity 150.
    void showAlphaWithName(const std::string& frameName);
    void hideAlphaSprite();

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
