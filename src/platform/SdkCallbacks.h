// The platform layer's answers: exported native functions named by the JNI rules for
// static native methods of com.harbourlume.HarbourLumeSdk, so a Java machine that
// loaded the game as a library finds them by name. They may be called on any thread:
// each reads its arguments there and hands the answer on (PlatformAnswers.h).
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_VideoCallBack(JNIEnv* env, jclass type, jint result,
                                                                         jint detail);
JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_HasCallBack(JNIEnv* env, jclass type, jint result,
                                                                       jint detail);
JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_getUrlCallback(JNIEnv* env, jclass type, jstring text);
JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_DataCallback(JNIEnv* env, jclass type, jstring text);
JNIEXPORT void JNICALL Java_com_harbourlume_HarbourLumeSdk_gotoMarketCallBack(JNIEnv* env, jclass type);
// Records the machine that loads the game as a library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
}

// Binds the same functions to the SDK class explicitly, for a program that hosts the
// Java machine itself (there the machine cannot find them by name); false, logged, on failure.
bool registerSdkCallbacks(JNIEnv* env);
