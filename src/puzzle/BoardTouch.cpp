// Dragging: pick a piece up from the tray or the board, preview where it would
// land, and drop it on free cells or send it back to the tray.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/AudioPlayer.h"
#include "app/Haptics.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "puzzle/Board.h"

using eng::Vec2;

namespace {
Vec2 centreInWorld(const eng::Node* n) {
    eng::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// A cell's place on the hex lattice (column, row less half the column rounded up), where a
// shift of the piece by any number of columns, odd or even, is a plain difference.
struct LatticePlace {
    int q, r;
    bool operator==(const LatticePlace&) const = default;
};
// Example as (row, column): piece cells (0, 0) and (0, 1) landing on (1, 1) and (0, 2) differ by 1
// and 0 rows, yet keep the shape. Their places go from (0, 0) to (1, 0) and from (1, -1) to (2,
// -1), so both shifts are (1, 0).
LatticePlace latticePlace(int row, int col) { return {col, row - (col + 1) / 2}; }

}  // namespace

void Board::addShadows(TrayPiece* box) {
    removeShadows(box);  // never two sets under one piece
    for (int i = 0; i < levelfile::kMaxCellsPerColor; ++i) {
        PieceCell* cell = m_pieceCells[box->pieceColor()][i];
        // The cells of a colour are stored without gaps from index 0, so the first null ends the
        // piece.
        if (!cell) break;
        eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName("MoveBox_Bottom.png");
        shadow->setPosition(cell->getPosition());
        shadow->setScale(0.52f);
        box->addChild(shadow, 0, kShadowTagBase + i);
    }
}

void Board::removeShadows(TrayPiece* box) {
    for (int i = 0; i < levelfile::kMaxCellsPerColor; ++i)
        while (eng::Node* shadow = box->getChildByTag(kShadowTagBase + i)) shadow->removeFromParent();
}

void Board::lift(TrayPiece* box, Vec2 at) {
    m_holdBox = box;
    box->setVisible(true);
    box->setScale(kHeldScale);
    // Keeps the held piece above the other boxes; flyHome puts it back at kTrayZ.
    m_tray->reorderChild(box, kHeldZ);
    box->setPosition(at);
    addShadows(box);
    playIfSoundOn(&AudioPlayer::playHoldUpSound);
}

bool Board::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    playIfSoundOn(&AudioPlayer::playClickSound);
    if (m_isSolved || m_isWinning || m_isBusy) return false;
    if (m_holdBox) {
        m_holdBox->setScale(1.0f);
        m_holdBox = nullptr;
    }
    // Nothing left from an earlier touch may decide this one's drop.
    m_canPlace = false;
    forEachCell([](BoardCell* c) { c->clearPreview(); });
    Vec2 p = m_tray->convertToNodeSpace(touch->getLocation());

    // Placed pieces are tried before the tray. The touch must fall strictly inside the bounding
    // box of a filled cell that is not fixed.
    for (auto& row : m_cells)
        for (BoardCell* cell : row) {
            if (!cell || !cell->isFilled() || cell->isFixed()) continue;
            Vec2 local = cell->convertToNodeSpace(touch->getLocation());
            eng::Size size = cell->getContentSize();
            if (!(local.x > 0 && local.x < size.width && local.y > 0 && local.y < size.height)) continue;
            int color = cell->fillColor();
            // The whole piece comes up, not just the touched cell, so that markLanding finds all
            // its old cells free again.
            forEachCell([color](BoardCell* c) {
                if (c->fillColor() == color && !c->isFixed()) c->pickUp();
            });
            if (TrayPiece* box = boxOfColor(color)) lift(box, p);
            return true;
        }

    for (int n = 1; n <= m_colorCount; ++n) {
        TrayPiece* box = boxOfColor(m_barColors[n]);
        // A placed piece keeps its box, hidden, where it was dropped; it must not be picked up
        // from there.
        if (!box || !box->isVisible()) continue;
        eng::Size size = box->getContentSize();
        Vec2 d = p - box->getPosition();
        if (std::fabs(d.x) < size.width / 2 && std::fabs(d.y) < size.height / 2) {
            lift(box, p);
            break;
        }
    }
    return true;
}

