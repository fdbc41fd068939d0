// Every widget kind of the scene files, drawn offscreen on a dark ground: each
// one must leave pixels of its own inside its box. The picture is kept in the
// build folder (widget-gallery.png) to be looked at.
#include "RenderFixture.h"

#include <filesystem>

#include "engine/base/Files.h"
#include "engine/io/SceneFile.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

// The test looks widgets up by these names, so a kind added here must also join the list there.
// The scroll has no background of its own: its only paint is the sprite at height 500, in the top
// third of the 600 high inner area, so that part must be in view for it to pass. The pages and the
// panel are filled with opaque colours for the same reason, to leave something to count.
const char* kGallery = R"(<scene width="800" height="1280">
  <node type="sprite" name="sprite" x="130" y="1150" image="fishClose.png"/>
  <node type="picture" name="picture" x="400" y="1150" image="CSBs/CSBResouse/tishi/starOne.png"/>
  <node type="button" name="button" x="650" y="1150" normal="CSBs/CSBResouse/GameResouce/PointOutButton.png"/>
  <node type="text" name="text" x="200" y="990" text="Reefwright" font="CSBs/jianti.TTF" size="56"
        color="#ffffff" outline="#2d9fd0" outlineSize="3"/>
  <node type="bmtext" name="bmtext" x="600" y="990" text="12/80" fnt="xxzt.fnt"/>
  <node type="panel" name="panel" x="60" y="700" width="300" height="200" bg="#2fae6a" bgOpacity="255" anchorX="0" anchorY="0"/>
  <node type="scroll" name="scroll" x="440" y="700" width="300" height="200" innerWidth="300" innerHeight="600"
        direction="vertical" anchorX="0" anchorY="0">
    <node type="sprite" x="150" y="500" image="CSBs/CSBResouse/GameResouce/BackButton.png"/>
  </node>
  <node type="pageview" name="pageview" x="60" y="420" width="300" height="200" anchorX="0" anchorY="0">
    <node type="panel" width="300" height="200" bg="#e8715f" bgOpacity="255"/>
    <node type="panel" width="300" height="200" bg="#7c6fd8" bgOpacity="255"/>
  </node>
  <node type="progress" name="progress" x="590" y="520" image="CSBs/CSBResouse/ShopResouce/headPlate.png" percent="60"/>
  <node type="clip" name="clip" x="200" y="220" stencil="CSBs/CSBResouse/tishi/circle.png">
    <node type="sprite" image="CSBs/CSBResouse/GameBG.png" scale="0.4"/>
  </node>
  <node type="particle" name="particle" x="600" y="220" file="dapaopao_1.plist"/>
</scene>)";

// The resource root and the rasteriser must be set before the gallery is parsed and drawn, because
// its image, font and particle paths are relative.
class WidgetGallery : public RenderTest {
 protected:
    void SetUp() override {
        RenderTest::SetUp();
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        setTextRasterizer(createSdlText());
    }
    void TearDown() override {
        RenderTest::TearDown();
        Files::instance().reset();
    }
};

TEST_F(WidgetGallery, EveryWidgetKindDraws) {
    // The same colour is laid under the widgets and compared with later, so a sample counts as a
    // widget's own only if it differs from this.
    const Color4B ground{10, 10, 10, 255};
    scene->addChild(LayerColor::create(ground), -1);
    Node* root = SceneFile::parse(kGallery, "gallery");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // One second of scene time, without which the emitter would have had no time to send anything
    // out.
    for (int i = 0; i < 60; ++i) Stage::instance().step(1.0f / 60);  // the bubbles rise
    Image shot = draw();
    // The picture is saved before the boxes are checked, so a failing run leaves it to be looked
    // at too.
    std::filesystem::path out = std::filesystem::path(REEF_RES_DIR).parent_path() / "widget-gallery.png";
    EXPECT_TRUE(savePng(shot, out.string()));

    for (const char* name : {"sprite", "picture", "button", "text", "bmtext", "panel", "scroll", "pageview",
                             "progress", "clip", "particle"}) {
        Node* n = root->findByName(name);
        ASSERT_NE(n, nullptr) << name;
        // A bounding box is given in the parent's coordinates, so the parent's transform takes it
        // to the world; the node's own would apply its position twice.
        Rect box = n->getParent()->nodeToWorldTransform().applyToRect(n->getBoundingBox());
        // The box made up for an emitter reaches 80 to either side of its origin and 300 upwards.
        if (box.size.width < 1) box = {n->convertToWorldSpace({}) - Vec2(80, 0), Size(160, 300)};  // emitters have no size
        int own = 0;
        // One sample every 4 units, kept 2 away from the edges. A box of 300 by 200 gets 74 by 49
        // samples, 3626 in all, of which at least 11 must differ from the ground.
        for (float y = box.minY() + 2; y < box.maxY() - 2; y += 4)
            for (float x = box.minX() + 2; x < box.maxX() - 2; x += 4) own += !near(probe(shot, {x, y}), ground, 8);
        EXPECT_GT(own, 10) << name << " drew nothing in its box";
    }
}

}  // namespace
