// Test-only natives for the JVM host test (scripts/test-jvm.sh): they drive
// the game library from inside the JVM the way the game will (host calls,
// frames, settings) and report what happened. Built against libgame.so, never
// part of it; bound by their JNI names to org.courtclub.jvmtest.Probe.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppNatives.h"
#include "base/Log.h"
#include "director/Director.h"
#include "app/HostServices.h"
#include "jni/JavaEnv.h"
#include "login/LoginScene.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/CredentialStore.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"
#include "script/LuaRuntime.h"

namespace {

std::mutex g_logMutex;
std::vector<std::string> g_log;

std::string takeLog() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::string out;
    for (const std::string& line : g_log) {
        out += line;
        out += '\n';
    }
    g_log.clear();
    return out;
}

jstring text(JNIEnv* env, const std::string& s) {
    return engine::JavaEnv::newString(env, s);
}

const char* yesNo(bool b) {
    return b ? "true" : "false";
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_courtclub_jvmtest_Probe_setUp(JNIEnv* env, jclass, jstring writable) {
    engine::FileUtils::getInstance()->setWritablePath(engine::JavaEnv::toStdString(env, writable));
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.push_back(line);
    });
}

JNIEXPORT jstring JNICALL Java_org_courtclub_jvmtest_Probe_takeLog(JNIEnv* env, jclass) {
    return text(env, takeLog());
}

JNIEXPORT void JNICALL Java_org_courtclub_jvmtest_Probe_setBoolSetting(JNIEnv* env, jclass, jstring key,
                                                                      jboolean value) {
    engine::SettingsStore::getInstance()->setBoolForKey(engine::JavaEnv::toStdString(env, key), value == JNI_TRUE);
}

JNIEXPORT jstring JNICALL Java_org_courtclub_jvmtest_Probe_surfaceSize(JNIEnv* env, jclass) {
    AppNatives* natives = AppNatives::getInstance();
    return text(env, std::to_string(natives->surfaceWidth()) + "x" + std::to_string(natives->surfaceHeight()));
}

// Every host call once, in one order; the answers come back as one text.
JNIEXPORT jstring JNICALL Java_org_courtclub_jvmtest_Probe_callHost(JNIEnv* env, jclass) {
    HostServices* host = HostServices::getInstance();
    std::string uuid = host->getUUID();
    std::string out = "uuid=" + uuid;
    out += ";address=" + host->getAddress();
    out += std::string(";rtnActivity=") + yesNo(host->rtnActivity());
    out += std::string(";initKeld=") + yesNo(host->initKeld());
    out += std::string(";login=") + yesNo(host->login(7));
    out += std::string(";pay=") +
           yesNo(host->pay({"30", "7", "球迷", "u-1", "1001", "pack.6", "六元礼包"}));
    out += std::string(";startgame=") +
           yesNo(host->startgame({"1001", "猛龙队", 12, 7, 3, 250, 1700000000, 1700000100}));
    out += std::string(";doOpenWeb=") + yesNo(host->doOpenWeb(1.5f));
    out += std::string(";doRemoveWeb=") + yesNo(host->doRemoveWeb());
    out += std::string(";openAddress=") + yesNo(host->openAddress());
    // The text the host gave comes back to it unchanged.
    out += std::string(";openAddressByUrl=") + yesNo(host->openAddressByUrl(uuid));
    out += std::string(";doServices=") + yesNo(host->doServices());
    return text(env, out);
}

// getUUID from a thread the JVM has never seen: it is attached for the call
// and detached when it ends.
JNIEXPORT jstring JNICALL Java_org_courtclub_jvmtest_Probe_uuidFromNativeThread(JNIEnv* env, jclass) {
    std::string uuid;
    std::thread worker([&uuid] { uuid = HostServices::getInstance()->getUUID(); });
    worker.join();
    return text(env, uuid);
}

// One frame of the render loop; what the queued host calls did shows in the log.
JNIEXPORT void JNICALL Java_org_courtclub_jvmtest_Probe_runFrame(JNIEnv*, jclass) {
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

JNIEXPORT void JNICALL Java_org_courtclub_jvmtest_Probe_showScene(JNIEnv* env, jclass, jstring kind) {
    engine::Scene* scene = nullptr;
    if (engine::JavaEnv::toStdString(env, kind) == "login") {
        scene = LoginScene::scene();
    } else {
        scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, LoginScene::kTag);
    }
    engine::Director::getInstance()->replaceScene(scene);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

JNIEXPORT jstring JNICALL Java_org_courtclub_jvmtest_Probe_stringSetting(JNIEnv* env, jclass, jstring key) {
    return text(env, engine::SettingsStore::getInstance()->getStringForKey(engine::JavaEnv::toStdString(env, key)));
}

// Whether protected storage holds exactly that value (the value itself never
// crosses back, so a failing check cannot print it).
JNIEXPORT jboolean JNICALL Java_org_courtclub_jvmtest_Probe_hasProtected(JNIEnv* env, jclass, jstring key,
                                                                        jstring value) {
    engine::CredentialStore* store = engine::CredentialStore::getInstance();
    const std::string k = engine::JavaEnv::toStdString(env, key);
    return store->hasKey(k) && store->getString(k) == engine::JavaEnv::toStdString(env, value) ? JNI_TRUE
                                                                                                : JNI_FALSE;
}

// The script runtime inside the JVM's process: a script builds nodes through
// the engine bindings and answers how many children it made.
JNIEXPORT jint JNICALL Java_org_courtclub_jvmtest_Probe_runScript(JNIEnv*, jclass) {
    engine::LuaRuntime lua;
    if (!lua.executeString("function count() local n = Node:create() n:addChild(Node:create(), 0, 3) "
                           "return n:getChildrenCount() + n:getChildByTag(3):getTag() end")) {
        return -1;
    }
    engine::ScriptValue result;
    if (!lua.executeGlobalFunction("count", {}, &result)) {
        return -2;
    }
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);  // the created nodes are released
    return result.intValue();
}

}  // extern "C"