// Each piece cell in turn takes its nearest free cell. Every refusal returns before the marking
// loop at the end, so the marks are set for the whole piece or not at all.
bool Board::markLanding() {
    forEachCell([](BoardCell* c) { c->setMarked(false); });
    float snap = snapDistance();
    std::vector<BoardCell*> landing;
    std::optional<LatticePlace> shift;
    for (PieceCell* piece : pieceCells(m_holdBox->pieceColor())) {
        Vec2 at = centreInWorld(piece);
        BoardCell* nearest = nullptr;
        float best = 0;
        forEachCell([&](BoardCell* c) {
            if (c->isFilled()) return;
            Vec2 d = centreInWorld(c) - at;
            // The range is a square tested per axis, while the true distance picks the nearest
            // cell within it. With a snap of 38, an offset of (30, 30) is in range although about
            // 42 away, and (38, 0) is out.
            if (std::fabs(d.x) >= snap || std::fabs(d.y) >= snap) return;
            if (!nearest || d.length() < best) nearest = c, best = d.length();
        });
        if (!nearest || std::find(landing.begin(), landing.end(), nearest) != landing.end()) return false;
        LatticePlace from = latticePlace(piece->row(), piece->col()), to = latticePlace(nearest->row(), nearest->col());
        LatticePlace d{to.q - from.q, to.r - from.r};
        // The first cell sets the shift and the others must repeat it, or the piece would be bent
        // to fit.
        if (shift && *shift != d) return false;
        shift = d;
        landing.push_back(nearest);
    }
    for (BoardCell* c : landing) c->setMarked(true);
    return !landing.empty();
}

void Board::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    if (m_isWinning || m_isSolved || !m_holdBox) return;
    m_holdBox->setPosition(m_tray->convertToNodeSpace(touch->getLocation()));
    float h = eng::Stage::instance().getWinSize().height;
    if (h < 1280) eng::log("----------%f--------", h / 1280);
    // Must follow the move of the box, since the piece's cells are measured in world space, and
    // precede the loop below, which draws the marks.
    m_canPlace = markLanding();
    std::string frame = hexColorFrame(m_holdBox->pieceColor());
    forEachCell([&](BoardCell* c) {
        if (c->isFilled()) return;
        if (c->isMarked()) c->showAlphaWithName(frame);
        else c->hideAlphaSprite();
    });
}

void Board::flyHome(TrayPiece* box, bool playWrongSound) {
    m_isBusy = true;
    // The callback reaches the box through a weak reference and so touches it only if it still
    // exists. The stacking order drops after the flight, which lets the piece pass over the
    // others.
    eng::WeakPtr<TrayPiece> weak(box);
    box->runAction(eng::sequence({
        eng::spawn({eng::moveTo(kReturnTime, box->homePosition()), eng::scaleTo(kReturnTime, 1.0f)}),
        eng::callFunc([this, weak, playWrongSound] {
            if (TrayPiece* b = weak.get()) m_tray->reorderChild(b, kTrayZ);
            m_isBusy = false;
            if (playWrongSound) playIfSoundOn(&AudioPlayer::playPutDownWrongSound);
        }),
    }));
}

// The finger left the game (window left, focus lost): the held piece goes back to the tray.
void Board::onTouchesCancelled(eng::Touch*, eng::Event*) {
    if (!m_holdBox) return;
    TrayPiece* box = m_holdBox;
    m_holdBox = nullptr;
    m_canPlace = false;
    forEachCell([](BoardCell* c) { c->clearPreview(); });
    removeShadows(box);
    flyHome(box, false);
}

void Board::onTouchesEnded(eng::Touch*, eng::Event*) {
    if (m_isSolved || m_isWinning || !m_holdBox) return;
    TrayPiece* box = m_holdBox;
    removeShadows(box);
    // The answer dates from the last move, and onTouchesBegan cleared it. A piece lifted and
    // released without a move therefore goes home, even one taken from the board.
    if (!m_canPlace) {
        m_holdBox = nullptr;
        vibrateIfOn(Vibration::dropRefused);
        flyHome(box, true);
        return;
    }
    forEachCell([&](BoardCell* c) {
        if (!c->isMarked() || c->isFilled()) return;
        c->fill(box->pieceColor());
        playIfSoundOn(&AudioPlayer::playPutDownRightSound);
    });
    vibrateIfOn(Vibration::dropAccepted);
    m_canPlace = false;
    box->setVisible(false);
    m_holdBox = nullptr;
    if (!boardFull()) return;
    if (m_finger) {
        m_finger->removeFromParent();
        m_finger = nullptr;
    }
    winAction();
}

// Only coverage counts: fill colours are not compared with the solution, so any arrangement that
// covers every cell wins. Fixed cells count as filled from the start.
bool Board::boardFull() const {
    for (auto& row : m_cells)
        for (BoardCell* cell : row)
            if (cell && !cell->isFilled()) return false;
    return true;
}
