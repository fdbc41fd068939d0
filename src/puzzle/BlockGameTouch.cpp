// Dragging: pick a piece up from the tray or the board, preview where it would
// land, and drop it on free cells or send it back to the tray.
#include <cmath>

#include "app/AudioPlayer.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "puzzle/BlockGame.h"

using eng::Vec2;

namespace {
// Middle of a node in world space, so that board cells and the cells of a tray piece can be
// compared although they have different parents and scales.
Vec2 centreInWorld(const eng::Node* n) {
    eng::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}
}  // namespace

void BlockGame::addShadows(BlockBox* box) {
    removeShadows(box);  // a piece dropped by a cancelled touch may still carry them
    for (int i = 0; i < levelfile::kMaxCellsPerColor; ++i) {
        MoveBox* cell = MoveBoxArr[box->m_color][i];
        // The first null ends the piece, so a colour's cells must be stored without gaps.
        if (!cell) break;
        eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName("MoveBox_Bottom.png");
        shadow->setPosition(cell->getPosition());
        shadow->setScale(0.52f);
        // As children of the box the shadows follow the finger with it; the tag range lets
        // removeShadows find them.
        box->addChild(shadow, 0, kShadowTagBase + i);
    }
}

void BlockGame::removeShadows(BlockBox* box) {
    for (int i = 0; i < levelfile::kMaxCellsPerColor; ++i)
        while (eng::Node* shadow = box->getChildByTag(kShadowTagBase + i)) shadow->removeFromParent();
}

// Makes a piece the held one, whether it comes from the tray or was hidden by a drop on the board;
// hence setVisible. Its centre jumps to the finger.
void BlockGame::lift(BlockBox* box, Vec2 at) {
    m_holdBox = box;
    box->setVisible(true);
    box->setScale(kHeldScale);
    m_touchBar->reorderChild(box, kHeldZ);
    box->setPosition(at);
    addShadows(box);
    playIfSoundOn(&AudioPlayer::playHoldUpSound);
}

bool BlockGame::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    playIfSoundOn(&AudioPlayer::playClickSound);
    // No piece can be taken while another flies home: m_isBusy stays set until flyHome's last
    // step.
    if (m_isSolved || m_isWinning || m_isBusy) return false;
    if (m_holdBox) {
        m_holdBox->setScale(1.0f);
        m_holdBox = nullptr;
    }
    // A cancelled touch may have left a preview behind; it must not decide the next drop.
    m_canPlace = false;
    forEachCell([](BlockCell* c) {
        c->m_isMarked = false;
        if (!c->m_isFilled) c->hideAlphaSprite();
    });
    Vec2 p = m_touchBar->convertToNodeSpace(touch->getLocation());

    // Pieces on the board come before the tray: touching one filled cell frees the cells of that
    // fill colour and lifts the whole piece. Fixed cells cannot be picked up.
    for (auto& row : BlockBgArr)
        for (BlockCell* cell : row) {
            if (!cell || !cell->m_isFilled || cell->m_isFixed) continue;
            Vec2 local = cell->convertToNodeSpace(touch->getLocation());
            eng::Size size = cell->getContentSize();
            if (!(local.x > 0 && local.x < size.width && local.y > 0 && local.y < size.height)) continue;
            int color = cell->m_fillColor;
            forEachCell([color](BlockCell* c) {
                if (c->m_fillColor == color && !c->m_isFixed) {
                    c->m_isFilled = false;
                    c->hideAlphaSprite();
                }
            });
            if (BlockBox* box = boxOfColor(color)) lift(box, p);
            return true;
        }

    for (int n = 1; n <= m_colorCount; ++n) {
        BlockBox* box = boxOfColor(m_barColors[n]);
        if (!box || !box->isVisible()) continue;
        eng::Size size = box->getContentSize();
        Vec2 d = p - box->getPosition();
        // Box positions are centres, so the hit area is half the size each way: a 200 by 100 box
        // at (300, 200) takes touches with x between 200 and 400 and y between 150 and 250.
        if (std::fabs(d.x) < size.width / 2 && std::fabs(d.y) < size.height / 2) {
            lift(box, p);
            break;
        }
    }
    return true;
}

