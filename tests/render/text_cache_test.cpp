// Labels share the picture of a text in a style, set once when first drawn.
#include "RenderFixture.h"
#include "engine/base/Files.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/ui/Text.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

// The rasteriser is installed before the base fixture starts and taken away only after it has
// ended, so it is there for as long as the scene is.
class TextCacheTest : public RenderTest {
 protected:
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        setTextRasterizer(createSdlText());
        RenderTest::SetUp();
    }
    void TearDown() override {
        RenderTest::TearDown();
        setTextRasterizer(nullptr);
        Files::instance().reset();
    }
    // Two calls with the same text ask for the same picture, since font, size, outline and shadow
    // are fixed here. The tests then change one thing at a time.
    eng::Text* label(const std::string& text, Vec2 at) {
        eng::Text* t = eng::Text::create(text, "fonts/Comfortaa-Bold.ttf", 36);
        t->enableOutline({40, 205, 247, 255}, 2);
        t->enableShadow();
        t->setPosition(at);
        scene->addChild(t);
        return t;
    }
};

TEST_F(TextCacheTest, EachTextIsRasterisedOnceWhenFirstDrawn) {
    // Only differences from this reading are checked, so the counter need not start at zero.
    int before = textsRasterized();
    eng::Text* a = label("Level 12", {200, 600});
    eng::Text* b = label("Level 12", {200, 900});
    EXPECT_EQ(textsRasterized(), before) << "nothing is rasterised before a label is drawn";
    // The size has to come from measuring, as no picture exists yet.
    EXPECT_GT(a->getContentSize().width, 100);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());

    // Two labels drawn twice make four uses of one picture.
    draw();
    draw();
    EXPECT_EQ(textsRasterized(), before + 1);

    b->setString("Level 13");
    draw();
    EXPECT_EQ(textsRasterized(), before + 2) << "a changed string is set anew";
    // The old string with a red outline matches neither picture made so far, so a third is needed.
    b->setString("Level 12");
    b->enableOutline({255, 0, 0, 255}, 2);
    draw();
    EXPECT_EQ(textsRasterized(), before + 3) << "so is a changed style";
    // This is the outline label() gave, so the style equals the other label's again.
    b->enableOutline({40, 205, 247, 255}, 2);
    draw();
    EXPECT_EQ(textsRasterized(), before + 3) << "the first picture is still held by the other label";
}

TEST_F(TextCacheTest, TheSharedPictureIsTheRasterisersOwn) {
    TextStyle style;
    style.fontFile = "fonts/Comfortaa-Bold.ttf";
    style.size = 40;
    style.outlineWidth = 3;
    style.shadow = true;
    for (const char* text : {"Reef", "80/80", "two\nlines"}) {
        TextPicture direct;
        ASSERT_TRUE(textRasterizer().rasterize(text, style, direct));
        const CachedText* cached = cachedText(text, style);
        ASSERT_TRUE(cached) << text;
        EXPECT_EQ(cached->textRect, direct.textRect) << text;
        EXPECT_EQ(cached->texture->getPixelsWide(), direct.image.width) << text;
        EXPECT_TRUE(cached->texture->pixels() == direct.image.rgba) << text;
        // Comparing pointers shows that a second request finds the same entry, not an equal copy.
        EXPECT_EQ(cachedText(text, style), cached);
    }
}

}  // namespace
