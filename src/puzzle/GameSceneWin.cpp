// What a won level changes: the set's progress, the stars, the achievements, the
// rescue and the daily day, stored together the moment the board is full; then,
// after the win sequence, the results, the rescue or the daily rewards.
#include "app/Achievements.h"
#include "app/Calendar.h"
#include "app/DailyPuzzles.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "app/ZOrder.h"
#include "levels/LevelSets.h"
#include "platform/SDKUtil.h"
#include "puzzle/Board.h"
#include "puzzle/GameScene.h"

using namespace eng;

void GameScene::recordWin() {
    if (m_completion.recorded) return;
    m_completion = {};
    m_completion.recorded = true;
    saved::Batch batch;
    SDKUtil* sdk = SDKUtil::getInstance();
    sdk->finishLevel(m_setName, m_level, 0);

    if (m_isDaily) {
        Calendar* tool = Calendar::getInstance();
        if (tool->isBeforeRecorded(m_dailyKey)) return;  // the clock was moved back: no new day, nothing earned
        tool->recordToday(m_dailyKey);
        m_completion.reached = achievements::dailyFinished();
        m_completion.hints = daily::hintsFor(m_setName);
        if (m_completion.hints > 0) {
            saved::set(keys::pointOut, saved::get(keys::pointOut) + m_completion.hints);
            sdk->UMSaveProps("PointOut", saved::get(keys::pointOut), "task", "");
        }
        return;
    }

    std::string fishKey = keys::saveFishKey(m_setName);
    if (m_level == levelfile::kLevelsPerSet && !saved::getBool(fishKey, false)) {
        saved::setBool(fishKey, true);
        saved::setInt(keys::setProgressKey(m_setName), levelfile::kLevelsPerSet);
        achievements::Rescue rescue = achievements::recordRescue(m_setName);
        m_completion.rescued = true;
        m_completion.hints = rescue.hints;
        m_completion.reached = std::move(rescue.reached);
        return;
    }

    int progress = saved::getInt(keys::setProgressKey(m_setName), keys::setProgressFallback);
    if (progress < m_level) {
        sdk->UnlockStage(m_setName, m_level + 1);
        saved::setInt(keys::setProgressKey(m_setName), m_level);
        saved::set(keys::starNumber, saved::get(keys::starNumber) + 1);
        achievements::addLevelStar();
        achievements::openDeepGroupOnItsStar();
        // Reached with the star that earns them, even if the results are never shown.
        m_completion.reached = achievements::reachStarsByTotal();
    }
}

void GameScene::showWinOutcome() {
    recordWin();
    if (m_isDaily) {
        navigation::goDailyPuzzles(m_completion.reached, m_completion.hints);
        return;
    }

    if (m_completion.rescued) {
        if (m_board) m_board->setVisible(false);
        if (m_rootNode) m_rootNode->setVisible(false);
        navigation::showRescue(this, 0, m_setName, m_completion.hints, m_completion.reached);
        return;
    }

    navigation::showResults(this, zorder::kDialog, m_setName, m_level, m_completion.reached);
}
