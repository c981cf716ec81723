/*
 * Exercises the script updater from the version check to the files in place, against a local HTTP
 * server with scripted answers. The tests publish a version, a list and file bodies, start a run,
 * and pump frames until the recorder has heard the expected number of events, since transfers run
 * on a worker and results are heard while frames run. They then compare events, request counts,
 * stored version keys and the storage folder. The recorder, answers, settings and search paths
 * outlive a single run, so the table tests reset them between cases.
 */
#include <filesystem>

#include "UpdaterFixture.h"
#include "platform/PlistReader.h"

using namespace updatertest;

namespace {

using Response = HttpTestServer::Response;

// The 5-byte body is never sent and the connection stays open, so the client's own stall limit has
// to end the transfer.
Response stalled() {
    Response r = HttpTestServer::ok("1.5.3");
    r.sendBytes = 0;
    r.hold = true;
    return r;
}

}  // namespace

TEST_F(UpdaterTest, VersionCheckCodes) {
    struct Case {
        const char* what;
        Response reply;
        std::string app;
        std::string current;
        std::vector<std::string> events;
        // Whether the package address must point at the test list afterwards.
        bool testList;
    };
    // Sent with a success status, so the text itself has to be rejected as a version. The 404 case
    // is the reverse: its body is a valid version and the status must decide.
    Response html = HttpTestServer::ok("<html><body>maintenance</body></html>");
    const Case cases[] = {
        {"server newer", HttpTestServer::ok("1.6.0"), "1.5", "", {"checked 3"}, false},
        {"application newer", HttpTestServer::ok("1.5.2"), "1.6", "", {"checked 0"}, true},
        {"same, applied", HttpTestServer::ok("1.5.2"), "1.5", "1.5.2", {"error 2", "checked 2"}, false},
        {"same, not applied", HttpTestServer::ok("1.5.2"), "1.5", "1.5.1", {"checked 0"}, false},
        {"white space dropped", HttpTestServer::ok(" 1.5.2\r\n"), "1.5", "1.5.2", {"error 2", "checked 2"}, false},
        {"not found", HttpTestServer::status(404, "1.5.2"), "1.5", "", {"error 1", "checked 1"}, false},
        {"server error", HttpTestServer::status(500), "1.5", "", {"error 1", "checked 1"}, false},
        {"an HTML body", html, "1.5", "", {"error 1", "checked 1"}, false},
        {"empty body", HttpTestServer::ok(""), "1.5", "", {"error 1", "checked 1"}, false},
        {"a stall", stalled(), "1.5", "", {"error 1", "checked 1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serve(ScriptUpdater::kVersionPath, c.reply);
        setAppVersion(c.app);
        // Drops file lookups cached during the previous case, so that this one starts from the
        // application version just set.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::SettingsStore::getInstance()->setStringForKey(ScriptUpdater::kCurrentVersionKey, c.current);
        recorder = Recorder();
        makeUpdater();
        updater->setStallTimeout(1);
        // Stops after the version check and reports "checked 0" when there is something to fetch;
        // update() goes on to the list instead of reporting it.
        updater->startCheck();
        ASSERT_TRUE(framesUntilEvents(c.events.size()));
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(updater->getPackageUrl().find("luaUpdate_testnew") != std::string::npos, c.testList);
        // Only a check that reached the server puts the storage folder first.
        const bool reached = c.events.back() != "checked 1";
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front() == storage, reached);
        // A check that reached the server has put the storage folder first. Without this, the next
        // case would start with it there and its failure could not be told from a success.
        engine::FileUtils::getInstance()->setSearchPaths({resources});
    }
}

// Shows that a silent server blocks the worker and not the thread that runs the frames.
TEST_F(UpdaterTest, FramesGoOnDuringAStall) {
    serve(ScriptUpdater::kVersionPath, stalled());
    makeUpdater();
    updater->setStallTimeout(1);
    updater->startCheck();
    // Frames counted before the request reached the server would prove nothing about the stall.
    ASSERT_TRUE(testutil::waitFor("the version request", [&] { return !server.paths().empty(); }));
    // The worker is inside the silent transfer; the render thread is not.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(framesUntilEvents(2));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error 1", "checked 1"}));
}

TEST_F(UpdaterTest, EmptyHostsSkipTheStep) {
    // Built by hand because the addresses must come from an empty host. The run then reports
    // "checked 2" and sends no request at all.
    updater = std::make_unique<ScriptUpdater>(ScriptUpdater::urlFor("", ScriptUpdater::kPackagePath),
                                              ScriptUpdater::urlFor("", ScriptUpdater::kVersionPath), storage);
    updater->setDelegate(&recorder);
    updater->update();
    ASSERT_TRUE(framesUntilEvents(1));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"checked 2"});
    EXPECT_TRUE(server.paths().empty());
    // The slash ending the host and the one starting the path are merged into one.
    EXPECT_EQ(ScriptUpdater::urlFor("http://h:8/", "/p"), "http://h:8/p");
}

