// The win sequence (the screen records the win, the cells burst one after
// another, bubbles rise, then the screen shows the outcome) and the restart in place.
#include "app/AudioPlayer.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Stage.h"
#include "puzzle/Board.h"
#include "puzzle/BoardHost.h"

namespace {
constexpr int kParticleZ = zorder::kEffects;
constexpr float kBurstStep = 0.05f;
constexpr float kClosingWait = 1.5f;
}  // namespace

void Board::winAction() {
    m_tray->setVisible(false);
    m_isWinning = true;
    auto* host = dynamic_cast<BoardHost*>(getParent());
    // Under a parent that is no BoardHost the sequence still plays, only without a record or an
    // outcome.
    if (host) {
        host->setWin(true);
        host->recordWin();
    }
    playIfSoundOn(&AudioPlayer::playCompleteSound);

    float t = 0;
    for (int i = 0; i < levelfile::kBoardRows; ++i)
        for (int j = 0; j < levelfile::kBoardCols; ++j) {
            BoardCell* cell = m_cells[i][j];
            if (!cell) continue;
            eng::Sprite* rim = m_bottomSprites[i][j];
            cell->runAction(eng::sequence({eng::delay(t), eng::callFunc([this, cell, rim] {
                if (auto* burst = eng::ParticleSystem::create("loading_xing.plist")) {
                    burst->setPosition(cell->getPosition());
                    burst->setAutoRemoveOnFinish(true);
                    addChild(burst, kParticleZ);
                }
                // Hidden rather than removed, because m_cells and m_bottomSprites go on pointing
                // at these sprites.
                cell->setVisible(false);
                if (rim) rim->setVisible(false);
            })}));
            // Only existing cells advance the clock, so gaps in the grid cause no pause. With 20
            // cells the last one bursts at 0.95 s, the bubbles start at 1.0 s and the outcome
            // shows at 2.5 s.
            t += kBurstStep;
        }

    runAction(eng::sequence({
        eng::delay(t),
        eng::callFunc([this] {
            playIfSoundOn(&AudioPlayer::playTransitionSound);
            if (auto* bubbles = eng::ParticleSystem::create("dapaopao_1.plist")) {
                bubbles->setPosition(eng::Stage::instance().getVisibleSize().width / 2, 0);
                bubbles->setAutoRemoveOnFinish(true);
                addChild(bubbles, kParticleZ);
            }
        }),
        eng::delay(kClosingWait),
        eng::callFunc([this] {
            if (auto* h = dynamic_cast<BoardHost*>(getParent())) h->showWinOutcome();
        }),
    }));
}

void Board::reTry() {
    // A box still flying home would otherwise be given a second flight on top of the first.
    if (m_isBusy) return;
    playIfSoundOn(&AudioPlayer::playRestartSound);
    forEachCell([](BoardCell* cell) {
        if (!cell->isFixed()) cell->reset();
    });
    m_holdBox = nullptr;
    m_canPlace = false;
    // Covers the tags of colours 0 to 12 and skips those without a box. Placed pieces, hidden
    // since their drop, become visible and fly home from where they were dropped.
    for (int tag = kBoxTagBase; tag <= kBoxTagBase + 12; ++tag) {
        auto* box = static_cast<TrayPiece*>(m_tray->getChildByTag(tag));
        if (!box) continue;
        box->setVisible(true);
        removeShadows(box);
        flyHome(box, false);
    }
    // Opens a level that started out solved to touches. Hints already shown stay, as reset does
    // not touch them.
    m_isSolved = false;
}
