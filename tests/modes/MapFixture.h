/*
 * Gives the challenge map's tests a whole small world: pictures and plist tables made for the run,
 * a loopback server that answers by request id, and a GameApp session with its role already
 * loaded. A test first stores replies and cached records, then openMap() shows the map and waits
 * until its wait layer is gone, and the gesture helpers play touches at screen points. The test
 * and the server's handler share the reply map under one mutex. The lookup helpers start from
 * map(), which is null once the map has been left.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../router/ScreenFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ReplyGate.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "modes/MainGameScene.h"
#include "modes/PrizeSprite.h"
#include "modes/TeamSprite.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/ModeRecords.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"

namespace maptest {

using Bytes = LoopbackServer::Bytes;

// 32 characters long, so a request without payload has the length field 4 + 32 = 36.
const std::string kKey = "0123456789abcdef0123456789abcdef";
// Tag of the one child in the hub scene made by SetUp; atHub() looks for it to tell that the map
// was left for the hub.
constexpr int kHubMark = 4242;

// Joins the parts in the order given. An empty part adds nothing, so request() can pass its
// payload along even when there is none.
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes u8(unsigned v) { return {uint8_t(v)}; }
// High byte first, as the server's handler reads it back: 41001 becomes A0 29.
inline Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes key() { return Bytes(kKey.begin(), kKey.end()); }
// A request as the map sends it: [length][id][key][payload].
inline Bytes request(unsigned id, const Bytes& payload = {}) {
    // The length counts its own two bytes too: 2 + 2 + 32 + payload, so a request with one u32 has
    // length 40.
    return cat({u16(unsigned(4 + kKey.size() + payload.size())), u16(id), key(), payload});
}
// A reply with a single result byte. The id is the one written in the frame; reply() chooses
// separately which request it answers.
inline Bytes shortReply(unsigned id, unsigned result) { return FrameBuilder(uint16_t(id)).u8(result).frame(); }

// The challenge map on a loopback server, with tables and pictures made
// here: clubs cost 6 energy, the chest list follows the tier names.
class MapTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"teamselect.png", "team_info.png", "help_dir.png", "btn_yellow_1.png",
                              "btn_green_1.png", "sort_btn_show.png", "btn_greenadd.png", "sort_btn.png",
                              "toolkuang.png", "team_lock.png", "team_icon_bg.png", "starcount_bg.png",
                              "activity_get.png", "minus.png", "plus.png", "bg_buynum.png", "btnOrange97.png",
                              "btn_close.png", "line.png", "home_drink_1.png", "allplay_match_bg.png",
                              "allplay_title_bg.png", "player_up_probg.png", "player_up_protop.png",
                              "game_guildbg1.png", "game_guildbg2.png", "image_skill.png", "ET1.png", "lv_dongxi_bg.png",
                              "lan_dongxi_bg.png", "teaminfo_pro_bg.png", "home_drink_2.png"}) {
            addPicture(p, 60, 40);
        }
        addPicture("dialog_bg.png", 640, 440);
        addPicture("btn_blue_arr.png", 80, 120);
        for (int i = 1; i <= 7; ++i) {
            addPicture("team_star_bg_" + std::to_string(i) + ".png", 40, 40);
            addPicture("team_star_" + std::to_string(i) + ".png", 40, 40);
        }
        for (int i = 1; i <= 6; ++i) {
            addPicture("team_bg_" + std::to_string(i) + ".png", 250, 330);
            addPicture("teambig_bg_" + std::to_string(i) + ".png", 280, 370);
        }
        addClubs();
        addChests();
        start();
        // Runs for each request the server reads. The id alone picks the answer, the key and
        // payload are not looked at, and an id without an entry in `replies` gets an empty body.
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            // Bytes 0 and 1 are the length, 2 and 3 the id: A0 29 gives 41001. A request too short
            // to hold an id counts as id 0.
            const unsigned id = req.size() >= 4 ? (req[2] << 8 | req[3]) : 0;
            // Passed before the mutex is taken: while a request is held here a test can still call
            // reply(), and the lookup happens only after the gate lets the request through.
            gate.pass();
            std::lock_guard<std::mutex> lock(mutex);
            auto it = replies.find(id);
            return LoopbackServer::whole(it == replies.end() ? Bytes{} : it->second);
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        // At this step a match goes out as request 41000; tests that need the guide set 0 or 2 and
        // get 12000 + step.
        app->guideStep = 7;
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        // Enough for several matches at 6 each; one match leaves 94.
        role->iEnergy = 100;
        role->iLevel = 30;
        role->iAutoCount = 10;
        role->iDiamond = 1000;
        app->roleInfo = std::move(role);
        // Energy was just brought up to date: nothing regenerates during a test.
        app->energyTime = GameUtil::getTimes();
        app->energyRemain = 0;
        // Going home now builds this bare scene, which needs no home records and is known by its
        // tagged child.
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Node::create(), 0, kHubMark);
            return hub;
        });
    }
    void TearDown() override {
        // The gate opens first, since a request still held there could not finish and the wait
        // below would not end. The server goes only after the last request, and the base class is
        // torn down last.
        gate.open();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        ScreenTest::TearDown();
    }

    // Team.plist: club n is "Club n" for 6 energy.
    virtual std::string clubBody(int n) {
        // Only the name and the strength depend on the number: club 3 is "Club 3" with strength
        // 30.
        return "<key>team</key><string>Club " + std::to_string(n) +
               "</string><key>cost</key><integer>6</integer><key>strength</key><integer>" + std::to_string(n * 10) +
               "</integer><key>exp</key><integer>50</integer><key>silver</key><integer>80</integer>";
    }
    // Called from SetUp, when the object is fully built, so a derived fixture that overrides
    // clubBody() gets its own version here.
    void addClubs() {
        std::vector<std::pair<std::string, std::string>> clubs;
        // 300 clubs make ten tiers of 30.
        for (int n = 1; n <= 300; ++n) clubs.emplace_back(std::to_string(n), clubBody(n));
        addTable("Team.plist", clubs);
    }
    // Chest d (0-9) is the tier's full chest, 10 + 2d + k its segment chests.
    void addChests() {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>type</key><array><array>";
        auto chest = [](int id, const std::string& requirement) {
            return "<dict><key>id</key><integer>" + std::to_string(id) + "</integer><key>requirement</key><string>" +
                   requirement + "</string><key>reward</key><integer>10001</integer></dict>";
        };
        // The full chests come first, so that their place in the list equals the tier index; the
        // second loop must stay after this one.
        for (int d = 0; d < 10; ++d) xml += chest(100 + d, "第" + std::to_string(d + 1) + "级全部三星");
        for (int d = 0; d < 10; ++d) {
            // Two entries per tier after the ten full chests: tier index 2 gets ids 204 and 205 at
            // places 14 and 15 of the list.
            xml += chest(200 + 2 * d, "第" + std::to_string(d + 1) + "级1-10");
            xml += chest(201 + 2 * d, "第" + std::to_string(d + 1) + "级11-20");
        }
        resources.write("Achievement.plist", xml + "</array></array></dict></plist>");
    }

    // Sets the answer for later requests with this id. It stays until replaced, so asking twice
    // gives the same bytes twice. The lock is needed because the server's handler reads the map.
    void reply(unsigned id, const Bytes& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[id] = bytes;
    }
    std::vector<Bytes> sent() const { return server->requests(); }

    // The club progress: `count` open, stars as given (the rest 0 up to count).
    void progress(int count, std::vector<int> stars = {}) {
        // Replaces the whole record. Stars past the end of the list count as 0 and stars past
        // `count` are dropped: progress(3, {3}) gives 3, 0, 0. iNum keeps the full count even
        // above 300, while the loop stops at 300 clubs, so a test can hand the map a count that is
        // too large.
        auto teams = std::make_unique<MSG_TEAMLIST_RESPONSE>();
        teams->iNum = uint16_t(count);
        for (int n = 0; n < count && n < 300; ++n) teams->arrStar[n] = n < int(stars.size()) ? uint8_t(stars[n]) : 0;
        GameApp::getInstance()->teamInfo = std::move(teams);
    }
    // The activity record with eight entries; entries 0 and 7 as given.
    void activity(uint32_t status0 = 0, uint32_t got0 = 0, uint32_t status7 = 0, uint32_t got7 = 0) {
        // With this record and the one from progress() both cached, opening the map sends no
        // request, which lets tests count the requests that follow.
        auto act = std::make_unique<MSG_ACTIVITY_INFO>();
        act->arrItem.resize(8);
        act->arrItem[0] = {status0, got0};
        act->arrItem[7] = {status7, got7};
        act->iNum = 8;
        GameApp::getInstance()->actInfo = std::move(act);
    }

    MainGameScene* map() const {
        // Null when no scene is running or the running scene has no map layer under this tag, as
        // after going to the hub. The helpers below test for that before they look further.
        return running() ? dynamic_cast<MainGameScene*>(running()->getChildByTag(MainGameScene::kTagFirstTeam)) : nullptr;
    }
    void openMap() {
        // Two frames pass before the wait, because untilAnswered() also ends when there is no map
        // and could otherwise return before the new scene is in place.
        engine::Director::getInstance()->replaceScene(MainGameScene::scene());
        frames(2);
        untilAnswered();
        // A fatal failure in a helper ends only the helper; the calling test goes on with its next
        // line.
        ASSERT_NE(map(), nullptr);
    }
    // Frames until the map's wait layer is gone (the reply or the failure is in).
    void untilAnswered() {
        // Each check runs a frame itself, so the scene and its network polling move on while the
        // test waits. A map that has gone ends the wait as well.
        testutil::waitFor("the map's answer", [this] {
            frames(1);
            return !map() || !map()->getChildByTag(LoadingLayer::kTag);
        });
        frames(1);
    }
    void swipe(int dx) {
        // A positive dx moves the finger left and so brings in the pages to the right. The start
        // point leaves room on the 960 wide screen: 400 runs from 700 to 300, -400 from 260 to
        // 660.
        const int from = dx > 0 ? 700 : 260;
        ASSERT_TRUE(play("down " + std::to_string(from) + " 315\nframes 1\nmove " + std::to_string(from - dx) +
                         " 315\nframes 1\nup " + std::to_string(from - dx) + " 315\nwait 1\n"));
    }
    void tapAt(int x, int y) {
        // A frame passes between down and up so the two are handled apart, and half a second after
        // it lets a movement started by the tap run on.
        ASSERT_TRUE(play("down " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\nup " +
                         std::to_string(x) + " " + std::to_string(y) + "\nwait 0.5\n"));
    }
    void tapCentre() { tapAt(480, 315); }
    // A button of the map's menu.
    void press(int tag) {
        // Finds the button by its path of tags, layer, menu, button, and not by position. It does
        // not wait for an answer; call untilAnswered() after a press that sends a request.
        ASSERT_TRUE(play("tap " + std::to_string(MainGameScene::kTagFirstTeam) + "/" + std::to_string(MainGameScene::kTagMenu) +
                         "/" + std::to_string(tag) + "\nframes 2\n"))
            << dump();
    }
    // The quotes are part of the search, so the whole text has to match: "1/33" is not found in
    // "11/33".
    bool shows(const std::string& text) const { return dump().find("text=\"" + text + "\"") != std::string::npos; }
    bool atHub() const { return running() && running()->getChildByTag(kHubMark) != nullptr; }
    std::string label(int tag) const {
        auto* l = map() ? dynamic_cast<engine::TextLabel*>(map()->getChildByTag(tag)) : nullptr;
        // A text instead of a crash when the map or the label is missing, so a failed comparison
        // shows what happened.
        return l ? l->getString() : "(none)";
    }
    // The newest message dialog (model 1000) on the map, or null.
    CCDialog* messageDialog() const {
        // The loop does not stop at the first hit: with several such dialogs the last in child
        // order is returned.
        CCDialog* found = nullptr;
        if (!map()) return nullptr;
        for (engine::Node* child : map()->getChildren()) {
            auto* dialog = dynamic_cast<CCDialog*>(child);
            if (dialog && dialog->iShowMode == CCDialog::DIALOG_SHOWMODE_WARN) found = dialog;
        }
        return found;
    }
    // Touches a node where it shows on screen.
    void touch(engine::Node* node) {
        ASSERT_NE(node, nullptr) << dump();
        // The middle of the node in its own coordinates, turned into screen coordinates, so the
        // touch follows the node wherever the strip has scrolled.
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        tapAt(int(at.x), int(at.y));
    }
    // Presses that dialog's OK where it shows.
    void pressOk() {
        // The button sits three levels down: background, menu, OK.
        CCDialog* dialog = messageDialog();
        ASSERT_NE(dialog, nullptr) << dump();
        engine::Node* ok = dialog->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk);
        ASSERT_NE(ok, nullptr);
        const engine::Vec2 at = ok->convertToWorldSpace(engine::Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
        tapAt(int(at.x), int(at.y));
        // Time for the dialog's action to run, so that callers can check right away which records
        // were dropped.
        frames(5);
    }
    // Null after a refusal or a lost match has dropped the record.
    MSG_ROLEINFO_RESPONSE* role() const { return GameApp::getInstance()->roleInfo.get(); }
    // The toasts (model 4000) on the map now.
    int toasts() const {
        int count = 0;
        if (!map()) return 0;
        for (engine::Node* child : map()->getChildren()) {
            auto* dialog = dynamic_cast<CCDialog*>(child);
            // The condition counts as 1 or 0; children that are not dialogs add nothing.
            count += dialog && dialog->iShowMode == CCDialog::DIALOG_SHOWMODE_TOAST;
        }
        return count;
    }
    // Club n's card and chest k on the strip of the tier shown, or null.
    TeamSprite* card(int n) const {
        // The tag is looked up inside the strip's container, where club n has kTagFirstTeam + n;
        // the bare kTagFirstTeam belongs to the map layer in its scene.
        return map() ? dynamic_cast<TeamSprite*>(map()->pScrollView->getContainer()->getChildByTag(MainGameScene::kTagFirstTeam + n))
                     : nullptr;
    }
    PrizeSprite* chest(int k) const {
        return map() ? dynamic_cast<PrizeSprite*>(map()->pScrollView->getContainer()->getChildByTag(MainGameScene::kTagFirstChest + k))
                     : nullptr;
    }

    // Guards `replies`, which the test writes and the server's handler reads.
    std::mutex mutex;
    std::map<unsigned, Bytes> replies;
    ReplyGate gate;  // before the server, which it outlives
    // Members are destroyed in reverse order, so the server, declared last, goes before the gate,
    // the replies and the mutex that its handler uses.
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace maptest
