// The browser program. The page has mounted the lasting storage (IndexedDB) at /data and
// loaded it before this runs, and the game's files are preloaded under /res. Every
// completed save is handed to the page at once, which copies /data to IndexedDB.
#include <emscripten.h>

#include "app/AppDelegate.h"
#include "app/GameName.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/backend/Backend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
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

void announceFirstFrame(const eng::RunContext& context) {
    if (context.frame == 1) EM_ASM({ if (Module.reefFirstFrame) Module.reefFirstFrame(); });
}

}  // namespace

int main() {
    eng::Files::instance().setRoot("/res");
    eng::SettingsStore& settings = eng::SettingsStore::instance();
    settings.open("/data");
    settings.setAfterSaveHook(flushStorage);
    eng::setTextRasterizer(eng::createSdlText());
    eng::Audio::instance().setBackend(eng::createSdlAudio());
    eng::Stage::instance().textures().setDecodeOnMainThread(kDecodeSecondsPerFrame);

    AppDelegate& app = AppDelegate::onNativeLoad();
    eng::RunOptions options;
    options.title = kGameTitle;
    options.afterFrame = announceFirstFrame;
    return eng::runInBrowser(app, options);
}
