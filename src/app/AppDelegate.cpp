/*
 * Owns the single application object and prepares the game at launch: view, search paths, frame
 * rate, saved values, then the first scene. Going to the background stops the frames and pauses
 * the music, and coming back undoes both.
 */
#include "app/AppDelegate.h"

#include <memory>

#include "app/Navigation.h"
#include "app/SavingNotice.h"
#include "app/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "platform/SDKUtil.h"

namespace {
std::unique_ptr<AppDelegate> g_app;
}

AppDelegate& AppDelegate::onNativeLoad() {
    eng::logTagged('D', "main", "native part loaded");
    g_app = std::make_unique<AppDelegate>();
    return *g_app;
}

// Null before onNativeLoad and after destroy.
AppDelegate* AppDelegate::current() { return g_app.get(); }

void AppDelegate::destroy() { g_app.reset(); }

eng::ContextAttributes AppDelegate::contextAttributes() const {
    return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .multisamples = 0};
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Stage& stage = eng::Stage::instance();
    if (!stage.hasView()) stage.setView("Reefwright", {800, 1280});

    eng::Files& files = eng::Files::instance();
    for (const char* path : {"CSBs", "fonts", "sounds", "Animations"}) files.addSearchPath(path);

    stage.setDisplayStats(false);
    stage.setAnimationInterval(1.0 / 60);
    stage.setDesignResolutionSize({800, 1280});
    stage.setViewChangedHandler(navigation::layOutAgain);

    // Runs before the first read of a saved value below, so that start-up and the first scene work
    // with corrected ones.
    saved::correctStoredValues();
    // The two starting hints and the cleared flag share one batch, and the flag keeps later
    // launches from resetting the stock to 2.
    if (saved::get(keys::firstTime)) {
        saved::Batch batch;
        saved::set(keys::pointOut, 2);
        SDKUtil::getInstance()->UMSaveProps("PointOut", saved::get(keys::pointOut), "initial", "");
        saved::set(keys::firstTime, false);
    }

    // A maker set through setFirstScene counts only if it is set before this point; a null scene
    // makes the launch fail.
    eng::Scene* first = m_firstScene ? m_firstScene() : navigation::firstScene();
    if (!first) return false;
    stage.runWithScene(first);
    savingnotice::showIfNotSaving();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Stage::instance().stopAnimation();
    eng::Audio::instance().pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Stage::instance().startAnimation();
    eng::Audio::instance().resumeMusic();
}
