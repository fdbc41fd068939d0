/*
 * Brings up a Java machine, binds the native callbacks to it and then schedules a repeating
 * function that calls into Java with the stage's total time. The pump is scheduled only once both
 * earlier steps have succeeded, and a failed binding takes the machine down again. Shutdown runs
 * in the opposite order, so the pump is unscheduled before the machine it calls is destroyed.
 */
#include "platform/DesktopSdkHost.h"

#include <filesystem>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "platform/JavaBridge.h"
#include "platform/SdkCall.h"
#include "platform/SdkCallbacks.h"

namespace {

const char kPumpKey[] = "sdk pump";
const int kPumpOwner = 0;  // the scheduler's key for the pump: any fixed address

void pump(float) {
    eng::Stage& stage = eng::Stage::instance();
    SdkCall call("pump", "(D)Z");
    // A failed lookup ends the pump for good instead of being repeated in every frame.
    if (!call) {
        DesktopSdkHost::stopPump();
        return;
    }
    // The default is true, so a pump that throws leaves the game running; only a real false from
    // Java asks the stage to quit.
    if (!call.callBool(true, static_cast<jdouble>(stage.getTotalTime()))) stage.requestQuit();
}

}  // namespace

bool DesktopSdkHost::start(const std::string& classPath) {
    std::error_code ec;
    std::string res = std::filesystem::absolute(eng::Files::instance().root(), ec).string();
    // -Xrs: the program, not the Java machine, handles Ctrl-C and the like.
    if (!jni::createJavaVM(classPath, {"-Xrs", "-Dharbourlume.res=" + res})) return false;
    JNIEnv* env = jni::env();
    if (!env || !registerSdkCallbacks(env)) {
        eng::log("The SDK class in %s cannot take the native callbacks; the platform defaults are used", classPath.c_str());
        jni::destroyJavaVM();
        return false;
    }
    eng::log("Java platform layer from %s", classPath.c_str());
    startPump();
    return true;
}

void DesktopSdkHost::startPump() {
    eng::Stage::instance().scheduler().schedule(pump, &kPumpOwner, kPumpKey, 0, eng::Scheduler::kForever, 0, false);
}

void DesktopSdkHost::stopPump() { eng::Stage::instance().scheduler().unschedule(kPumpKey, &kPumpOwner); }

void DesktopSdkHost::shutdown() {
    stopPump();
    jni::destroyJavaVM();
}
