#pragma once

#include <jni.h>

#include <string>

namespace engine {

// The engine's JNI support: the Java VM the library was loaded into, the
// calling thread's JNI environment, and text conversion.
//
// Texts cross as UTF-16 in both directions: the JVM's own "UTF" entry points
// use modified UTF-8, which mangles characters outside the basic plane and
// rejects some valid input, and the game's texts are Chinese.
class JavaEnv {
public:
    // Kept from library load; null outside a JVM (desktop host, tests).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment. A thread the JVM does not know yet is
    // attached, and detached again when the thread ends. Null without a VM
    // or when attaching fails.
    static JNIEnv* getEnv();

    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);

    // A new local Java string, null when the JVM refused it (the pending
    // exception is cleared).
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // The text of a Java string as UTF-8; null gives the empty text.
    static std::string toStdString(JNIEnv* env, jstring text);

    // Conversions used by the two above. Malformed input (bad UTF-8 bytes,
    // unpaired surrogates) becomes U+FFFD instead of being passed on.
    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const std::u16string& utf16);
};

// Deletes a local reference when it goes out of scope: a native thread that
// is attached for a long time never returns to Java, so its local references
// would pile up.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (env_ != nullptr && ref_ != nullptr) {
            env_->DeleteLocalRef(ref_);
        }
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    jobject ref_;
};

}  // namespace engine
