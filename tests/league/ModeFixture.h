/*
 * Runs a mode screen against a loopback server and lets tests act on it with scripted touches. A
 * test queues frames with reply(), opens a scene, and the server's handler picks the answer by the
 * request's id. untilAnswered() runs frames until the screen has dealt with it; the results are
 * then read from the node tree, the text dump or the recorded requests. SetUp puts the clock,
 * server, role, hub and profile factory in place, and TearDown takes the server, clock and factory
 * down again. Derived fixtures call this SetUp first and then add pictures and replies.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../records/MatchFixtures.h"
#include "../router/ScreenFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "game/replay/VsLayer.h"
#include "label/TextLabel.h"
#include "modes/ModeClubProfile.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "platform/Clock.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"

namespace modetest {

using Bytes = LoopbackServer::Bytes;

// SetUp hands this key to the app, and request() puts it into the expected bytes, so both sides
// agree.
const std::string kKey = "0123456789abcdef0123456789abcdef";
constexpr int kHubMark = 4242;
constexpr int kScreenTag = 10000;
// Every test runs at this wall time (2026-12-27 12:00:00 UTC), in UTC.
constexpr int64_t kNow = 1798372800;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes u8(unsigned v) { return {uint8_t(v)}; }
// High byte first, as in u32: 708 becomes 0x02 0xC4.
inline Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes key() { return Bytes(kKey.begin(), kKey.end()); }
// A request as a screen sends it: [length][id][key][payload].
inline Bytes request(unsigned id, const Bytes& payload = {}) {
    // The length counts itself and the id (4 bytes), the key (32) and the payload, so a request
    // with a two-byte payload says 38.
    return cat({u16(unsigned(4 + kKey.size() + payload.size())), u16(id), key(), payload});
}
// Something too short to hold an id gives 0, which matches no id used here.
inline unsigned idOf(const Bytes& r) { return r.size() >= 4 ? unsigned(r[2]) << 8 | r[3] : 0; }
inline Bytes shortReply(unsigned id, unsigned result) { return FrameBuilder(uint16_t(id)).u8(result).frame(); }
inline Bytes report(unsigned id) { return ordinaryReport(uint16_t(id), 5, 1).frame(); }

// A mode screen on a loopback server, with pictures made here, a cached
// role record, a fixed wall clock in UTC and a stand-in hub.
class ModeTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        // The source below reads nowMs at each call, so a test can move the clock by changing it.
        // It counts milliseconds, kNow seconds.
        nowMs = kNow * 1000;
        engine::Clock::setSource([this] { return nowMs; });
        for (const char* p : {"btn_yellow_1.png", "btn_green_1.png", "btn_rbtn_bg.png", "btn_lbtn_bg.png", "sort_btn.png",
                              "sort_btn_green.png", "img_point_1_1.png", "img_point_2_1.png", "leg_1_signed.png",
                              "leg_player1.png", "leg_player2.png", "leg_player3.png", "leg_player4.png",
                              "activity_get.png", "jiantou_bg.png", "jiantou_bg2.png", "btn_left_top.png",
                              "btn_right_top.png", "home_drink_1.png", "home_drink_2.png", "line.png", "btn_close.png",
                              "minus.png", "plus.png", "bg_buynum.png", "btnOrange97.png", "pvp_smbg_chose.png",
                              "team_logo24.png", "pvpdouble.png", "help_dir.png", "toolkuang.png", "message_bg.png", "alert_bg.png",
                              "message_man.png"}) {
            addPicture(p, 60, 40);
        }
        for (int i = 1; i <= 12; ++i) addPicture("team_slogo_" + std::to_string(i) + ".png", 80, 80);
        addPicture("dialog_bg.png", 640, 440);
        addPicture("pvp_smbg_1.png", 220, 330);
        addPicture("pvp_smbg_2.png", 220, 330);
        addPicture("leg_1_reward.png", 170, 220);
        start();
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            // The lock covers the replies, which reply() may be changing from the test meanwhile.
            std::lock_guard<std::mutex> lock(mutex);
            auto it = replies.find(idOf(req));
            // An id without a queued reply gets an empty answer.
            if (it == replies.end() || it->second.empty()) return LoopbackServer::whole(Bytes{});
            Bytes next = it->second.front();
            // The front entry is removed only while another follows. With A and B queued, the
            // requests get A, B, B and so on.
            if (it->second.size() > 1) it->second.erase(it->second.begin());
            return LoopbackServer::whole(next);
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        app->guideStep = 20;
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->sName = "本队";
        role->iEnergy = 100;
        role->iLevel = 30;
        role->iDiamond = 1000;
        app->roleInfo = std::move(role);
        app->energyTime = GameUtil::getTimes();
        app->energyRemain = 0;
        // The hub is an empty scene with one marked node, which is all atHub() looks for.
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Node::create(), 0, kHubMark);
            return hub;
        });
        // Records the id and returns a plain node, so profile taps can be checked without a real
        // profile screen.
        ModeClubProfile::setClubProfileFactory([this](uint32_t id) {
            profiles.push_back(id);
            return engine::Node::create();
        });
    }
    void TearDown() override {
        // Requests still under way need the server, so they end before it goes.
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        // The server's handler, the clock source and the profile factory all hold this fixture's
        // pointer, so each is removed before the fixture ends.
        server.reset();
        ModeClubProfile::setClubProfileFactory(nullptr);
        engine::Clock::reset();
        ScreenTest::TearDown();
    }

    // The replies to an id, in order; the last one repeats.
    void reply(unsigned id, std::vector<Bytes> bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        // Replaces whatever was still queued for the id.
        replies[id] = std::move(bytes);
    }
    void reply(unsigned id, const Bytes& bytes) { reply(id, std::vector<Bytes>{bytes}); }
    std::vector<Bytes> sent() const { return server->requests(); }
    size_t sentOf(unsigned id) const {
        size_t n = 0;
        // Counts from the last SetUp, since each one makes a new server.
        for (const Bytes& r : sent()) n += idOf(r) == id;
        return n;
    }
    // Returns the whole request for comparison with request(), or empty bytes when the id was
    // never sent.
    Bytes lastOf(unsigned id) const {
        Bytes last;
        for (const Bytes& r : sent()) {
            if (idOf(r) == id) last = r;
        }
        return last;
    }

    // Null while another scene, such as the hub, is running.
    engine::Node* screen() const { return running() ? running()->getChildByTag(kScreenTag) : nullptr; }
    // Opens a scene and runs frames until its first answer is in.
    void open(engine::Scene* scene) {
        engine::Director::getInstance()->replaceScene(scene);
        // The first frames let the new scene start and send its request; without them
        // untilAnswered() could find nothing to wait for.
        frames(2);
        untilAnswered();
        ASSERT_NE(screen(), nullptr) << dump();
    }
    // Frames until the screen's wait layer is gone (the reply or the failure is in).
    void untilAnswered() {
        testutil::waitFor("the screen's answer", [this] {
            frames(1);
            // Both conditions count: a request may have ended while its reply still waits to be
            // handled, and the wait layer goes only after that. A screen that has been left also
            // ends the wait. Each check runs a frame, so the wait itself keeps the app moving.
            return !screen() || (!screen()->getChildByTag(21000) && CCQueue::shareCCQueue()->requestsInFlight() == 0);
        });
        frames(1);
    }
    void tapAt(float x, float y) {
        const std::string at = std::to_string(int(x)) + " " + std::to_string(int(y));
        ASSERT_TRUE(play("down " + at + "\nframes 1\nup " + at + "\nframes 2\n"));
    }
    // Touches a node where it shows on screen.
    void touch(const engine::Node* node) {
        ASSERT_NE(node, nullptr) << dump();
        // The touch goes to the centre of the node and through the normal input path, so a layer
        // lying above it takes the touch instead.
        const engine::Vec2 at =
            node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        tapAt(at.x, at.y);
    }
    // A swipe from x across the middle of the screen.
    void swipe(int fromX, int toX) {
        ASSERT_TRUE(play("down " + std::to_string(fromX) + " 320\nframes 1\nmove " + std::to_string(toX) +
                         " 320\nframes 1\nup " + std::to_string(toX) + " 320\nwait 1\n"));
    }
    // A toast takes the touches until it has faded.
    void letToastFade() { ASSERT_TRUE(play("wait 2\n")); }
    // The quotes make this a match of the whole text: looking for 250 does not find a label
    // reading 1250.
    bool shows(const std::string& text) const { return dump().find("text=\"" + text + "\"") != std::string::npos; }
    bool atHub() const { return running() && running()->getChildByTag(kHubMark) != nullptr; }
    // The newest dialog of a model on the screen, or null.
    CCDialog* dialogOf(int model) const {
        CCDialog* found = nullptr;
        if (!screen()) return nullptr;
        for (engine::Node* child : screen()->getChildren()) {
            auto* dialog = dynamic_cast<CCDialog*>(child);
            // No early return: a later child replaces an earlier match, which makes the result the
            // newest.
            if (dialog && dialog->iShowMode == model) found = dialog;
        }
        return found;
    }
    // The text of a dialog (its first label).
    static std::string textOf(const CCDialog* dialog) {
        if (!dialog) return "(no dialog)";
        // The dialog's own children come first, then the background's, each searched one level
        // further down. A dialog without a label gives an empty text, which differs from the
        // answer for no dialog at all.
        const engine::Node* holders[] = {dialog, dialog->getChildByTag(CCDialog::kTagBackground)};
        for (const engine::Node* holder : holders) {
            if (!holder) continue;
            for (engine::Node* child : holder->getChildren()) {
                if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
                for (engine::Node* inner : child->getChildren()) {
                    if (auto* label = dynamic_cast<engine::TextLabel*>(inner)) return label->getString();
                }
            }
        }
        return "";
    }
    std::string toastText() const { return textOf(dialogOf(CCDialog::DIALOG_SHOWMODE_TOAST)); }
    std::string messageText() const { return textOf(dialogOf(CCDialog::DIALOG_SHOWMODE_WARN)); }
    // Presses the newest message dialog's OK where it shows.
    void pressOk() {
        CCDialog* dialog = dialogOf(CCDialog::DIALOG_SHOWMODE_WARN);
        ASSERT_NE(dialog, nullptr) << dump();
        // The button is reached through background and menu, and then touched like any node, so it
        // has to be visible.
        touch(dialog->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
        frames(5);
    }
    VsLayer* intro() const {
        if (!screen()) return nullptr;
        for (engine::Node* child : screen()->getChildren()) {
            if (auto* vs = dynamic_cast<VsLayer*>(child)) return vs;
        }
        return nullptr;
    }
    // A label found anywhere under a node by its text.
    static const engine::TextLabel* labelWith(const engine::Node* node, const std::string& text) {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            // A child is compared before its own subtree is searched, and the text has to match
            // exactly.
            if (auto* label = dynamic_cast<engine::TextLabel*>(child); label && label->getString() == text) return label;
            if (const engine::TextLabel* inner = labelWith(child, text)) return inner;
        }
        return nullptr;
    }
    // GameApp owns the record, so the pointer holds until the next SetUp replaces it.
    MSG_ROLEINFO_RESPONSE* role() const { return GameApp::getInstance()->roleInfo.get(); }

    int64_t nowMs = kNow * 1000;
    // Ids in the order of the taps. SetUp clears neither this nor the replies, so in a test that
    // rebuilds the fixture both carry over.
    std::vector<uint32_t> profiles;
    std::mutex mutex;
    std::map<unsigned, std::vector<Bytes>> replies;
    // Declared after the mutex and the replies its handler uses, so it is destroyed before them.
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace modetest
