/*
 * Turns a horizontal scroll view into pages by holding the inner container's x at minus the x of
 * the current page. Adding or removing a page goes through layoutPages, which recomputes the page
 * positions and then the container's size and position. When a touch ends, ScrollView calls
 * released, which picks a page from the content's position and travel and glides there through
 * scrollToPage. The index in m_current is set before any movement starts, so callers and the
 * listener read the target page rather than the one still sliding past.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace eng {

PageView* PageView::create() { return createNode<PageView>(); }

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::horizontal);
    return true;
}

// The z-order argument is dropped: a page goes in with z-order 0.
void PageView::addChild(Node* child, int, int tag) {
    if (child && tag != kInvalidTag) child->setTag(tag);
    addPage(child);
}

void PageView::addPage(Node* page) {
    // A page that already has a parent is ignored, so it must be removed from there first.
    if (!page || page->getParent()) return;
    getInnerContainer()->addChild(page, 0);
    layoutPages();
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= getPageCount()) return;
    getInnerContainer()->removeChild(getPages()[static_cast<size_t>(index)]);
    layoutPages();
    // With three pages and the last one current, removing a page leaves a count of 2, so index 2
    // drops to 1. With no pages left the index is 0.
    setCurrentPageIndex(std::min(m_current, std::max(0, getPageCount() - 1)));
}

void PageView::removeAllPages() {
    getInnerContainer()->removeAllChildren();
    layoutPages();
    setCurrentPageIndex(0);
}

float PageView::pageX(int index) const {
    const auto& pages = getPages();
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return 0;
    return pages[static_cast<size_t>(index)]->getPositionX();
}

void PageView::layoutPages() {
    Size view = getContentSize();
    float x = 0;
    for (Node* page : getPages()) {
        // Pages sit by their lower-left corner whatever their anchor.
        Vec2 anchor = page->getAnchorPointInPoints();
        Vec2 scale{page->getScaleX(), page->getScaleY()};
        page->setPosition(x + anchor.x * scale.x, anchor.y * scale.y);
        float w = page->getContentSize().width * scale.x;
        // In a view 640 wide, unscaled pages of width 300, 0 and 200 start at 0, 300 and 940, and
        // the container becomes 1140 wide.
        x += w > 0 ? w : view.width;
    }
    // Read before the resize, because setInnerContainerSize moves the container back to its
    // top-left corner. The last line then brings the current page into view again.
    float topY = getInnerContainerPosition().y;
    setInnerContainerSize({x, view.height});
    setInnerContainerPosition({-pageX(m_current), topY});
}

Vec2 PageView::clampPosition(Vec2 position) const {
    // Two unscaled pages of 300 with their anchor at the left, in a view of 640, would be pinned
    // at x = 0 by the base class; here x may go down to -300.
    float last = getPageCount() > 0 ? pageX(getPageCount() - 1) : 0;
    return {std::clamp(position.x, -last, 0.0f), ScrollView::clampPosition(position).y};
}

int PageView::nearestPage(float innerX) const {
    int best = 0;
    float bestDistance = INFINITY;
    for (int i = 0; i < getPageCount(); ++i) {
        float d = std::fabs(-innerX - pageX(i));
        // The strict comparison gives a tie to the earlier page; without pages the result is 0.
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

void PageView::setCurrentPageIndex(int index) {
    // The inner max keeps the upper bound at 0 for an empty view, since std::clamp needs its
    // bounds in order.
    m_current = std::clamp(index, 0, std::max(0, getPageCount() - 1));
    scrollTo({-pageX(m_current), getInnerContainerPosition().y}, 0);
}

void PageView::scrollToPage(int index, float seconds) {
    m_current = std::clamp(index, 0, std::max(0, getPageCount() - 1));
    scrollTo({-pageX(m_current), getInnerContainerPosition().y}, seconds);
}

void PageView::released(bool dragged, Vec2 moved) {
    int target = m_current;
    if (dragged) {
        // Content moving left gives a negative x and leads to the next page. For a page 320 wide
        // the threshold is 40, so a travel of -50 still lies nearest the old page but turns to the
        // next one.
        target = nearestPage(getInnerContainerPosition().x);
        const Node* page = m_current < getPageCount() ? getPages()[static_cast<size_t>(m_current)] : nullptr;
        float pageWidth = page && page->getContentSize().width > 0 ? page->getContentSize().width : getContentSize().width;
        float threshold = pageWidth / 8;
        if (target == m_current && moved.x < -threshold) ++target;
        if (target == m_current && moved.x > threshold) --target;
    }
    // Runs after a plain tap too, because the touch may have stopped a glide halfway between
    // pages. A target past either end is clamped there.
    scrollToPage(target);
    if (dragged && m_listener) {
        RefPtr<PageView> keep(this);  // the listener may remove the view
        // A copy is called, so the listener may replace m_listener while it runs.
        EventCallback listener = m_listener;
        listener(this, Event::turning);
    }
}

}  // namespace eng
