// Desktop input as the game sees it: the mouse as one touch in design points, the
// back keys as code 6, minimise and restore as background and foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlInput.h"
#include "engine/base/Files.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"
#include "levels/LevelFiles.h"
#include "puzzle/Board.h"

using namespace eng;

namespace {

// Lifecycle calls go into the same log that the fixture's touch and key listeners write to, so one
// comparison checks both what happened and in which order across the three kinds.
struct Calls : Application {
    std::vector<std::string> log;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
};

// Each test feeds hand-made SDL events to SdlInput and compares what comes out at the far end, in
// the listeners on the running scene and in the application. No real window or event queue takes
// part, so a test decides the exact sequence.
class Input : public ::testing::Test {
 protected:
    void SetUp() override {
        Stage& stage = Stage::instance();
        // The stage is a single shared instance, so it is reset before the set-up and again in
        // TearDown; scene, listeners and quit request must not carry over between tests.
        stage.reset();
        stage.setView("input", {400, 640});  // the window, in points: half the design size
        stage.setDesignResolutionSize({800, 1280});
        Scene* scene = Scene::create();
        stage.runWithScene(scene);
        auto* touches = TouchListener::create();
        // Returning true claims the touch, which the moved, ended and cancelled entries then
        // follow.
        touches->onTouchBegan = [this](Touch* t, Event*) { record("began", t); return true; };
        touches->onTouchMoved = [this](Touch* t, Event*) { record("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { record("ended", t); };
        touches->onTouchCancelled = [this](Touch* t, Event*) { record("cancelled", t); };
        stage.events().addListener(touches, scene);
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { app.log.push_back("down " + std::to_string(int(k))); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { app.log.push_back("up " + std::to_string(int(k))); };
        stage.events().addListener(keys, scene);
    }
    void TearDown() override { Stage::instance().reset(); }

    void record(const char* what, Touch* t) {
        // The casts drop fractions. At two design points to a window point, whole mouse positions
        // give whole numbers, so nothing is lost here.
        app.log.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) + "," +
                          std::to_string(int(t->getLocation().y)));
    }
    // SDL_Event is a union, so the position has to go into the member that matches the type:
    // motion for moves, button for presses and releases.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Must stay declared before input, which is constructed from it: members are initialised in
    // order of declaration.
    Calls app;
    SdlInput input{app};
};

TEST_F(Input, TheMouseIsOneTouchInDesignPoints) {
    input.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // not pressed: nothing
    // Window y runs down and design y runs up: x is 100 * 2 = 200 and y is (640 - 600) * 2 = 80.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    input.handle(mouse(SDL_MOUSEMOTION, 150, 500));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 500));  // a second press while held: ignored
    input.handle(mouse(SDL_MOUSEBUTTONUP, 200, 320));
    EXPECT_EQ(app.log, (std::vector<std::string>{"began 200,80", "moved 300,280", "ended 400,640"}));
}

TEST_F(Input, LeavingTheWindowOrLosingFocusWhilePressedCancels) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    // The window is 400 wide, so 420 is outside. The cancel carries the last position inside,
    // 200,80, and the release after it logs nothing.
    input.handle(mouse(SDL_MOUSEMOTION, 420, 600));  // past the right edge
    input.handle(mouse(SDL_MOUSEBUTTONUP, 420, 600));
    // A fresh press is needed for each way of losing the mouse, as the cancel before it ended the
    // touch.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    input.handle(window(SDL_WINDOWEVENT_LEAVE));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(app.log, (std::vector<std::string>{"began 200,80", "cancelled 200,80", "began 200,80",
                                                  "cancelled 200,80", "began 200,80", "cancelled 200,80"}));
}

TEST_F(Input, BackKeysArriveAsCodeSix) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        input.handle(key(SDL_KEYDOWN, k));
        input.handle(key(SDL_KEYDOWN, k, true));  // auto-repeat: ignored
        input.handle(key(SDL_KEYUP, k));
    }
    // A key that is not a back key leaves no entry, not even for its release.
    input.handle(key(SDL_KEYUP, SDLK_a));
    EXPECT_EQ(app.log, (std::vector<std::string>{"down 6", "up 6", "down 6", "up 6", "down 6", "up 6"}));
}