// Each list against a storage folder that already holds "old.lua" (good)
// and "stale.lua" (differing from its listed digest).
TEST_F(UpdaterTest, RunsByList) {
    const std::string a = "print('a')", b = "return 2", old = "old", fresh = "fresh";
    struct Case {
        const char* what;
        std::vector<Listed> list;
        std::map<std::string, std::string> served;  // file path under the list's folder -> body
        std::vector<std::string> events;
        // A missing file reads as empty, so "" stands for absence here and an empty file would
        // look the same.
        std::map<std::string, std::string> after;  // storage file -> content ("" missing)
        // Counts requests, not successes: a file answered with 404 still counts as 1.
        size_t fetched;
        std::string current;                        // "current-version-code" after
        std::vector<int> progress;                  // the last figure heard ("res_kb" counts bytes)
    };
    // The order of entries carries meaning. In "parent escape" the good b.lua comes first and
    // still nothing is fetched, so the names of the whole list are checked before the first
    // download. In "wrong digest" the failing stale.lua comes first, so the run stops after one
    // request and b.lua is never asked for.
    const Case cases[] = {
        {"all matching", {{"old.lua", md5(old), 5}}, {}, {"success"}, {{"old.lua", old}}, 0, "1.5.3", {}},
        {"missing and stale fetched",
         {{"old.lua", md5(old), 5}, {"scripts/a.lua", md5(a), int(a.size())}, {"stale.lua", md5(fresh), int(fresh.size())}},
         {{"scripts/a.lua", a}, {"stale.lua", fresh}},
         {"success"},
         {{"scripts/a.lua", a}, {"stale.lua", fresh}},
         2,
         "1.5.3",
         {100}},
        {"no res_kb", {{"b.lua", md5(b), -1}}, {{"b.lua", b}}, {"success"}, {{"b.lua", b}}, 1, "1.5.3", {0}},
        {"parent escape", {{"b.lua", md5(b), 1}, {"../x", md5(b), 1}}, {{"b.lua", b}}, {"error 0"},
         {{"b.lua", ""}}, 0, "", {}},
        {"absolute", {{"/abs/x", md5(b), 1}}, {}, {"error 0"}, {}, 0, "", {}},
        {"inner escape", {{"a/../../x", md5(b), 1}}, {}, {"error 0"}, {}, 0, "", {}},
        {"wrong digest", {{"stale.lua", md5("other"), 1}, {"b.lua", md5(b), 1}}, {{"stale.lua", fresh}, {"b.lua", b}},
         {"error 1"}, {{"stale.lua", "stale"}, {"b.lua", ""}}, 1, "", {}},
        {"file not found", {{"b.lua", md5(b), 1}}, {}, {"error 1"}, {{"b.lua", ""}}, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(storage);
        // Where "../x" would land if it escaped the storage folder; a leftover from an earlier
        // case would look like an escape.
        std::filesystem::remove_all(root.path() + "x");
        root.write("store/old.lua", old);
        root.write("store/stale.lua", "stale");
        {
            std::lock_guard<std::mutex> lock(mutex);
            answers.clear();
        }
        publish("1.5.3", c.list, c.served);
        engine::SettingsStore::getInstance()->setStringForKey(ScriptUpdater::kCurrentVersionKey, "1.5.2");
        // An earlier successful case left the storage folder in front, which would hide whether
        // this run puts it there.
        engine::FileUtils::getInstance()->setSearchPaths({resources});
        recorder = Recorder();
        // The server's count runs on through all cases, so the number fetched is taken as a
        // difference.
        const size_t before = fileRequests();
        makeUpdater();
        updater->update();
        ASSERT_TRUE(framesUntilEvents(c.events.size()));
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(recorder.events, c.events);
        for (const auto& f : c.after) EXPECT_EQ(root.read("store/" + f.first), f.second) << f.first;
        EXPECT_EQ(fileRequests() - before, c.fetched);
        // An empty expectation means the stored version must not have moved from 1.5.2.
        EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), c.current.empty() ? "1.5.2" : c.current);
        EXPECT_EQ(setting(ScriptUpdater::kDownloadedVersionKey), "");
        if (!c.progress.empty()) {
            ASSERT_FALSE(recorder.progress.empty());
            EXPECT_EQ(recorder.progress.back(), c.progress.back());
        }
        // Nothing but the storage folder and the application's own files.
        EXPECT_FALSE(std::filesystem::exists(root.path() + "x"));
        EXPECT_FALSE(std::filesystem::exists("/abs/x"));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage))
            EXPECT_EQ(entry.path().string().find(".download"), std::string::npos) << entry.path();
        const bool succeeded = c.events.back() == "success";
        // The list file is removed on success and kept when the run fails.
        EXPECT_EQ(root.exists("store/update_list.plist"), !succeeded);
        if (succeeded) {
            EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), storage);
            // The updated files must also win the lookup, not merely exist on disk.
            for (const auto& f : c.after)
                EXPECT_EQ(engine::FileUtils::getInstance()->resolve(f.first), storage + f.first);
        }
        updater.reset();
    }
}

