// The stars prompt: how many more stars a locked feature needs.
#pragma once

#include "app/BaseLayer.h"

class TiShiLayer : public BaseLayer {
 public:
    // mode 1 shows a second close button; mode 0 hides it.
    static TiShiLayer* creatStarNumber(int number, int mode);
    bool initStarNumber(int number, int mode);
    void initUi(int mode);
    // The back key closes it as its buttons do.
    bool closeByBack() override;

    int number() const { return m_number; }

 private:
    int m_number = 0;
    bool m_closing = false;

    void close();
};
