/*
 * Draws one board cell as a base sprite under two overlays and tracks whether it is free. One
 * overlay, m_alphaSprite, serves both the landing preview at opacity 150 and the fill at 255, so
 * m_isFilled decides whether clearing a preview may hide it. The hint has its own overlay, which
 * pickUp and reset leave alone.
 */
#include "puzzle/BoardCell.h"

#include "engine/action/Actions.h"
#include "levels/LevelFormat.h"

std::string hexColorFrame(int color) { return "HexColor" + std::to_string(color) + ".png"; }

BoardCell* BoardCell::create(int color, int col, int row) {
    return eng::makeNode<BoardCell>([&](BoardCell* c) { return c->initWithCell(color, col, row); });
}

bool BoardCell::initWithCell(int color, int col, int row) {
    if (!Sprite::init()) return false;
    m_color = color;
    m_col = col;
    m_row = row;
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

void BoardCell::showAlphaWithName(const std::string& frameName) {
    m_alphaSprite->setSpriteFrame(frameName);
    m_alphaSprite->setVisible(true);
    m_alphaSprite->setOpacity(150);
}

void BoardCell::hideAlphaSprite() { m_alphaSprite->setVisible(false); }

void BoardCell::fill(int color) {
    showAlphaWithName(hexColorFrame(color));
    // showAlphaWithName leaves the overlay at 150, so full opacity has to be set after it.
    m_alphaSprite->setOpacity(255);
    m_isFilled = true;
    m_fillColor = color;
}

void BoardCell::pickUp() {
    m_isFilled = false;
    hideAlphaSprite();
}

void BoardCell::reset() {
    showAlphaWithName("Hexagonal.png");
    m_fillColor = 0;
    m_isFilled = false;
}

void BoardCell::clearPreview() {
    m_isMarked = false;
    if (!m_isFilled) hideAlphaSprite();
}

void BoardCell::showHint() {
    m_colorSprite->setVisible(true);
    // The first move takes no time: the sprite jumps up 100, falls back to its place in half a
    // second, then blinks between opacity 0 and 100.
    m_colorSprite->runAction(eng::sequence({
        eng::moveBy(0, {0, 100}),
        eng::moveBy(0.5f, {0, -100}),
        eng::repeatForever(eng::sequence({eng::fadeOut(0.5f), eng::fadeTo(0.5f, 100)})),
    }));
    m_isHinted = true;
}
