/*
 * Receives the Java layer's answers, turns the arguments into plain integers or C++ text on the
 * calling thread and passes them to platformAnswer. JNI_OnLoad keeps the machine for later use by
 * the jni helpers when Java loads the game. A program that starts the machine itself calls
 * registerSdkCallbacks instead, which binds the same functions through a table.
 */
#include "platform/SdkCallbacks.h"

#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformAnswers.h"
#include "platform/SDKInterface.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_VideoCallBack(JNIEnv*, jclass, jint result, jint detail) {
    platformAnswer::video(result, detail);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_HasCallBack(JNIEnv*, jclass, jint result, jint detail) {
    platformAnswer::has(result, detail);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_getUrlCallback(JNIEnv* env, jclass, jstring text) {
    eng::log("getUrlCallback");
    std::string path = jni::toText(env, text);  // the Java string belongs to the calling thread
    // An empty text ends here without an answer, whereas DataCallback hands even an empty text on.
    if (path.empty()) return;
    eng::log("%s", path.c_str());
    platformAnswer::text(path);
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_DataCallback(JNIEnv* env, jclass, jstring text) {
    platformAnswer::text(jni::toText(env, text));  // the Java string belongs to the calling thread
}

JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_gotoMarketCallBack(JNIEnv*, jclass) {
    platformAnswer::gotoMarket();
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

}  // extern "C"

bool registerSdkCallbacks(JNIEnv* env) {
    // Each signature must match both the Java declaration and the function's parameters after the
    // environment and class: "(II)V" takes two ints and returns nothing.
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
        // A failed FindClass leaves a Java exception pending, which must be cleared before other
        // JNI calls are made.
        jni::clearException(env, "FindClass");
        return false;
    }
    if (env->RegisterNatives(type.get(), methods, static_cast<jint>(std::size(methods))) != JNI_OK) {
        jni::clearException(env, "RegisterNatives");
        return false;
    }
    return true;
}
