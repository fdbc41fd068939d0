// The hint: every cell of one solution colour lights up with that colour,
// drops in from above and blinks for the rest of the level.
#include "app/StoredKeys.h"
#include "engine/action/Actions.h"
#include "platform/SDKUtil.h"
#include "puzzle/BlockGame.h"


void BlockGame::doPodintOut() {
    int chosen = 0, index = 0;
    for (int k = 1; k <= 13 && !chosen; ++k) {
        int c = m_mapColors[k];
        if (c == 0 || m_hintedColors[k - 1]) continue;
        forEachCell([&](BlockCell* cell) {
            if (cell->m_color == c && !cell->m_isFixed && !cell->m_isHinted &&
                (!cell->m_isFilled || cell->m_fillColor != c))
                chosen = c;
        });
        index = k;
    }
    if (!chosen) return;

    forEachCell([&](BlockCell* cell) {
        if (cell->m_color != chosen || cell->m_isFixed) return;
        eng::Sprite* s = cell->m_colorSprite;
        s->setVisible(true);
        s->runAction(eng::sequence({
            eng::moveBy(0, {0, 100}),
            eng::moveBy(0.5f, {0, -100}),
            eng::repeatForever(eng::sequence({eng::fadeOut(0.5f), eng::fadeTo(0.5f, 100)})),
        }));
        cell->m_isHinted = true;
    });
    int stock = saved::get(keys::pointOut) - 1;
    saved::set(keys::pointOut, stock);
    SDKUtil::getInstance()->UMSaveProps("PointOut", stock, "stage", "");
    m_hintedColors[index - 1] = true;
}
