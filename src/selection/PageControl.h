// The page indicator of the paged screens: a row of dots, the current one dark.
// The row is as wide as its dots, so an anchor of (0.5, 0.5) centres it.
#pragma once

#include <array>

#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

class PageControl : public eng::Node {
 public:
    static constexpr int kMaxDots = 20;
    static constexpr float kGap = 30;

    // No dots yet; size (0, 0).
    static PageControl* create();
    // The dots of a paged screen, one a page: centred at the foot of `screen`, level with its
    // back button, the first page dark.
    static PageControl* addUnder(eng::Node* screen, int pages);
    // Makes n dots (at most kMaxDots); meant to be called once.
    void setNumberOfPage(int n);
    // Darkens the dot of page p; an index without a dot leaves every dot white.
    void setPage(int p);

    int dotCount() const { return m_count; }
    eng::Sprite* dot(int i) const { return i >= 0 && i < m_count ? m_dots[static_cast<size_t>(i)] : nullptr; }

 private:
    std::array<eng::Sprite*, kMaxDots> m_dots{};  // children
    int m_count = 0;
};
