// Every text a player must read, on every screen and dialog at the three window shapes, measured
// on the drawn frame: each text's letters stand out 4.5:1 from what lies right round them (their
// outline, or the picture behind when there is none; 3:1 for letters of 24 pixels x-height or
// more), and no text's x-height is under 14 pixels. Bitmap-font texts count alike.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "RenderFixture.h"
#include "ScriptedFrames.h"
#include "app/Calendar.h"
#include "app/ErrorScene.h"
#include "app/Navigation.h"
#include "app/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Files.h"
#include "engine/base/SettingsStore.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/SettingsLayer.h"
#include "levels/LevelFiles.h"
#include "platform/SDKInterface.h"
#include "platform/SDKUtil.h"
#include "puzzle/GameScene.h"
#include "rewards/HintRewardDialog.h"
#include "rewards/RescueLayer.h"
#include "rewards/StarsNeededDialog.h"
#include "selection/LevelGridLayer.h"
#include "selection/LevelScene.h"
#include "selection/ResultsLayer.h"

using namespace eng;

namespace {

constexpr const char* kFont = "CSBs/jianti.TTF";  // Comfortaa Bold, which the bitmap fonts are painted from

struct Measure {
    double contrast = 0;  // at the surround's weakest fifth
    double xHeight = 0;   // pixels
    // Stays 0 when the label lies outside the shot or its colour is not found; expectLegible
    // checks it first, since the contrast then means nothing.
    int fillPixels = 0;
};

// A window shape and a screen or dialog opened on it; `open` returns the node whose texts are read
// (a dialog's own layer, so that the dimmed screen behind it is left out).
struct Screen {
    const char* name;
    std::function<Node*(SdlRenderer*)> open;
};

Node* running() { return Stage::instance().getRunningScene(); }

void frames(int n) {
    for (int i = 0; i < n; ++i) Stage::instance().step(1.0f / 60);
}

template <typename T>
T* layerOf(Node* parent) {
    for (Node* c : parent ? parent->getChildren() : std::vector<Node*>{})
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

Node* playScreen(int level = 1) {
    auto lv = levelfile::openLevel("PRAWN", level);
    if (!lv || !navigation::goLevel({"PRAWN", level, lv})) return nullptr;
    frames(150);
    return GameScene::shown();
}

Node* homeScreen(SdlRenderer* = nullptr) {
    navigation::goHome();
    frames(90);
    return running();
}

// Opens a dialog of type T over `host` and reads that dialog.
template <typename T>
Node* dialogOver(Node* host, const std::function<void(Node*)>& open) {
    if (!host) return nullptr;
    open(host);
    frames(120);
    return layerOf<T>(host);
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"home", homeScreen},
        {"sets", [](SdlRenderer*) { navigation::goLevelChoice(false); frames(90); return running(); }},
        {"hardSets", [](SdlRenderer*) { navigation::goLevelChoice(true); frames(90); return running(); }},
        {"grid", [](SdlRenderer*) {
             navigation::goLevelChoice(false, "PRAWN");
             frames(120);
             return static_cast<Node*>(layerOf<LevelGridLayer>(layerOf<LevelScene>(running())));
         }},
        {"play", [](SdlRenderer*) { return playScreen(); }},
        {"results", [](SdlRenderer* renderer) {
             if (!playScreen()) return static_cast<Node*>(nullptr);
             runScript("solve\nwait 4\n", renderer);
             return static_cast<Node*>(layerOf<ResultsLayer>(GameScene::shown()));
         }},
        {"rescue", [](SdlRenderer* renderer) {
             saved::setInt(keys::setProgressKey("PRAWN"), 79);
             if (!playScreen(80)) return static_cast<Node*>(nullptr);
             runScript("solve\nwait 14\n", renderer);  // the fish is freed and brings its reward
             return static_cast<Node*>(layerOf<RescueLayer>(GameScene::shown()));
         }},
        {"shop", [](SdlRenderer*) { navigation::goShop(); frames(120); return running(); }},
        {"settings", [](SdlRenderer*) { return dialogOver<SettingsLayer>(homeScreen(), [](Node* host) { navigation::openSettings(host, 100); }); }},
        {"signIn", [](SdlRenderer*) {
             saved::set(keys::continueDay, 2);
             saved::set(keys::lastDailyDay, Calendar::getInstance()->todayValue() - 1);
             navigation::goSignIn();
             frames(150);
             return running();
         }},
        {"signInByVideo", [](SdlRenderer*) {
             SDKInterface::setRewardReadyWithoutPlatform(true);
             navigation::goSignIn();
             frames(240);
             return running();
         }},
        {"dailyPuzzles", [](SdlRenderer*) { navigation::goDailyPuzzles(); frames(120); return running(); }},
        {"achievements", [](SdlRenderer*) {
             // Rows in all three states: claimed, reached and open with some progress.
             saved::setInt("achive_UNLOCK_EASY", 2);
             saved::setInt("achive_UNLOCK_NORMAL", 1);
             saved::setInt("progress_UNLOCK_HARD", 7);
             navigation::goAchievements(navigation::Back::home);
             frames(150);
             return running();
         }},
        {"hintsReceived", [](SdlRenderer*) {
             return dialogOver<HintRewardDialog>(homeScreen(), [](Node* host) {
                 navigation::showHintsReceived(host, 100, 3, navigation::HintSource::signIn);
             });
         }},
        {"lockedSet", [](SdlRenderer*) {
             navigation::goLevelChoice(false);
             frames(60);
             return dialogOver<StarsNeededDialog>(running(), [](Node* host) {
                 navigation::showStarsNeeded(host, 100, 12, navigation::StarsPrompt::secondClose);
             });
         }},
        {"error", [](SdlRenderer*) { ErrorScene::show("CSBs/HomeScene.csb"); frames(2); return running(); }},
    };
    return all;
}

