/*
 * Builds a board cell from its colour and grid place, with two hidden overlays on top. Dropped
 * pieces and solved boards use the first overlay, while the hint shows the second, which is given
 * its solution colour at creation.
 */
#include "puzzle/BlockCell.h"

#include "levels/LevelFormat.h"

std::string hexColorFrame(int color) { return "HexColor" + std::to_string(color) + ".png"; }

BlockCell* BlockCell::create(int color, int col, int row) {
    return eng::makeNode<BlockCell>([&](BlockCell* c) { return c->initWithCell(color, col, row); });
}

bool BlockCell::initWithCell(int color, int col, int row) {
    if (!Sprite::init()) return false;
    m_color = color;
    m_col = col;
    m_row = row;
    // A fixed cell shows its colour at once and counts as filled from the start.
    bool fixed = color == levelfile::kFixedColor;
    setSpriteFrame(fixed ? hexColorFrame(color) : "Hexagonal.png");
    m_isFilled = m_isFixed = fixed;

    eng::Vec2 centre{getContentSize().width / 2, getContentSize().height / 2};
    m_alphaSprite = eng::Sprite::createWithSpriteFrameName("Hexagonal.png");
    m_alphaSprite->setPosition(centre);
    m_alphaSprite->setVisible(false);
    addChild(m_alphaSprite);

    m_colorSprite = eng::Sprite::createWithSpriteFrameName(hexColorFrame(color));
    m_colorSprite->setPosition(centre);
    m_colorSprite->setOpacity(150);
    m_colorSprite->setVisible(false);
    addChild(m_colorSprite, 10);
    return true;
}

// Resets the opacity to 150 on every call, so a caller that wants an opaque fill must set 255
// afterwards.
void BlockCell::showAlphaWithName(const std::string& frameName) {
    m_alphaSprite->setSpriteFrame(frameName);
    m_alphaSprite->setVisible(true);
    m_alphaSprite->setOpacity(150);
}

void BlockCell::hideAlphaSprite() { m_alphaSprite->setVisible(false); }
