// The labels a player must read on the text-heavy screens, drawn headless on the shortest
// window: each glyph's fill stands out 4.5:1 from what lies right round it (its outline, or
// the picture behind when there is none), and no label's x-height is under 14 pixels.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "ColourVision.h"
#include "RenderFixture.h"
#include "ScriptedFrames.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Files.h"
#include "engine/base/SettingsStore.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/ui/Text.h"
#include "home/StartScene.h"
#include "platform/SDKUtil.h"
#include "puzzle/GameScene.h"
#include "levels/LevelFiles.h"
#include "selection/DifficultyLevel.h"
#include "selection/LevelScene.h"
#include "selection/OverScene.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

struct Measure {
    double contrast = 0;  // at the ring's weakest fifth
    double xHeight = 0;  // pixels
    int fillPixels = 0;
};

class LabelContrast : public RenderTest {
 protected:
    void SetUp() override {
        RenderTest::SetUp();
        m_settingsDir = std::filesystem::temp_directory_path() / ("reef-labels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_settingsDir);
        SettingsStore::instance().open(m_settingsDir.string());
        Audio::instance().setBackend(std::make_unique<RecordingAudio>());
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        for (const char* p : {"CSBs", "fonts", "sounds", "Animations"}) Files::instance().addSearchPath(p);
        setTextRasterizer(createSdlText());
        SDKUtil::destroyInstance();
        startStage({800, 1067});
        Stage::instance().setSettledLoads(true);
    }
    void TearDown() override {
        RenderTest::TearDown();
        SDKUtil::destroyInstance();
        levelfile::LevelFiles::instance().clear();
        setTextRasterizer(nullptr);
        Audio::instance().setBackend(nullptr);
        Files::instance().reset();
        std::filesystem::remove_all(m_settingsDir);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Stage::instance().step(1.0f / 60);
    }
    static void collect(Node* node, std::vector<Text*>& out) {
        if (!node->isVisible()) return;
        if (auto* t = dynamic_cast<Text*>(node); t && !t->getString().empty()) out.push_back(t);
        for (Node* c : node->getChildren()) collect(c, out);
    }

    // The label's fill is found by its own colour; what lies right round it is the ring two pixels
    // out from the fill (past the glyphs' smoothed edge).
    static Measure measure(const Image& shot, Text& label) {
        Measure m;
        Rect box = label.getParent()->nodeToWorldTransform().applyToRect(label.getBoundingBox());
        int x0 = std::max(0, static_cast<int>(box.minX()) - 4), x1 = std::min(shot.width, static_cast<int>(box.maxX()) + 4);
        int y0 = std::max(0, shot.height - static_cast<int>(box.maxY()) - 4),
            y1 = std::min(shot.height, shot.height - static_cast<int>(box.minY()) + 4);
        if (x1 <= x0 || y1 <= y0) return m;
        int w = x1 - x0, h = y1 - y0;
        Color4B want = label.getStyle().color;
        std::vector<char> fill(static_cast<size_t>(w) * h, 0);
        auto lum = [&](int x, int y) {
            Color4B c = shot.at(x, y);
            const std::uint8_t rgb[3]{c.r, c.g, c.b};
            return colourvision::relativeLuminance(colourvision::toLinear(rgb));
        };
        std::vector<double> fills, ring;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = shot.at(x0 + x, y0 + y);
                if (std::abs(c.r - want.r) <= 24 && std::abs(c.g - want.g) <= 24 && std::abs(c.b - want.b) <= 24) {
                    fill[static_cast<size_t>(y) * w + x] = 1;
                    fills.push_back(lum(x0 + x, y0 + y));
                }
            }
        auto inFill = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && fill[static_cast<size_t>(y) * w + x]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (inFill(x, y)) continue;
                bool near1 = false, near2 = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (inFill(x + dx, y + dy)) (std::max(std::abs(dx), std::abs(dy)) == 1 ? near1 : near2) = true;
                if (near2 && !near1) ring.push_back(lum(x0 + x, y0 + y));
            }
        m.fillPixels = static_cast<int>(fills.size());
        if (fills.empty() || ring.empty()) return m;
        auto median = [](std::vector<double>& v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        // Judged where the surround is weakest: a thin outline or a one-sided shadow leaves part of
        // the ring on the picture behind, and that part must read too.
        double a = median(fills);
        std::vector<double> ratios;
        for (double b : ring) ratios.push_back((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 5, ratios.end());
        m.contrast = ratios[ratios.size() / 5];

        // The x-height: the letter x set in the label's font at the size it is drawn on screen.
        Affine t = label.nodeToWorldTransform();
        TextStyle plain;
        plain.fontFile = label.getStyle().fontFile;
        plain.size = label.getStyle().size * std::hypot(t.c, t.d) * shot.width / 800.0f;
        TextPicture x;
        if (textRasterizer().rasterize("x", plain, x)) {
            int rows = 0;
            for (int v = 0; v < x.image.height; ++v) {
                bool inked = false;
                for (int u = 0; u < x.image.width && !inked; ++u) inked = x.image.at(u, v).a > 127;
                rows += inked;
            }
            m.xHeight = rows;
        }
        return m;
    }

    void expectLegible(const char* screen, const std::vector<Text*>& labels) {
        Image shot = draw();
        ASSERT_FALSE(labels.empty()) << screen;
        for (Text* label : labels) {
            Measure m = measure(shot, *label);
            const std::string& what = label->getString();
            ASSERT_GT(m.fillPixels, 30) << screen << ": \"" << what << "\" not found in its own colour";
            EXPECT_GE(m.contrast, 4.5) << screen << ": \"" << what << "\"";
            EXPECT_GE(m.xHeight, 14) << screen << ": \"" << what << "\"";
        }
    }

    std::filesystem::path m_settingsDir;
};

TEST_F(LabelContrast, HomeScreen) {
    Stage::instance().replaceScene(StartScene::createScene());
    frames(90);
    auto* home = dynamic_cast<StartScene*>(Stage::instance().getRunningScene()->getChildren().front());
    ASSERT_TRUE(home && home->m_root);
    std::vector<Text*> labels;
    collect(home->m_root, labels);
    EXPECT_GE(labels.size(), 8u);
    expectLegible("home", labels);
}

TEST_F(LabelContrast, SetCardsAndLevelGrid) {
    Stage::instance().replaceScene(LevelScene::createScene(false));
    frames(60);
    std::vector<Text*> labels;
    for (Node* c : Stage::instance().getRunningScene()->getChildren()) collect(c, labels);
    std::erase_if(labels, [](Text* t) {  // the cards of the next page wait off screen
        return t->getParent()->convertToWorldSpace(t->getPosition()).x > 800;
    });
    EXPECT_GE(labels.size(), 13u);  // the title, and a name and a piece range on each of six cards
    expectLegible("set cards", labels);

    Scene* grid = Scene::create();
    grid->addChild(DifficultyLevel::creatWithHard("PRAWN", 0));
    Stage::instance().replaceScene(grid);
    frames(60);
    labels.clear();
    collect(Stage::instance().getRunningScene(), labels);
    expectLegible("level grid", labels);
}

TEST_F(LabelContrast, Results) {
    auto lv = levelfile::openLevel("PRAWN", 1);
    ASSERT_TRUE(lv);
    Stage::instance().replaceScene(GameScene::createScene(1, lv.board, lv.pieces, "PRAWN", false, ""));
    frames(120);
    runScript("solve\nwait 4\n", renderer.get());
    OverScene* results = nullptr;
    for (Node* c : GameScene::_gameScene->getChildren())
        if (auto* o = dynamic_cast<OverScene*>(c)) results = o;
    ASSERT_TRUE(results);
    std::vector<Text*> labels;
    for (const char* name : {"title", "caption"}) {
        auto* t = dynamic_cast<Text*>(results->findByName(name));
        ASSERT_TRUE(t) << name;
        labels.push_back(t);
    }
    expectLegible("results", labels);
}

}  // namespace
