// The results layer after a won level: replay, the next level, or back to the
// list. For now a plain panel; star achievements are announced from here.
#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "rewards/MissionBanner.h"

class OverScene : public BaseLayer {
 public:
    static OverScene* creatWithLevel(const std::string& setName);
    bool initWithLevel(const std::string& setName);
    void setLevel(int level);
    void showMissionComplete(const std::string& id) { m_banners.showMissionComplete(this, id, 99999); }

    std::string m_setName;
    int m_level = 0;
    MissionBanner m_banners;

 private:
    void build();
};
