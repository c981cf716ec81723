#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "FrameBuilder.h"
#include "LogCapture.h"
#include "LoopbackServer.h"
#include "WaitFor.h"
#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "label/TextLabel.h"
#include "login/LoginScene.h"
#include "public/toolkit/CCDialog.h"
#include "net/CCQueue.h"
#include "net/NetConfig.h"
#include "node/Layer.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/JumpTable.h"

namespace logintest {

using Bytes = LoopbackServer::Bytes;

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes u8(unsigned v) { return {uint8_t(v)}; }
inline Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes raw(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline Bytes text16(const std::string& s) { return join({u16(unsigned(s.size())), raw(s)}); }
inline unsigned idOf(const Bytes& request) { return request.size() >= 4 ? unsigned(request[2] << 8 | request[3]) : 0; }

struct Server {
    unsigned id;
    std::string name;
    unsigned state;
    unsigned loginId;
    uint32_t openTime = 0;
};
struct Club {
    uint32_t id;
    std::string name;
    uint32_t order;
};

// The secrets of a login: none of them may reach the log.
const std::string kPartnerToken = "partner-token-7f3a";
const std::string kLoginToken = "LOGINTOKEN0123456789abcdefghijkl";  // 32
const std::string kSessionKey = "SESSIONKEY0123456789abcdefghijkl";  // 32
constexpr unsigned kAccount = 777001;
constexpr unsigned kLoginTime = 1700000000;

// A scene the login flow moves on to, told apart by its layer's tag.
constexpr int kHubMark = 9999999;
constexpr int kTeamMark = 4242;

// The login screen run by the desktop host's runner with a loopback gate
// and a loopback game server, a recording host that answers the partner
// login from a thread of its own, and a fixed-step clock.
class LoginTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"login_bg.png", "login_logo.png", "login_btn_blue.png", "login_btn_yellow.png",
                              "login_server_bg.png", "btn_close.png", "login_server_btn.png", "ser_states_4.png",
                              "ser_states_5.png", "ser_states_6.png", "img_point_1_1.png", "img_point_2_1.png",
                              "dialog_bg.png", "sort_btn.png", "line.png", "alert_bg.png", "login_reg_bg.png"}) {
            addPicture(p, 120, 60);
        }
        addPicture("login_dialog_bg.png", 640, 520);
        resources.write("Info.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>CFBundleVersion</key><string>1.2</string></dict></plist>");
        gate = std::make_unique<LoopbackServer>([this](const Bytes& req) { return answer(req); });
        game = std::make_unique<LoopbackServer>([this](const Bytes& req) { return answer(req); });
        auto local = std::make_unique<LocalHostServices>();
        host = local.get();
        host->setUUID("device-1");
        HostServices::setInstance(std::move(local));
        JumpTable::setScene(JumpTable::kHomeHub, [] { return marked(kHubMark); });
        LoginScene::setTeamCreationScene([] { return marked(kTeamMark); });
        servers = {{1, "一区", 4, 11}, {2, "二区", 4, 22}};
        clubs = {{5001, "A队", 1}};
    }
    void TearDown() override {
        if (host) host->waitForAnswers();
        // Stopping the servers ends any request they hold.
        gate.reset();
        game.reset();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        engine::Clock::reset();
        LoginScene::setTeamCreationScene(nullptr);
        LoginScene::dropPendingToken();
        // The screens leave the stage while the application object they
        // work with is still there, as in a running game.
        runner.reset();
        engine::Director::destroyInstance();
        ScreenTest::TearDown();
        HostServices::destroyInstance();
    }

    static engine::Scene* marked(int tag) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, tag);
        return scene;
    }

    // The reply the servers give to a request, by its id.
    LoopbackServer::Reply answer(const Bytes& req) {
        std::lock_guard<std::mutex> lock(mutex);
        const unsigned id = idOf(req);
        if (holdClubList && id == 62021) return LoopbackServer::never();
        if (id == 62021 && !clubOverride.empty()) return LoopbackServer::whole(clubOverride);
        if (id == 60005) return LoopbackServer::whole(serverList());
        if (id == 62021) return LoopbackServer::whole(clubReply());
        if (id == 10000) return LoopbackServer::whole(sessionReply());
        auto it = extra.find(id);
        return LoopbackServer::whole(it != extra.end() ? it->second : LoopbackServer::frame(uint16_t(id), {1}));
    }
    Bytes serverList() const {
        FrameBuilder f(60005);
        f.u16(unsigned(servers.size()));
        for (const Server& s : servers) {
            f.u16(s.id).text16(s.name).text16("127.0.0.1").u16(unsigned(game->port())).u32(s.openTime).u32(s.loginId).u8(s.state);
        }
        return f.frame();
    }
    Bytes clubReply() const {
        FrameBuilder f(62021);
        f.u8(clubResult);
        if (clubResult == 0) {
            f.u32(kAccount).u32(kLoginTime).fixed(kLoginToken).u16(unsigned(clubs.size()));
            for (const Club& c : clubs) f.u32(c.id).text8(c.name).u32(c.order);
        }
        return f.frame();
    }
    Bytes sessionReply() const {
        return FrameBuilder(10000).u8(sessionResult).u8(hasTeam).u8(32).fixed(kSessionKey).frame();
    }

    // Starts the host on a login scene, past its update step.
    void startLogin() {
        NetConfig::setGateHost("127.0.0.1");
        NetConfig::setGatePort(gate->port());
        start([] { return LoginScene::scene(); });
        EXPECT_TRUE(play("wait 0.6\n"));
        settle();
    }
    // Changes what the servers answer (their threads read it under the lock).
    template <typename Change>
    void configure(Change change) {
        std::lock_guard<std::mutex> lock(mutex);
        change();
    }
    // Starts the host on an empty scene (the account dialog's tests add it).
    void startEmpty() {
        NetConfig::setGateHost("127.0.0.1");
        NetConfig::setGatePort(gate->port());
        start();
    }
    void answerLogins() {
        host->setLoginAnswer(AppNatives::getInstance(), {"user-9", kPartnerToken, "玩家九", "channel-3"});
    }

    LoginScene* login() const { return dynamic_cast<LoginScene*>(running()->getChildByTag(LoginScene::kTag)); }
    // Frames until no answer is awaited: no request out, no answer to the
    // partner login on its way, no wait layer up.
    void settle() {
        testutil::waitFor("the login screen to settle", [this] {
            host->waitForAnswers();
            frames(1);
            LoginScene* layer = login();
            return CCQueue::shareCCQueue()->requestsInFlight() == 0 && CCQueue::shareCCQueue()->size() == 0 &&
                   (!layer || !layer->getChildByTag(21000));
        });
        frames(2);
    }
    void tap(const std::string& path) {
        EXPECT_TRUE(play("tap " + path + "\n")) << err.str();
        settle();
    }
    std::vector<Bytes> sentTo(const LoopbackServer& server, unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server.requests()) {
            if (idOf(r) == id) out.push_back(r);
        }
        return out;
    }
    std::string buttonCaption(int tag) const {
        engine::Node* menu = login()->getChildByTag(LoginScene::kTagMenu);
        engine::Node* item = menu ? menu->getChildByTag(tag) : nullptr;
        auto* label = item ? dynamic_cast<engine::TextLabel*>(item->getChildByTag(1000)) : nullptr;
        return label ? label->getString() : "(none)";
    }
    bool shows(const std::string& text) const { return dump().find("\"" + text + "\"") != std::string::npos; }
    // The standard dialogs (any model, toasts too) anywhere on the running scene.
    int messageDialogs() const {
        int count = 0;
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
            count += dynamic_cast<const CCDialog*>(n) != nullptr;
            for (const engine::Node* c : n->getChildren()) walk(c);
        };
        if (running()) walk(running());
        return count;
    }
    static engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }
    static std::string credential(const char* key) { return engine::CredentialStore::getInstance()->getString(key); }

    std::mutex mutex;
    std::vector<Server> servers;
    std::vector<Club> clubs;
    unsigned clubResult = 0;
    bool holdClubList = false;
    Bytes clubOverride;  // a whole reply to 62021 instead of the club list
    unsigned sessionResult = 0;
    unsigned hasTeam = 1;
    std::map<unsigned, Bytes> extra;
    std::unique_ptr<LoopbackServer> gate;
    std::unique_ptr<LoopbackServer> game;
    LocalHostServices* host = nullptr;
};

}  // namespace logintest
