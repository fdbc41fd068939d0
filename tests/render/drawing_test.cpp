// The renderer turns nodes into the right pixels: placement through nested
// transforms, opacity and tint, z-order, colour layers, clipping, batching.
#include "RenderFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class Drawing : public RenderTest {};

TEST_F(Drawing, QuadLandsWhereItsTransformPutsIt) {
    // A 40 × 20 picture under a parent moved and scaled: corners in design space are known.
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f, 1.5f);
    scene->addChild(parent);
    Sprite* s = sprite(solid("w", 40, 20, kWhite), {50, 40}, parent);  // anchor at the centre
    // Design rectangle: x 100 + 2 × (30 … 70) = 160 … 240, y 200 + 1.5 × (30 … 50) = 245 … 275.
    Image img = draw();
    struct Probe { Vec2 at; bool inside; };
    const Probe probes[] = {{{162, 247}, true},  {{238, 273}, true},  {{200, 260}, true},
                            {{157, 260}, false}, {{243, 260}, false}, {{200, 242}, false}, {{200, 278}, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(probe(img, p.at), p.inside ? kWhite : kBlack) << "at " << p.at.x << ", " << p.at.y;

    // Rotated a quarter turn clockwise about its centre (200, 260): 40 wide becomes 40 high (× scales).
    s->setRotation(90);
    img = draw();
    EXPECT_EQ(probe(img, {200, 260}), kWhite);
    EXPECT_EQ(probe(img, {235, 260}), kBlack);  // was inside before the turn
    EXPECT_EQ(probe(img, {200, 250}), kWhite);
}

TEST_F(Drawing, DesignWidthFillsASmallerPicture) {
    startStage({400, 534});  // 800 × 1067 design points at half scale
    sprite(solid("w", 100, 100, kWhite), {400, 1000});
    Image img = draw();
    ASSERT_EQ(img.width, 400);
    // Design (400, 1000) ± 50 is pixel x 175 … 225, y 534 − 525 … 534 − 475 = 9 … 59.
    EXPECT_EQ(img.at(200, 34), kWhite);
    EXPECT_EQ(img.at(178, 12), kWhite);
    EXPECT_EQ(img.at(171, 34), kBlack);
    EXPECT_EQ(img.at(200, 63), kBlack);
}

TEST_F(Drawing, FlipsMirrorThePicture) {
    Sprite* s = sprite(solid("rb", 40, 40, kRed, kBlue), {400, 640});
    Image img = draw();
    EXPECT_EQ(probe(img, {390, 640}), kRed);
    EXPECT_EQ(probe(img, {410, 640}), kBlue);
    s->setFlippedX(true);
    img = draw();
    EXPECT_EQ(probe(img, {390, 640}), kBlue);
    EXPECT_EQ(probe(img, {410, 640}), kRed);
    s->setFlippedX(false);
    s->setScaleX(-1);  // a negative scale mirrors too
    img = draw();
    EXPECT_EQ(probe(img, {390, 640}), kBlue);
}

TEST_F(Drawing, OpacityTintAndCascade) {
    Texture* white = solid("w", 40, 40, kWhite);
    Sprite* tinted = sprite(white, {100, 100});
    tinted->setColor({255, 128, 0});
    Sprite* faint = sprite(white, {200, 100});
    faint->setOpacity(128);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    scene->addChild(parent);
    Sprite* child = sprite(white, {300, 100}, parent);
    child->setOpacity(128);  // 128 × 128 / 255 = 64
    Node* plain = Node::create();
    plain->setOpacity(0);  // does not cascade
    scene->addChild(plain);
    sprite(white, {400, 100}, plain);

    Image img = draw();
    EXPECT_TRUE(near(probe(img, {100, 100}), {255, 128, 0, 255}));
    EXPECT_TRUE(near(probe(img, {200, 100}), {128, 128, 128, 255})) << probe(img, {200, 100});
    EXPECT_TRUE(near(probe(img, {300, 100}), {64, 64, 64, 255})) << probe(img, {300, 100});
    EXPECT_EQ(probe(img, {400, 100}), kWhite);
}

TEST_F(Drawing, WhatChangesBetweenFramesIsDrawnTheNextFrame) {
    // Transforms and colours are kept from frame to frame: each change must still show.
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    scene->addChild(parent);
    Sprite* s = sprite(solid("w", 40, 40, kWhite), {100, 100}, parent);  // at design (200, 200)
    Image img = draw();
    EXPECT_EQ(probe(img, {200, 200}), kWhite);

    parent->setPosition(300, 100);  // the child itself did not change
    s->setTexture(solid("r", 40, 40, kRed));
    img = draw();
    EXPECT_EQ(probe(img, {200, 200}), kBlack) << "moving a parent moves its children";
    EXPECT_EQ(probe(img, {400, 200}), kRed) << "a new picture is drawn";

    parent->setColor({0, 0, 255});
    img = draw();
    EXPECT_EQ(probe(img, {400, 200}), kRed) << "a colour that does not cascade";
    parent->setCascadeColorEnabled(true);
    img = draw();
    EXPECT_TRUE(near(probe(img, {400, 200}), kBlack)) << "red times blue: " << probe(img, {400, 200});
    s->setColor({255, 255, 255});
    parent->setColor({255, 0, 255});
    img = draw();
    EXPECT_TRUE(near(probe(img, {400, 200}), kRed)) << probe(img, {400, 200});
}

TEST_F(Drawing, ZOrderDecidesWhatIsInFront) {
    Texture* red = solid("r", 60, 60, kRed);
    Texture* blue = solid("b", 60, 60, kBlue);
    sprite(red, {400, 400}, nullptr, 5);
    sprite(blue, {400, 400}, nullptr, 1);  // added later but behind
    Sprite* parent = sprite(red, {600, 400});
    sprite(blue, {30, 30}, parent, -1);  // negative z: under its parent
    Image img = draw();
    EXPECT_EQ(probe(img, {400, 400}), kRed);
    EXPECT_EQ(probe(img, {600, 400}), kRed);
}

TEST_F(Drawing, ColourLayersFillTheirRectangle) {
    scene->addChild(LayerColor::create({10, 52, 84, 255}));
    LayerColor* band = LayerColor::create({255, 255, 255, 128}, 800, 100);
    band->setPosition(0, 300);
    scene->addChild(band);
    Image img = draw();
    EXPECT_EQ(probe(img, {10, 10}), (Color4B{10, 52, 84, 255}));
    EXPECT_TRUE(near(probe(img, {400, 350}), {133, 154, 170, 255})) << probe(img, {400, 350});
    EXPECT_EQ(probe(img, {400, 420}), (Color4B{10, 52, 84, 255}));
}

TEST_F(Drawing, ClipsNestAndPopBack) {
    renderer->beginFrame(kBlack);
    renderer->pushClip({100, 100, 200, 200});
    renderer->pushClip({200, 0, 400, 250});  // intersection: x 200 … 300, y 100 … 250
    renderer->drawRect(Affine{}, {800, 1280}, kRed);
    renderer->popClip();
    renderer->drawRect(Affine{1, 0, 0, 1, 0, 260}, {800, 40}, kBlue);  // y 260 … 300, x 100 … 300 after the pop
    renderer->popClip();
    renderer->pushClip({700, 700, 0, 50});  // empty: nothing shows
    renderer->drawRect(Affine{}, {800, 1280}, kWhite);
    renderer->popClip();
    renderer->endFrame();
    Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    EXPECT_EQ(probe(img, {250, 200}), kRed);
    EXPECT_EQ(probe(img, {150, 200}), kBlack);
    EXPECT_EQ(probe(img, {250, 255}), kBlack);
    EXPECT_EQ(probe(img, {150, 280}), kBlue);
    EXPECT_EQ(probe(img, {350, 280}), kBlack);
    EXPECT_EQ(probe(img, {700, 720}), kBlack);
}

TEST_F(Drawing, PicturesOfOneTextureAreDrawnInOneBatch) {
    // Turned quads go through the geometry path, which batches, on hardware targets.
    renderer->setMapTurnedQuads(false);
    Texture* sheet = solid("sheet", 64, 64, kWhite);
    Texture* other = solid("other", 64, 64, kRed);
    for (int i = 0; i < 50; ++i) sprite(sheet, {40.0f + 14 * i, 500})->setRotation(30);
    draw();
    EXPECT_EQ(renderer->stats().quads, 50);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    for (int i = 0; i < 10; ++i) sprite(i % 2 ? sheet : other, {40.0f + 70 * i, 800})->setRotation(30);
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, 1 + 10);
}

TEST_F(Drawing, QuadsOffThePictureAreSkipped) {
    Texture* t = solid("w", 40, 40, kWhite);
    sprite(t, {-100, 640});
    sprite(t, {400, 2000});
    sprite(t, {400, 640})->setOpacity(0);
    sprite(t, {400, 640})->setScale(0);
    draw();
    EXPECT_EQ(renderer->stats().quads, 0);

    // Any part on the picture is enough, upright or turned; faint and tiny still draw.
    for (float turn : {0.0f, 30.0f}) {
        scene->removeAllChildren();
        sprite(t, {-10, 640})->setRotation(turn);  // 10 points in at the left edge
        sprite(t, {400, 1290})->setRotation(turn);  // 10 points in at the top
        sprite(t, {400, 300})->setOpacity(1);
        sprite(t, {600, 640})->setScale(0.1f);
        Image img = draw();
        EXPECT_EQ(renderer->stats().quads, 4) << turn;
        EXPECT_EQ(probe(img, {3, 640}), kWhite) << turn;
        EXPECT_EQ(probe(img, {400, 1277}), kWhite) << turn;
        EXPECT_EQ(probe(img, {600, 640}), kWhite) << turn;
    }
}

}  // namespace
