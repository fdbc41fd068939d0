// The shop: the hint stock and one hint for a rewarded video. A scene of its own
// from the home screen, or a modal overlay on the play screen when the hints run
// out: it swallows every touch aimed below it until it has gone.
#pragma once

#include "app/TopDialog.h"
#include "engine/event/Touch.h"
#include "scenery/ParentScene.h"

namespace eng {
class BitmapText;
class Button;
class Scene;
}  // namespace eng

// Over the play screen it is a dialog: the back key there closes it.
class ShopScene : public ParentScene, public BackClosable {
 public:
    static eng::Scene* createScene();
    static ShopScene* create();
    bool init() override;

    // The reward of a video this shop asked for (`sender`); any other is ignored.
    void videoSuccess(eng::Ref* sender);
    void leave();
    bool closeByBack() override;

    bool m_isOverlay = false;
    eng::Node* m_root = nullptr;
    eng::Node* m_panel = nullptr;
    eng::BitmapText* m_headLabel = nullptr;
    eng::Button* m_videoButton = nullptr;

 private:
    // False (logged) when the scene file gives no panel.
    bool buildScreen();
    bool m_leaving = false;
};
