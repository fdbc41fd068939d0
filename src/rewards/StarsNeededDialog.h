// The stars prompt: how many more stars a locked feature needs.
#pragma once

#include "app/BaseLayer.h"
#include "app/Navigation.h"

class StarsNeededDialog : public BaseLayer {
 public:
    static StarsNeededDialog* createWithCount(int number, navigation::StarsPrompt buttons);
    bool initStarNumber(int number, navigation::StarsPrompt buttons);
    void initUi(navigation::StarsPrompt buttons);
    // The back key closes it as its buttons do.
    bool closeByBack() override;

    int number() const { return m_number; }

 private:
    int m_number = 0;
    bool m_closing = false;

    void close();
};
