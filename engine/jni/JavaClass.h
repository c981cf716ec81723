#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

#include "jni/JavaEnv.h"

namespace engine {

// A Java class named by the application, and the calls the library makes
// into Java by method name and signature. Which class, which natives and
// which methods are the application's business; this only does the JNI
// work, clearing every exception and releasing every local reference.
class JavaClass {
public:
    // What became of a call: made; the method (or class, or environment) is
    // not there; or the Java side threw (the exception has been cleared).
    enum class Outcome { Done, Missing, Threw };

    // The class of that fully qualified name ("a/b/C") as a global reference,
    // or null (the pending exception cleared). Look classes up on the thread
    // that loaded the library: a native thread's class loader does not know
    // the application's classes.
    static jclass findGlobal(JNIEnv* env, const std::string& name);
    // Deletes a reference findGlobal gave; null is ignored.
    static void releaseGlobal(JNIEnv* env, jclass cls);

    // Registers the natives of `table` on the class one by one, so a class
    // that lacks one declaration still gets the others. Each refusal is
    // logged with the class and method names. Answers how many took.
    static int registerNatives(JNIEnv* env, jclass cls, const std::string& className, const JNINativeMethod* table,
                               size_t count);

    // A static method without arguments answering a String; `out` gets its
    // text (empty for a null answer).
    static Outcome callStaticString(JNIEnv* env, jclass cls, const char* name, std::string& out);
    // A static method without arguments answering an object; `out` gets a new
    // local reference the caller releases (LocalRef), null unless Done.
    static Outcome callStaticObject(JNIEnv* env, jclass cls, const char* name, const char* signature, jobject& out);

    // A void method of `object`, found through the object's own class;
    // `invoke(env, object, method)` makes the call with the arguments.
    template <typename Invoke>
    static Outcome callVoid(JNIEnv* env, jobject object, const char* name, const char* signature, Invoke invoke) {
        if (env == nullptr || object == nullptr) {
            return Outcome::Missing;
        }
        LocalRef objectClass(env, env->GetObjectClass(object));
        jmethodID method = env->GetMethodID(static_cast<jclass>(objectClass.get()), name, signature);
        if (method == nullptr) {
            JavaEnv::clearException(env);
            return Outcome::Missing;
        }
        invoke(env, object, method);
        return JavaEnv::clearException(env) ? Outcome::Threw : Outcome::Done;
    }
};

}  // namespace engine
