/*
 * Draws a row of page dots as child sprites and marks the current page by swapping textures. The
 * dots must be made before setPage can darken one, the order addUnder follows.
 */
#include "selection/PageControl.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "kit/Kit.h"

using namespace eng;

namespace {
const char* const kWhite = "pageWhite.png";
const char* const kBlack = "pageBlack.png";
}  // namespace

PageControl* PageControl::create() { return createNode<PageControl>(); }

PageControl* PageControl::addUnder(Node* screen, int pages) {
    PageControl* dots = create();
    dots->setNumberOfPage(pages);
    dots->setAnchorPoint({0.5f, 0.5f});
    dots->setPosition(Stage::instance().getVisibleSize().width / 2, kit::bottomEdge() + 200);
    screen->addChild(dots, 101);
    dots->setPage(0);
    return dots;
}

void PageControl::setNumberOfPage(int n) {
    // The clamp keeps the index within the fixed array of kMaxDots.
    n = std::clamp(n, 0, kMaxDots);
    for (int i = 0; i < m_count; ++i) m_dots[static_cast<size_t>(i)]->removeFromParent();
    m_dots = {};
    Size dot;
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::create(kWhite);
        dot = s->getContentSize();
        // Each centre is half a dot in, plus the dots and gaps before it: dots 20 wide stand at
        // 10, 60 and 110, in a row 120 wide.
        s->setPosition(dot.width / 2 * static_cast<float>(2 * i + 1) + kGap * static_cast<float>(i), dot.height / 2);
        addChild(s);
        m_dots[static_cast<size_t>(i)] = s;
    }
    m_count = n;
    setContentSize({});
    if (n > 0) setContentSize({dot.width * static_cast<float>(n) + kGap * static_cast<float>(n - 1), dot.height});
}

void PageControl::setPage(int p) {
    for (int i = 0; i < m_count; ++i) m_dots[static_cast<size_t>(i)]->setTexture(i == p ? kBlack : kWhite);
}
