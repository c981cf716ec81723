/*
 * Turns each HostServices call into a Java call on the activity class or its object. The text
 * getters go through callStaticString. The other calls, apart from rtnActivity, go through
 * callActivity, which fetches the activity object afresh, looks up the method by name and
 * signature and runs the lambda that passes the arguments. Both helpers turn the outcome into a
 * plain answer, so no caller sees a Java exception. True means the Java method returned, not that
 * the login or payment succeeded: those results come back later through HostNatives.
 */
#include "app/JniHostServices.h"

#include "app/JniBridge.h"
#include "base/Log.h"
#include "jni/JavaClass.h"
#include "jni/JavaEnv.h"

using engine::JavaClass;
using engine::JavaEnv;
using engine::LocalRef;
using Outcome = engine::JavaClass::Outcome;

namespace {

void notAvailable(const char* name) {
    engine::log("host: %s not available", name);
}

// The activity object from the class's static rtnActivity, as a local
// reference; null when the host hands none out.
jobject activityObject(JNIEnv* env) {
    jobject activity = nullptr;
    // The outcome is not looked at: activity starts null, and callers judge by the object alone.
    JavaClass::callStaticObject(env, JniBridge::activityClass(), "rtnActivity", "()Ljava/lang/Object;", activity);
    return activity;
}

}  // namespace

std::string JniHostServices::callStaticString(const char* name) {
    std::string text;
    switch (JavaClass::callStaticString(JavaEnv::getEnv(), JniBridge::activityClass(), name, text)) {
    case Outcome::Done: return text;
    case Outcome::Missing: notAvailable(name); break;
    case Outcome::Threw: engine::log("host: %s failed in the host", name); break;
    }
    // Reached after a missing method or a throw; a fresh empty string is returned, so nothing left
    // in text gets out.
    return std::string();
}

template <typename Call>
bool JniHostServices::callActivity(const char* name, const char* signature, Call call) {
    JNIEnv* env = JavaEnv::getEnv();
    // Owns the local reference, so every return below releases it. A native thread attached to the
    // VM has no Java frame whose return would free it.
    LocalRef activity(env, activityObject(env));
    // Without an object the log names the method that was asked for, not rtnActivity.
    if (!activity) {
        notAvailable(name);
        return false;
    }
    // A throw is logged in other words than a missing method, but both answer false.
    switch (JavaClass::callVoid(env, activity.get(), name, signature, call)) {
    case Outcome::Done: return true;
    case Outcome::Missing: notAvailable(name); return false;
    case Outcome::Threw: engine::log("host: %s failed in the host", name); return false;
    }
    // No listed outcome gets here; it gives the compiler a return value after the switch.
    return false;
}

bool JniHostServices::rtnActivity() {
    JNIEnv* env = JavaEnv::getEnv();
    // Fetches the object only to see whether there is one, then lets it go; nothing is kept for
    // later calls.
    LocalRef activity(env, activityObject(env));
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
    // The lambda captures by reference, so it must run before callActivity returns and must not be
    // stored.
    return callActivity("login", "(I)V", [&](JNIEnv* env, jobject obj, jmethodID m) {
        env->CallVoidMethod(obj, m, static_cast<jint>(partnerLoginId));
    });
}

bool JniHostServices::pay(const HostPayment& p) {
    return callActivity(
        "pay",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        [&](JNIEnv* env, jobject obj, jmethodID m) {
            // One reference for each string, released when the lambda ends, after the Java call
            // has used them. All seven parameters have the same Java type, so neither the compiler
            // nor the signature would notice two swapped: the order here must stay that of the
            // host's pay.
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
    // Two strings, then six ints. The arguments travel as C varargs, which are not checked against
    // this text, so a new field must be added to the signature and to the call at the same
    // position.
    return callActivity("startgame", "(Ljava/lang/String;Ljava/lang/String;IIIIII)V",
                        [&](JNIEnv* env, jobject obj, jmethodID m) {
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
        // A float passed through varargs is promoted to double. The jvalue form carries it as the
        // 32-bit float that F names, and a single element is enough for one parameter.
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
                            // The Java string lives until the lambda ends, just past the call that
                            // reads it.
                            LocalRef text(env, JavaEnv::newString(env, url));
                            env->CallVoidMethod(obj, m, text.get());
                        });
}

bool JniHostServices::doServices() {
    return callActivity("doServices", "()V",
                        [](JNIEnv* env, jobject obj, jmethodID m) { env->CallVoidMethod(obj, m); });
}
