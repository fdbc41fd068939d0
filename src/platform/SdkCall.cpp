/*
 * The constructor resolves the method, and a failed lookup or a failed string conversion clears
 * the same flag, so the later call is skipped and its fallback is returned.
 */
#include "platform/SdkCall.h"

#include "platform/SDKInterface.h"

SdkCall::SdkCall(const char* method, const char* signature) : m_method(method) {
    m_ok = jni::getStaticMethodInfo(m_info, SDKJavaClassName, method, signature);
}

SdkCall::~SdkCall() {
    if (!m_info.env) return;
    for (jstring s : m_strings) m_info.env->DeleteLocalRef(s);
    m_info.env->DeleteLocalRef(m_info.classID);
}

jstring SdkCall::text(std::string_view utf8) {
    if (!m_ok) return nullptr;
    jstring s = jni::newString(m_info.env, utf8);
    if (!s) {
        // One failed argument cancels the whole call.
        m_ok = false;
        return nullptr;
    }
    m_strings.push_back(s);
    return s;
}
