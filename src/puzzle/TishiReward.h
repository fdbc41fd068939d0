// The hint reward dialog: announces a number of hints and adds them to the
// stock at once. Its type decides how it closes (see creatStarNumber).
#pragma once

#include "app/BaseLayer.h"

class TishiReward : public BaseLayer {
 public:
    // type 0 video reward, 1 daily sign-in, 2 daily puzzle: close; 3 achievement: to the home screen.
    // The hints are granted even when the dialog cannot be built; then there is no dialog (none).
    // `granted`: the hints are in the stock already, the dialog only shows them.
    static TishiReward* creatStarNumber(int count, int type, bool granted = false);
    bool initStarNumber(int count, int type, bool granted = false);
    // Grants the hints; false when the dialog lacks what it needs to be closed.
    bool initUi();
    // The back key does what the OK button does.
    bool closeByBack() override;

    int m_count = 0;
    int m_type = 0;
    bool m_granted = false;
    bool m_closing = false;

 private:
    void grantHints();
    void confirm();
};
