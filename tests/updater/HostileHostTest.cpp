/*
 * Drives the script updater against a local HTTP server that sends endless, trickling, oversized
 * or badly named content, and checks that a run ends with the expected events, log line and
 * storage tree. A table holds the server's answers, the limits and the expected outcome per case;
 * the loop plants files in the storage folder, takes a snapshot, runs the update by pumping
 * frames, then compares the folder with the snapshot. The updater has to be gone and idle before
 * the next case wipes that folder. A second test checks how the limits are read from the settings.
 */
#include <filesystem>

#include "LogCapture.h"
#include "UpdaterFixture.h"
#include "platform/FileCredentialStore.h"

using namespace updatertest;

namespace {

using Response = HttpTestServer::Response;
using Limits = ScriptUpdater::Limits;

// Pieces of 4 KB a millisecond apart: a host that would send for a minute
// (some hundreds of megabytes) if nothing stopped the client.
Response endless(const std::string& text) {
    // Whole copies of the text are appended until the piece reaches 4096 bytes, so it may run
    // slightly over: "<dict>" is 6 bytes, and 683 copies make 4098. An empty text would never end
    // the loop.
    std::string piece;
    while (piece.size() < 4096) piece += text;
    return HttpTestServer::endless(piece, std::chrono::milliseconds(1));
}

// A byte every 50 ms: never silent for long, done only after 50 s.
Response trickle() {
    Response r = HttpTestServer::ok(std::string(1000, 't'));
    // About 20 bytes a second, far below the lowest speed of 1000 that one case sets, yet with
    // gaps too short to count as silence.
    r.chunk = 1;
    r.pause = std::chrono::milliseconds(50);
    return r;
}

// The count includes the file itself: 3 gives "d/d/f.lua", and 9 gives eight folders and a file.
// With 2000 the name is 4003 characters long.
std::string deepName(int parts) {
    std::string name;
    for (int i = 1; i < parts; ++i) name += "d/";
    return name + "f.lua";
}

// Every file and folder under `dir`, relative to it, in order.
std::vector<std::string> treeOf(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        out.push_back(std::filesystem::relative(entry.path(), dir).string());
    // Directory iteration has no fixed order, so two snapshots can be compared only once they are
    // sorted.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Each host misbehaves in one way; the run ends with an outcome, and the
// storage folder holds nothing but what was there (a stale transfer file of
// a killed run goes too).
TEST_F(UpdaterTest, AHostileHostCostsBoundedMemoryDiskAndTime) {
    const std::string good = "return 1";
    const std::string evil = "evil";
    Limits small;
    // Sixteen of the 4096-byte pieces fill this, so the endless file is stopped early. The version
    // text and the list keep their default limits.
    small.maxFileBytes = 64 * 1024;
    small.minSpeed = 0;  // each time limit alone
    // The two trickling file cases part here: this one ends by its lowest speed, while the next
    // set keeps that speed at 0 and ends by its total time.
    Limits slowEnds = small;
    slowEnds.minSpeed = 1000;
    slowEnds.minSpeedTime = 1;
    Limits deadline = small;
    deadline.transferTimeout = 1;
    Limits announced = small;
    announced.maxFileBytes = 1000;
    struct Case {
        const char* what;
        Limits limits;
        Response version;
        Response list;                                 // when `entries` is empty
        std::vector<Listed> entries;
        std::map<std::string, Response> files;          // path under the list's folder
        std::vector<std::string> events;
        const char* logged;                             // a part of one log line
    };
    // Failures in a transfer or a digest expect "error 1", followed by "checked 1" when the
    // version text itself failed; names that are refused and files that cannot be placed expect
    // "error 0". The "evil" entries list the right digest and size for their body, so the name
    // alone must get them refused.
    const Case cases[] = {
        {"endless version text", small, endless("1"), {}, {}, {}, {"error 1", "checked 1"}, "longer than 65536 bytes"},
        {"endless list", small, HttpTestServer::ok("1.5.3"), endless("<dict>"), {}, {}, {"error 1"}, "too large"},
        {"endless file", small, HttpTestServer::ok("1.5.3"), {}, {{"big.lua", md5(good), 8}},
         {{"big.lua", endless("x")}}, {"error 1"}, "too large"},
        {"file announced too large", announced, HttpTestServer::ok("1.5.3"), {}, {{"big.lua", md5(good), 8}},
         {{"big.lua", HttpTestServer::ok(std::string(5000, 'y'))}}, {"error 1"}, "too large"},
        {"trickling file, lowest speed", slowEnds, HttpTestServer::ok("1.5.3"), {}, {{"slow.lua", md5(good), 8}},
         {{"slow.lua", trickle()}}, {"error 1"}, "\"slow.lua\" failed"},
        {"trickling file, deadline", deadline, HttpTestServer::ok("1.5.3"), {}, {{"slow.lua", md5(good), 8}},
         {{"slow.lua", trickle()}}, {"error 1"}, "\"slow.lua\" failed"},
        {"trickling version text, deadline", deadline, trickle(), {}, {}, {}, {"error 1", "checked 1"},
         "version check failed"},
        {"deep name", small, HttpTestServer::ok("1.5.3"), {}, {{deepName(2000), md5(good), 8}}, {}, {"error 0"},
         "refused the listed name"},
        {"nine levels", small, HttpTestServer::ok("1.5.3"), {}, {{deepName(9), md5(good), 8}}, {}, {"error 0"},
         "too deep"},
        {"long name", small, HttpTestServer::ok("1.5.3"), {}, {{std::string(300, 'n'), md5(good), 8}}, {},
         {"error 0"}, "too long"},
        {"folder of a file failing its digest", small, HttpTestServer::ok("1.5.3"), {},
         {{"sub/dir/x.lua", md5(good), 8}}, {{"sub/dir/x.lua", HttpTestServer::ok("other")}}, {"error 1"},
         "does not match its digest"},
        {"the settings", small, HttpTestServer::ok("1.5.3"), {}, {{"settings.xml", md5(evil), 4}},
         {{"settings.xml", HttpTestServer::ok(evil)}}, {"error 0"}, "client's own files"},
        {"the settings in capitals", small, HttpTestServer::ok("1.5.3"), {}, {{"SETTINGS.XML", md5(evil), 4}},
         {{"SETTINGS.XML", HttpTestServer::ok(evil)}}, {"error 0"}, "client's own files"},
        {"the settings by a dot", small, HttpTestServer::ok("1.5.3"), {}, {{"./settings.xml", md5(evil), 4}},
         {{"./settings.xml", HttpTestServer::ok(evil)}}, {"error 0"}, "not a plain path"},
        {"the credentials", small, HttpTestServer::ok("1.5.3"), {},
         {{engine::FileCredentialStore::kFileName, md5(evil), 4}},
         {{engine::FileCredentialStore::kFileName, HttpTestServer::ok(evil)}}, {"error 0"}, "client's own files"},
        {"the transfer file", small, HttpTestServer::ok("1.5.3"), {}, {{ScriptUpdater::kTransferName, md5(evil), 4}},
         {{ScriptUpdater::kTransferName, HttpTestServer::ok(evil)}}, {"error 0"}, "client's own files"},
        {"a name taken by a folder", small, HttpTestServer::ok("1.5.3"), {}, {{"taken.lua", md5(good), 8}},
         {{"taken.lua", HttpTestServer::ok(good)}}, {"error 0"}, "\"taken.lua\" could not be put in place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: wipe what the last case left, write a setting so that settings.xml is
        // there again, then plant the other files, all before the snapshot. The folder called
        // taken.lua blocks the file of that name.
        std::filesystem::remove_all(storage);
        root.write("store/taken.lua/inside", "a folder in the way");
        engine::SettingsStore::getInstance()->setStringForKey("kept", c.what);
        root.write(std::string("store/") + engine::FileCredentialStore::kFileName, "credentials");
        root.write(std::string("store/") + ScriptUpdater::kTransferName, "left by a killed run");
        // The snapshot holds names, not contents, which is why the settings and credentials are
        // also read back at the end.
        const std::vector<std::string> before = treeOf(storage);
        {
            // The answers are shared under this mutex. Left uncleared, a reply of the case before
            // could still be served.
            std::lock_guard<std::mutex> lock(mutex);
            answers.clear();
        }
        serve(ScriptUpdater::kVersionPath, c.version);
        serve(packagePath(), c.entries.empty() ? c.list : HttpTestServer::ok(listXml(c.entries)));
        for (const auto& f : c.files) serve(fileDir() + f.first, f.second);
        // Older than the served 1.5.3, so there is something to update; it must still read 1.5.2
        // after the failed run.
        engine::SettingsStore::getInstance()->setStringForKey(ScriptUpdater::kCurrentVersionKey, "1.5.2");
        recorder = Recorder();
        testutil::LogCapture log;
        makeUpdater();
        updater->setLimits(c.limits);
        updater->update();
        ASSERT_TRUE(framesUntilEvents(c.events.size()));
        // A few more frames give a surplus event the chance to arrive before the exact comparison.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.lines());
        EXPECT_EQ(setting(ScriptUpdater::kCurrentVersionKey), "1.5.2");
        // The settings are still the client's own.
        const std::string settingsAfter = root.read("store/settings.xml");
        EXPECT_NE(settingsAfter.find("<key>kept</key>"), std::string::npos);
        EXPECT_EQ(settingsAfter.find(evil), std::string::npos);
        EXPECT_EQ(root.read(std::string("store/") + engine::FileCredentialStore::kFileName), "credentials");
        // What a run was about to write went; nothing else came. (A run
        // that never began keeps the stale file for the next one.)
        std::vector<std::string> after = treeOf(storage);
        std::vector<std::string> expected = before;
        // A failed version check means the run never got as far as the package.
        const bool ran = c.events.back() != "checked 1";
        // The search cannot miss, since the transfer file was planted before the snapshot.
        if (ran) expected.erase(std::find(expected.begin(), expected.end(), ScriptUpdater::kTransferName));
        // A list that was received stays on disk after the failure; the endless one was cut off,
        // so that case expects no list file.
        if (ran && c.entries.size() > 0) expected.push_back(ScriptUpdater::kListName);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
        updater.reset();
        // A worker still busy here could write into the folder while the next case wipes it.
        ASSERT_TRUE(ScriptUpdater::waitForIdle(std::chrono::seconds(30)));
    }
}

// The limits come from the settings; nonsense keeps the defaults.
TEST_F(UpdaterTest, LimitsAreSettings) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    const Limits defaults;
    Limits got = Limits::fromSettings();
    EXPECT_EQ(got.maxVersionBytes, 64 * 1024);
    EXPECT_EQ(got.maxListBytes, 1024 * 1024);
    EXPECT_EQ(got.maxFileBytes, 64 * 1024 * 1024);
    EXPECT_GT(got.transferTimeout, 0);
    EXPECT_GT(got.minSpeed, 0);
    EXPECT_GT(got.minSpeedTime, 0);
    // Each value is judged alone: 100, 20 and 7 are taken, while -5, a word and 0 fall back to the
    // defaults without disturbing the others. A speed of 0 can therefore be set on the struct, as
    // the test above does, but not through the settings.
    settings->setIntegerForKey("UPDATE_MAX_VERSION_BYTES", 100);
    settings->setIntegerForKey("UPDATE_MAX_LIST_BYTES", -5);
    settings->setStringForKey("UPDATE_MAX_FILE_BYTES", "lots");
    settings->setIntegerForKey("UPDATE_TRANSFER_TIMEOUT", 20);
    settings->setIntegerForKey("UPDATE_MIN_SPEED", 0);
    settings->setIntegerForKey("UPDATE_MIN_SPEED_TIME", 7);
    got = Limits::fromSettings();
    EXPECT_EQ(got.maxVersionBytes, 100);
    EXPECT_EQ(got.maxListBytes, defaults.maxListBytes);
    EXPECT_EQ(got.maxFileBytes, defaults.maxFileBytes);
    EXPECT_EQ(got.transferTimeout, 20);
    EXPECT_EQ(got.minSpeed, defaults.minSpeed);
    EXPECT_EQ(got.minSpeedTime, 7);
}
