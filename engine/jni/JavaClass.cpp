/*
 * Wraps the JNI steps of finding a class, binding native functions and calling static methods, so
 * that a failure comes back as null, a count or an Outcome and no exception stays pending. The
 * string call is built on the object call and adds the text conversion. Callers pass in the
 * environment and the class reference; no state is kept between calls.
 */
#include "jni/JavaClass.h"

#include "base/Log.h"

namespace engine {

jclass JavaClass::findGlobal(JNIEnv* env, const std::string& name) {
    if (env == nullptr) {
        return nullptr;
    }
    jclass found = env->FindClass(name.c_str());
    if (found == nullptr) {
        JavaEnv::clearException(env);
        return nullptr;
    }
    // FindClass gives a local reference, which is good only on this thread and until the native
    // call returns; the global one may be kept and used from other threads.
    jclass global = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    return global;
}

void JavaClass::releaseGlobal(JNIEnv* env, jclass cls) {
    if (env != nullptr && cls != nullptr) {
        env->DeleteGlobalRef(cls);
    }
}

int JavaClass::registerNatives(JNIEnv* env, jclass cls, const std::string& className, const JNINativeMethod* table,
                               size_t count) {
    if (env == nullptr || cls == nullptr) {
        return 0;
    }
    int registered = 0;
    for (size_t i = 0; i < count; ++i) {
        // A table length of 1 confines a failure to its own entry; the exception it raises must be
        // cleared before the next attempt.
        if (env->RegisterNatives(cls, &table[i], 1) == JNI_OK) {
            ++registered;
        } else {
            JavaEnv::clearException(env);
            log("jni: %s has no native %s%s", className.c_str(), table[i].name, table[i].signature);
        }
    }
    return registered;
}

JavaClass::Outcome JavaClass::callStaticString(JNIEnv* env, jclass cls, const char* name, std::string& out) {
    out.clear();
    jobject result = nullptr;
    Outcome outcome = callStaticObject(env, cls, name, "()Ljava/lang/String;", result);
    // Owns the reference on every path; when the call was missing or threw, result is null and
    // nothing is deleted.
    LocalRef text(env, result);
    if (outcome == Outcome::Done) {
        out = JavaEnv::toStdString(env, static_cast<jstring>(text.get()));
    }
    return outcome;
}

JavaClass::Outcome JavaClass::callStaticObject(JNIEnv* env, jclass cls, const char* name, const char* signature,
                                               jobject& out) {
    out = nullptr;
    if (env == nullptr || cls == nullptr) {
        return Outcome::Missing;
    }
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (method == nullptr) {
        JavaEnv::clearException(env);
        return Outcome::Missing;
    }
    jobject result = env->CallStaticObjectMethod(cls, method);
    if (JavaEnv::clearException(env)) {
        if (result != nullptr) {
            env->DeleteLocalRef(result);
        }
        return Outcome::Threw;
    }
    out = result;
    return Outcome::Done;
}

}  // namespace engine
