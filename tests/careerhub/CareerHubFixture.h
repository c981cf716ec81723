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
#include "public/toolkit/JumpTable.h"
#include "career/HomeCareerScene.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "node/Scene.h"
#include "label/TextLabel.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/LoadingLayer.h"

namespace careerhubtest {

using Bytes = LoopbackServer::Bytes;

constexpr int64_t kNow = 1800000000;  // the test's wall clock, in seconds
constexpr uint32_t kRoleId = 777;
const std::string kKey = "0123456789abcdef0123456789abcdef";

// What the tests vary of the career records; the rest is plain.
struct Career {
    int step = 10;        // career guide step
    int level = 30;       // career level
    double exp = 43600;   // 50 L (L - 1) + 100: just into level 30
    bool inCareer = true;
    uint16_t model = 3002;  // a shooting guard (position 2)
    uint8_t rings[3] = {1, 1, 1};
    int32_t recharge = 0;
    int32_t vip = 0;
    int32_t gold = 500;
    int32_t diamonds = 1000;
    std::string look = "[1,1,1,1,1,1,1,1,1,1,1,24,10,]";
    uint32_t cooldownEnds[4] = {};  // skill queues 0-2, special training (server seconds)
    uint8_t skills[3] = {};
    uint8_t strength = 0;
};

// A career card of model `model` (101-105 play position model % 100 first,
// the next one second; 999 plays none), colour and slot.
inline MSG_CARDINFO_RESPONSE careerCard(uint32_t id, uint16_t model, uint8_t colour, int slot, uint16_t level = 10) {
    MSG_CARDINFO_RESPONSE c;
    c.cardId = id;
    c.modelId = model;
    c.color = colour;
    c.iLevel = level;
    c.bUsed = static_cast<uint8_t>(slot);
    c.iCareerUsed = slot;
    return c;
}

// The 11000 frame in the server's order, with the career fields set.
inline Bytes roleFrame(const Career& c) {
    FrameBuilder f(11000);
    f.text8("球会").u32(0).u8(30).u8(50).u32(uint32_t(c.diamonds)).u32(uint32_t(c.gold)).u32(0).u32(uint32_t(c.recharge));
    f.u16(7).u8(14).u8(3).u16(0).u16(0).u16(0).u16(0).u8(0).u16(0).u8(0).u8(0).u8(0).u8(0);
    f.u32(kRoleId).u32(0).text16("");
    f.u16(0).u16(0).u32(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    f.u32(0).u32(0).u8(0).u8(c.rings[0]).u8(c.rings[1]).u8(c.rings[2]).u8(0);
    for (int i = 0; i < 5; ++i) f.u32(0);  // cool-downs, double experience
    f.u32(0).u8(0).u32(0).u32(0).u8(c.inCareer ? 1 : 0);
    f.u8(0).u8(0).u8(uint32_t(c.step)).u8(0);
    return f.frame();
}

// The 20018 frame of the career player.
inline Bytes playerFrame(const Career& c) {
    FrameBuilder f(20018);
    f.u32(900).u16(c.model).u8(3).u16(uint32_t(c.level)).text8(std::to_string(int64_t(c.exp))).u8(2).u8(0);
    f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u16(0).u16(0).u16(0);
    f.text16(c.look).text8("小飞侠");
    return f.frame();
}

// A headless career hub with a loopback game server that answers each
// request id with the frame the test set for it (the bare head when none is).
class CareerHubTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Clock::setSource([this] { return now.load() * 1000; });
        for (const auto& p : kPictures) addPicture(p.name, p.w, p.h);
        // The player table: models 101-105 play their last digit first and
        // the next position second; 3001-3005 are the career templates; 999
        // plays no position.
        std::vector<std::pair<std::string, std::string>> models;
        const auto model = [&models](int id, int type, int p, int s, int attack) {
            models.emplace_back(std::to_string(id),
                                "<key>name</key><string>球员" + std::to_string(id) + "</string><key>type</key><string>" +
                                    std::to_string(type) + "</string><key>p_pos</key><string>" + std::to_string(p) +
                                    "</string><key>s_pos</key><string>" + std::to_string(s) +
                                    "</string><key>quality</key><string>1</string><key>attack_r</key><string>" +
                                    std::to_string(attack) + "</string><key>defense_r</key><string>100</string>"
                                                             "<key>assist_r</key><string>100</string>");
        };
        for (int p = 1; p <= 5; ++p) {
            model(100 + p, 1, p, p % 5 + 1, 100);
            model(200 + p, 1, p, p % 5 + 1, 100);
            model(3000 + p, 255, p, p, 100);
        }
        model(999, 1, 0, 0, 100);
        addTable("PlayerModel.plist", models);
        std::vector<std::pair<std::string, std::string>> levels;
        for (int l = 1; l <= 100; ++l) {
            levels.emplace_back(std::to_string(l), "<key>needexp</key><integer>" + std::to_string(100 * l) +
                                                       "</integer><key>totalexp</key><integer>" +
                                                       std::to_string(50 * l * (l + 1)) + "</integer>");
        }
        addTable("CareerExp.plist", levels);
        // Colour caps, so that a higher colour is a stronger card.
        std::vector<std::pair<std::string, std::string>> colours;
        for (int c = 1; c <= 7; ++c) {
            colours.emplace_back(std::to_string(c), "<key>attack_Max</key><string>" + std::to_string(100 + 40 * c) +
                                                        "</string><key>assist_Max</key><string>" +
                                                        std::to_string(90 + 40 * c) + "</string><key>defense_Max</key><string>" +
                                                        std::to_string(95 + 40 * c) + "</string>");
        }
        addTable("PlayerColorProperty.plist", colours);
        for (const char* script : {"CareerMatchJump.lua", "CareerTagMatchJump.lua", "CareerNationalMatchJump.lua",
                                   "CareerSign.lua", "TaskTabLayer.lua", "CareerTabLayer.lua"}) {
            resources.write(script, "shown = true");
        }
        startHost();
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            gate.pass();
            const unsigned id = req.size() >= 4 ? (req[2] << 8 | req[3]) : 0;
            std::lock_guard<std::mutex> lock(mutex);
            auto it = replies.find(id);
            if (id == failId) return LoopbackServer::closeAfter(Bytes{}, 0);
            return LoopbackServer::whole(it != replies.end() ? it->second : LoopbackServer::frame(uint16_t(id)));
        });
        // Plain answers to every request the hub makes; tests replace them.
        reply(FrameBuilder(55030).u8(0).frame());
        reply(roleFrame(Career{}));
        reply(playerFrame(Career{}));
        reply(FrameBuilder(55015).u8(0).u8(0).text8("43600").u8(0).u8(30).u32(0).frame());
        reply(FrameBuilder(20000).u16(0).frame());
        reply(FrameBuilder(55036).u16(0).frame());
        reply(FrameBuilder(54000).u32(0).frame());
        reply(FrameBuilder(32000).bytes({0, 0, 0, 0, 0, 0}).frame());
        reply(FrameBuilder(51048).u32(uint32_t(kNow)).u32(5000).u8(0).frame());
        app()->setServer("127.0.0.1", server->port());
        app()->setSessionKey(kKey);
        // The hub alone: the screens it routes to stay unregistered, so the
        // router's code can be read.
        JumpTable::setScene(JumpTable::kCareerHome, [] { return HomeCareerScene::scene(); });
    }
    void TearDown() override {
        gate.open();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        HomeCareerScene::setSlotPicker(nullptr);
        HomePageScene::setRechargePanel(nullptr);
        engine::Clock::reset();
        ScreenTest::TearDown();
    }

    struct Picture {
        const char* name;
        unsigned w, h;
    };
    static constexpr Picture kPictures[] = {
        {"home_bg.png", 960, 640},          {"homecareer_personbg.png", 400, 100}, {"homecareer_topbg.png", 960, 100},
        {"home_menu_bg.png", 600, 80},      {"home_career_bg.png", 300, 80},       {"homecareer_challenge.png", 120, 120},
        {"homecareer_showmain.png", 120, 120}, {"home_mail.png", 60, 40},          {"career_sign.png", 60, 40},
        {"home_teamlogo_1.png", 80, 80},    {"homecareer_expbar.png", 200, 16},    {"home_gold.png", 30, 30},
        {"home_diamond.png", 30, 30},       {"home_drink_2.png", 10, 10},          {"homecareer_qbar4.png", 100, 20},
        {"homecareer_qbar5.png", 100, 20},  {"homecareer_qbar6.png", 100, 20},     {"homecareer_qbar7.png", 100, 20},
        {"homecareer_posbg4.png", 60, 30},  {"homecareer_posbg5.png", 60, 30},     {"homecareer_posbg6.png", 60, 30},
        {"homecareer_posbg7.png", 60, 30},  {"vip.png", 40, 20},                   {"homecareer_game.png", 130, 130},
        {"home_game.png", 130, 130},        {"home_game_cancel.png", 130, 130},    {"home_leaguegame.png", 100, 100},
        {"home_training.png", 100, 100},    {"home_careernational.png", 100, 100}, {"home_more.png", 90, 90},
        {"home_event.png", 90, 90},         {"home_store.png", 90, 90},            {"home_lineup.png", 90, 90},
        {"home_foster.png", 90, 90},        {"home_package.png", 90, 90},          {"homecareer_personh.png", 200, 300},
        {"homecareer_personshadow.png", 100, 30}, {"homecareer_playerbg.png", 340, 106}, {"home_mail_2.png", 20, 20},
        {"team_logo24.png", 200, 200},      {"team_logo3.png", 200, 200},          {"open_logo.png", 300, 100},
        {"dialog_bg.png", 640, 440},        {"alert_bg.png", 400, 100},            {"btnOrange97.png", 97, 50},
        {"sort_btn.png", 120, 50},          {"help_dir.png", 20, 20},              {"homecareer_cdbg.png", 300, 36},
        {"select_all.png", 40, 40},         {"img_select.png", 30, 30},            {"btn_close.png", 60, 60},
        {"career_signbg.png", 900, 440},    {"career_guide1.png", 873, 362},       {"img_point_1_1.png", 16, 16},
        {"img_point_2_1.png", 16, 16},      {"message_bg.png", 600, 200},          {"message_man.png", 100, 200},
    };

    void startHost() {
        host::HostOptions options;
        options.searchRoots = {resources.path()};
        options.writablePath = resources.path();
        options.surfaceWidth = 960;
        options.surfaceHeight = 640;
        // The figure's parts and the panels' pictures stand in as placeholders.
        options.placeholderImages = true;
        host::HostHooks hooks;
        hooks.start = [](int, int) { engine::Director::getInstance()->runWithScene(engine::Scene::create()); };
        hooks.route = [](int code) {
            if (engine::Scene* next = JumpLayer::scene(code)) engine::Director::getInstance()->replaceScene(next);
        };
        runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
        runner->start();
        frames(1);
    }

    GameApp* app() const { return GameApp::getInstance(); }
    // The cache and the session values as at a new session, on the same
    // server with the same key: a table's next row starts here.
    void fresh() {
        app()->cleanCache();
        app()->setServer("127.0.0.1", server->port());
        app()->setSessionKey(kKey);
    }
    void reply(const Bytes& frame) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[unsigned(frame[2] << 8 | frame[3])] = frame;
    }

    // Every record the hub loads is cached and every refresh gate was just
    // passed, so entering sends nothing.
    void seed(const Career& c, std::vector<MSG_CARDINFO_RESPONSE> careerCards = {}) {
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->sName = "球会";
        role->iRoleValue3 = 14;
        role->iRoleValue12 = kRoleId;
        role->iMoney = c.gold;
        role->iDiamond = c.diamonds;
        role->iChongzhi = c.recharge;
        role->iVip = c.vip;
        role->iCareerHelpStep = static_cast<uint8_t>(c.step);
        role->iCareerModel = c.inCareer ? 1 : 0;
        role->iChampionRingGet1 = c.rings[0];
        role->iChampionRingGet2 = c.rings[1];
        role->iChampionRingGet3 = c.rings[2];
        role->iSkillUpTime1 = c.cooldownEnds[0];
        role->iSkillUpTime2 = c.cooldownEnds[1];
        role->iSkillUpTime3 = c.cooldownEnds[2];
        role->iStrengthTime = c.cooldownEnds[3];
        app()->roleInfo = std::move(role);
        app()->guideStep = 14;
        auto player = std::make_unique<MSG_CAREERPLAYER_INFO>();
        player->cardId = 900;
        player->modelId = c.model;
        player->color = 3;
        player->iLevel = static_cast<uint16_t>(c.level);
        player->exp = c.exp;
        player->sLook = c.look;
        player->sName = "小飞侠";
        std::copy(c.skills, c.skills + 3, player->sk);
        player->iStrengthenNum = c.strength;
        app()->careerPlayerInfo = std::move(player);
        app()->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
        MSG_CARDINFO_RESPONSE own = careerCard(900, c.model, 3, c.inCareer ? 2 : 0);
        own.bCareerCard = 1;
        std::copy(c.skills, c.skills + 3, own.sk);
        own.iStrengthenNum = c.strength;
        own.iCareerUsed = 0;
        app()->allCardList->arrCard = {careerCard(1, 101, 2, 1), own};
        app()->allCardList->iNum = 2;
        app()->allCareerCardList = std::make_unique<MSG_CARDINFO_LIST>();
        app()->allCareerCardList->arrCard = std::move(careerCards);
        app()->allCareerCardList->iNum = static_cast<uint16_t>(app()->allCareerCardList->arrCard.size());
        app()->buffTeamList = std::make_unique<MSG_BUFFTEAM_LIST>();
        passGates();
        signedToday();
        app()->serverTimeSync = static_cast<int>(kNow);
        app()->elapsedSync = 100000;
        app()->syncLocalTime = static_cast<int>(kNow);
    }
    // Signed in today: entering presses nothing by itself.
    void signedToday() {
        engine::SettingsStore::getInstance()->setIntegerForKey("bCareerSign" + std::to_string(kRoleId), int(kNow));
    }
    void passGates() {
        app()->mailCheckTime = static_cast<int>(now.load());
        app()->careerExpTime = static_cast<int>(now.load());
    }

    void openHub() {
        app()->luaScreenRunning = false;
        engine::Director::getInstance()->replaceScene(HomeCareerScene::scene());
        frames(2);
    }
    HomeCareerScene* hub() const {
        engine::Scene* scene = running();
        return scene ? dynamic_cast<HomeCareerScene*>(scene->getChildByTag(HomeCareerScene::kTag)) : nullptr;
    }

    // Frames until the hub waits for nothing and no request is out.
    void settle() {
        testutil::waitFor("the hub to settle", [this] {
            frames(1);
            HomeCareerScene* h = hub();
            return CCQueue::shareCCQueue()->requestsInFlight() == 0 && (!h || !h->getChildByTag(LoadingLayer::kTag)) &&
                   CCQueue::shareCCQueue()->size() == 0;
        });
        frames(1);
    }

    // The requests since the last forgetRequests, by id.
    std::vector<unsigned> requestIds() const {
        std::vector<unsigned> ids;
        const std::vector<Bytes> all = server->requests();
        for (size_t i = seenRequests; i < all.size(); ++i) {
            ids.push_back(all[i].size() >= 4 ? unsigned(all[i][2] << 8 | all[i][3]) : 0);
        }
        return ids;
    }
    void forgetRequests() { seenRequests = server->requests().size(); }
    // The payload after the key of the n-th of those requests.
    Bytes payloadOf(size_t n) const {
        const std::vector<Bytes> all = server->requests();
        n += seenRequests;
        if (n >= all.size() || all[n].size() < 4 + kKey.size()) return {};
        return Bytes(all[n].begin() + long(4 + kKey.size()), all[n].end());
    }

    // The router code the running scene was replaced with (0: no routing).
    int routed() const {
        for (engine::Node* child : running()->getChildren()) {
            if (auto* jump = dynamic_cast<JumpLayer*>(child)) return jump->iJumpCode;
        }
        return 0;
    }
    bool shows(const std::string& text) const { return dump().find("\"" + text + "\"") != std::string::npos; }
    // The picture file of a sprite ("" for no sprite).
    static std::string picture(const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return "";
        const std::string& key = sprite->getTexture()->getKey();
        return key.substr(key.rfind('/') + 1);
    }
    static std::string text(const engine::Node* node) {
        const auto* label = dynamic_cast<const engine::TextLabel*>(node);
        return label ? label->getString() : "(no label)";
    }

    // Tag paths of the hub's buttons.
    static std::string menu(int tag) { return "9999999/2000/" + std::to_string(tag); }
    static std::string bar(int tag) { return "9999999/4100/1/" + std::to_string(tag); }
    static std::string wheel(int tag) { return "9999999/4000/1/" + std::to_string(tag); }
    // A tutorial message takes every touch until a touch closes it; a touch
    // in the corner closes it, and finds nothing on the hub without one.
    void dismissMessage() { ASSERT_TRUE(play("wait 1\ndown 5 5\nup 5 5\nframes 1\n")); }
    // A press, and the frame in which a replaced scene comes on stage.
    bool press(const std::string& path) { return play("tap " + path + "\nframes 1\n"); }

    size_t seenRequests = 0;
    std::atomic<int64_t> now{kNow};
    std::atomic<unsigned> failId{0};  // requests of this id fail on the wire
    std::mutex mutex;
    std::map<unsigned, Bytes> replies;
    ReplyGate gate;  // before the server, which it outlives
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace careerhubtest
