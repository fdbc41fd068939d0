/*
 * Builds small node trees under the fixture's scene and checks child order, lookup, transforms,
 * colour and opacity, release after removal, and what reaches the renderer. Some tests ask the
 * nodes directly; others hand the stage a QuadLog, run frames and read back the recorded quads.
 * Expected results are worked out by hand or taken from a second, simpler source, such as a plain
 * sorted list or a node newly built in the final state. A renderer local to a test has to be taken
 * off the stage again before the test ends.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "StageFixture.h"
#include "engine/action/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

class Nodes : public StageTest {};

// What the renderer is given, quad by quad.
class QuadLog : public Renderer {
 public:
    void beginFrame(Color4B) override {}
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
    void drawRect(const Affine&, Size, Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    // Grows from frame to frame, since beginFrame() does not empty it; a test that reads one frame
    // clears it first.
    std::vector<Quad> quads;
};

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
    // The parent draws itself between its children: those with negative z come before it, the rest
    // after it.
    EXPECT_EQ(order, (std::vector<Node*>{b, scene, d, a, c}));
    // The z stays 5, but the call still moves the node behind c, the other child with that z.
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
    // getChildByName() looks at direct children only, so the button inside the panel is not found;
    // findByName() searches the whole subtree.
    EXPECT_EQ(scene->getChildByName("ok"), nullptr);
    EXPECT_EQ(scene->findByName("ok"), button);
    EXPECT_EQ(scene->findByName("missing"), nullptr);
}

// Children removed one by one, with and without a read between, added among them by z-order
// and moved to another z: the rest keep the order a list that moved them at once would have.
TEST_F(Nodes, ChildrenKeepTheirOrderThroughAnyMixOfRemovalsAddsAndReorders) {
    // A fixed seed gives the same sequence on every run, so a failing step can be reached again.
    std::mt19937 random(11);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<Node*> model;  // by z, ties in the order added
    auto insert = [&](Node* n, int z) {
        // upper_bound finds the place after the last node of equal z, which is what puts ties in
        // the order added. It needs the list sorted by the nodes' current z.
        auto at = std::upper_bound(model.begin(), model.end(), z,
                                   [](int zz, const Node* c) { return zz < c->getLocalZOrder(); });
        model.insert(at, n);
    };
    for (int step = 0; step < 3000; ++step) {
        const size_t what = below(10);
        // Out of ten draws, 0 to 3 add, 4 to 7 remove, 8 moves and 9 looks up. An empty list
        // always adds, because below(0) would divide by zero.
        if (model.empty() || what < 4) {
            Node* n = Node::create();
            int z = static_cast<int>(below(7)) - 3;
            // The step number serves as the tag, so no two children share one and the lookup by
            // tag has a single right answer.
            scene->addChild(n, z, static_cast<int>(step));
            insert(n, z);
        } else if (what < 8) {
            Node* gone = model[below(model.size())];
            std::erase(model, gone);
            gone->removeFromParent();
        } else if (what < 9) {
            Node* moved = model[below(model.size())];
            int z = static_cast<int>(below(7)) - 3;
            // Taken out before its z changes: left in, it would break the sorting that insert()
            // relies on. Put back, it goes last among its equals, even when the new z is the old
            // one.
            std::erase(model, moved);
            moved->setLocalZOrder(z);
            insert(moved, z);
        } else {
            Node* some = model[below(model.size())];
            ASSERT_EQ(scene->getChildByTag(some->getTag()), some);
        }
        ASSERT_EQ(scene->getChildrenCount(), model.size());
        // The count is compared at every step but the list only at every seventh, so that several
        // changes can pile up before it is read.
        if (step % 7 == 0) {
            ASSERT_EQ(scene->getChildren(), model) << "step " << step;
        }
    }
    std::vector<Node*> drawn;
    scene->collectDrawOrder(drawn, false);
    // The scene lists itself among its children, after those with negative z, and the model holds
    // children only.
    std::erase(drawn, scene);
    EXPECT_EQ(drawn, model);
    scene->removeAllChildren();
    EXPECT_TRUE(scene->getChildren().empty());
}

// A node that does something when it is drawn.
class DrawHook : public Node {
 public:
    std::function<void()> onDraw;
    void draw(Renderer&, const Affine&) override {
        if (onDraw) onDraw();
    }
};

// Removed while its siblings are drawn, a node's later siblings move up under the loop: the
// next one waits for the next frame, as it always has.
TEST_F(Nodes, NodesRemovedDuringTheDrawMoveTheRestUpUnderTheLoop) {
    std::vector<char> drawn;
    std::vector<DrawHook*> kids;
    for (char name : {'a', 'b', 'c', 'd', 'e'}) {
        auto* n = createNode<DrawHook>();
        n->onDraw = [&drawn, name] { drawn.push_back(name); };
        scene->addChild(n);
        kids.push_back(n);
    }
    kids[1]->onDraw = [&drawn, b = kids[1]] {
        drawn.push_back('b');
        b->removeFromParent();
    };
    // The first frame releases a, and this hook runs again in the second; a plain pointer would
    // then dangle, while the weak one reads as null.
    kids[3]->onDraw = [&drawn, a = WeakPtr<Node>(kids[0])] {
        drawn.push_back('d');
        if (a) a->removeFromParent();
    };
    QuadLog log;
    Stage::instance().setRenderer(&log);
    frames(1);
    // The loop goes by position. After b removes itself the list is a, c, d, e and position 2
    // holds d, so c is passed over. After d removes a the list is c, d, e and position 3 is past
    // the end, so e is passed over too.
    EXPECT_EQ(drawn, (std::vector<char>{'a', 'b', 'd'}));
    drawn.clear();
    frames(1);
    EXPECT_EQ(drawn, (std::vector<char>{'c', 'd', 'e'}));
    // The log is a local of this test, so the stage must not keep its address.
    Stage::instance().setRenderer(nullptr);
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
    // The box is in the parent's space: the quarter turn swaps width and height, and the parent's
    // scale of 2 does not enter.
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
    // 128 * 128 / 255 is 64.25, kept as 64.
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
    // An interval of 0 ticks once per frame, so the single frame run before the removal accounts
    // for the one tick expected at the end.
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
    // Created after the frame size changes, so it has to take its height from the new window.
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
    // Each line naming the picture adds 1, so two sprites made from the same missing name must
    // still give 1.
    for (auto& l : logsink::lines()) lines += l.find("no/such.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Sprite* f = Sprite::createWithSpriteFrameName("Nope.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getContentSize(), Size(0, 0));
}

TEST_F(Nodes, SpriteTakesItsSizeFromItsFrameAndFlips) {
    // Four bytes a pixel, all 255; the 20 by 30 cell cut at x 16 lies within the 64 by 32 sheet.
    Texture* t = Stage::instance().textures().addTexture("sheet", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    Stage::instance().spriteFrames().addSpriteFrame(SpriteFrame::create(t, {16, 0, 20, 30}), "cell.png");
    Sprite* s = Sprite::createWithSpriteFrameName("cell.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
}

// Compares bytes, not values: a rounding difference in the last bit counts, and so does -0 against
// 0.
bool sameBits(const Affine& x, const Affine& y) { return std::memcmp(&x, &y, sizeof(Affine)) == 0; }

// A moved node keeps the rest of its transform: it must come out as if built at the new place.
TEST_F(Nodes, AMovedNodeHasTheTransformOfOneBuiltWhereItNowIs) {
    struct Shape {
        float rotation, scaleX, scaleY;
        bool ignoreAnchor;
    };
    for (Shape shape : {Shape{0, 1, 1, false}, Shape{30, 1.5f, -2, false}, Shape{0, 0.5f, 3, true},
                        Shape{-75, 2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "rotation " << shape.rotation << ", ignore anchor " << shape.ignoreAnchor);
        auto make = [&](Vec2 at) {
            Node* n = Node::create();
            n->setContentSize({37, 23});
            n->setAnchorPoint({0.3f, 0.7f});
            n->setRotation(shape.rotation);
            n->setScale(shape.scaleX, shape.scaleY);
            n->setIgnoreAnchorPointForPosition(shape.ignoreAnchor);
            n->setPosition(at);
            return n;
        };
        Node* moved = make({11.1f, -4.7f});
        // The result is dropped on purpose: the transform has to be worked out at the first place,
        // or the move would have nothing to keep.
        moved->nodeToParentTransform();
        moved->setPosition(250.3f, 97.9f);
        EXPECT_TRUE(sameBits(moved->nodeToParentTransform(), make({250.3f, 97.9f})->nodeToParentTransform()));
        moved->setScale(0.75f);  // a change of shape after a move
        // Only x changes, so y is still 97.9 from the move before, and the fresh node is built at
        // (-3.3, 97.9).
        moved->setPositionX(-3.3f);
        Node* fresh = make({-3.3f, 97.9f});
        fresh->setScale(0.75f);
        EXPECT_TRUE(sameBits(moved->nodeToParentTransform(), fresh->nodeToParentTransform()));
    }
}

TEST_F(Nodes, SpritesAreDrawnWithTheirWorldTransformAtTheOriginAndUnderAMovedParent) {
    Texture* t = Stage::instance().textures().addTexture("dot", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    Node* parent = Node::create();
    parent->setPosition(30, 40);
    parent->setScale(2);
    std::vector<Sprite*> sprites;  // in drawing order
    for (Node* holder : {static_cast<Node*>(scene), parent}) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(100, 200);
        s->setRotation(holder == parent ? 45.0f : 0.0f);
        holder->addChild(s);
        sprites.push_back(s);
    }
    // Added after the scene's own sprite and with the same z, so the parent's sprite is drawn
    // second and quad i belongs to sprite i.
    scene->addChild(parent);
    QuadLog log;
    Stage::instance().setRenderer(&log);
    for (int frame = 0; frame < 2; ++frame) {
        log.quads.clear();
        frames(1);
        ASSERT_EQ(log.quads.size(), sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Read before the sprites move on, so it describes the place just drawn. In the first
            // frame the parent's sprite has its anchor at 30 + 2 * 100 = 230 and 40 + 2 * 200 =
            // 440.
            Affine want = sprites[i]->nodeToWorldTransform(), got = log.quads[i].transform;
            // Three points not on one line fix an affine transform completely, so these checks
            // cover all of it.
            EXPECT_EQ(got.apply({1, 0}), want.apply({1, 0}));
            EXPECT_EQ(got.apply({0, 1}), want.apply({0, 1}));
            EXPECT_EQ(got.apply({0, 0}), want.apply({0, 0}));
        }
        // Moving between the frames makes the second one show that a transform from the first is
        // not drawn again.
        for (Sprite* s : sprites) s->setPosition(s->getPosition() + Vec2(7.25f, -3.5f));
    }
    Stage::instance().setRenderer(nullptr);
}

TEST_F(Nodes, SpritesAreTintedByTheirParentOnlyWhenItCascades) {
    Texture* t = Stage::instance().textures().addTexture("dot", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    Node* parent = Node::create();
    parent->setColor({255, 0, 128});
    parent->setOpacity(102);
    Sprite* s = Sprite::createWithTexture(t);
    s->setColor({100, 200, 255});
    s->setOpacity(200);
    parent->addChild(s);
    scene->addChild(parent);
    QuadLog log;
    Stage::instance().setRenderer(&log);
    struct Case {
        bool colour, opacity;
        Color4B tint;
    };
    // Each channel is the product over 255. Colour: 100 * 255 gives 100, 200 * 0 gives 0 and 255 *
    // 128 gives 128, with alpha left at 200. Opacity: 200 * 102 / 255 = 80, with the colour left
    // alone.
    for (Case c : {Case{false, false, {100, 200, 255, 200}}, Case{true, false, {100, 0, 128, 200}},
                   Case{false, true, {100, 200, 255, 80}}}) {
        // The same sprite is drawn in every case, so a switch on the parent has to reach its
        // child's tint by the next frame.
        parent->setCascadeColorEnabled(c.colour);
        parent->setCascadeOpacityEnabled(c.opacity);
        log.quads.clear();
        frames(1);
        ASSERT_EQ(log.quads.size(), 1u);
        EXPECT_EQ(log.quads[0].tint, c.tint) << "cascading colour " << c.colour << ", opacity " << c.opacity;
    }
    Stage::instance().setRenderer(nullptr);
}

}  // namespace
