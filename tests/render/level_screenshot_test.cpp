// Headless pictures of a shipped level on three window shapes, probed where the
// board's layout formulas put the board cells and the tray pieces: the pixels
// there are those of the cell pictures of the sprite sheet.
#include <algorithm>

#include "RenderFixture.h"
#include "ScriptedFrames.h"
#include "app/StoredKeys.h"
#include "engine/base/Files.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "levels/LevelFiles.h"
#include "levels/LevelGrid.h"
#include "puzzle/Board.h"
#include "puzzle/GameScene.h"

using namespace eng;

namespace {

// Points of a frame where the picture is opaque and even over `radius` pixels: a
// probe there does not depend on how the picture is filtered when scaled.
std::vector<Vec2> flatPoints(const SpriteFrame& frame, int radius) {
    const Texture& t = *frame.getTexture();
    Rect r = frame.getRect();
    auto px = [&](int u, int v) {
        const uint8_t* p = &t.pixels()[((static_cast<size_t>(r.minY()) + v) * t.getPixelsWide() + r.minX() + u) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    std::vector<Vec2> out;
    for (int v = radius; v < r.size.height - radius; v += 3)
        for (int u = radius; u < r.size.width - radius; u += 3) {
            Color4B c = px(u, v);
            bool flat = true;
            for (int dv = -radius; dv <= radius && flat; ++dv)
                for (int du = -radius; du <= radius && flat; ++du) {
                    Color4B n = px(u + du, v + dv);
                    flat = n.a == 255 && near(n, c, 6);
                }
            if (flat) out.push_back({static_cast<float>(u), static_cast<float>(v)});
        }
    return out;
}

Color4B framePixel(const SpriteFrame& frame, Vec2 uv) {
    const Texture& t = *frame.getTexture();
    size_t i = ((static_cast<size_t>(frame.getRect().minY() + uv.y)) * t.getPixelsWide() +
                static_cast<size_t>(frame.getRect().minX() + uv.x)) * 4;
    return {t.pixels()[i], t.pixels()[i + 1], t.pixels()[i + 2], t.pixels()[i + 3]};
}

class LevelShots : public RenderTest {
 protected:
    void SetUp() override {
        RenderTest::SetUp();
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
    }
    void TearDown() override {
        RenderTest::TearDown();
        Files::instance().reset();
    }

    // The layout formulas: the board cell (row, column) before centring, and the tray cell.
    Vec2 boardFormula(int i, int j) const {
        return {j * (0.75f * cw - 1) + (W - 9 * (0.75f * cw + 1) - 1 + cw) / 2,
                H - 100 - i * (ch - 1) - (j % 2 == 0 ? ch / 2 : 0)};
    }
    Vec2 trayFormula(int k, int x) const {
        return {0.5f * boardFormula(0, x).x, H / 2 - 250 + H / 6 - 35 - 0.5f * (k * (ch - 1) + (x % 2 == 0 ? ch / 2 : 0))};
    }

    // Every probe of `frame` drawn at `scale` around the world point `centre`; returns the misses.
    int probeCell(const Image& img, const std::string& frameName, Vec2 centre, float scale, const std::string& what) {
        SpriteFrame* frame = Stage::instance().spriteFrames().getSpriteFrameByName(frameName);
        EXPECT_TRUE(frame) << frameName;
        if (!frame) return 1;
        std::vector<Vec2> points = flatPoints(*frame, scale < 1 ? 4 : 2);
        EXPECT_GE(points.size(), 3u) << frameName << " has no even opaque area to probe";
        int misses = 0;
        Size s = frame->getOriginalSize();
        for (Vec2 uv : points) {
            Vec2 world = centre + Vec2{(uv.x + 0.5f - s.width / 2) * scale, (s.height / 2 - uv.y - 0.5f) * scale};
            Color4B seen = img.at(static_cast<int>(world.x), static_cast<int>(img.height - world.y));
            Color4B want = framePixel(*frame, uv);
            if (!near(seen, want, 14)) {
                ++misses;
                ADD_FAILURE() << what << " " << frameName << " at world " << world.x << "," << world.y << ": seen " << seen
                              << ", expected " << want;
            }
        }
        return misses;
    }

    float W = 800, H = 1280, cw = 0, ch = 0;
};

// The pictures below are taken at fixed frames, so the play screen's warm-up (which
// brings the curtains back) must keep to its frames however busy the machine is.
TEST_F(LevelShots, EachWarmUpPictureArrivesTheFrameAfterItIsAsked) {
    auto lv = levelfile::openLevel("CORAL", 40);
    ASSERT_TRUE(lv);
    Stage::instance().replaceScene(GameScene::createScene({"CORAL", 40, lv}));
    GameScene* game = GameScene::shown();
    ASSERT_TRUE(game);
    for (int frame = 1; frame <= GameScene::kWarmUpCount + 1; ++frame) {
        Stage::instance().step(1.0f / 60);
        EXPECT_EQ(game->warmUpRequests(), std::min(frame, GameScene::kWarmUpCount)) << "frame " << frame;
        EXPECT_EQ(game->warmUpLoads(), frame - 1) << "frame " << frame;
    }
}

TEST_F(LevelShots, BoardAndTrayWhereTheFormulasPutThem) {
    const std::string set = "CORAL";
    const int levelNumber = 40;
    for (Size window : {Size{800, 1280}, Size{800, 1067}, Size{800, 1422}}) {
        SCOPED_TRACE(window.height);
        startStage(window);
        saved::setInt(set, 0);  // the last window's solve stored the win: start unsolved again
        W = window.width;
        H = window.height;
        auto lv = levelfile::openLevel(set, levelNumber);
        ASSERT_TRUE(lv);
        Stage::instance().replaceScene(GameScene::createScene({set, levelNumber, lv}));
        for (int i = 0; i < 120; ++i) Stage::instance().step(1.0f / 60);  // the curtains sweep open and back
        ASSERT_TRUE(GameScene::shown() && GameScene::shown()->board());
        const Node& layer = *GameScene::shown()->board();
        Size cell = Stage::instance().spriteFrames().getSpriteFrameByName("Hexagonal.png")->getOriginalSize();
        cw = cell.width;
        ch = cell.height;
        for (int i = 0; i < 10; ++i) Stage::instance().step(1.0f / 60);

        // Tray: every piece letter at half size, at the formula's place.
        Image start = draw();
        levelfile::PiecesGrid pieces;
        levelfile::readPieces(lv.pieces, pieces);
        int probed = 0;
        for (int k = 0; k < pieces.rows; ++k)
            for (int x = 0; x < pieces.width(k); ++x)
                if (int c = pieces.at(k, x)) {
                    probeCell(start, hexColorFrame(c), layer.convertToWorldSpace(trayFormula(k, x)), 0.5f * layer.getScale(),
                              "tray piece");
                    ++probed;
                }
        EXPECT_GT(probed, 10);

        // Board: solved through the script runner, every cell shows its solution colour where the
        // formula, centred on (W / 2, 0.75 H − 50), puts it.
        runScript("solve\n", renderer.get());
        Image solved = draw();
        levelfile::BoardGrid board;
        levelfile::readBoard(lv.board, board);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < board.rows; ++i)
            for (int j = 0; j < board.width(i); ++j)
                if (board.at(i, j)) {
                    Vec2 p = boardFormula(i, j);
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
        Vec2 shift = Vec2{W / 2, 0.75f * H - 50} - Vec2{(minX + maxX) / 2, (minY + maxY) / 2};
        for (int i = 0; i < board.rows; ++i)
            for (int j = 0; j < board.width(i); ++j)
                if (int c = board.at(i, j))
                    probeCell(solved, hexColorFrame(c), layer.convertToWorldSpace(boardFormula(i, j) + shift), layer.getScale(),
                              "board cell");
        Stage::instance().reset();
    }
}

}  // namespace