TEST_F(UpdaterTest, BadListsFail) {
    // Three ways to be unusable: text that does not parse, a dictionary without the expected key,
    // and an array at the top. All must end as the same error, with no version stored.
    const std::string lists[] = {
        "not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Other</key><array/></dict></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        serve(ScriptUpdater::kVersionPath, HttpTestServer::ok("1.5.3"));
        serve(packagePath(), HttpTestServer::ok(list));
        recorder = Recorder();
        makeUpdater();
        updater->update();
        ASSERT_TRUE(framesUntilEvents(1));
        EXPECT_EQ(recorder.events, std::vector<std::string>{"error 1"});
        EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), "");
    }
    // A list that is not there (404) leaves no file either.
    {
        std::lock_guard<std::mutex> lock(mutex);
        answers.erase(packagePath());
    }
    // The failed runs above may have left their list behind, which would spoil the check that a
    // 404 writes none.
    std::filesystem::remove(storage + "update_list.plist");
    recorder = Recorder();
    makeUpdater();
    updater->update();
    ASSERT_TRUE(framesUntilEvents(1));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error 1"});
    EXPECT_FALSE(root.exists("store/update_list.plist"));
}

// The body is 15 bytes and the connection ends after 4. The older file must survive, so new
// content may replace it only once it has arrived whole and matched its digest.
TEST_F(UpdaterTest, CutTransferKeepsTheOlderFile) {
    Response cut = HttpTestServer::ok("the new content");
    cut.sendBytes = 4;
    publish("1.5.3", {{"stale.lua", md5("the new content"), 10}}, {});
    // Comes after publish(), which was given no body for this file.
    serve(fileDir() + "stale.lua", cut);
    root.write("store/stale.lua", "older");
    makeUpdater();
    updater->update();
    ASSERT_TRUE(framesUntilEvents(1));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error 1"});
    EXPECT_EQ(root.read("store/stale.lua"), "older");
    EXPECT_FALSE(root.exists("store/stale.lua.download"));

    // The next run fetches it whole.
    serve(fileDir() + "stale.lua", HttpTestServer::ok("the new content"));
    // The older content still differs from the listed digest, so the file is fetched again
    // although the same version was tried before.
    recorder = Recorder();
    makeUpdater();
    updater->update();
    ASSERT_TRUE(framesUntilEvents(1));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"success"});
    EXPECT_EQ(root.read("store/stale.lua"), "the new content");
    EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), "1.5.3");
}

