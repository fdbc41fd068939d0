#include "platform/SdkCallbacks.h"

#include <functional>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "platform/JavaBridge.h"
#include "platform/SDKInterface.h"
#include "platform/SDKUtil.h"

namespace {

// The Java side may answer on any of its threads: the answer runs in the next frame, on the engine's.
void onEngineThread(std::function<void(SDKUtil*)> work) {
    eng::Stage::instance().tasks().post([work = std::move(work)] { work(SDKUtil::getInstance()); });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_VideoCallBack(JNIEnv*, jclass, jint result, jint detail) {
    onEngineThread([result, detail](SDKUtil* sdk) { sdk->OnGetVideoResponse(result, detail); });
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_HasCallBack(JNIEnv*, jclass, jint result, jint detail) {
    onEngineThread([result, detail](SDKUtil* sdk) {
        eng::log("here here here");
        sdk->OnGetHasResponse(result, detail);
    });
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_getUrlCallback(JNIEnv* env, jclass, jstring text) {
    eng::log("getUrlCallback");
    std::string path = jni::toText(env, text);  // the Java string belongs to the calling thread
    if (path.empty()) return;
    eng::log("%s", path.c_str());
    onEngineThread([path](SDKUtil* sdk) { sdk->OnTextResponse(path); });
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_DataCallback(JNIEnv* env, jclass, jstring text) {
    std::string data = jni::toText(env, text);
    if (data.empty()) return;  // nothing to hand on; the waiting callback keeps waiting
    onEngineThread([data](SDKUtil* sdk) { sdk->OnTextResponse(data); });
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_gotoMarketCallBack(JNIEnv*, jclass) {
    onEngineThread([](SDKUtil*) {});
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

}  // extern "C"

bool registerSdkCallbacks(JNIEnv* env) {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("VideoCallBack"), const_cast<char*>("(II)V"),
         reinterpret_cast<void*>(&Java_com_harbourlume_HarbourLumeSdk_VideoCallBack)},
        {const_cast<char*>("HasCallBack"), const_cast<char*>("(II)V"),
         reinterpret_cast<void*>(&Java_com_harbourlume_HarbourLumeSdk_HasCallBack)},
        {const_cast<char*>("getUrlCallback"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_harbourlume_HarbourLumeSdk_getUrlCallback)},
        {const_cast<char*>("DataCallback"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_harbourlume_HarbourLumeSdk_DataCallback)},
        {const_cast<char*>("gotoMarketCallBack"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_harbourlume_HarbourLumeSdk_gotoMarketCallBack)},
    };
    jni::LocalRef<jclass> type(env, env->FindClass(SDKJavaClassName));
    if (!type) {
        jni::clearException(env, "FindClass");
        return false;
    }
    if (env->RegisterNatives(type.get(), methods, static_cast<jint>(std::size(methods))) != JNI_OK) {
        jni::clearException(env, "RegisterNatives");
        return false;
    }
    return true;
}
