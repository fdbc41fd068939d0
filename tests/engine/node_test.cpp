#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

class Nodes : public StageTest {};

TEST_F(Nodes, ChildrenDrawInZOrderWithTiesInTheOrderAdded) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    scene->addChild(a, 5);
    scene->addChild(b, -1);
    scene->addChild(c, 5);
    scene->addChild(d, 0);
    std::vector<Node*> order;
    scene->collectDrawOrder(order, true);
    EXPECT_EQ(order, (std::vector<Node*>{b, scene, d, a, c}));
    scene->reorderChild(a, 5);  // re-added last among equals
    order.clear();
    scene->collectDrawOrder(order, true);
    EXPECT_EQ(order.back(), a);
}

TEST_F(Nodes, LookupByTagNameAndSubtree) {
    Node* panel = Node::create();
    Node* button = Node::create();
    button->setName("ok");
    panel->addChild(button, 0, 7);
    scene->addChild(panel, 0, "panel");
    EXPECT_EQ(scene->getChildByName("panel"), panel);
    EXPECT_EQ(panel->getChildByTag(7), button);
    EXPECT_EQ(scene->getChildByName("ok"), nullptr);
    EXPECT_EQ(scene->findByName("ok"), button);
    EXPECT_EQ(scene->findByName("missing"), nullptr);
}

TEST_F(Nodes, SpaceConversionThroughScaleRotationAndAnchor) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    scene->addChild(parent);
    // The child's anchor sits at its position in the parent.
    Vec2 anchorWorld = child->convertToWorldSpace({20, 10});
    EXPECT_NEAR(anchorWorld.x, 120, 1e-3);
    EXPECT_NEAR(anchorWorld.y, 200, 1e-3);
    // Local +x points down the screen after a clockwise quarter turn.
    Vec2 right = child->convertToWorldSpace({30, 10});
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 180, 1e-3);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    EXPECT_NEAR(box.midX(), 10, 1e-3);
}

TEST_F(Nodes, OpacityAndColourCascadeOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 0});
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
}

TEST_F(Nodes, RemovalWithCleanupStopsEverythingAndReleasesAfterTheFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    n->runAction(moveBy(1, {1, 0}));
    frames(1);
    WeakPtr<Node> weak(n);
    n->removeFromParent();
    EXPECT_TRUE(weak);  // still valid inside this frame
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    frames(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Nodes, SceneAndLayersFillTheWindowFromTheBottomLeft) {
    Stage::instance().setFrameSize({800, 1067});
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize().height, Stage::instance().getWinSize().height);
    EXPECT_NEAR(Stage::instance().getWinSize().height, 1067, 1e-3);
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(0, 0));
}

// A missing picture or frame gives an empty sprite and one log line per name.
TEST_F(Nodes, MissingPicturesGiveEmptySprites) {
    Sprite* s = Sprite::create("no/such.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    Sprite::create("no/such.png");
    int lines = 0;
    for (auto& l : logsink::lines()) lines += l.find("no/such.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Sprite* f = Sprite::createWithSpriteFrameName("Nope.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getContentSize(), Size(0, 0));
}

TEST_F(Nodes, SpriteTakesItsSizeFromItsFrameAndFlips) {
    Texture* t = Stage::instance().textures().addTexture("sheet", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    Stage::instance().spriteFrames().addSpriteFrame(SpriteFrame::create(t, {16, 0, 20, 30}), "cell.png");
    Sprite* s = Sprite::createWithSpriteFrameName("cell.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
}

}  // namespace