TEST_F(Input, MinimiseRestoreResizeAndClose) {
    input.handle(window(SDL_WINDOWEVENT_RESTORED));  // not in the background: nothing
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(window(SDL_WINDOWEVENT_HIDDEN));  // already there
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));

    // For a size change data1 is the new width and data2 the new height. At 500 wide the scale is
    // 800 / 500 = 1.6, so the height becomes 500 * 1.6 = 800.
    SDL_Event resize = window(SDL_WINDOWEVENT_SIZE_CHANGED);
    resize.window.data1 = 500;
    resize.window.data2 = 500;
    input.handle(resize);
    EXPECT_EQ(Stage::instance().getWinSize(), (Size{800, 800}));  // the width stays 800 design points

    EXPECT_FALSE(Stage::instance().isQuitRequested());
    input.handle(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(Stage::instance().isQuitRequested());
}

// The app is told of the background only after the touch in progress is cancelled, so nothing
// stays held while the game is away; the release that follows is nobody's.
TEST_F(Input, GoingToTheBackgroundWhilePressedCancelsTheTouchFirst) {
    // This local hides the fixture's member of the same name, hence this->app for the log below.
    SDL_Event app{};
    app.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    for (SDL_Event away : {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_HIDDEN), app}) {
        SCOPED_TRACE(away.type == SDL_WINDOWEVENT ? "window event " + std::to_string(away.window.event) : "app event");
        this->app.log.clear();
        input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
        input.handle(away);
        input.handle(mouse(SDL_MOUSEBUTTONUP, 150, 500));
        // The way back has to match the way out: a restored window for the two window events, the
        // foreground event for the app event.
        input.handle(away.type == SDL_WINDOWEVENT ? window(SDL_WINDOWEVENT_RESTORED) : foreground);
        EXPECT_EQ(this->app.log, (std::vector<std::string>{"began 200,80", "cancelled 200,80", "background", "foreground"}));
        // Were the press still held, the next round's button down would be ignored and its log
        // would lack the began entry.
        EXPECT_FALSE(input.isPressed());
    }
}

// A player holding a piece when the window is minimised finds it back in the tray.
TEST_F(Input, MinimisedWhileHoldingAPieceTheBoardSendsItHome) {
    Files::instance().reset();
    Files::instance().setRoot(REEF_RES_DIR);
    auto level = levelfile::openLevel("PRAWN", 2);
    Board* board = Board::createWithLevel(2, level.board, level.pieces, "PRAWN");
    ASSERT_NE(board, nullptr);
    Stage::instance().getRunningScene()->addChild(board);
    auto* box = static_cast<TrayPiece*>(board->tray()->getChildren().back());
    // The home position is in the tray's own coordinates, while the mouse needs a place in the
    // window, reached through world space.
    Vec2 home = board->tray()->convertToWorldSpace(box->homePosition());
    // The reverse of the input mapping: 400,900 in the design becomes 200,190 in the window.
    auto toWindow = [](Vec2 design) { return Vec2{design.x / 2, (1280 - design.y) / 2}; };  // the window is half size
    Vec2 at = toWindow(home), over = toWindow({400, 900});
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y)));
    // Without a piece in hand the checks below would pass without proving anything, so the test
    // stops here.
    ASSERT_EQ(board->heldBox(), box);
    input.handle(mouse(SDL_MOUSEMOTION, static_cast<int>(over.x), static_cast<int>(over.y)));
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    // The piece is let go within the minimise event itself, before any frame is stepped; the
    // twelve frames after it, 0.2 seconds, are for its way home.
    EXPECT_EQ(board->heldBox(), nullptr);
    for (int i = 0; i < 12; ++i) Stage::instance().step(1.0f / 60);
    EXPECT_EQ(box->getPosition(), box->homePosition());
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_TRUE(box->isVisible());
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    // The button comes up over the board, where a piece still held could be dropped; the cells
    // must all stay empty.
    input.handle(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(over.x), static_cast<int>(over.y)));
    board->forEachCell([](BoardCell* c) { EXPECT_FALSE(c->isFilled()); });
    levelfile::LevelFiles::instance().clear();
    Files::instance().reset();
}

}  // namespace
