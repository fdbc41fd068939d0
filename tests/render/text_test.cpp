// Text set in the shipped TrueType font: fill, outline and shadow where they belong.
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlText.h"

using namespace eng;

namespace {

class Text : public ::testing::Test {
 protected:
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        setTextRasterizer(createSdlText());
    }
    void TearDown() override {
        setTextRasterizer(nullptr);
        Files::instance().reset();
    }
    static int countColour(const Image& img, Color4B c) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Color4B p = img.at(x, y);
                n += p.a > 200 && std::abs(p.r - c.r) < 30 && std::abs(p.g - c.g) < 30 && std::abs(p.b - c.b) < 30;
            }
        return n;
    }
};

TEST_F(Text, FillOutlineAndShadow) {
    TextStyle plain;
    plain.fontFile = "fonts/Comfortaa-Bold.ttf";
    plain.size = 36;
    plain.color = {255, 255, 255, 255};
    TextPicture a;
    ASSERT_TRUE(textRasterizer().rasterize("Level 12", plain, a));
    EXPECT_GT(a.image.width, 100);
    EXPECT_GT(a.image.height, 30);
    EXPECT_EQ(a.textRect, (Rect{0, 0, static_cast<float>(a.image.width), static_cast<float>(a.image.height)}));
    EXPECT_GT(countColour(a.image, plain.color), 200);

    TextStyle styled = plain;
    styled.outlineWidth = 2;
    styled.outlineColor = {40, 205, 247, 255};
    styled.shadow = true;
    styled.shadowOffset = {2, -2};
    styled.shadowColor = {15, 90, 183, 255};
    TextPicture b;
    ASSERT_TRUE(textRasterizer().rasterize("Level 12", styled, b));
    // The outline widens the picture by its width on each side, the shadow by its offset.
    EXPECT_EQ(b.image.width, a.image.width + 2 * 2 + 2);
    EXPECT_EQ(b.image.height, a.image.height + 2 * 2 + 2);
    EXPECT_EQ(b.textRect.origin, (Vec2{2, 2}));
    EXPECT_GT(countColour(b.image, styled.outlineColor), 100);
    EXPECT_GT(countColour(b.image, styled.shadowColor), 20);
    EXPECT_GT(countColour(b.image, styled.color), 200);
    // The shadow lies right and below: the top-left corner row stays clear of it.
    EXPECT_EQ(b.image.at(0, 0).a, 0);
}

TEST_F(Text, MissingFontOrEmptyTextGiveNothing) {
    TextStyle style;
    style.fontFile = "fonts/none.ttf";
    TextPicture p;
    EXPECT_FALSE(textRasterizer().rasterize("x", style, p));
    EXPECT_TRUE(p.image.empty());
    style.fontFile = "fonts/Comfortaa-Bold.ttf";
    EXPECT_FALSE(textRasterizer().rasterize("", style, p));
    Texture* t = createTextTexture("Reef", style);
    ASSERT_TRUE(t);
    EXPECT_GT(t->getPixelsWide(), 0);
    t->release();
}

// A label's size is known before its picture is set: it must be the size the picture's text box has.
TEST_F(Text, MeasuredSizeIsThePicturesTextBox) {
    const char* texts[] = {"Level 12", "0", "1/80", " Reef ", "x   ", "Gÿ ÅÇ", "\xe7\x8f\x8a\xe7\x91\x9a", "a\nbb", "W"};
    for (int outline : {0, 3})
        for (float size : {12.0f, 36.0f, 61.5f})
            for (const char* text : texts) {
                TextStyle style;
                style.fontFile = "fonts/Comfortaa-Bold.ttf";
                style.size = size;
                style.outlineWidth = outline;
                style.shadow = outline > 0;
                TextPicture p;
                ASSERT_TRUE(textRasterizer().rasterize(text, style, p)) << text;
                EXPECT_EQ(measureText(text, style), p.textRect.size) << text << " at " << size << ", outline " << outline;
            }
}

}  // namespace
