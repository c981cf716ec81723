/*
 * Runs the login update step against a local HTTP server and checks what the player would see:
 * status text, progress views, message boxes, the dialog and the moment the login controls may
 * appear. Each test sets the host settings, serves a version and, where files are to be fetched, a
 * list and the files, then enters a scene and drives frames until an outcome shows. Answers sit in
 * a map shared by the test and the server's handler, guarded by a mutex. Downloads run on a
 * worker, so waits poll for a condition while frames advance instead of counting on a fixed number
 * of frames.
 */
#include <filesystem>

#include "../router/ScreenFixture.h"
#include "UpdaterFixture.h"
#include "app/LocalHostServices.h"
#include "app/HostServices.h"
#include "label/TextLabel.h"
#include "login/LoginUpdateListener.h"
#include "login/LoginScene.h"
#include "login/LoginUpdateStep.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialog.h"
#include "widgets/ProgressNode.h"

using updatertest::Listed;
using updatertest::listXml;
using updatertest::md5;

namespace {

// The part of the login layer the step relies on: the status label 1007,
// the step as a child, the check 0.5 s after entering, and initLogin.
class StandInLogin : public engine::Layer, public LoginUpdateListener {
public:
    static StandInLogin* create() { return engine::createAutoreleased<StandInLogin>(); }
    bool init() override {
        if (!engine::Layer::init()) return false;
        addChild(engine::TextLabel::create("", "Arial", 20), 2, LoginUpdateStep::kTagStatusLabel);
        // Passed twice because the step takes the layer and the listener separately; here one
        // object plays both parts.
        step = LoginUpdateStep::create(this, this);
        addChild(step, 0, LoginUpdateStep::kTag);
        return true;
    }
    void onEnter() override {
        // The base class enters first, then the check is scheduled. The 0.5 s delay is what lets
        // CheckOutcomes assert that no request has gone out shortly after entering.
        engine::Layer::onEnter();
        scheduleOnce([this](float) { step->updateFiles(); }, "update", 0.5f);
    }
    void initLogin() override { ++logins; }
    const char* describe() const override { return "StandInLogin"; }

    // Gives an empty string when the label is missing or is not a TextLabel, so a comparison with
    // an expected text fails instead of crashing.
    std::string status() const {
        auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(LoginUpdateStep::kTagStatusLabel));
        return label ? label->getString() : "";
    }

    // Borrowed pointer: the step is held as a child of this layer and must not be used after the
    // layer has gone.
    LoginUpdateStep* step = nullptr;
    // A count rather than a flag, so that a second initLogin call shows up as 2 where a test
    // expects 1.
    int logins = 0;
};

// One 10 by 20 frame at the corner of the sheet. Every animation name reuses it, since the tests
// look at nodes and timing, not at pixels.
const char* kFrameEntry = "<dict><key>frame</key><string>{{0,0},{10,20}}</string><key>offset</key><string>{0,0}</string>"
                          "<key>rotated</key><false/><key>sourceSize</key><string>{10,20}</string></dict>";

