// The hint reward dialog: announces a number of hints and adds them to the
// stock at once. Where the hints came from decides how it closes (see createWithCount).
#pragma once

#include "app/BaseLayer.h"
#include "app/Navigation.h"

class HintRewardDialog : public BaseLayer {
 public:
    using HintSource = navigation::HintSource;

    // A video or a sign-in video, a sign-in day, a daily puzzle: close; an achievement: to the
    // home screen (each but the video records its interstitial event first).
    // The hints are granted even when the dialog cannot be built; then there is no dialog (none).
    // `granted`: the hints are in the stock already, the dialog only shows them.
    static HintRewardDialog* createWithCount(int count, HintSource source, bool granted = false);
    bool initStarNumber(int count, HintSource source, bool granted = false);
    // Grants the hints; false when the dialog lacks what it needs to be closed.
    bool initUi();
    // The back key does what the OK button does.
    bool closeByBack() override;

    int count() const { return m_count; }
    HintSource source() const { return m_source; }

 private:
    int m_count = 0;
    HintSource m_source = HintSource::video;
    bool m_granted = false;
    bool m_closing = false;

    void grantHints();
    void confirm();
};