struct Case {
    size_t screen;
    int height;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(screens()[info.param.screen].name) + "_800x" + std::to_string(info.param.height);
}

size_t screenNamed(const std::string& name) {
    size_t i = 0;
    while (i + 1 < screens().size() && screens()[i].name != name) ++i;
    return i;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (size_t s = 0; s < screens().size(); ++s)
        for (int h : {1280, 1067, 1422}) cases.push_back({s, h});
    return cases;
}

class Legibility : public RenderTest, public ::testing::WithParamInterface<Case> {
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
        ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2025, 3, 12));
        startStage({800, static_cast<float>(GetParam().height)});
    }
    void TearDown() override {
        RenderTest::TearDown();
        SDKUtil::destroyInstance();
        SDKInterface::setRewardReadyWithoutPlatform(false);
        Calendar::getInstance()->setClock({});
        ErrorScene::clear();
        levelfile::LevelFiles::instance().clear();
        setTextRasterizer(nullptr);
        Audio::instance().setBackend(nullptr);
        Files::instance().reset();
        std::filesystem::remove_all(m_settingsDir);
    }

    // Texts wholly inside the window and inside every clipping area above them, drawn at all.
    static void collect(Node* node, std::vector<Node*>& out) {
        if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
        auto* text = dynamic_cast<Text*>(node);
        auto* bitmap = dynamic_cast<BitmapText*>(node);
        if (((text && !text->getString().empty()) || (bitmap && !bitmap->glyphs().empty())) && shownWhole(*node))
            out.push_back(node);
        for (Node* c : node->getChildren()) collect(c, out);
    }
    static Rect worldBox(const Node& node) {
        return node.getParent()->nodeToWorldTransform().applyToRect(node.getBoundingBox());
    }
    static bool shownWhole(const Node& node) {
        Rect box = worldBox(node);
        Size win = Stage::instance().getWinSize();
        auto inside = [&](Rect area) {
            return box.minX() >= area.minX() - 1 && box.maxX() <= area.maxX() + 1 && box.minY() >= area.minY() - 1 &&
                   box.maxY() <= area.maxY() + 1;
        };
        if (!inside({0, 0, win.width, win.height})) return false;
        for (const Node* up = node.getParent(); up && up->getParent(); up = up->getParent())
            if ((dynamic_cast<const ScrollView*>(up) || dynamic_cast<const ClippingNode*>(up)) && !inside(worldBox(*up)))
                return false;
        return true;
    }

    // Bubbles drift over everything for a moment; the texts are judged on what stays behind them.
    static void hideBubbles(Node* node) {
        if (dynamic_cast<ParticleSystem*>(node)) node->setVisible(false);
        for (Node* c : node->getChildren()) hideBubbles(c);
    }

    // Whether `after` is `before` darkened alike in every channel, as under a text's soft shadow.
    static bool shaded(Color4B after, Color4B before) {
        double r = (after.r + 1.0) / (before.r + 1.0), g = (after.g + 1.0) / (before.g + 1.0),
               b = (after.b + 1.0) / (before.b + 1.0);
        return std::max({r, g, b}) < 0.97 && std::max({r, g, b}) - std::min({r, g, b}) < 0.08;
    }

    static double luminance(Color4B c) {
        const std::uint8_t rgb[3]{c.r, c.g, c.b};
        return colourvision::relativeLuminance(colourvision::toLinear(rgb));
    }

    // The x-height of Comfortaa Bold at `size` pixels.
    static double xHeightAt(float size) {
        TextStyle plain;
        plain.fontFile = kFont;
        plain.size = size;
        TextPicture x;
        if (!textRasterizer().rasterize("x", plain, x)) return 0;
        int rows = 0;
        for (int v = 0; v < x.image.height; ++v) {
            bool inked = false;
            for (int u = 0; u < x.image.width && !inked; ++u) inked = x.image.at(u, v).a > 127;
            rows += inked;
        }
        return rows;
    }

    // The colours of a bitmap text's fill: the lighter half of the opaque pixels of its glyphs in
    // the font's page (the fonts are light letters in a dark outline), in buckets of 16 levels a
    // channel, widened by one bucket for the blends of scaled drawing.
    static std::vector<char> fillColours(const BitmapText& text, Color3B tint) {
        std::vector<Color4B> opaque;
        for (const BitmapText::Placed& g : text.glyphs()) {
            const Texture* page = text.getFont()->page(g.page);
            if (!page) continue;
            for (int y = static_cast<int>(g.source.minY()); y < static_cast<int>(g.source.maxY()); ++y)
                for (int x = static_cast<int>(g.source.minX()); x < static_cast<int>(g.source.maxX()); ++x) {
                    const std::uint8_t* p = &page->pixels()[(static_cast<size_t>(y) * page->getPixelsWide() + x) * 4];
                    if (p[3] == 255)
                        opaque.push_back({static_cast<std::uint8_t>(p[0] * tint.r / 255), static_cast<std::uint8_t>(p[1] * tint.g / 255),
                                          static_cast<std::uint8_t>(p[2] * tint.b / 255), 255});
                }
        }
        double darkest = 1, lightest = 0;
        for (Color4B c : opaque) darkest = std::min(darkest, luminance(c)), lightest = std::max(lightest, luminance(c));
        std::vector<char> buckets(16 * 16 * 16, 0);
        for (Color4B c : opaque) {
            if (luminance(c) < (darkest + lightest) / 2) continue;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dg = -1; dg <= 1; ++dg)
                    for (int db = -1; db <= 1; ++db) {
                        int r = c.r / 16 + dr, g = c.g / 16 + dg, b = c.b / 16 + db;
                        if (r >= 0 && g >= 0 && b >= 0 && r < 16 && g < 16 && b < 16) buckets[static_cast<size_t>((r * 16 + g) * 16 + b)] = 1;
                    }
        }
        return buckets;
    }

    // The letters' pixels are those in the text's fill colours that it changes in the frame (a
    // bitmap font's, clearly and not only darkened: its soft shadow shades the picture round it); a
    // fill over a picture of its own colour changes nothing there, and that part of the picture
    // counts as surround. What lies right round them is the ring two pixels out (past the smoothed edge).
    Measure measure(const Image& shot, Node& label) {
        Measure m;
        Rect box = worldBox(label);
        int x0 = std::max(0, static_cast<int>(box.minX()) - 6), x1 = std::min(shot.width, static_cast<int>(box.maxX()) + 6);
        int y0 = std::max(0, shot.height - static_cast<int>(box.maxY()) - 6),
            y1 = std::min(shot.height, shot.height - static_cast<int>(box.minY()) + 6);
        if (x1 <= x0 || y1 <= y0) return m;
        label.setVisible(false);
        Image without = draw();
        label.setVisible(true);
        int w = x1 - x0, h = y1 - y0;
        auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
        std::vector<char> changed(static_cast<size_t>(w) * h, 0), fill(changed.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B a = shot.at(x0 + x, y0 + y), b = without.at(x0 + x, y0 + y);
                int change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                changed[index(x, y)] = change <= 12 ? 0 : change <= 48 || shaded(a, b) ? 1 : 2;
            }
        std::vector<double> fills;
        auto* text = dynamic_cast<Text*>(&label);
        auto* bitmap = dynamic_cast<BitmapText*>(&label);
        std::vector<char> bitmapFill = bitmap ? fillColours(*bitmap, label.getDisplayedColor()) : std::vector<char>{};
        Color4B want{};
        if (text) {
            Color3B tint = label.getDisplayedColor();
            Color4B c = text->getStyle().color;
            want = {static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
                    static_cast<std::uint8_t>(c.b * tint.b / 255), 255};
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = shot.at(x0 + x, y0 + y);
                bool inFill = text ? std::abs(c.r - want.r) <= 24 && std::abs(c.g - want.g) <= 24 &&
                                         std::abs(c.b - want.b) <= 24
                                   : bitmapFill[static_cast<size_t>(((c.r / 16) * 16 + c.g / 16) * 16 + c.b / 16)];
                if (!inFill || changed[index(x, y)] < (text ? 1 : 2)) continue;
                fill[index(x, y)] = 1;
                fills.push_back(luminance(c));
            }
        auto inFill = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && fill[index(x, y)]; };
        std::vector<double> ring;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (inFill(x, y)) continue;
                bool near1 = false, near2 = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (inFill(x + dx, y + dy)) (std::max(std::abs(dx), std::abs(dy)) == 1 ? near1 : near2) = true;
                if (near2 && !near1) ring.push_back(luminance(shot.at(x0 + x, y0 + y)));
            }
        m.fillPixels = static_cast<int>(fills.size());
        if (fills.empty() || ring.empty()) return m;
        // Judged where the surround is weakest: a thin outline or a one-sided shadow leaves part of
        // the ring on the picture behind, and that part must read too.
        std::nth_element(fills.begin(), fills.begin() + fills.size() / 2, fills.end());
        double a = fills[fills.size() / 2];
        std::vector<double> ratios;
        for (double b : ring) ratios.push_back((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 5, ratios.end());
        m.contrast = ratios[ratios.size() / 5];

        // The x-height: the letter x at the size the text is drawn on screen; a bitmap font's size
        // follows from its line height, set in the same face.
        Affine t = label.nodeToWorldTransform();
        float scale = std::hypot(t.c, t.d) * static_cast<float>(shot.width) / 800.0f;
        float size = text ? text->getStyle().size : 0;
        if (bitmap && bitmap->getFont()) {
            TextStyle probe;
            probe.fontFile = kFont;
            probe.size = 100;
            size = bitmap->getFont()->lineHeight() * 100 / measureText("Hx", probe).height;
        }
        m.xHeight = xHeightAt(size * scale);
        return m;
    }

    static std::string textOf(Node& label) {
        if (auto* t = dynamic_cast<Text*>(&label)) return t->getString();
        return dynamic_cast<BitmapText&>(label).getString();
    }

    std::filesystem::path m_settingsDir;
};

