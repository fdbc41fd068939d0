// Touch targets as on the smallest phone: on every screen, once it has settled, each thing
// that takes touches does so on a fingertip's square at least; while a screen moves into
// place, a tap does nothing.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "app/Navigation.h"
#include "engine/ui/Button.h"
#include "home/HomeScene.h"
#include "kit/Kit.h"
#include "rewards/DailyScene.h"

using namespace eng;

namespace {

class TouchTargets : public DatedPlayScreenTest {
 protected:
    void SetUp() override {
        DatedPlayScreenTest::SetUp();
        saved::set(keys::starNumber, 200);  // every home button open
        saved::set(keys::pointOut, 3);
        videosReady(true);
    }
    static Vec2 centre(Widget* w) {
        Size s = w->getContentSize();
        return w->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // The widgets under `n` that take a touch at their centre now (not those scrolled out of view).
    static void collect(Node* n, std::vector<Widget*>& out) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isTouchEnabled() && w->isEnabled() && w->isRunning() && w->hitTest(centre(w))) out.push_back(w);
        for (Node* c : n->getChildren()) collect(c, out);
    }
    // Where a centred fingertip square misses the widget's touch box: its corners and edge middles.
    static std::string misses(Widget* w) {
        Vec2 c = centre(w);
        const float r = kit::kFingerPoints / 2 - 0.5f;
        std::string out;
        for (float dx : {-r, 0.0f, r})
            for (float dy : {-r, 0.0f, r})
                if (!w->hitTest(c + Vec2(dx, dy))) out += " (" + std::to_string(int(dx)) + "," + std::to_string(int(dy)) + ")";
        return out;
    }
};

TEST_F(TouchTargets, EveryButtonOnEveryScreenTakesAFingertipSquare) {
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    auto home = [] { navigation::goHome(); };
    const Screen screens[] = {
        {"home", home},
        {"settings", [&] { home(); frames(2); navigation::openSettings(running(), 10000); }},
        {"stars needed", [&] {
             home();
             frames(2);
             navigation::showStarsNeeded(running(), 10000, 20, navigation::StarsPrompt::secondClose);
         }},
        {"basic sets", [] { navigation::goLevelChoice(false); }},
        {"difficult sets", [] { navigation::goLevelChoice(true); }},
        {"level grid", [] { navigation::goLevelChoice(false, "PRAWN"); }},
        {"sign-in", [] { navigation::goSignIn(); }},
        {"shop", [] { navigation::goShop(); }},
        {"achievements", [] { navigation::goAchievements(navigation::Back::home); }},
        {"daily puzzles", [] { navigation::goDailyPuzzles(); }},
        {"play", [this] { play("PRAWN", 1); }},
        {"results with the video offer", [this] { navigation::showResults(play("PRAWN", 1), 100, "PRAWN", 1, {}); }},
        {"results", [this] {
             saved::set(keys::starNumber, 5);
             navigation::showResults(play("PRAWN", 1), 100, "PRAWN", 1, {});
         }},
        {"hints received",
         [this] { navigation::showHintsReceived(play("PRAWN", 1), 100, 2, navigation::HintSource::signIn); }},
        {"rescue", [this] { navigation::showRescue(play("PRAWN", 80), 100, "PRAWN", 3, {}); }},
    };
    for (float height : {1067.0f, 1280.0f, 1422.0f})
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::string(screen.name) + " at 800 x " + std::to_string(int(height)));
        window(height);
        saved::set(keys::starNumber, 200);
        screen.open();
        frames(700);  // every entry move and pop-in over, and the rescue's chest open
        std::vector<Widget*> targets;
        collect(Stage::instance().getRunningScene(), targets);
        EXPECT_FALSE(targets.empty());
        for (Widget* w : targets) {
            Size s = w->getContentSize();
            EXPECT_EQ(misses(w), "") << w->getName() << " " << s.width << " x " << s.height << " scale " << w->getScale();
        }
    }
}

// While a screen moves in, a tap on a button as it passes, or where it comes to rest, does
// nothing at all (no other button passing under the finger takes it either); a tap where it
// rests, once the screen has settled, acts.
TEST_F(TouchTargets, ATapWhileTheScreenMovesInDoesNothingAndActsOnceItHasSettled) {
    struct Case {
        const char* screen;
        std::function<Node*()> open;  // the screen, just opened
        std::function<Widget*(Node*)> button;
        std::function<bool()> acted;
        int framesIn = 20;  // a third of a second: a third of the way in
    };
    auto home = [] {
        Stage::instance().replaceScene(HomeScene::createScene());
        return running();
    };
    auto named = [](const char* name) {
        return [name](Node* screen) { return dynamic_cast<Widget*>(screen->findByName(name)); };
    };
    auto clicked = [this] {
        const std::vector<std::string> played = audio->effects();
        return std::find(played.begin(), played.end(), "Audio/click.mp3") != played.end();
    };
    const Case cases[] = {
        {"home", home, named("Button_2_0_1"), [] { return running()->getChildByName("set") != nullptr; }},
        {"settings",
         [&] {
             Node* screen = home();
             frames(61);
             navigation::openSettings(screen, 10000);
             return screen->getChildByName("set");
         },
         named("btnSound"), [] { return !saved::get(keys::soundOn); }, 6},
        {"sign-in",
         [] {
             navigation::goSignIn();
             frames(1);
             return running();
         },
         [](Node* screen) { return static_cast<Widget*>(static_cast<DailyScene*>(screen)->dayButton(0)); },
         [] { return saved::get(keys::pointOut) == 3 + DailyScene::dailyRewards[0]; }},
        {"shop",
         [] {
             navigation::goShop();
             frames(1);
             return running();
         },
         named("Button_1"), [] { return SDKUtil::getInstance()->hasOutstandingVideo(); }},
        {"achievements",
         [] {
             navigation::goAchievements(navigation::Back::home);
             frames(1);
             return running();
         },
         named("Button_1"), clicked},
        {"daily puzzles",
         [] {
             navigation::goDailyPuzzles();
             frames(1);
             return running();
         },
         named("Button_1"), clicked},
    };
    auto& events = Stage::instance().events();
    auto tapAt = [&](Vec2 at) {
        events.dispatchTouch(TouchPhase::began, at);
        events.dispatchTouch(TouchPhase::ended, at);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Widget* button = c.button(c.open());
        ASSERT_NE(button, nullptr);
        frames(70);
        const Vec2 resting = centre(button);

        saved::set(keys::soundOn, true);
        saved::set(keys::pointOut, 3);
        SDKUtil::destroyInstance();
        Node* screen = c.open();
        frames(c.framesIn);
        size_t children = screen->getChildren().size();
        audio->clear();
        tapAt(centre(c.button(screen)));  // on the button as it passes
        tapAt(resting);
        frames(1);
        EXPECT_FALSE(c.acted());
        EXPECT_TRUE(audio->effects().empty()) << "no button took the tap";
        EXPECT_EQ(screen->getChildren().size(), children) << "no dialog opened";
        frames(50);
        audio->clear();
        tapAt(resting);
        frames(1);
        EXPECT_TRUE(c.acted());
    }
}

}  // namespace
