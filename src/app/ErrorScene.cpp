/*
 * Builds a text screen in code, without a scene file, and keeps the failure text in one string
 * until clear() empties it. An empty string therefore means that no failure was recorded.
 */
#include "app/ErrorScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace ErrorScene {
namespace {
std::string g_failure;
}

void show(const std::string& file) {
    // Worded to serve twice: alone for the log and failure(), and after "The game " on the screen.
    g_failure = "cannot start: " + file + " is missing or damaged";
    log("error screen: %s", g_failure.c_str());
    Stage& stage = Stage::instance();
    Size win = stage.getWinSize();
    LayerColor* screen = LayerColor::create({16, 24, 40, 255});
    screen->setName("ErrorScene");
    Text* text = Text::create("The game " + g_failure + ".\nPlease reinstall it.", "jianti.TTF", 32);
    text->setName("errorText");
    text->setMaxLineWidth(win.width * 0.8f);
    text->setTextHorizontalAlignment(TextAlign::center);
    text->setPosition(win.width / 2, win.height / 2);
    screen->addChild(text);
    Scene* scene = Scene::createWith(screen);
    // A failure can come before any scene runs; then there is nothing to replace and this one has
    // to start the stage.
    if (stage.getRunningScene()) stage.replaceScene(scene);
    else stage.runWithScene(scene);
}

const std::string& failure() { return g_failure; }
void clear() { g_failure.clear(); }

}  // namespace ErrorScene
