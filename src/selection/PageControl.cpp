/*
 * Builds a row of white dots sized to fit them exactly, then marks a page by swapping the dots'
 * textures.
 */
#include "selection/PageControl.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

using namespace eng;

namespace {
const char* const kWhite = "pageWhite.png";
const char* const kBlack = "pageBlack.png";
}  // namespace

PageControl* PageControl::create() { return createNode<PageControl>(); }

void PageControl::setNumberOfPage(int n) {
    // A negative count becomes 0 and one above 20 becomes 20, which keeps the indices inside
    // m_dots.
    n = std::clamp(n, 0, kMaxDots);
    for (int i = 0; i < m_count; ++i) m_dots[static_cast<size_t>(i)]->removeFromParent();
    m_dots = {};
    Size dot;
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::create(kWhite);
        dot = s->getContentSize();
        // With dots 20 wide and a gap of 30, the centres lie at 10, 60 and 110; three dots make
        // the row 120 wide.
        s->setPosition(dot.width / 2 * static_cast<float>(2 * i + 1) + kGap * static_cast<float>(i), dot.height / 2);
        addChild(s);
        m_dots[static_cast<size_t>(i)] = s;
    }
    m_count = n;
    setContentSize({});
    if (n > 0) setContentSize({dot.width * static_cast<float>(n) + kGap * static_cast<float>(n - 1), dot.height});
}

void PageControl::setPage(int p) {
    // Repaints each dot, so the previous page needs no remembering. New dots start white, so call
    // this after setNumberOfPage().
    for (int i = 0; i < m_count; ++i) m_dots[static_cast<size_t>(i)]->setTexture(i == p ? kBlack : kWhite);
}
