/*
 * Builds one coloured cell sprite, which keeps its colour and grid place; the colour picks the
 * sprite frame once, at creation.
 */
#include "puzzle/PieceCell.h"

#include "puzzle/BoardCell.h"

PieceCell* PieceCell::create(int color, int col, int row) {
    return eng::makeNode<PieceCell>([&](PieceCell* m) { return m->initWithCell(color, col, row); });
}

bool PieceCell::initWithCell(int color, int col, int row) {
    if (!Sprite::init()) return false;
    m_color = color;
    m_col = col;
    m_row = row;
    setSpriteFrame(hexColorFrame(color));
    return true;
}
