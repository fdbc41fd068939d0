// Our small bridge to the Java machine.
//
// The machine is the one recorded by JNI_OnLoad or by createJavaVM, else one the
// process already runs. Without a machine every lookup fails and callers use their
// defaults. A thread that is not attached yet is attached on first use and detached
// again when it ends. Every failed lookup and every Java exception is cleared, so no
// exception is ever left pending for the Java caller; each is logged.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace jni {

// --- The machine.
JavaVM* javaVM();
void setJavaVM(JavaVM* vm);
// Loads libjvm and starts a machine with the class path and extra options; false (logged)
// when that fails or a machine already runs in the process.
bool createJavaVM(const std::string& classPath, const std::vector<std::string>& options);
// Stops the machine createJavaVM started (from the thread that started it).
void destroyJavaVM();

// The calling thread's environment, attaching the thread when needed; null without a machine.
JNIEnv* env();

// --- Static methods.
struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};
// Looks up a static method of the class ("a/b/Name"). A missing class or method is
// logged once per name and leaves nothing pending.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName,
                         const char* signature);

// Clears a pending exception and logs it under `where`; true when one was pending.
bool clearException(JNIEnv* env, const char* where);

// Deletes a local reference when it goes out of scope.
template <class T>
class LocalRef {
 public:
    LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

 private:
    JNIEnv* m_env;
    T m_ref;
};

// --- Texts.
// The game's UTF-8 as UTF-16; a byte that does not begin a valid sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
// A new Java string (a local reference) holding the game's text; null, with nothing
// pending, when it cannot be made.
jstring newString(JNIEnv* env, std::string_view utf8);
// A Java string as UTF-8 (through String.getBytes("UTF-8")); null or failure gives "".
std::string toText(JNIEnv* env, jstring text);

}  // namespace jni
