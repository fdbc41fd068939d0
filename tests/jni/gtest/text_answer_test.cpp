// Late platform answers and the screens waiting for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceFixture.h"

namespace {

// Keeps the answers in its own members: reaching it after destruction is a use after free.
class WaitingScreen : public eng::Layer {
 public:
    static WaitingScreen* create() { return eng::createNode<WaitingScreen>(); }
    void hasURLCallBack(const std::string& path) { paths.push_back(path); }
    void hasCallBack(int result) { results.push_back(result); }
    std::vector<std::string> paths;
    std::vector<int> results;
};

using TextAnswers = ServiceTest;

// One registration serves two answers in a row, so delivering an answer must not clear the
// callback. The paths are compared as a whole vector, which checks their order as well as their
// number.
TEST_F(TextAnswers, TheWaitingScreenGetsEveryAnswerAndStaysRegistered) {
    WaitingScreen* screen = WaitingScreen::create();
    scene->addChild(screen);
    sdk->getNativeIconAdUrl(screen, &WaitingScreen::hasURLCallBack);
    EXPECT_EQ(logCount("getNativeIconAdUrl success"), 1);
    sdk->OnTextResponse("/data/icon.png");
    sdk->OnTextResponse("/data/icon2.png");
    EXPECT_EQ(screen->paths, (std::vector<std::string>{"/data/icon.png", "/data/icon2.png"}));
}

TEST_F(TextAnswers, AnAnswerAfterTheScreenWasDestroyedReachesNothing) {
    WaitingScreen* screen = WaitingScreen::create();
    scene->addChild(screen);
    sdk->getNativeIconAdUrl(screen, &WaitingScreen::hasURLCallBack);
    sdk->setHasCallback(screen, &WaitingScreen::hasCallBack);
    // The old scene owns the screen, so replacing it and running one frame destroys the screen
    // while both of its callbacks are still registered.
    eng::Stage::instance().replaceScene(eng::Scene::create());
    frames(1);
    sdk->OnTextResponse("/data/late.png");
    sdk->OnGetHasResponse(1, 0);
    // Two answers arrive late, but only the text one writes this line, hence one and not two.
    EXPECT_EQ(logCount("text answer dropped: its screen is gone"), 1);
}

TEST_F(TextAnswers, TheLastRegistrationTakesTheAnswers) {
    WaitingScreen* old = WaitingScreen::create();
    WaitingScreen* current = WaitingScreen::create();
    scene->addChild(old);
    scene->addChild(current);
    sdk->getNativeIconAdUrl(old, &WaitingScreen::hasURLCallBack);
    // This call moves the shared target to `current` but leaves the text callback in place.
    // "/a.png" therefore runs the method registered with `old` on `current`, which works because
    // both are the same class.
    sdk->setHasCallback(current, &WaitingScreen::hasCallBack);  // one target for every slot
    sdk->OnTextResponse("/a.png");
    sdk->OnGetHasResponse(5, 0);
    EXPECT_TRUE(old->paths.empty());
    EXPECT_EQ(current->paths, std::vector<std::string>{"/a.png"});
    EXPECT_EQ(current->results, std::vector<int>{5});
    EXPECT_EQ(logCount("getHasResult : 5"), 1);
}

TEST_F(TextAnswers, AnswersWithoutARegistrationAreDropped) {
    sdk->OnTextResponse("/a.png");
    sdk->OnGetHasResponse(2, 0);
    // The number is logged even when nobody is registered to receive it.
    EXPECT_EQ(logCount("getHasResult : 2"), 1);
}

}  // namespace
