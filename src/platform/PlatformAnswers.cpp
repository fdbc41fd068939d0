/*
 * Wraps each answer in a task on the stage's queue, which later calls the matching SDKUtil
 * handler.
 */
#include "platform/PlatformAnswers.h"

#include <functional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "platform/SDKUtil.h"

namespace {

void onEngineThread(std::function<void(SDKUtil*)> work) {
    // The instance is fetched inside the task, so it is created and used on the engine's thread,
    // not the caller's.
    eng::Stage::instance().tasks().post([work = std::move(work)] { work(SDKUtil::getInstance()); });
}

}  // namespace

namespace platformAnswer {

void video(int result, int detail) {
    onEngineThread([result, detail](SDKUtil* sdk) { sdk->OnGetVideoResponse(result, detail); });
}

void has(int result, int detail) {
    onEngineThread([result, detail](SDKUtil* sdk) {
        eng::log("here here here");
        sdk->OnGetHasResponse(result, detail);
    });
}

void text(const std::string& text) {
    if (text.empty()) return;  // the waiting callback keeps waiting
    // Captured by copy, since the caller's string may be gone when the task runs.
    onEngineThread([text](SDKUtil* sdk) { sdk->OnTextResponse(text); });
}

void gotoMarket() {
    onEngineThread([](SDKUtil*) {});
}

}  // namespace platformAnswer