TEST_F(UpdaterTest, ARunTakesAtMostItsShare) {
    std::vector<Listed> list;
    std::map<std::string, std::string> files;
    // The bound is inclusive, which lists one file more than a run may fetch.
    for (int i = 0; i <= ScriptUpdater::kMaxFilesPerRun; ++i) {
        const std::string name = "f" + std::to_string(i);
        list.push_back({name, md5(name), 1});
        files[name] = name;
    }
    publish("1.5.3", list, files);
    makeUpdater();
    updater->update();
    ASSERT_TRUE(framesUntilEvents(1, std::chrono::minutes(5)));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"partial"});
    EXPECT_EQ(fileRequests(), static_cast<size_t>(ScriptUpdater::kMaxFilesPerRun));
    // A partial run must leave both version keys empty; a stored version would make the next check
    // take the update as done.
    EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), "");
    EXPECT_EQ(setting(ScriptUpdater::kDownloadedVersionKey), "");

    recorder = Recorder();
    // The same updater can be started again. Files already in place match their digests and are
    // skipped, so a single request remains.
    updater->update();
    ASSERT_TRUE(framesUntilEvents(1, std::chrono::minutes(5)));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"success"});
    // The count spans both runs: the full share of the first plus one.
    EXPECT_EQ(fileRequests(), static_cast<size_t>(ScriptUpdater::kMaxFilesPerRun) + 1);
    EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), "1.5.3");
}

TEST_F(UpdaterTest, GoingMidRunCancelsAndDropsItsMessages) {
    // Promises 4000 bytes, sends 1000 and then holds, so the transfer is certain to be unfinished
    // when the updater goes.
    Response held = HttpTestServer::ok(std::string(4000, 'p'));
    held.sendBytes = 1000;
    held.hold = true;
    publish("1.5.3", {{"big.lua", md5(std::string(4000, 'p')), 4000}}, {});
    serve(fileDir() + "big.lua", held);
    makeUpdater();
    updater->update();
    // Destroying the updater before the request is out would not test a cancel in the middle of a
    // transfer.
    ASSERT_TRUE(testutil::waitFor("the file request", [&] { return fileRequests() == 1; }));
    for (int i = 0; i < 3; ++i) frame();
    updater.reset();  // the stall limit is 10 s: only the cancel ends it soon
    ASSERT_TRUE(ScriptUpdater::waitForIdle(std::chrono::seconds(8)));
    // Gives messages still queued by the worker a chance to be delivered; the recorder is still
    // alive and would hear them.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "success"), 0);
    EXPECT_FALSE(root.exists("store/big.lua"));
    EXPECT_FALSE(root.exists("store/big.lua.download"));
    EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), "");
}

// Two updaters share one storage folder, and their runs must not overlap.
TEST_F(UpdaterTest, ASecondRunWaitsForTheFirst) {
    const std::string body(3000, 'w');
    Response slow = HttpTestServer::ok(body);
    // Three pieces of 1000 bytes with 100 ms between them keep the first run busy long enough for
    // the second to start meanwhile.
    slow.chunk = 1000;
    slow.pause = std::chrono::milliseconds(100);
    publish("1.5.3", {{"w.lua", md5(body), 3}}, {});
    serve(fileDir() + "w.lua", slow);
    makeUpdater();
    updater->update();
    ASSERT_TRUE(testutil::waitFor("the file request", [&] { return fileRequests() == 1; }));
    // Declared before the updater that reports to it, so it is destroyed after it.
    Recorder second;
    ScriptUpdater other(server.base() + packagePath(), server.base() + ScriptUpdater::kVersionPath, storage);
    other.setDelegate(&second);
    other.update();
    // The condition pumps the frames itself, because neither recorder would hear anything without
    // them.
    ASSERT_TRUE(testutil::waitFor("both runs", [&] {
        frame();
        return !recorder.events.empty() && !second.events.empty() && !other.isRunning();
    }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"success"});
    EXPECT_EQ(second.events, std::vector<std::string>{"success"});
    // The second found the first's file in place and fetched nothing.
    EXPECT_EQ(fileRequests(), 1u);
    EXPECT_EQ(root.read("store/w.lua"), body);
}
