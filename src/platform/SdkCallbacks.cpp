#include "platform/SdkCallbacks.h"

#include <iterator>

#include "engine/base/Log.h"
#include "platform/JavaBridge.h"
#include "platform/SDKInterface.h"
#include "platform/SDKUtil.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_VideoCallBack(JNIEnv*, jclass, jint result, jint detail) {
    SDKUtil::getInstance()->OnGetVideoResponse(result, detail);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_HasCallBack(JNIEnv*, jclass, jint result, jint detail) {
    SDKUtil* sdk = SDKUtil::getInstance();
    eng::log("here here here");
    sdk->OnGetHasResponse(result, detail);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_getUrlCallback(JNIEnv* env, jclass, jstring text) {
    SDKUtil* sdk = SDKUtil::getInstance();
    eng::log("getUrlCallback");
    std::string path = jni::toText(env, text);
    if (path.empty()) return;
    eng::log("%s", path.c_str());
    sdk->OnTextResponse(path);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_DataCallback(JNIEnv* env, jclass, jstring text) {
    SDKUtil* sdk = SDKUtil::getInstance();
    std::string data = jni::toText(env, text);
    if (data.empty()) return;  // nothing to hand on; the waiting callback keeps waiting
    sdk->OnTextResponse(data);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_gotoMarketCallBack(JNIEnv*, jclass) {
    SDKUtil::getInstance();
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
