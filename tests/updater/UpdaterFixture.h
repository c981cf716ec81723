#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "Singletons.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "director/Director.h"
#include "login/ScriptUpdater.h"
#include "md5/CMD5Checksum.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"

namespace updatertest {

// What the delegate heard, in order ("checked 0", "error 1", "success",
// "partial"); progress figures are kept apart.
struct Recorder : ScriptUpdaterDelegate {
    std::vector<std::string> events;
    std::vector<int> progress;
    void onError(int code) override { events.push_back("error " + std::to_string(code)); }
    void onProgress(int percent) override { progress.push_back(percent); }
    void onSuccess() override { events.push_back("success"); }
    void onChecked(int code) override { events.push_back("checked " + std::to_string(code)); }
    void onPartial() override { events.push_back("partial"); }
};

// A list entry; kb < 0 leaves "res_kb" out.
struct Listed {
    std::string name;
    std::string md5;
    int kb;
};

inline std::string listXml(const std::vector<Listed>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>Res_Array</key><array>";
    for (const Listed& e : entries) {
        xml += "<dict><key>res_name</key><string>" + e.name + "</string><key>res_md5</key><string>" + e.md5 +
               "</string>";
        if (e.kb >= 0) xml += "<key>res_kb</key><string>" + std::to_string(e.kb) + "</string>";
        xml += "</dict>";
    }
    return xml + "</array></dict></plist>";
}

inline std::string md5(const std::string& text) { return CMD5Checksum::GetMD5OfString(text); }

// A storage folder inside a test folder (so escapes can be seen next to it),
// application resources with their version, and an update server whose
// answers the test sets by path (unknown paths: 404).
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resetSingletons();
        storage = root.path() + "store/";
        resources = root.path() + "app/";
        engine::FileUtils::createDirectory(storage);
        setAppVersion("1.5");
        engine::FileUtils::getInstance()->setSearchPaths({resources});
        engine::FileUtils::getInstance()->setWritablePath(storage);
        engine::Director::getInstance();
    }
    void TearDown() override {
        updater.reset();
        EXPECT_TRUE(ScriptUpdater::waitForIdle(std::chrono::seconds(60)));
        testutil::resetSingletons();
    }

    void setAppVersion(const std::string& version) {
        root.write("app/Info.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key>"
                   "<string>" + version + "</string></dict></plist>");
    }
    void serve(const std::string& path, HttpTestServer::Response response) {
        std::lock_guard<std::mutex> lock(mutex);
        answers[path] = std::move(response);
    }
    HttpTestServer::Response answer(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = answers.find(path);
        return it == answers.end() ? HttpTestServer::status(404, "<html>not here</html>") : it->second;
    }
    std::string packagePath() const { return ScriptUpdater::kPackagePath; }
    std::string fileDir() const { return "/Uploads/luaUpdate_qorvandroid1/"; }
    // The version, the list and its files, served at once.
    void publish(const std::string& version, const std::vector<Listed>& entries,
                 const std::map<std::string, std::string>& files) {
        serve(ScriptUpdater::kVersionPath, HttpTestServer::ok(version));
        serve(packagePath(), HttpTestServer::ok(listXml(entries)));
        for (const auto& f : files) serve(fileDir() + f.first, HttpTestServer::ok(f.second));
    }

    void makeUpdater() {
        updater = std::make_unique<ScriptUpdater>(server.base() + packagePath(),
                                                  server.base() + ScriptUpdater::kVersionPath, storage);
        updater->setStallTimeout(10);
        updater->setDelegate(&recorder);
    }
    void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }
    // Frames until the delegate has heard `count` events (and the worker ended).
    // A run of hundreds of files can take long on a loaded machine: the
    // bound only keeps a broken run from hanging the suite.
    bool framesUntilEvents(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        return testutil::waitFor("updater events", [&] {
            frame();
            return recorder.events.size() >= count && !updater->isRunning();
        }, limit);
    }
    std::string setting(const char* key) { return engine::SettingsStore::getInstance()->getStringForKey(key); }
    size_t fileRequests() const {
        size_t n = 0;
        for (const std::string& p : server.paths())
            if (p.compare(0, fileDir().size(), fileDir()) == 0 && p != packagePath()) ++n;
        return n;
    }

    testutil::TempDir root;
    std::string storage;
    std::string resources;
    std::mutex mutex;
    std::map<std::string, HttpTestServer::Response> answers;
    HttpTestServer server{[this](const std::string& path) { return answer(path); }};
    Recorder recorder;
    std::unique_ptr<ScriptUpdater> updater;
};

}  // namespace updatertest
