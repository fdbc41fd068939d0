// The browser program. The page has mounted the lasting storage (IndexedDB) at /data and
// loaded it before this runs, and the files home needs are preloaded under /res; the page
// downloads the rest while the player is on home and says when they are in. Every
// completed save is handed to the page at once, which copies /data to IndexedDB.
#include <emscripten.h>

#include "app/AppDelegate.h"
#include "app/Arrival.h"
#include "app/GameName.h"
#include "app/RandomStreams.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/backend/Backend.h"
#include "engine/base/Files.h"
#include "engine/base/LateFiles.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/SettingsStore.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlText.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace {

// A few milliseconds of each frame for pictures: there is no decoding thread here.
constexpr double kDecodeSecondsPerFrame = 0.004;

void flushStorage() {
    EM_ASM({ if (Module.reefFlushStorage) Module.reefFlushStorage(); });
}

// The loading screen, which may give way to home before its first frame.
eng::WeakPtr<eng::Scene> launchScene;

// The first frame, and the first one past the loading screen (home, ready for a tap). The
// audio opens at the frame after that one, once it is on the screen: making the browser's
// audio context is a long step on a phone, and nothing sounds before the first tap on home
// (its sounds are preloaded once the rest of the files are in).
void announceFrames(const eng::RunContext& context) {
    static bool past = false, audioOpen = false;
    if (context.frame == 1) EM_ASM({ if (Module.reefFirstFrame) Module.reefFirstFrame(); });
    if (past && !audioOpen) {
        audioOpen = true;
        eng::Audio::instance().setBackend(eng::createSdlAudio());
    }
    if (!past && eng::Stage::instance().getRunningScene() != launchScene.get()) {
        past = true;
        EM_ASM({ if (Module.reefHomeShown) Module.reefHomeShown(); });
    }
}

}  // namespace

EM_JS(void, reef_show_waiting_mark, (int shown), {
    if (Module.reefWaiting) Module.reefWaiting(!!shown);
});

// The page, once the rest of the files are under /res.
extern "C" EMSCRIPTEN_KEEPALIVE void reef_rest_arrived() { eng::LateFiles::instance().arrived(); }
// The page is going away: a save that failed gets one more try before the page copies /data.
extern "C" EMSCRIPTEN_KEEPALIVE void reef_save_before_leaving() { eng::SettingsStore::instance().flush(); }

int main() {
    randomStreams::seed(randomStreams::clockSeed());
    eng::Files::instance().setRoot("/res");
    eng::SettingsStore& settings = eng::SettingsStore::instance();
    settings.open("/data");
    settings.setAfterSaveHook(flushStorage);
    eng::setTextRasterizer(eng::createSdlText());
    eng::Stage::instance().textures().setDecodeOnMainThread(kDecodeSecondsPerFrame);
    if (EM_ASM_INT({ return Module.reefRestPending ? 1 : 0; })) eng::LateFiles::instance().expect();
    arrival::setWaitingMark([](bool shown) { reef_show_waiting_mark(shown ? 1 : 0); });

    AppDelegate& app = AppDelegate::onNativeLoad();
    eng::RunOptions options;
    options.title = kGameTitle;
    options.afterFrame = announceFrames;
    const int status = eng::runInBrowser(app, options);
    launchScene = eng::WeakPtr<eng::Scene>(eng::Stage::instance().getRunningScene());
    return status;
}
