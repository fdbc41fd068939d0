// One cell of a piece, in the pieces grid.
#pragma once

#include "engine/scene/Sprite.h"

class PieceCell : public eng::Sprite {
 public:
    static PieceCell* create(int color, int col, int row);
    bool initWithCell(int color, int col, int row);

    int color() const { return m_color; }
    int col() const { return m_col; }
    int row() const { return m_row; }

 private:
    int m_color = 0;
    int m_col = 0;
    int m_row = 0;
};
