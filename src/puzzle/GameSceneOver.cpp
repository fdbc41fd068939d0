// What a won level changes: the set's progress, the stars, the achievement
// counters and the daily day, then the results, the rescue or the daily rewards.
#include "app/CommonTool.h"
#include "app/StoredKeys.h"
#include "engine/scene/Stage.h"
#include "platform/SDKUtil.h"
#include "puzzle/BlockGame.h"
#include "puzzle/GameScene.h"
#include "puzzle/TishiReward.h"
#include "rewards/Achievements.h"
#include "rewards/GetRewardLayer.h"
#include "rewards/ProblemScene.h"
#include "selection/OverScene.h"

using namespace eng;

namespace {
// The order carries meaning: the index plus one is the hint count given for a daily win, so "Easy"
// earns 1 and "Expert" earns 4.
constexpr const char* kDifficulties[] = {"Easy", "Normal", "Hard", "Expert"};
}

void GameScene::toOverScene() {
    SDKUtil* sdk = SDKUtil::getInstance();
    sdk->finishLevel(m_setName, m_level, 0);

    if (m_isDaily) {
        // The day is stored before the next screen is created, so it counts as done even if that
        // creation fails and the method returns.
        saved::setInt(m_dailyKey, CommonTool::getInstance()->todayValue());
        ProblemScene* problems = ProblemScene::create();
        if (!problems) return;
        Stage::instance().replaceScene(Scene::createWith(problems));
        for (const std::string& id : achievements::dailyFinished()) problems->showMissionComplete(id);
        for (int i = 0; i < 4; ++i) {
            if (m_setName != kDifficulties[i]) continue;
            if (auto* reward = TishiReward::creatStarNumber(i + 1, 2)) problems->addChild(reward, 10000);
            sdk->UMSaveProps("PointOut", saved::get(keys::pointOut), "task", "");
        }
        return;
    }

    std::string fishKey = keys::saveFishKey(m_setName);
    // The flag lets this branch run once per set. A later win of level 80 falls through to the
    // code below, where the stored progress of 80 is no longer less than the level, so only the
    // results appear.
    if (m_level == 80 && !saved::getBool(fishKey, false)) {
        saved::setBool(fishKey, true);
        saved::setInt(keys::setProgressKey(m_setName), 80);
        if (m_blockGame) m_blockGame->setVisible(false);
        if (m_rootNode) m_rootNode->setVisible(false);
        if (auto* reward = GetRewardLayer::creatWithPointNum(2, m_setName)) addChild(reward, 0);
        return;
    }

    int progress = saved::getInt(keys::setProgressKey(m_setName), keys::setProgressFallback);
    // Only a level beyond the stored progress earns a star. With progress 4, winning level 5
    // unlocks 6, stores 5 and adds one star; replaying level 3 stores nothing.
    if (progress < m_level) {
        sdk->UnlockStage(m_setName, m_level + 1);
        saved::setInt(keys::setProgressKey(m_setName), m_level);
        saved::set(keys::starNumber, saved::get(keys::starNumber) + 1);
        achievements::addLevelStar();
        // The total has just grown by one, so the equality catches the step from 79 to 80.
        if (saved::get(keys::starNumber) == 80) saved::set(keys::hasSenior, true);
    }

    if (OverScene* results = OverScene::creatWithLevel(m_setName)) {
        results->setLevel(m_level);
        addChild(results, 10000);
    }
}
