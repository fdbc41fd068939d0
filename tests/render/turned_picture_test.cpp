// The software target maps turned pictures itself; the result must be the triangles'
// picture to within a texel: same place, orientation, flips, tint, blending and clip.
#include "RenderFixture.h"
#include "engine/ui/Panel.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// Each comparison draws one unchanged scene twice, first mapped and then with mapping switched
// off, so differences come from the drawing path alone.
class TurnedPicture : public RenderTest {
 protected:
    // A picture of four quarters and a half-transparent band, so that orientation and blending show.
    static Texture* quarters() {
        const int w = 60, h = 40;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                // No two quarters share a colour: top left is 20, 40, 60, top right 250, 40, 200,
                // bottom left 20, 230, 200 and bottom right 250, 230, 60. A wrong flip or turn
                // therefore puts a visibly different colour in place.
                bool right = x >= w / 2, bottom = y >= h / 2;
                p[0] = right ? 250 : 20;
                p[1] = bottom ? 230 : 40;
                p[2] = right != bottom ? 200 : 60;
                // The first three rows of every ten are half transparent, 12 of the 40 rows.
                p[3] = y % 10 < 3 ? 128 : 255;
            }
        return Stage::instance().textures().addTexture("quarters", w, h, std::move(px));
    }
    void scenery() {
        Texture* t = quarters();
        // Slight turns, a right angle, one past the half turn and negative ones.
        const float turns[] = {3, -2, 30, 90, 181, -47};
        for (int i = 0; i < 6; ++i) {
            Sprite* s = sprite(t, {120.0f + 110 * i, 300.0f + 23 * i});
            s->setRotation(turns[i]);
            s->setScale(1.0f + 0.4f * (i % 3), 1.5f);
            // Sprites 1, 3 and 5 are flipped sideways, 2 and 5 upside down, so the last has both
            // flips together with its opacity.
            s->setFlippedX(i % 2 == 1);
            s->setFlippedY(i % 3 == 2);
            if (i == 4) s->setColor({120, 200, 255});
            if (i == 5) s->setOpacity(150);
        }
        // Turned inside a parent stretched one way only: skewed.
        Node* stretched = Node::create();
        // The parent's stretch acts after the child's turn, so the picture's corners are no longer
        // right angles.
        stretched->setScale(2, 1);
        scene->addChild(stretched);
        sprite(t, {200, 700}, stretched)->setRotation(25);
        // Overlapping a red ground, so blending over something shows.
        sprite(solid("ground", 300, 60, kRed), {400, 900}, nullptr, -1);
        sprite(t, {400, 900})->setRotation(12);
        // Half of it clipped away.
        Panel* clip = Panel::create({800, 1100});
        clip->setClippingEnabled(true);
        scene->addChild(clip);
        Sprite* cut = sprite(t, {400, 1100}, clip);
        cut->setRotation(-20);
        cut->setScale(1.5f);
    }
    // Every pixel that differs has its own colour within a texel (at most 2 pixels here) in the other picture.
    static void expectWithinAPixel(const Image& a, const Image& b) {
        ASSERT_EQ(a.width, b.width);
        int differing = 0, painted = 0, far = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Color4B p = a.at(x, y);
                // Anything but opaque black counts as painted, and the limits below are shares of
                // this count.
                painted += p != Color4B{0, 0, 0, 255};
                // Small differences in rounding and blending pass here, so only pixels beyond the
                // tolerance are searched for.
                if (near(p, b.at(x, y), 16)) continue;
                ++differing;
                bool found = false;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        found = nx >= 0 && ny >= 0 && nx < b.width && ny < b.height && near(p, b.at(nx, ny), 16);
                    }
                far += !found;
            }
        // Two blank pictures would agree perfectly, so enough must be painted for the comparison
        // to mean something. With 30000 painted pixels, fewer than 3000 may differ and fewer than
        // 30 may lack a match nearby.
        EXPECT_GT(painted, 20000);
        EXPECT_LT(differing, painted / 10) << "of " << painted << " painted pixels";
        EXPECT_LT(far, painted / 1000) << "pixels unlike any within a texel, of " << painted;
    }
};

TEST_F(TurnedPicture, MappedIsTheTrianglesPictureToWithinATexel) {
    scenery();
    Image mapped = draw();
    // Six sprites from the loop, the skewed one, the red ground, the one above it and the clipped
    // one.
    EXPECT_EQ(renderer->stats().quads, 10);
    renderer->setMapTurnedQuads(false);
    Image triangles = draw();
    // The search runs both ways: a detail found only in the second picture can go unnoticed from
    // the first, whose plain pixels there find plain neighbours.
    expectWithinAPixel(mapped, triangles);
    expectWithinAPixel(triangles, mapped);
}

TEST_F(TurnedPicture, AdditiveAndTintedPixelsAsTheTriangles) {
    sprite(solid("ground", 400, 400, {40, 60, 80, 255}), {400, 640}, nullptr, -1);
    Sprite* s = sprite(solid("rb", 100, 100, kRed, kBlue), {400, 640});
    s->setRotation(10);
    s->setColor({200, 128, 255});
    s->setOpacity(200);
    Sprite* glow = sprite(solid("rb", 100, 100, kRed, kBlue), {400, 500});
    glow->setRotation(-15);
    glow->setAdditiveBlend(true);
    glow->setOpacity(128);
    Image mapped = draw();
    renderer->setMapTurnedQuads(false);
    Image triangles = draw();
    for (Vec2 at : {Vec2{380, 640}, Vec2{420, 640}, Vec2{400, 600}, Vec2{380, 500}, Vec2{420, 500}})
        EXPECT_TRUE(near(probe(mapped, at), probe(triangles, at), 2)) << probe(mapped, at) << " " << probe(triangles, at);
    // The tint makes red 200, and opacity 200 keeps 200/255 of it, about 157. The ground adds
    // 55/255 of its 40, 60, 80, about 9, 13 and 17, which gives 165, 13, 17.
    EXPECT_TRUE(near(probe(mapped, {380, 640}), {165, 13, 17, 255}, 3)) << probe(mapped, {380, 640});
    // Additive blending leaves the ground whole: blue 255 at opacity 128 adds 128 to the ground's
    // 80, making 208, while red and green stay 40 and 60.
    EXPECT_TRUE(near(probe(mapped, {420, 500}), {40, 60, 208, 255}, 3)) << probe(mapped, {420, 500});
}

TEST_F(TurnedPicture, APictureFarLargerThanTheOutputCoversIt) {
    Sprite* s = sprite(solid("w", 10, 10, {255, 255, 255, 255}), {400, 640});
    s->setRotation(10);
    // Ten units become ten million a side, so the corners lie far outside the output and the
    // mapping has to cope with huge coordinates.
    s->setScale(1e6f);
    Image img = draw();
    for (Vec2 at : {Vec2{1, 1}, Vec2{400, 640}, Vec2{799, 1279}}) EXPECT_EQ(probe(img, at), (Color4B{255, 255, 255, 255}));
}

}  // namespace