// Fixture that adds pictures, frame lists, host services and the answering server to the screen
// test, with helpers to enter the login layer and wait for results.
class UpdateStepTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        screentest::ScreenTest::SetUp();
        auto host = std::make_unique<LocalHostServices>();
        // The raw pointer has to be taken before the move, which leaves host empty. It serves to
        // read the recorded calls later and is not valid once TearDown has destroyed the instance.
        localHost = host.get();
        HostServices::setInstance(std::move(host));
        addPicture("update_bg.png", 600, 30);
        addPicture("update_top.png", 580, 20);
        addPicture("update_dunk.png", 100, 40);
        addPicture("update_anim.png", 64, 64);
        addPicture("dialog_bg.png", 500, 300);
        addPicture("sort_btn.png", 120, 50);
        std::string frames;
        // Yields anim_run_1.png to anim_run_6.png; the next loop yields anim_dunk_1.png to
        // anim_dunk_12.png. Numbering starts at 1, and the twelve dunk frames set the waiting time
        // used in the tests below.
        for (int i = 1; i <= 6; ++i) frames += "<key>anim_run_" + std::to_string(i) + ".png</key>" + kFrameEntry;
        for (int i = 1; i <= 12; ++i) frames += "<key>anim_dunk_" + std::to_string(i) + ".png</key>" + kFrameEntry;
        resources.write("update_anim.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                            frames + "</dict></dict></plist>");
        // The application version the served ones are judged against: with 1.5 here, 1.5.3 is
        // accepted, while 1.7.0 and 2.0.0 lead to the dialog.
        resources.write("Info.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>CFBundleVersion</key><string>1.5</string></dict></plist>");
    }
    void TearDown() override {
        // A worker may outlive the scene that started it, so it has to end before the services and
        // the base fixture are torn down. EXPECT rather than ASSERT lets the rest of the teardown
        // run even on a timeout.
        EXPECT_TRUE(ScriptUpdater::waitForIdle(std::chrono::seconds(60)));
        HostServices::destroyInstance();
        screentest::ScreenTest::TearDown();
    }

    void configure(bool hosts) {
        engine::SettingsStore* settings = engine::SettingsStore::getInstance();
        // The two hosts differ in form: the version host carries no trailing slash, the update
        // host ends in one.
        settings->setStringForKey("VERSION_HOST", hosts ? server.base() : "");
        settings->setStringForKey("UPDATE_HOST", hosts ? server.base() + "/" : "");
    }
    void serve(const std::string& path, HttpTestServer::Response response) {
        std::lock_guard<std::mutex> lock(mutex);
        answers[path] = std::move(response);
    }
    // Returns a copy made under the lock, so a later serve() for the same path affects the next
    // request and leaves an answer already handed out as it was. Paths must match exactly; others
    // get 404.
    HttpTestServer::Response answer(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = answers.find(path);
        return it == answers.end() ? HttpTestServer::status(404) : it->second;
    }
    // Starts the host with a scene holding a stand-in login layer.
    StandInLogin* enter() {
        start();
        engine::Scene* scene = engine::Scene::create();
        StandInLogin* login = StandInLogin::create();
        // The tag 10000 is the first part of the node path that the tap script uses.
        scene->addChild(login, 0, 10000);
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
        return login;
    }
    // Frames until `done` (the worker's answers come in their own time).
    template <typename Done>
    bool framesUntil(const std::string& what, Done done) {
        return testutil::waitFor(what, [&] {
            // The frame comes before the test of the condition, so that results the worker has
            // passed to the main thread can take effect first.
            frames(1);
            return done();
        });
    }
    // Calls add up until MessageBox::reset(), which is why the table test resets before each case.
    size_t boxes() const { return engine::MessageBox::calls().size(); }
    bool hasBar(StandInLogin* login) const { return login->getChildByTag(LoginUpdateStep::kTagBar) != nullptr; }

    std::mutex mutex;
    std::map<std::string, HttpTestServer::Response> answers;
    // Declared after the mutex and the map its handler uses: members are destroyed in reverse
    // order, so the server goes first.
    HttpTestServer server{[this](const std::string& path) { return answer(path); }};
    LocalHostServices* localHost = nullptr;
};

}  // namespace

