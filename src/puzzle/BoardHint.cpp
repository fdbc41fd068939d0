// The hint: every cell of one solution colour lights up with that colour,
// drops in from above and blinks for the rest of the level.
#include "app/StoredKeys.h"
#include "platform/SDKUtil.h"
#include "puzzle/Board.h"


void Board::pointOutHint() {
    int chosen = 0, index = 0;
    for (int k = 1; k <= 13 && !chosen; ++k) {
        int c = m_mapColors[k];
        if (c == 0 || m_hintedColors[k - 1]) continue;
        forEachCell([&](BoardCell* cell) {
            if (cell->color() == c && !cell->isFixed() && !cell->isHinted() &&
                (!cell->isFilled() || cell->fillColor() != c))
                chosen = c;
        });
        index = k;
    }
    if (!chosen) return;

    forEachCell([&](BoardCell* cell) {
        if (cell->color() == chosen && !cell->isFixed()) cell->showHint();
    });
    int stock = saved::get(keys::pointOut) - 1;
    saved::set(keys::pointOut, stock);
    SDKUtil::getInstance()->UMSaveProps("PointOut", stock, "stage", "");
    m_hintedColors[index - 1] = true;
}