TEST_P(Legibility, EveryTextReadsOnItsScreen) {
    const Screen& screen = screens()[GetParam().screen];
    Node* root = screen.open(renderer.get());
    ASSERT_TRUE(root) << screen.name << " did not open";
    std::vector<Node*> labels;
    collect(root, labels);
    ASSERT_FALSE(labels.empty()) << screen.name;
    hideBubbles(running());
    Image shot = draw();
    if (const char* dir = std::getenv("REEF_LEGIBILITY_SHOTS"))  // to look at what was measured
        savePng(shot, std::string(dir) + "/" + screen.name + "-800x" + std::to_string(GetParam().height) + ".png");
    for (Node* label : labels) {
        Measure m = measure(shot, *label);
        const std::string what = screen.name + std::string(": \"") + textOf(*label) + "\"";
        EXPECT_GT(m.fillPixels, 30) << what << " not found in its own fill";
        EXPECT_GE(m.contrast, m.xHeight >= 24 ? 3.0 : 4.5) << what << ", x-height " << m.xHeight;
        EXPECT_GE(m.xHeight, 14) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, Legibility, ::testing::ValuesIn(allCases()), caseName);

// On every set card the star (or padlock) stands below the piece range, not into its letters.
using SetCards = Legibility;

TEST_P(SetCards, TheStarStandsClearOfThePieceRange) {
    auto* levels = layerOf<LevelScene>(screens()[GetParam().screen].open(renderer.get()));
    ASSERT_TRUE(levels);
    ASSERT_FALSE(levels->setButtons().empty());
    for (Button* card : levels->setButtons()) {
        Text* range = nullptr;
        Sprite* star = nullptr;
        for (Node* c : card->getChildren()) {
            if (auto* t = dynamic_cast<Text*>(c); t && t->getString().starts_with("Pieces")) range = t;
            if (auto* p = dynamic_cast<Sprite*>(c)) star = p;
        }
        ASSERT_TRUE(range && star) << card->getName();
        EXPECT_LE(worldBox(*star).maxY(), worldBox(*range).minY()) << card->getName();
    }
}

INSTANTIATE_TEST_SUITE_P(BothGroups, SetCards,
                         ::testing::Values(Case{screenNamed("sets"), 1280}, Case{screenNamed("sets"), 1067},
                                           Case{screenNamed("sets"), 1422}, Case{screenNamed("hardSets"), 1067}),
                         caseName);

}  // namespace
