// A paging view: pages side by side in a horizontal scroll view, the current
// page at the view's left edge. A swipe of more than an eighth of a page turns to the next or
// the previous page (a longer one to the nearest page), a shorter one springs
// back; either way the content glides there in 0.3 s and, after a swipe, the
// listener hears `turning` with the current page index already set.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng {

class PageView : public ScrollView {
 public:
    enum class Event { turning };
    using EventCallback = std::function<void(PageView* sender, Event event)>;
    static constexpr float kTurnTime = 0.3f;

    static PageView* create();
    bool init() override;

    // Pages stand in the order added, each as wide as its content (the view's width when 0).
    void addPage(Node* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    // Children added to a page view become pages.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag) override;
    const std::vector<Node*>& getPages() const { return getInnerContainer()->getChildren(); }
    int getPageCount() const { return static_cast<int>(getPages().size()); }

    int getCurrentPageIndex() const { return m_current; }
    // Shows a page at once; no event.
    void setCurrentPageIndex(int index);
    // Glides to a page; no event.
    void scrollToPage(int index, float seconds = kTurnTime);
    void addEventListener(EventCallback callback) { m_listener = std::move(callback); }

 protected:
    void released(bool dragged, Vec2 moved) override;
    // Any page may stand at the view's left edge, even in a view wider than a page.
    Vec2 clampPosition(Vec2 position) const override;

 private:
    void layoutPages();
    float pageX(int index) const;
    int nearestPage(float innerX) const;

    int m_current = 0;
    EventCallback m_listener;
};

}  // namespace eng
