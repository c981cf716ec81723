/*
 * Connects the JVM and the game in both directions. onLoad stores the natives and the host class,
 * registers the entry points on that class and installs the JVM-backed HostServices. After that,
 * each Java call enters through a static function here, loads the natives pointer and forwards to
 * it, doing nothing when the pointer is null. Both pointers sit in atomics because Java threads
 * may read them while onLoad or reset writes.
 */
#include "app/JniBridge.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/HostNatives.h"
#include "app/HostServices.h"
#include "app/JniHostServices.h"
#include "base/Log.h"
#include "jni/JavaClass.h"
#include "jni/JavaEnv.h"

using engine::JavaClass;
using engine::JavaEnv;

namespace {

std::atomic<HostNatives*>& nativesSlot() {
    static std::atomic<HostNatives*> natives{nullptr};
    return natives;
}

std::atomic<jclass>& classSlot() {
    static std::atomic<jclass> cls{nullptr};
    return cls;
}

// A C++ exception must never unwind into the JVM's frames.
template <typename Body>
void guarded(const char* name, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        engine::log("jni: %s failed: %s", name, e.what());
    } catch (...) {
        engine::log("jni: %s failed", name);
    }
}

void JNICALL nativeInit(JNIEnv*, jobject, jint width, jint height) {
    guarded("nativeInit", [&] {
        // The pointer is loaded once into a local, so a reset between the test and the call cannot
        // turn it null halfway. The other entries do the same.
        if (HostNatives* n = nativesSlot().load()) {
            n->rendererInit(width, height);
        }
    });
}

void JNICALL nativeSetToken(JNIEnv* env, jobject, jstring userId, jstring token, jstring userName,
                            jstring channelId) {
    guarded("setToken", [&] {
        if (HostNatives* n = nativesSlot().load()) {
            n->setToken(JavaEnv::toStdString(env, userId), JavaEnv::toStdString(env, token),
                        JavaEnv::toStdString(env, userName), JavaEnv::toStdString(env, channelId));
        }
    });
}

void JNICALL nativePayResult(JNIEnv*, jobject, jint code, jint amount) {
    guarded("payResult", [&] {
        if (HostNatives* n = nativesSlot().load()) {
            n->payResult(code, amount);
        }
    });
}

jboolean JNICALL nativeGetMessageStates(JNIEnv*, jobject) {
    // Stays false when there are no natives or the call throws, so Java then gets JNI_FALSE.
    bool on = false;
    guarded("getMessageStates", [&] {
        if (HostNatives* n = nativesSlot().load()) {
            on = n->getMessageStates();
        }
    });
    return on ? JNI_TRUE : JNI_FALSE;
}

// Each signature must agree with the C++ function beside it, because the cast to void* hides a
// mismatch from the compiler. "(II)V" stands for the two jint parameters after the environment and
// object, with no result.
const JNINativeMethod kNativeMethods[] = {
    {const_cast<char*>("nativeInit"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(&nativeInit)},
    {const_cast<char*>("setToken"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&nativeSetToken)},
    {const_cast<char*>("payResult"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(&nativePayResult)},
    {const_cast<char*>("getMessageStates"), const_cast<char*>("()Z"),
     reinterpret_cast<void*>(&nativeGetMessageStates)},
};

}  // namespace

std::string JniBridge::activityClassName() {
    const char* setting = std::getenv(kActivityClassVariable);
    // A variable that is set but empty counts as unset.
    std::string name = (setting != nullptr && *setting != '\0') ? setting : kDefaultActivityClass;
    // JNI looks classes up by slashed names, so a setting of "com.example.Main" becomes
    // "com/example/Main".
    for (char& c : name) {
        if (c == '.') {
            c = '/';
        }
    }
    return name;
}

jclass JniBridge::activityClass() {
    return classSlot().load();
}

HostNatives* JniBridge::natives() {
    return nativesSlot().load();
}

void JniBridge::reset() {
    nativesSlot().store(nullptr);
    // The exchange empties the slot and takes the reference in one step, so two resets cannot
    // release the same global reference twice.
    JavaClass::releaseGlobal(JavaEnv::getEnv(), classSlot().exchange(nullptr));
}

jint JniBridge::onLoad(JavaVM* vm, HostNatives* natives) {
    JavaEnv::setJavaVM(vm);
    JNIEnv* env = nullptr;
    // GetEnv only answers for a thread already attached to the VM, which the thread running
    // JNI_OnLoad is.
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        engine::log("jni: no environment at load");
        return JNI_ERR;
    }
    // Stored before registration, because Java may call a native method as soon as it is
    // registered.
    nativesSlot().store(natives);

    // The class is looked up here, on the loading thread: its class loader
    // knows the application's classes, which a native thread's does not.
    std::string className = activityClassName();
    jclass found = JavaClass::findGlobal(env, className);
    if (found == nullptr) {
        engine::log("jni: host class %s not found; native methods not registered", className.c_str());
    } else {
        // The new class goes into the slot before the old reference is released, so a second load
        // does not leak the first one's reference.
        JavaClass::releaseGlobal(env, classSlot().exchange(found));
        int registered = JavaClass::registerNatives(env, found, className, kNativeMethods,
                                                    sizeof kNativeMethods / sizeof kNativeMethods[0]);
        engine::log("jni: %d native methods registered on %s", registered, className.c_str());
    }
    // Done even when the class was not found, so the in-process local host is not used after a
    // successful load.
    HostServices::setInstance(std::make_unique<JniHostServices>());
    return JNI_VERSION_1_4;
}
