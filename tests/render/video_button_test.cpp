// A video button that has no video to offer is drawn greyed, as a disabled button
// with a picture of its own is; ready, it is drawn in its sea green.
#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "engine/base/Files.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "home/ShopScene.h"
#include "levels/LevelFiles.h"
#include "puzzle/GameScene.h"

using namespace eng;

namespace {

class VideoButtonLook : public RenderTest {
 protected:
    void SetUp() override {
        RenderTest::SetUp();
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        for (const char* p : {"CSBs", "fonts"}) Files::instance().addSearchPath(p);
        Stage::instance().setSettledLoads(true);
    }
    void TearDown() override {
        RenderTest::TearDown();
        levelfile::LevelFiles::instance().clear();
        Files::instance().reset();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Stage::instance().step(1.0f / 60);
    }
    // How far apart the strongest and the weakest channel are: 0 for a grey.
    static int colourfulness(Color4B c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
    // The pixel `fromCentre` points right of the button's centre, in its body clear of the icon.
    Color4B bodyOf(Button* button, float fromCentre) {
        Size s = button->getContentSize();
        return probe(draw(), button->convertToWorldSpace({s.width / 2 + fromCentre, s.height / 2}));
    }
};

TEST_F(VideoButtonLook, WithoutAVideoThePlayScreenAndTheShopDrawTheirVideoButtonsGrey) {
    struct Case {
        const char* screen;
        float fromCentre;  // clear of the button's icon
    } cases[] = {{"play screen", -42}, {"shop", 120}};
    for (const Case& c : cases) {
        Button* button = nullptr;
        if (std::string(c.screen) == "play screen") {
            auto lv = levelfile::openLevel("PRAWN", 3);
            ASSERT_TRUE(lv);
            Stage::instance().replaceScene(GameScene::createScene({"PRAWN", 3, lv}));
            frames(120);
            ASSERT_NE(GameScene::shown(), nullptr);
            button = GameScene::shown()->videoButton();
        } else {
            Stage::instance().replaceScene(ShopScene::createScene());
            frames(70);
            auto* shop = dynamic_cast<ShopScene*>(Stage::instance().getRunningScene()->getChildren().front());
            ASSERT_NE(shop, nullptr);
            button = shop->videoButton();
        }
        ASSERT_NE(button, nullptr) << c.screen;
        ASSERT_FALSE(button->isEnabled()) << c.screen;  // no platform, no video
        Color4B off = bodyOf(button, c.fromCentre);
        EXPECT_LT(colourfulness(off), 60) << c.screen << " " << off;
        button->setEnabled(true);
        Color4B on = bodyOf(button, c.fromCentre);
        EXPECT_GT(colourfulness(on), 80) << c.screen << " " << on;
    }
}

}  // namespace
