// Every script command against a small scene, through the engine's own events.
#include "AutomationFixture.h"

#include <fstream>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

// Runs script text through the fixture's run and compares what comes back: the touches and keys
// that reach listeners on the scene, the printed output, the files written and the failure text.
// SetUp adds those listeners, and each event they hear is appended to seen, so a test reads one
// ordered log of input. Tests that need nodes build them before the script runs, and a failed
// script leaves its reason in failure.
class Scripts : public AutomationTest {
 protected:
    void SetUp() override {
        // The base set-up has to come first, because the listeners below are attached to the scene
        // the fixture holds.
        AutomationTest::SetUp();
        auto* touches = TouchListener::create();
        touches->onTouchBegan = [this](Touch* t, Event*) { note("began", t); return true; };
        touches->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        Stage::instance().events().addListener(touches, scene);
        auto* keys = KeyboardListener::create();
        keys->onKeyReleased = [this](KeyCode k, Event*) { seen.push_back("key " + std::to_string(int(k))); };
        Stage::instance().events().addListener(keys, scene);
    }
    // Writes one entry such as "began 100,200 @31": the position in whole units, then the frame
    // count at that moment, so a test can check when an event came as well as where.
    void note(const char* what, Touch* t) {
        char s[64];
        std::snprintf(s, sizeof s, "%s %.0f,%.0f @%ld", what, t->getLocation().x, t->getLocation().y, frames);
        seen.push_back(s);
    }
    // The anchor is the middle, so at is the node's centre, measured in its parent's space; with
    // no parent given, the node goes straight onto the scene.
    Node* box(const std::string& name, Vec2 at, Size size, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setName(name);
        n->setAnchorPoint({0.5f, 0.5f});
        n->setContentSize(size);
        n->setPosition(at);
        (parent ? parent : scene)->addChild(n);
        return n;
    }
    std::vector<std::string> seen;
};

TEST_F(Scripts, WaitTapAndDragTakeSimulatedTime) {
    ASSERT_TRUE(run("wait 0.5\ntap 100 200\ndrag 0 0 60 30 0.05\n")) << failure;
    // The script starts after frame 1 and waits 30 frames; a tap presses and releases a frame
    // apart; a drag moves every frame and releases where it ends.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,200 @31", "ended 100,200 @32", "began 0,0 @32", "moved 20,10 @33",
                                               "moved 40,20 @34", "moved 60,30 @35", "ended 60,30 @35"}));
}

TEST_F(Scripts, TapNodeHitsTheCentreOfTheFrontMostVisibleOne) {
    Node* panel = box("panel", {400, 600}, {200, 100});
    box("ok", {20, 30}, {40, 20}, panel);                   // world centre: 300 + 20, 550 + 30
    box("ok", {700, 100}, {10, 10})->setVisible(false);     // in front, but hidden
    box("gone", {0, 0}, {10, 10})->setVisible(false);
    ASSERT_TRUE(run("tap-node ok\n")) << failure;
    EXPECT_EQ(seen.front(), "began 320,580 @1");
    EXPECT_FALSE(run("tap-node gone\n"));
    EXPECT_EQ(failure, "test.txt:1: tap-node gone: expected a visible node of that name, found only hidden ones");
    EXPECT_FALSE(run("echo a\ntap-node nothing\n"));
    EXPECT_EQ(failure, "test.txt:2: tap-node nothing: expected a visible node of that name, found none");
}

TEST_F(Scripts, ExpectationsPassOrStopWithWhatWasFound) {
    box("shown", {1, 1}, {1, 1});
    box("hidden", {1, 1}, {1, 1})->setVisible(false);
    // This node is never hidden itself; hiding its parent below is what makes the script count it
    // as hidden.
    box("inside", {1, 1}, {1, 1}, box("parent", {1, 1}, {1, 1}));
    scene->getChildByName("parent")->setVisible(false);
    SettingsStore::instance().setInt("PointOut", 3);
    SettingsStore::instance().setBool("musicOn", false);
    EXPECT_TRUE(run("expect-node shown visible\nexpect-node hidden hidden\nexpect-node inside hidden\n"
                    "expect-node nobody absent\nexpect-setting PointOut 3\nexpect-setting musicOn false\n"
                    "expect-scene Scene\n"))
        << failure;

    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"expect-node shown hidden", "test.txt:1: expected node shown hidden, found visible"},
        {"expect-node nobody visible", "test.txt:1: expected node nobody visible, found absent"},
        {"expect-setting PointOut 2", "test.txt:1: expected setting PointOut = 2, found 3"},
        {"expect-setting firstTime true", "test.txt:1: expected setting firstTime = true, found absent"},
        {"expect-setting musicOn 0", "test.txt:1: expected setting musicOn = 0, found absent"},  // a bool is no number
        {"expect-scene GameScene", "test.txt:1: expected scene GameScene, found Scene"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(run(c.script)) << c.script;
        EXPECT_EQ(failure, c.failure);
    }
    // A failure stops the script: nothing after it runs.
    EXPECT_FALSE(run("expect-node nobody visible\necho after\n"));
    EXPECT_EQ(out.str().find("after"), std::string::npos);
    EXPECT_NE(err.str().find("expected node nobody visible"), std::string::npos);
    EXPECT_TRUE(Stage::instance().isQuitRequested());
}

TEST_F(Scripts, KeysLifecycleEchoDumpAndScreenshot) {
    // 2 × 2 pixels of 4 bytes each take 16 bytes. The sprite is given no size of its own, so the
    // dump's size=(2.0,2.0) comes from this texture.
    Sprite* s = Sprite::createWithTexture(Stage::instance().textures().addTexture("w", 2, 2, std::vector<uint8_t>(16, 255)));
    s->setName("dot");
    s->setTag(7);
    s->setPosition(100, 50);
    scene->addChild(s, 3);
    std::string shot = (dir / "shot.png").string(), tree = (dir / "tree.txt").string();
    // The bare dump goes to the printed output and the one with a path to that file, so the two
    // are checked separately below.
    ASSERT_TRUE(run("key back\nbackground\nwait 0.1\nforeground\necho hello reef\ndump\ndump " + tree + "\nscreenshot " +
                    shot + "\n"))
        << failure;
    EXPECT_EQ(seen, (std::vector<std::string>{"key 6"}));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    std::string printed = out.str();
    EXPECT_EQ(printed.rfind("hello reef\n", 0), 0u);
    EXPECT_NE(printed.find("Scene name=\"\" tag=-1 pos=(0.0,0.0) size=(800.0,1280.0) visible=yes opacity=255 z=0\n"),
              std::string::npos);
    // The leading newline and two spaces pin the sprite to its own line, indented one level below
    // the scene; z=3 is the order given to addChild.
    EXPECT_NE(printed.find("\n  Sprite name=\"dot\" tag=7 pos=(100.0,50.0) size=(2.0,2.0) visible=yes opacity=255 z=3\n"),
              std::string::npos);
    std::ifstream dumped(tree);
    std::string first;
    std::getline(dumped, first);
    EXPECT_EQ(first.rfind("Scene name=", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST_F(Scripts, TheEndOfAScriptAsksTheProgramToQuit) {
    EXPECT_TRUE(run("echo done\n"));
    // No command in the script asks for this; reaching the end of it is enough.
    EXPECT_TRUE(Stage::instance().isQuitRequested());
}

}  // namespace
