/*
 * Runs the real home hub without a display against a loopback server and gives tests the means to
 * seed, open and inspect it. SetUp writes pictures, tables and scripts, starts the host, then the
 * server with default replies. A test usually seeds the app's records, opens the hub, taps, and
 * lets it settle before reading results. Replies are shared between the test and the server's
 * handler and guarded by a mutex, while a gate can hold answers back. TearDown must let pending
 * requests finish before the server goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ReplyGate.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "home/HomeScreens.h"
#include "label/TextLabel.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "node/Scene.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/LoadingLayer.h"

namespace hometest {

using Bytes = LoopbackServer::Bytes;

constexpr int64_t kNow = 1800000000;  // the test's wall clock, in seconds
const std::string kKey = "0123456789abcdef0123456789abcdef";

// What the tests vary of a role record; the rest of the wire is zeros.
struct Role {
    std::string name = "Club";
    uint32_t exp = 0;  // level = exp / 100 + 1 with the fixture's level table
    // Sent in the role frame; the seeding ignores it and works the level out from exp. Recharge,
    // next point and the red bytes are likewise used by the frame alone.
    uint8_t level = 1;
    uint8_t energy = 50;
    uint32_t diamonds = 1000;
    uint32_t gold = 500;
    uint32_t recharge = 0;
    // The step at which the tests press buttons without a lesson in the way.
    uint8_t guide = 14;
    uint8_t logo = 3;
    uint16_t nextPoint = 0;  // seconds to the next energy point
    uint16_t refills = 0;    // energy refills bought
    uint32_t title = 0;
    std::string titles;      // new titles
    std::vector<uint8_t> red;
};

// The lowest exp of a level, so 20 gives 1900. The level must be at least 1, as the result is
// unsigned.
inline uint32_t expForLevel(int level) { return static_cast<uint32_t>((level - 1) * 100); }

// The 11000 frame in the server's order.
inline Bytes roleFrame(const Role& r) {
    // Fields carry no names on the wire, so one added, dropped or resized here shifts everything
    // after it.
    FrameBuilder f(11000);
    f.text8(r.name).u32(r.exp).u8(r.level).u8(r.energy).u32(r.diamonds).u32(r.gold).u32(0).u32(r.recharge).u16(7);
    f.u8(r.guide).u8(r.logo).u16(r.nextPoint).u16(r.refills).u16(0).u16(0).u8(0).u16(0).u8(0).u8(0).u8(0).u8(0);
    f.u32(0).u32(r.title).text16(r.titles);
    f.u16(0).u16(0).u32(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0);  // through the fifth byte after the ladder counters
    f.u32(0).u32(0).u8(0).u8(0).u8(0).u8(0).u8(0);                 // career id, additions, challenge and rings
    for (int i = 0; i < 6; ++i) f.u32(0);                          // skill, training and tag timers
    f.u8(0).u32(0).u32(0).u8(0);                                   // tag up, tag matches, next, career model
    f.u8(0).u8(0).u8(0);                                           // strength list, challenge map, career guide
    // The count is a single byte, which limits the list to 255 entries.
    f.u8(static_cast<uint32_t>(r.red.size()));
    for (uint8_t b : r.red) f.u8(b);
    return f.frame();
}

inline MSG_CARDINFO_RESPONSE card(uint32_t id, uint16_t model, uint8_t position, uint8_t strengthen = 0) {
    MSG_CARDINFO_RESPONSE c;
    c.cardId = id;
    c.modelId = model;
    c.color = 3;
    c.iLevel = 10;
    c.bUsed = position;
    c.iStrengthenNum = strengthen;
    return c;
}

// A headless hub with a loopback game server that answers each request id
// with the frame the test set for it (the bare head when none is set).
class HomeTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The test's time is kept in seconds and the clock's source returns milliseconds. The
        // source captures the fixture, so TearDown has to reset it.
        engine::Clock::setSource([this] { return now.load() * 1000; });
        // A fixed seed keeps random choices the same from run to run.
        engine::Random::seed(7);
        for (const char* p : kPictures) addPicture(p, 80, 60);
        // These pictures have sizes of their own and are therefore not in the shared list.
        addPicture("home_challenge.png", 60, 60);
        addPicture("home_gold.png", 10, 10);
        addPicture("home_diamond.png", 10, 10);
        addPicture("home_game.png", 60, 60);
        addPicture("home_game_cancel.png", 60, 60);
        addPicture("home_mail.png", 60, 60);
        addPicture("help_dir.png", 20, 20);
        addPicture("dialog_bg.png", 640, 440);
        std::vector<std::pair<std::string, std::string>> levels;
        // Level i ends at i * 100 exp, for 80 levels. 1900 exp is the total of level 19 and thus
        // the start of level 20, matching the exp helper.
        for (int i = 1; i <= 80; ++i) {
            levels.emplace_back(std::to_string(i), "<key>total_exp</key><integer>" + std::to_string(i * 100) +
                                                       "</integer><key>exp</key><integer>100</integer>");
        }
        addTable("ClubExp.plist", levels);
        // Script screens that come up and stay, so the router's code can be read.
        for (const char* script : {"TaskTabLayer.lua", "DivisionMain.lua", "CrossrealmScene.lua", "LegendaryMain.lua",
                                   "ChipRobScene.lua", "GameThree.lua"}) {
            resources.write(script, "shown = true");
        }
        startHost();
        // Stops early if the screen fit did not produce the width the test asked for, since
        // positions would then be off.
        ASSERT_EQ(engine::Director::getInstance()->getWinSize().width, float(windowWidth));
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            // Waits before taking the mutex; a handler held at the gate with the lock would block
            // a test that sets a reply.
            gate.pass();
            // The id is the third and fourth byte, high byte first: 89 and 216 give 89 * 256 + 216
            // = 23000. A request too short to hold one counts as id 0.
            const unsigned id = req.size() >= 4 ? (req[2] << 8 | req[3]) : 0;
            std::lock_guard<std::mutex> lock(mutex);
            auto it = replies.find(id);
            // Checked ahead of the normal answer, so a failing id fails even when a reply is set
            // for it.
            if (id == failId) return LoopbackServer::closeAfter(it != replies.end() ? it->second : Bytes{}, 0);
            return LoopbackServer::whole(it != replies.end() ? it->second : LoopbackServer::frame(uint16_t(id)));
        });
        // Plain answers to every request the hub makes; tests replace them.
        reply(FrameBuilder(55030).u8(0).frame());
        reply(roleFrame(Role{}));
        reply(FrameBuilder(20018).u32(0).frame());
        reply(FrameBuilder(11001).u16(0).frame());
        reply(FrameBuilder(23000).u16(0).u16(0).u8(0).u32(0).u16(0).u8(0).u32(0).frame());
        reply(FrameBuilder(32000).bytes({0, 0, 0, 0, 0, 0}).frame());
        reply(FrameBuilder(51048).u32(kServerTime).u32(kElapsed).u8(0).frame());
        reply(FrameBuilder(33000).u16(0).u16(0).frame());
        reply(FrameBuilder(50004).u8(0).u16(0).frame());
        // The port is known once the server exists, so the app is pointed at it here.
        app()->setServer("127.0.0.1", server->port());
        app()->setSessionKey(kKey);
        registerHomeScreens();
    }
    void TearDown() override {
        // Comes first: a request still held at the gate would never end, and the wait below would
        // not finish.
        gate.open();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        // The hooks are static, so one left behind would reach into the next test with references
        // to locals that are gone.
        HomePageScene::setRechargePanel(nullptr);
        HomePageScene::setProfileScene(nullptr);
        engine::Clock::reset();
        ScreenTest::TearDown();
    }

    static constexpr const char* kPictures[] = {
        "home_bg.png", "home_info_bg.png", "home_power.png", "home_drink_1.png", "home_drink_2.png",
        "home_teamlogo_1.png", "home_level_bg.png", "home_level_1.png", "home_level_2.png",
        "home_firstrecharge.png", "home_regreward.png", "home_sevens.png",
        "home_leaguegame.png", "home_training.png", "home_pvp.png", "home_rob.png", "home_dungeon.png",
        "home_legendary.png", "home_gamethree.png", "home_kf.png", "home_kf_remind.png", "home_more.png",
        "home_event.png", "home_store.png", "home_division.png", "home_trainer.png", "home_lineup.png",
        "home_foster.png", "home_package.png", "home_mail_2.png", "team_logo24.png", "title_home0.png",
        "vip.png", "mainpage_bg1.png", "mainpage_bg2.png", "renwukuang_1.png", "trainer_card_attack.png",
        "trainer_card_def.png", "open_logo.png", "alert_bg.png", "line.png", "sort_btn.png", "sort_btn_h.png",
        "message_man.png", "message_bg.png", "minus.png", "plus.png", "bg_buynum.png", "btnOrange97.png",
        "btn_close.png", "toolkuang.png", "ET144.png", "teaminfo_pro_bg.png", "teaminfo_xingdong_top.png",
    };

    // The screen fixture's start on a window of windowWidth (the hub lays
    // itself out by the window).
    void startHost() {
        host::HostOptions options;
        // The host reads from and writes to the same temporary resource folder.
        options.searchRoots = {resources.path()};
        options.writablePath = resources.path();
        options.surfaceWidth = windowWidth;
        options.surfaceHeight = 640;
        host::HostHooks hooks;
        hooks.start = [](int w, int h) {
            // The launch step's screen fit: wider than 3:2 keeps the height.
            engine::Surface* surface = engine::Director::getInstance()->getSurface();
            surface->setFrameSize(float(w), float(h));
            // At 960 by 640 the comparison is 1920 > 1920, which fails, so the width is fixed. At
            // 1136 it is 2272 > 1920 and the height of 640 is kept, leaving the extra width to the
            // hub.
            surface->setDesignSize(
                960, 640, w * 2 > h * 3 ? engine::ResolutionPolicy::FixedHeight : engine::ResolutionPolicy::FixedWidth);
            // An empty scene, so that there is a running one for the hub to replace.
            engine::Director::getInstance()->runWithScene(engine::Scene::create());
        };
        runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
        runner->start();
        frames(1);
    }

    GameApp* app() const { return GameApp::getInstance(); }
    void reply(const Bytes& frame) {
        std::lock_guard<std::mutex> lock(mutex);
        // Keyed by the id in the frame's own head, so a second call with the same id replaces the
        // first. The frame needs at least its four head bytes.
        replies[unsigned(frame[2] << 8 | frame[3])] = frame;
    }

    // Everything the hub loads is cached and every refresh gate was just
    // passed, so entering sends nothing.
    void seed(const Role& r, std::vector<MSG_CARDINFO_RESPONSE> cards = {},
              std::vector<MSG_CARDINFO_RESPONSE> trainers = {}) {
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->sName = r.name;
        role->iRoleValue1 = r.exp;
        // Whole hundreds of exp plus one: 1950 gives level 20.
        role->iLevel = static_cast<uint8_t>(r.exp / 100 + 1);
        role->iEnergy = r.energy;
        role->iDiamond = static_cast<int32_t>(r.diamonds);
        role->iMoney = static_cast<int32_t>(r.gold);
        role->iRoleValue4 = r.logo;
        role->iEnergyBuyCount = r.refills;
        role->iRoleValue13 = r.title;
        role->sText = r.titles;
        role->iTextLen = static_cast<uint16_t>(r.titles.size());
        app()->roleInfo = std::move(role);
        // The guide step lives in the app and not in the role record, so it is set separately.
        app()->guideStep = r.guide;
        app()->careerPlayerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
        app()->lineList = std::make_unique<MSG_CARDINFO_LIST>();
        app()->lineList->arrCard = std::move(cards);
        // Counted from the stored list, because the parameter was emptied by the move.
        app()->lineList->iNum = static_cast<uint16_t>(app()->lineList->arrCard.size());
        app()->trainerList = std::make_unique<MSG_TRAINER_LIST>();
        app()->trainerList->arrCard = std::move(trainers);
        app()->trainerList->iNum = static_cast<uint16_t>(app()->trainerList->arrCard.size());
        passGates();
        // Server and local sync times are equal, so the app starts with no offset between the two
        // clocks.
        app()->serverTimeSync = static_cast<int>(kNow);
        app()->elapsedSync = 100000;
        app()->syncLocalTime = static_cast<int>(kNow);
        app()->energyTime = static_cast<int>(kNow);
    }
    void passGates() {
        // Uses the current test time and not the starting constant, so it also works after a test
        // has moved the clock.
        app()->mailCheckTime = static_cast<int>(now.load());
        app()->homeInfoTime = static_cast<int>(now.load());
    }

    void openHub() {
        // A script screen a previous press started is over.
        app()->luaScreenRunning = false;
        engine::Director::getInstance()->replaceScene(HomePageScene::scene());
        // The replacement takes effect in a frame, so the hub cannot be used before these have
        // run.
        frames(2);
    }
    // Null once a press has routed to another scene. Helpers that go through it need the hub to be
    // running.
    HomePageScene* hub() const { return dynamic_cast<HomePageScene*>(running()->getChildByTag(HomePageScene::kTag)); }

    // Frames until the hub waits for nothing and no request is out.
    void settle() {
        testutil::waitFor("the hub to settle", [this] {
            frames(1);
            HomePageScene* h = hub();
            // An answered request may still wait in the queue or behind the loading layer, so the
            // in-flight count alone is not enough. With no hub running, the layer is not looked
            // for.
            return CCQueue::shareCCQueue()->requestsInFlight() == 0 &&
                   (!h || !h->getChildByTag(LoadingLayer::kTag)) && CCQueue::shareCCQueue()->size() == 0;
        });
        frames(1);
    }

    std::vector<unsigned> requestIds() const {
        // Covers what the server has received since SetUp, not just since the last press.
        std::vector<unsigned> ids;
        for (const Bytes& r : server->requests()) ids.push_back(r.size() >= 4 ? unsigned(r[2] << 8 | r[3]) : 0);
        return ids;
    }

    // The router code the running scene was replaced with (0: no routing).
    int routed() const {
        // Looks at direct children of the running scene for the layer that carries the code.
        for (engine::Node* child : running()->getChildren()) {
            if (auto* jump = dynamic_cast<JumpLayer*>(child)) return jump->iJumpCode;
        }
        return 0;
    }

    // The quotes make the whole text match, so a longer label that merely contains it does not
    // count.
    bool shows(const std::string& text) const { return dump().find("\"" + text + "\"") != std::string::npos; }

    std::vector<LocalHostServices::Call> startCalls() const {
        std::vector<LocalHostServices::Call> out;
        auto* host = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
        // With another kind of host the list is empty, which reads the same as no start calls.
        if (!host) return out;
        for (const auto& c : host->calls()) {
            if (c.method == "startgame") out.push_back(c);
        }
        return out;
    }

    engine::Node* inWheel(int tag) const { return hub()->wheelContent()->getChildByTag(tag); }
    engine::Node* inBar(int tag) const { return hub()->barContent()->getChildByTag(tag); }

    // Differs from the seeded wall clock, as the elapsed value below differs from the seeded
    // 100000, so a test can tell a synced time from a seeded one.
    static constexpr uint32_t kServerTime = 1700000000;
    static constexpr uint32_t kElapsed = 5000;

    // Read while SetUp starts the host, so a test class has to change it before then.
    int windowWidth = 960;
    std::atomic<int64_t> now{kNow};
    // No id fails by default, except that a request too short for an id also counts as 0.
    std::atomic<unsigned> failId{0};  // requests of this id fail on the wire
    // Guards the replies, which the test writes and the server's handler reads.
    std::mutex mutex;
    std::map<unsigned, Bytes> replies;
    ReplyGate gate;  // before the server, which it outlives
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace hometest
