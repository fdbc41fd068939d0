// The shop: the hint stock and one hint for a rewarded video. A scene of its own
// from the home screen, or a modal overlay on the play screen when the hints run
// out: it swallows every touch aimed below it until it has gone.
#pragma once

#include "app/TopDialog.h"
#include "scenery/Backdrop.h"

namespace eng {
class BitmapText;
class Button;
class Scene;
}  // namespace eng

// Over the play screen it is a dialog: the back key there closes it.
class ShopScene : public Backdrop, public BackClosable {
 public:
    static eng::Scene* createScene();
    static ShopScene* create();
    bool init() override;

    // The reward of a video this shop asked for (`sender`); any other is ignored.
    void videoSuccess(eng::Ref* sender);
    void leave();
    bool closeByBack() override;

    // Over the play screen: closing removes the shop instead of going home.
    void showAsOverlay() { m_isOverlay = true; }
    bool isOverlay() const { return m_isOverlay; }

    // --- Its parts.
    eng::Node* panel() const { return m_panel; }
    eng::BitmapText* headLabel() const { return m_headLabel; }  // the hint stock
    eng::Button* videoButton() const { return m_videoButton; }

 private:
    // False (logged) when the scene file gives no panel.
    bool buildScreen();

    bool m_isOverlay = false;
    bool m_leaving = false;
    eng::Node* m_panel = nullptr;
    eng::BitmapText* m_headLabel = nullptr;
    eng::Button* m_videoButton = nullptr;
};