TEST_F(UpdateStepTest, CheckOutcomes) {
    struct Case {
        const char* what;
        bool hosts;
        HttpTestServer::Response version;
        std::string current;
        int logins;
        bool bar;    // progress views up after it
        size_t boxes;
        bool dialog;
    };
    const Case cases[] = {
        {"no hosts configured", false, HttpTestServer::ok("1.5.3"), "", 1, true, 0, false},
        {"up to date", true, HttpTestServer::ok("1.5.3"), "1.5.3", 1, false, 0, false},
        {"application too old", true, HttpTestServer::ok("1.7.0"), "", 0, false, 0, true},
        {"version not found", true, HttpTestServer::status(404), "", 0, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure(c.hosts);
        serve(ScriptUpdater::kVersionPath, c.version);
        engine::SettingsStore::getInstance()->setStringForKey(ScriptUpdater::kCurrentVersionKey, c.current);
        engine::MessageBox::reset();
        // The server is shared by the cases and its list of paths keeps growing, so the check
        // compares with this count and not with zero.
        const size_t before = server.paths().size();
        StandInLogin* login = enter();
        frames(20);
        EXPECT_EQ(server.paths().size(), before) << "the check waits 0.5 s";
        // Stops at the first sign of an outcome, whichever kind it is; the expectations afterwards
        // decide whether it was the right one.
        ASSERT_TRUE(framesUntil("the outcome", [&] {
            return login->logins > 0 || boxes() > 0 || dump().find("CCDialog") != std::string::npos;
        }));
        // Extra frames let later effects arrive. The 404 case needs them: the wait can end at the
        // first box, but two are expected.
        frames(30);
        EXPECT_EQ(login->logins, c.logins);
        EXPECT_EQ(hasBar(login), c.bar);
        EXPECT_EQ(boxes(), c.boxes);
        // Guards front(), which must not be called on an empty list.
        if (c.boxes) {
            EXPECT_EQ(engine::MessageBox::calls().front(),
                      (engine::MessageBox::Call{LoginUpdateStep::kNetworkText, LoginUpdateStep::kNetworkTitle}));
        }
        EXPECT_EQ(dump().find(LoginUpdateStep::kTooOldText) != std::string::npos, c.dialog);
        // Ends this case's run before the next one calls start() again.
        runner.reset();
    }
}

TEST_F(UpdateStepTest, TooOldOpensTheDownloadPage) {
    configure(true);
    serve(ScriptUpdater::kVersionPath, HttpTestServer::ok("2.0.0"));
    StandInLogin* login = enter();
    CCDialog* dialog = nullptr;
    ASSERT_TRUE(framesUntil("the dialog", [&] {
        for (engine::Node* child : login->getChildren())
            if ((dialog = dynamic_cast<CCDialog*>(child))) return true;
        return false;
    }));
    // The dialog gets a tag of its own so that the tap path below can name it: layer 10000, dialog
    // 77, background, menu, OK button.
    dialog->setTag(77);
    ASSERT_TRUE(play("wait 0.2\ntap 10000/77/" + std::to_string(CCDialog::kTagBackground) + "/" +
                     std::to_string(CCDialog::kTagMenu) + "/" + std::to_string(CCDialog::kTagOk)));
    const auto calls = localHost->calls();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const LocalHostServices::Call& c) {
                  return c.method == "openAddress";
              }), calls.end());
    EXPECT_EQ(login->logins, 0);
}

TEST_F(UpdateStepTest, ADownloadShowsProgressThenDunksIntoLogin) {
    configure(true);
    const std::string body(5000, 'd');
    HttpTestServer::Response slow = HttpTestServer::ok(body);
    // 5000 bytes in pieces of 1000 make five pieces with 5 ms pauses, which stretches the transfer
    // so that the progress views can be caught while they are up.
    slow.chunk = 1000;
    slow.pause = std::chrono::milliseconds(5);
    serve(ScriptUpdater::kVersionPath, HttpTestServer::ok("1.5.3"));
    serve(ScriptUpdater::kPackagePath, HttpTestServer::ok(listXml({{"screens/home.lua", md5(body), 5000}})));
    serve("/Uploads/luaUpdate_qorvandroid1/screens/home.lua", slow);
    StandInLogin* login = enter();
    ASSERT_TRUE(framesUntil("the progress views", [&] { return hasBar(login); }));
    EXPECT_NE(login->getChildByTag(LoginUpdateStep::kTagBackground), nullptr);
    EXPECT_NE(login->getChildByTag(LoginUpdateStep::kTagFigure), nullptr);
    ASSERT_TRUE(framesUntil("the dunk", [&] { return login->getChildByTag(LoginUpdateStep::kTagDunk) != nullptr; }));
    EXPECT_EQ(login->status(), "检查更新完成");
    auto* bar = dynamic_cast<engine::ProgressNode*>(login->getChildByTag(LoginUpdateStep::kTagBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 100);
    // The dunk has started but not ended, so the login controls must still be held back.
    EXPECT_EQ(login->logins, 0);
    play("wait 1.3");  // twelve frames at 0.1 s
    EXPECT_EQ(login->logins, 1);
    EXPECT_EQ(resources.read("screens/home.lua"), body);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey(ScriptUpdater::kCurrentVersionKey), "1.5.3");
    // The folder with the downloaded scripts has to be searched first, or older copies elsewhere
    // would win over them.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), resources.path());
}

