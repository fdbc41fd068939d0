/*
 * Checks the button press feedback, the panel pop-in and pop-out, the modal layer's touch blocking
 * and the text tables, each on a real stage. Nothing runs on wall time: a test builds nodes under
 * the running scene, calls a helper, then steps the stage frame by frame and reads scale, opacity
 * or colour at known moments. Sound goes to a recording backend, so a click is checked as an entry
 * in its effects list. The stage, the audio and the files are process-wide singletons, which is
 * why the fixture sets them up and clears them around every test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempSettings.h"
#include "app/AudioPlayer.h"
#include "app/BaseLayer.h"
#include "app/TextTable.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/audio/recording/RecordingAudio.h"
#include "engine/base/Files.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "kit/Kit.h"

using namespace eng;

namespace {

class UiHelpers : public ::testing::Test {
 protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingAudio>();
        // The raw pointer has to be taken before the move: the audio singleton owns the backend
        // afterwards, and the pointer is good only while that backend stays installed.
        audio = rec.get();
        Audio::instance().setBackend(std::move(rec));
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        Files::instance().addSearchPath(REEF_TEST_DATA);
        stage(1280);
    }
    void TearDown() override {
        Stage::instance().reset();
        Audio::instance().setBackend(nullptr);
        Files::instance().reset();
    }
    // Starts over with an empty running scene in a window 800 wide. The reset drops the previous
    // scene, so nodes made before a second call must not be used after it.
    void stage(float height) {
        Stage& s = Stage::instance();
        s.reset();
        s.setView("test", {800, height});
        scene = Scene::create();
        s.runWithScene(scene);
    }
    // Steps are a fixed 1/60 s, so 6 frames are 0.1 s of animation.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Stage::instance().step(1.0f / 60);
    }
    TempSettings settings{"ui-helpers"};
    RecordingAudio* audio = nullptr;
    Scene* scene = nullptr;
};

TEST_F(UiHelpers, PressFeedbackSinksTintsSparklesAndClicks) {
    Sprite* button = Sprite::create();
    button->setContentSize({100, 60});
    scene->addChild(button);
    // The last argument is the resting scale that the press factors multiply: 0.85 * 2 = 1.7 when
    // sunk, 0.92 * 2 = 1.84 on the rebound.
    kit::pressFeedback(button, TouchPhase::began, 2.0f);
    EXPECT_EQ(button->getColor(), (Color3B{250, 250, 255}));
    EXPECT_EQ(audio->effects(), std::vector<std::string>{"Audio/click.mp3"});
    int sparkles = 0;
    for (Node* c : button->getChildren()) sparkles += dynamic_cast<ParticleSystem*>(c) != nullptr;
    EXPECT_EQ(sparkles, 1);
    frames(6);
    EXPECT_NEAR(button->getScale(), 0.85f * 2, 1e-4);
    frames(6);
    EXPECT_NEAR(button->getScale(), 0.92f * 2, 1e-4);
    frames(6);
    EXPECT_NEAR(button->getScale(), 0.85f * 2, 1e-4);  // stays pressed in
    kit::pressFeedback(button, TouchPhase::ended, 2.0f);
    // Read with no frame stepped, so the release must restore the scale at once rather than
    // animate it.
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
    frames(120);
    EXPECT_EQ(button->getChildrenCount(), 0u);  // finished sparkles go away
}

TEST_F(UiHelpers, ACancelledPressBouncesBackAndSoundOffStaysSilent) {
    AudioPlayer::instance->setSoundOn(false);
    Sprite* button = Sprite::create();
    scene->addChild(button);
    kit::pressFeedback(button, TouchPhase::began, 1.0f);
    // Three frames are half of the 0.1 s sink, so the cancel arrives while the press is still
    // moving. The scale must jump back to 1, then dip to 0.85 and return over the next 12 frames.
    frames(3);
    kit::pressFeedback(button, TouchPhase::cancelled, 1.0f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    frames(6);
    EXPECT_NEAR(button->getScale(), 0.85f, 1e-4);
    frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_TRUE(audio->effects().empty());
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
}

TEST_F(UiHelpers, PopInEndsAtTheShortWindowScale) {
    // Windows shorter than 1280 shrink the panel in proportion, 1136 / 1280 = 0.8875, while taller
    // ones stay at 1. The overshoot scales too: 1.1 * 0.8875 = 0.97625 at frame 9.
    for (auto [height, scale] : {std::pair{1280.0f, 1.0f}, {1136.0f, 0.8875f}, {1422.0f, 1.0f}}) {
        stage(height);
        Node* panel = Node::create();
        scene->addChild(panel);
        kit::popIn(panel);
        EXPECT_EQ(panel->getOpacity(), 0);
        frames(9);
        EXPECT_NEAR(panel->getScale(), 1.1f * scale, 1e-4);
        EXPECT_EQ(panel->getOpacity(), 255);
        frames(6);
        EXPECT_NEAR(panel->getScale(), scale, 1e-4) << height;
    }
}

TEST_F(UiHelpers, PopOutRemovesThePanelAfterItsDelay) {
    Node* dialog = Node::create();
    scene->addChild(dialog);
    Node* panel = Node::create();
    dialog->addChild(panel);
    // A plain pointer would dangle once the panel is removed; the weak one turns empty instead.
    // The panel is already invisible at frame 12 but still exists, and is gone by frame 19.
    WeakPtr<Node> weak(panel);
    kit::popOut(dialog, panel);
    frames(12);
    EXPECT_NEAR(panel->getScale(), 0.7f, 1e-4);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_TRUE(weak);
    frames(7);
    EXPECT_FALSE(weak);
}

TEST_F(UiHelpers, TheModalLayerSwallowsTouchesBelowItButNotItsOwnWidgets) {
    int below = 0, own = 0;
    auto listen = [](Node* n, int& count) {
        auto* l = TouchListener::create();
        // The listener does no position check and counts any touch that reaches it, so a zero
        // count means the touch was stopped on the way, not that it missed.
        l->onTouchBegan = [&count](Touch*, Event*) { ++count; return true; };
        Stage::instance().events().addListener(l, n);
    };
    Node* underneath = Node::create();
    scene->addChild(underneath);
    listen(underneath, below);
    BaseLayer* dialog = BaseLayer::create();
    scene->addChild(dialog, 10);
    Node* button = Node::create();
    dialog->addChild(button, 5);
    listen(button, own);
    Stage::instance().events().dispatchTouch(TouchPhase::began, {10, 10});
    Stage::instance().events().dispatchTouch(TouchPhase::ended, {10, 10});
    EXPECT_EQ(own, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(UiHelpers, TextLookupWithMissingFileOrKey) {
    EXPECT_EQ(texttable::get("UI.xml", "PRAWN"), "Prawn");
    // The trailing space belongs to the stored text and must survive the lookup.
    EXPECT_EQ(texttable::get("UI.xml", "Level"), "Level ");
    EXPECT_EQ(texttable::get("UI.xml", "NoSuchKey"), "");
    EXPECT_EQ(texttable::get("NoSuchFile.xml", "PRAWN"), "");
    EXPECT_EQ(texttable::get("Achievement.xml", "REQUIREMENT43"), "Claim 32 achievements");
}

TEST_F(UiHelpers, TextTablesAreReadOnceEachAndForgottenOnRequest) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("reef-tables-" + std::to_string(::getpid()));
    auto table = [&](const std::string& folder, const std::string& text) {
        fs::create_directories(dir / folder);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next lookup.
        std::ofstream(dir / folder / "T.xml") << "<plist><dict><key>k</key><string>" << text << "</string></dict></plist>";
    };
    table("a", "one");
    table("b", "other root");
    Files::instance().setRoot((dir / "a").string());
    EXPECT_EQ(texttable::get("T.xml", "k"), "one");
    table("a", "two");
    EXPECT_EQ(texttable::get("T.xml", "k"), "one") << "the table is not read again";
    Files::instance().setRoot((dir / "b").string());
    EXPECT_EQ(texttable::get("T.xml", "k"), "other root") << "another root, another table";
    Files::instance().setRoot((dir / "a").string());
    texttable::forget();
    EXPECT_EQ(texttable::get("T.xml", "k"), "two");
    // Drops the cached tables, so no later lookup in this process is answered from files about to
    // be deleted.
    texttable::forget();
    fs::remove_all(dir);
}

}  // namespace
