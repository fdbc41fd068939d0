/*
 * Creates a piece's cell that remembers its colour and grid place; create takes the column before
 * the row.
 */
#include "puzzle/MoveBox.h"

#include "puzzle/BlockCell.h"

MoveBox* MoveBox::create(int color, int col, int row) {
    return eng::makeNode<MoveBox>([&](MoveBox* m) { return m->initWithCell(color, col, row); });
}

bool MoveBox::initWithCell(int color, int col, int row) {
    if (!Sprite::init()) return false;
    m_color = color;
    m_col = col;
    m_row = row;
    setSpriteFrame(hexColorFrame(color));
    return true;
}
