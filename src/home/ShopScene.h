// The shop: the hint stock and one hint for a rewarded video. A scene of its own
// from the home screen, or a modal overlay on the play screen when the hints run
// out: it swallows every touch aimed below it until it has gone.
#pragma once

#include "engine/event/Touch.h"
#include "scenery/ParentScene.h"

namespace eng {
class BitmapText;
class Button;
class Scene;
}  // namespace eng

class ShopScene : public ParentScene {
 public:
    static eng::Scene* createScene();
    static ShopScene* create();
    bool init() override;

    // The reward of a video this shop asked for (`sender`); any other is ignored.
    void videoSuccess(eng::Ref* sender);
    void leave();

    bool m_isOverlay = false;
    eng::Node* m_root = nullptr;
    eng::Node* m_panel = nullptr;
    eng::BitmapText* m_headLabel = nullptr;
    eng::Button* m_videoButton = nullptr;

 private:
    void buildScreen();
    bool m_leaving = false;
};
