#include "puzzle/MoveBox.h"

#include "puzzle/BlockCell.h"

MoveBox* MoveBox::create(int color, int col, int row) {
    auto* box = new MoveBox();
    if (!box->initWithCell(color, col, row)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool MoveBox::initWithCell(int color, int col, int row) {
    if (!Sprite::init()) return false;
    m_color = color;
    m_col = col;
    m_row = row;
    setSpriteFrame(hexColorFrame(color));
    return true;
}
