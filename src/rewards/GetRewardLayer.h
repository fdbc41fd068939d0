// The fish-rescue reward after a set's level 80 is finished for the first time:
// its hints and the rescue, crown and star achievements. For now a plain panel.
#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "rewards/MissionBanner.h"

class GetRewardLayer : public BaseLayer {
 public:
    static GetRewardLayer* creatWithPointNum(int hints, const std::string& setName);
    bool initWithPointNum(int hints, const std::string& setName);
    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id); }

    int m_pointNum = 0;
    std::string m_setName;
    MissionBanner m_banners;
};
