/*
 * Keeps one process-wide machine pointer, from which env() derives the calling thread's
 * environment for the lookups and text conversions. The pointer comes from setJavaVM, from
 * createJavaVM or, when still empty, from a search of the process in javaVM(). Failures become
 * null, false or empty results once the exception is cleared, because most JNI calls are not
 * allowed while one is pending. Text goes in as UTF-16 and comes out as plain UTF-8 bytes, which
 * avoids JNI's modified UTF-8 with its different encoding of zero and of characters past U+FFFF.
 */
#include "platform/JavaBridge.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <set>

#include "engine/base/Log.h"

#ifndef REEF_LIBJVM
#define REEF_LIBJVM "libjvm.so"
#endif

namespace jni {
namespace {

// Atomic because threads read it through env() while another may be setting it. It says nothing
// about ownership; g_created does that.
std::atomic<JavaVM*> g_vm{nullptr};
bool g_created = false;  // by createJavaVM, so ours to destroy

// Detaches the thread at its end if we attached it.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread. Its vm stays null on threads that were already attached, so those are not
// detached behind their owner's back.
thread_local ThreadAttachment t_attachment;

// Repeated failures (a stand-in without some method, asked every frame) log once.
bool firstReport(const std::string& what) {
    // The set is shared by all threads, hence the lock. The insertion reports whether the text was
    // new: "attach" gives true the first time and false from then on.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    return reported.insert(what).second;
}

// Must be called with no exception pending, since it makes JNI calls of its own; clearException
// clears first for that reason. The Java toString can throw as well, so its result is checked
// before use.
std::string describe(JNIEnv* env, jthrowable error) {
    LocalRef<jclass> type(env, env->GetObjectClass(error));
    jmethodID toString = type ? env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;") : nullptr;
    if (!toString) {
        env->ExceptionClear();
        return "(no description)";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(error, toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(no description)";
    }
    return toText(env, text.get());
}

// Expects a valid code point, which utf16FromUtf8 has checked. Past 0xFFFF it writes a surrogate
// pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits
// 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

JavaVM* javaVM() {
    if (JavaVM* vm = g_vm.load()) return vm;
    // A machine started by someone else in this process (the Java launcher, a host program).
    using GetCreated = jint (*)(JavaVM**, jsize, jsize*);
    // Looked up by name at run time, so the program does not have to be linked against libjvm. No
    // symbol simply means that no machine is available here.
    auto getCreated = reinterpret_cast<GetCreated>(dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs"));
    if (!getCreated) return nullptr;
    JavaVM* vm = nullptr;
    jsize count = 0;
    // The buffer has room for one machine. The call can succeed and still report a count of zero,
    // so both are tested.
    if (getCreated(&vm, 1, &count) != JNI_OK || count < 1) return nullptr;
    // Only a success is remembered. After a failed search the next call looks again, so a machine
    // started later is still found.
    g_vm.store(vm);
    return vm;
}

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }

bool createJavaVM(const std::string& classPath, const std::vector<std::string>& options) {
    if (javaVM()) {
        eng::log("A Java machine already runs in this program");
        return false;
    }
    // RTLD_GLOBAL makes the library's symbols visible to the RTLD_DEFAULT search in javaVM().
    void* lib = dlopen(REEF_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) lib = dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        eng::log("Cannot load the Java machine %s: %s", REEF_LIBJVM, dlerror());
        return false;
    }
    using Create = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        eng::log("%s has no JNI_CreateJavaVM", REEF_LIBJVM);
        return false;
    }
    std::vector<std::string> texts{"-Djava.class.path=" + classPath};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions;
    // The options point into the strings of texts, so that vector must be complete before this
    // loop and stay unchanged until the machine is created. Iterating by value would leave
    // pointers into destroyed copies.
    for (std::string& t : texts) vmOptions.push_back({t.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the machine does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (jint status = create(&vm, reinterpret_cast<void**>(&env), &args); status != JNI_OK) {
        eng::log("The Java machine did not start (status %d)", static_cast<int>(status));
        return false;
    }
    g_vm.store(vm);
    g_created = true;
    return true;
}

// A machine that was adopted from the process or set by setJavaVM is left running, and a second
// call does nothing.
void destroyJavaVM() {
    if (!g_created) return;
    g_vm.load()->DestroyJavaVM();
    g_vm.store(nullptr);
    g_created = false;
}

JNIEnv* env() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Only a detached thread is worth attaching; another status, such as an unsupported version,
    // falls through to the log. An environment belongs to its thread and must not be handed to
    // another one.
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        t_attachment.vm = vm;
        return env;
    }
    if (firstReport("attach")) eng::log("Cannot attach this thread to the Java machine (status %d)", static_cast<int>(status));
    return nullptr;
}

bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName,
                         const char* signature) {
    // Emptied first, so a failed lookup leaves null fields and not the result of an earlier one.
    info = {};
    JNIEnv* e = env();
    if (!e) return false;
    jclass type = e->FindClass(className);
    if (!type) {
        e->ExceptionClear();
        if (firstReport(className)) eng::log("No Java class %s", className);
        return false;
    }
    jmethodID method = e->GetStaticMethodID(type, methodName, signature);
    if (!method) {
        e->ExceptionClear();
        // No caller receives the class on this path, so the reference is released here. On an
        // attached native thread no return to Java would free it, and repeated lookups would pile
        // up references.
        e->DeleteLocalRef(type);
        if (firstReport(std::string(className) + "." + methodName + signature))
            eng::log("No Java method %s.%s%s: its default is used", className, methodName, signature);
        return false;
    }
    info = {e, type, method};
    return true;
}

