/*
 * Prepares nodes that start out as large as the window, and fills the coloured kind with one
 * rectangle of its own size. The geometry is set in init(), so a derived class runs the base
 * init() first and then applies its own size and colour.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {
void fillWindow(Node* n) {
    // With the anchor ignored for position, the centre anchor still serves as the pivot for
    // turning and scaling.
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setContentSize(Stage::instance().getWinSize());
}
}  // namespace

Scene* Scene::create() { return createNode<Scene>(); }

Scene* Scene::createWith(Node* screen) {
    if (!screen) return nullptr;
    Scene* scene = create();
    scene->addChild(screen);
    return scene;
}

bool Scene::init() {
    fillWindow(this);
    return Node::init();
}

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    fillWindow(this);
    return Node::init();
}

LayerColor* LayerColor::create(Color4B color) {
    Size win = Stage::instance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return makeNode<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    Size win = Stage::instance().getWinSize();
    return initWithColor({0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    // Layer::init() has just set the window's size, so the requested one must come after it.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Color3B c = getDisplayedColor();
    renderer.drawRect(nodeToWorld, getContentSize(), {c.r, c.g, c.b, getDisplayedOpacity()});
}

}  // namespace eng
