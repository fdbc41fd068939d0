// One call of a static method of the SDK class: the lookup, the Java strings made
// for its arguments, the call and the clean-up. Without the method (no Java machine,
// a class that lacks it) nothing is called and the caller's default stands; an
// exception thrown by the method is cleared and logged and also gives the default.
#pragma once

#include <string_view>
#include <vector>

#include "platform/JavaBridge.h"

class SdkCall {
 public:
    SdkCall(const char* method, const char* signature);
    ~SdkCall();  // deletes the class reference and the Java strings
    SdkCall(const SdkCall&) = delete;
    SdkCall& operator=(const SdkCall&) = delete;

    explicit operator bool() const { return m_ok; }
    // A Java string argument, alive until the call is done.
    jstring text(std::string_view utf8);

    template <class... Args>
    void callVoid(Args... args) {
        if (!m_ok) return;
        m_info.env->CallStaticVoidMethod(m_info.classID, m_info.methodID, args...);
        jni::clearException(m_info.env, m_method);
    }
    template <class... Args>
    bool callBool(bool fallback, Args... args) {
        if (!m_ok) return fallback;
        jboolean result = m_info.env->CallStaticBooleanMethod(m_info.classID, m_info.methodID, args...);
        if (jni::clearException(m_info.env, m_method)) return fallback;
        return result != JNI_FALSE;
    }

 private:
    const char* m_method;
    jni::StaticMethodInfo m_info;
    bool m_ok = false;
    std::vector<jstring> m_strings;
};