TEST_F(UpdateStepTest, AFailedRunRetriesWithoutTheViews) {
    configure(true);
    serve(ScriptUpdater::kVersionPath, HttpTestServer::ok("1.5.3"));
    // The list promises the checksum of "a" while the server sends "not a", so the transfer itself
    // succeeds and the run fails on the content.
    serve(ScriptUpdater::kPackagePath, HttpTestServer::ok(listXml({{"a.lua", md5("a"), 1}})));
    serve("/Uploads/luaUpdate_qorvandroid1/a.lua", HttpTestServer::ok("not a"));
    StandInLogin* login = enter();
    ASSERT_TRUE(framesUntil("the box", [&] { return boxes() == 1; }));
    frames(2);
    EXPECT_FALSE(hasBar(login));
    EXPECT_EQ(login->logins, 0);
    // Mended on the server: the retry 5 s later goes through.
    serve("/Uploads/luaUpdate_qorvandroid1/a.lua", HttpTestServer::ok("a"));
    const size_t before = server.paths().size();
    // Stays below the 5 s retry delay, so the request count must not have moved yet.
    play("wait 4.5");
    EXPECT_EQ(server.paths().size(), before);
    ASSERT_TRUE(framesUntil("the login controls", [&] { return login->logins == 1; }));
    EXPECT_EQ(resources.read("a.lua"), "a");
}

TEST_F(UpdateStepTest, LeavingMidDownloadAndASecondLoginLayer) {
    configure(true);
    const std::string body(4000, 'h');
    HttpTestServer::Response held = HttpTestServer::ok(body);
    // Only 1000 of the 4000 bytes go out and the answer is then held, which keeps the first run
    // unfinished while the scene is replaced.
    held.sendBytes = 1000;
    held.hold = true;
    serve(ScriptUpdater::kVersionPath, HttpTestServer::ok("1.5.3"));
    serve(ScriptUpdater::kPackagePath, HttpTestServer::ok(listXml({{"big.lua", md5(body), 4000}})));
    serve("/Uploads/luaUpdate_qorvandroid1/big.lua", held);
    enter();
    ASSERT_TRUE(framesUntil("the file transfer", [&] {
        for (const std::string& p : server.paths())
            if (p.find("big.lua") != std::string::npos) return true;
        return false;
    }));
    // A new login scene replaces the first mid-run; the second run waits for
    // the first to end (cancelled) and then fetches the file itself.
    serve("/Uploads/luaUpdate_qorvandroid1/big.lua", HttpTestServer::ok(body));
    engine::Scene* scene = engine::Scene::create();
    StandInLogin* second = StandInLogin::create();
    scene->addChild(second, 0, 10000);
    engine::Director::getInstance()->replaceScene(scene);
    // Each poll plays a further 0.1 s, so the 0.5 s check delay and the dunk pass in few rounds.
    ASSERT_TRUE(framesUntil("the second layer's login", [&] { play("wait 0.1"); return second->logins == 1; }));
    EXPECT_EQ(resources.read("big.lua"), body);
    // The partial file of the cancelled run must not be left beside the finished one.
    EXPECT_FALSE(resources.exists("big.lua.download"));
}

// The real login layer: its update step fetches the file, dunks, and then the
// layer builds its controls (the menu 1004) showing the applied version.
TEST_F(UpdateStepTest, TheLoginLayerRunsItsUpdateStep) {
    configure(true);
    serve(ScriptUpdater::kVersionPath, HttpTestServer::ok("1.5.4"));
    serve(ScriptUpdater::kPackagePath, HttpTestServer::ok(listXml({{"t.lua", md5("t"), 1}})));
    serve("/Uploads/luaUpdate_qorvandroid1/t.lua", HttpTestServer::ok("t"));
    start();
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
    frames(2);
    engine::Node* layer = running()->getChildByTag(LoginScene::kTag);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(framesUntil("the dunk", [&] { return layer->getChildByTag(LoginUpdateStep::kTagDunk) != nullptr; }));
    // While the dunk plays the menu must be absent; after 1.3 s, just over its twelve frames of
    // 0.1 s, it must be there.
    EXPECT_EQ(layer->getChildByTag(LoginScene::kTagMenu), nullptr);
    play("wait 1.3");
    EXPECT_NE(layer->getChildByTag(LoginScene::kTagMenu), nullptr);
    EXPECT_NE(dump().find("v1.5.4"), std::string::npos);
    EXPECT_EQ(resources.read("t.lua"), "t");
}
