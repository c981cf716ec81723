/*
 * Calls methods of the Java activity by name through JNI and turns each outcome into a bool or a
 * string. callStaticString looks a static method up on the class kept by JniBridge. callActivity
 * first fetches the activity instance through the Java static rtnActivity, then looks an instance
 * method up on it. The public methods supply the Java name, the JNI signature and, for instance
 * calls, a lambda that passes the arguments. After a failed lookup or a call the pending Java
 * exception is cleared, so that later JNI calls on the thread stay legal.
 */
#include "jni/JniHostServices.h"

#include "base/Log.h"
#include "jni/JniBridge.h"
#include "jni/JavaEnv.h"

namespace engine {
namespace {

// callStaticString and callActivity log this when the named method could not be reached; an
// exception thrown by that method itself is logged as "failed in the host" instead.
void notAvailable(const char* name) {
    log("host: %s not available", name);
}

// The activity object from the static rtnActivity, as a local reference.
jobject activityObject(JNIEnv* env, jclass cls) {
    jmethodID method = env->GetStaticMethodID(cls, "rtnActivity", "()Ljava/lang/Object;");
    // A failed lookup returns nullptr and leaves NoSuchMethodError pending, which has to be
    // cleared before the next JNI call.
    if (method == nullptr) {
        JavaEnv::clearException(env);
        return nullptr;
    }
    jobject activity = env->CallStaticObjectMethod(cls, method);
    if (JavaEnv::clearException(env)) {
        // The caller receives nullptr on this path and could not release the reference itself.
        if (activity != nullptr) {
            env->DeleteLocalRef(activity);
        }
        return nullptr;
    }
    return activity;
}

}  // namespace

// Every failure comes back as an empty string, so a caller cannot tell it from a Java method that
// returned "". The log holds the difference.
std::string JniHostServices::callStaticString(const char* name) {
    JNIEnv* env = JavaEnv::getEnv();
    jclass cls = JniBridge::activityClass();
    if (env == nullptr || cls == nullptr) {
        notAvailable(name);
        return std::string();
    }
    jmethodID method = env->GetStaticMethodID(cls, name, "()Ljava/lang/String;");
    if (method == nullptr) {
        JavaEnv::clearException(env);
        notAvailable(name);
        return std::string();
    }
    // LocalRef takes the result before the exception check, so both returns below leave the
    // reference with an owner.
    LocalRef result(env, env->CallStaticObjectMethod(cls, method));
    if (JavaEnv::clearException(env)) {
        log("host: %s failed in the host", name);
        return std::string();
    }
    return JavaEnv::toStdString(env, static_cast<jstring>(result.get()));
}

// Runs `call` with the activity and the resolved method. True means only that the Java method
// returned without throwing, not that any work it started has finished.
template <typename Call>
bool JniHostServices::callActivity(const char* name, const char* signature, Call call) {
    JNIEnv* env = JavaEnv::getEnv();
    jclass cls = JniBridge::activityClass();
    if (env == nullptr || cls == nullptr) {
        notAvailable(name);
        return false;
    }
    // Null when rtnActivity is missing, threw or returned null; all three are logged under the
    // requested method's name.
    LocalRef activity(env, activityObject(env, cls));
    if (!activity) {
        notAvailable(name);
        return false;
    }
    // The method is looked up on the object's runtime class, because `cls` need not declare it.
    LocalRef activityClass(env, env->GetObjectClass(activity.get()));
    jmethodID method = env->GetMethodID(static_cast<jclass>(activityClass.get()), name, signature);
    if (method == nullptr) {
        JavaEnv::clearException(env);
        notAvailable(name);
        return false;
    }
    // A void Java method returns no status, so the exception check right after it is the only sign
    // of failure.
    call(env, activity.get(), method);
    if (JavaEnv::clearException(env)) {
        log("host: %s failed in the host", name);
        return false;
    }
    return true;
}

// Only probes whether an activity can be obtained; the object itself is not handed out.
bool JniHostServices::rtnActivity() {
    JNIEnv* env = JavaEnv::getEnv();
    jclass cls = JniBridge::activityClass();
    if (env == nullptr || cls == nullptr) {
        notAvailable("rtnActivity");
        return false;
    }
    LocalRef activity(env, activityObject(env, cls));
    if (!activity) {
        notAvailable("rtnActivity");
        return false;
    }
    return true;
}

std::string JniHostServices::getUUID() {
    return callStaticString("getUUID");
}

std::string JniHostServices::getAddress() {
    return callStaticString("getAddress");
}

bool JniHostServices::initKeld() {
    return callActivity("initKeld", "()V",
                        [](JNIEnv* env, jobject obj, jmethodID m) { env->CallVoidMethod(obj, m); });
}

bool JniHostServices::login(int partnerLoginId) {
    return callActivity("login", "(I)V", [&](JNIEnv* env, jobject obj, jmethodID m) {
        // JNI reads variadic arguments by the signature, so the type passed must match its "I".
        env->CallVoidMethod(obj, m, static_cast<jint>(partnerLoginId));
    });
}

bool JniHostServices::pay(const HostPayment& p) {
    return callActivity(
        "pay",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        [&](JNIEnv* env, jobject obj, jmethodID m) {
            // Arguments are matched by position and all seven are strings, so swapping two would
            // still compile and fit the signature. Named LocalRefs keep the Java strings
            // referenced until CallVoidMethod has returned.
            LocalRef a(env, JavaEnv::newString(env, p.price));
            LocalRef b(env, JavaEnv::newString(env, p.partnerLoginId));
            LocalRef c(env, JavaEnv::newString(env, p.partnerUserName));
            LocalRef d(env, JavaEnv::newString(env, p.userId));
            LocalRef e(env, JavaEnv::newString(env, p.clubId));
            LocalRef f(env, JavaEnv::newString(env, p.productId));
            LocalRef g(env, JavaEnv::newString(env, p.productName));
            env->CallVoidMethod(obj, m, a.get(), b.get(), c.get(), d.get(), e.get(), f.get(), g.get());
        });
}

bool JniHostServices::startgame(const HostSessionStart& s) {
    return callActivity("startgame", "(Ljava/lang/String;Ljava/lang/String;IIIIII)V",
                        [&](JNIEnv* env, jobject obj, jmethodID m) {
                            // The two strings and then six ints must keep the order of the
                            // signature; the ints are interchangeable to the compiler.
                            LocalRef account(env, JavaEnv::newString(env, s.accountId));
                            LocalRef club(env, JavaEnv::newString(env, s.clubName));
                            env->CallVoidMethod(obj, m, account.get(), club.get(),
                                                static_cast<jint>(s.level), static_cast<jint>(s.partnerId),
                                                static_cast<jint>(s.vip), static_cast<jint>(s.diamonds),
                                                static_cast<jint>(s.startTime),
                                                static_cast<jint>(s.serverTime));
                        });
}

bool JniHostServices::doOpenWeb(float scale) {
    return callActivity("doOpenWeb", "(F)V", [&](JNIEnv* env, jobject obj, jmethodID m) {
        // In a jvalue the scale stays a 32-bit float, as the "F" asks; as a variadic argument C++
        // would promote it to double. CallVoidMethodA reads one jvalue per parameter, so a single
        // one is enough here.
        jvalue arg;
        arg.f = scale;
        env->CallVoidMethodA(obj, m, &arg);
    });
}

bool JniHostServices::doRemoveWeb() {
    return callActivity("doRemoveWeb", "()V",
                        [](JNIEnv* env, jobject obj, jmethodID m) { env->CallVoidMethod(obj, m); });
}

bool JniHostServices::openAddress() {
    return callActivity("openAddress", "()V",
                        [](JNIEnv* env, jobject obj, jmethodID m) { env->CallVoidMethod(obj, m); });
}

bool JniHostServices::openAddressByUrl(const std::string& url) {
    return callActivity("openAddressByUrl", "(Ljava/lang/String;)V",
                        [&](JNIEnv* env, jobject obj, jmethodID m) {
                            LocalRef text(env, JavaEnv::newString(env, url));
                            env->CallVoidMethod(obj, m, text.get());
                        });
}

bool JniHostServices::doServices() {
    return callActivity("doServices", "()V",
                        [](JNIEnv* env, jobject obj, jmethodID m) { env->CallVoidMethod(obj, m); });
}

}  // namespace engine