bool clearException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck()) return false;
    // The throwable has to be fetched before the clear, which makes the machine forget it; only
    // after the clear may describe call into Java.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = error ? describe(env, error) : std::string("(unknown)");
    if (error) env->DeleteLocalRef(error);
    eng::log("Java exception in %s: %s", where, what.c_str());
    return true;
}

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    // The byte count is enough room: one to three bytes give one unit, four bytes give two, and a
    // bad byte gives one.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
    while (i < n) {
        unsigned char b = byte(i);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int length = 0;
        // The lead byte decides the length. 0xC0 and 0xC1 could only begin overlong forms and
        // bytes above 0xF4 only values out of range, so they keep length 0, as does a stray
        // continuation byte.
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b >= 0xE0 && b <= 0xEF) length = 3;
        else if (b >= 0xF0 && b <= 0xF4) length = 4;
        // The mask strips the length bits from the lead byte. For C3 A9 this leaves 3, and the
        // loop makes it (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        // The length test also keeps the loop from reading past the end when the text stops within
        // a sequence.
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            unsigned char cont = byte(i + k);
            if ((cont & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                      (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            // Advances one byte only, so good text right after a broken sequence survives: E2 41
            // becomes U+FFFD followed by "A".
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += static_cast<size_t>(length);
    }
    return out;
}

jstring newString(JNIEnv* env, std::string_view utf8) {
    std::u16string units = utf16FromUtf8(utf8);
    // The length is passed explicitly, so a zero unit within the text does not end it.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) clearException(env, "NewString");
    return s;
}

std::string toText(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    LocalRef<jstring> charset(env, env->NewStringUTF("UTF-8"));
    jmethodID getBytes =
        stringClass && charset ? env->GetMethodID(stringClass.get(), "getBytes", "(Ljava/lang/String;)[B") : nullptr;
    // One test covers the class, the charset name and the method, because a missing class or
    // charset leaves the method null too.
    if (!getBytes) {
        clearException(env, "String.getBytes lookup");
        return {};
    }
    LocalRef<jbyteArray> bytes(env, static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset.get())));
    if (clearException(env, "String.getBytes") || !bytes) return {};
    jsize n = env->GetArrayLength(bytes.get());
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) env->GetByteArrayRegion(bytes.get(), 0, n, reinterpret_cast<jbyte*>(out.data()));
    return out;
}

}  // namespace jni