void BlockGame::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    if (m_isWinning || m_isSolved || !m_holdBox) return;
    m_holdBox->setPosition(m_touchBar->convertToNodeSpace(touch->getLocation()));
    // Starts as true and is withdrawn by the first piece cell with no free board cell in reach. A
    // touch that ends without moving leaves it false, so its piece goes back to the tray.
    m_canPlace = true;
    float h = eng::Stage::instance().getWinSize().height;
    if (h < 1280) eng::log("----------%f--------", h / 1280);
    float snap = snapDistance();

    forEachCell([](BlockCell* c) { c->m_isMarked = false; });
    for (int i = 0; i < levelfile::kMaxCellsPerColor; ++i) {
        MoveBox* piece = MoveBoxArr[m_holdBox->m_color][i];
        if (!piece) break;
        Vec2 at = centreInWorld(piece);
        bool marked = false;
        forEachCell([&](BlockCell* c) {
            if (c->m_isFilled) return;
            Vec2 d = centreInWorld(c) - at;
            // The reach is a square, not a circle: with a snap of 38, offsets of 37 on both axes
            // still count.
            if (std::fabs(d.x) < snap && std::fabs(d.y) < snap) {
                c->m_isMarked = true;
                marked = true;
            }
        });
        if (!marked) {
            m_canPlace = false;
            forEachCell([](BlockCell* c) {
                if (c->m_isFilled) return;
                c->m_isMarked = false;
                c->hideAlphaSprite();
            });
        }
    }
    if (!m_canPlace) return;
    std::string frame = hexColorFrame(m_holdBox->m_color);
    forEachCell([&](BlockCell* c) {
        if (c->m_isFilled) return;
        if (c->m_isMarked) c->showAlphaWithName(frame);
        else c->hideAlphaSprite();
    });
}

// Sends a piece back to its home and normal scale, with touches refused until it lands. The box is
// held weakly, since it may be gone when the last step runs; the busy flag is cleared either way.
void BlockGame::flyHome(BlockBox* box, bool playWrongSound) {
    m_isBusy = true;
    eng::WeakPtr<BlockBox> weak(box);
    box->runAction(eng::sequence({
        eng::spawn({eng::moveTo(kReturnTime, box->m_homePos), eng::scaleTo(kReturnTime, 1.0f)}),
        eng::callFunc([this, weak, playWrongSound] {
            if (BlockBox* b = weak.get()) m_touchBar->reorderChild(b, kTrayZ);
            m_isBusy = false;
            if (playWrongSound) playIfSoundOn(&AudioPlayer::playPutDownWrongSound);
        }),
    }));
}

void BlockGame::onTouchesEnded(eng::Touch*, eng::Event*) {
    if (m_isSolved || m_isWinning || !m_holdBox) return;
    BlockBox* box = m_holdBox;
    removeShadows(box);
    if (!m_canPlace) {
        m_holdBox = nullptr;
        flyHome(box, true);
        return;
    }
    std::string frame = hexColorFrame(box->m_color);
    forEachCell([&](BlockCell* c) {
        if (!c->m_isMarked || c->m_isFilled) return;
        c->showAlphaWithName(frame);
        // The preview shows at opacity 150; a placed cell is fully opaque.
        c->m_alphaSprite->setOpacity(255);
        c->m_isFilled = true;
        c->m_fillColor = box->m_color;
        playIfSoundOn(&AudioPlayer::playPutDownRightSound);
    });
    m_canPlace = false;
    // The box is hidden, not removed, so the piece can be lifted from the board again.
    box->setVisible(false);
    m_holdBox = nullptr;
    if (!boardFull()) return;
    if (m_finger) {
        m_finger->removeFromParent();
        m_finger = nullptr;
    }
    winAction();
}

// Tests only that each cell is filled, not with which colour, so a full board that differs from
// the solution also counts.
bool BlockGame::boardFull() const {
    for (auto& row : BlockBgArr)
        for (BlockCell* cell : row)
            if (cell && !cell->m_isFilled) return false;
    return true;
}
