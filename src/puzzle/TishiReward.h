// The hint reward dialog: announces a number of hints and adds them to the
// stock at once (unless they were granted already, with the event that earned
// them). Its type decides how it closes (see creatStarNumber).
#pragma once

#include "app/BaseLayer.h"

class TishiReward : public BaseLayer {
 public:
    // type 0 video reward, 1 daily sign-in, 2 daily puzzle: close; 3 achievement: to the home screen.
    static TishiReward* creatStarNumber(int count, int type, bool granted = false);
    bool initStarNumber(int count, int type, bool granted = false);
    void initUi();

    int m_count = 0;
    int m_type = 0;
    bool m_granted = false;  // the hints are in the stock already: the dialog only shows them
    bool m_closing = false;
};
