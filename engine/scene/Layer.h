// Scenes and layers fill the window; their position names the bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
 public:
    static Scene* create();
    // A scene holding `screen`; null when there is no screen (its creation failed).
    static Scene* createWith(Node* screen);
    bool init() override;
};

class Layer : public Node {
 public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
 public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color, float width, float height);
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
};

}  // namespace eng
