/*
 * Runs the shooting training against a loopback server, with taps played on the real screens. A
 * test registers the bytes to answer with through reply(), opens the entry or goes on through it
 * into a game, and settle() runs frames until the answers have been taken. The replies are shared
 * with the server's callback, so both sides hold the mutex. Screens, labels and baskets are looked
 * up afresh from the running scene by tag, and an absent one reads as null or "(none)", which a
 * test can compare with.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ResultButton.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "label/CharMapLabel.h"
#include "label/TextLabel.h"
#include "modes/BallSprite.h"
#include "modes/ModeScreens.h"
#include "modes/ScoreSprite.h"
#include "modes/SignleGameScene.h"
#include "modes/TrainGameScene.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpTable.h"
#include "sprite/FrameCache.h"

namespace shootingtest {

using Bytes = LoopbackServer::Bytes;

// The length of 32 fixes the offsets in a 40001 report: 4 header bytes, the key in bytes 4 to 35,
// the seconds in byte 36 and the ball count in byte 37.
const std::string kKey = "0123456789abcdef0123456789abcdef";
// Tag of the bare node in the hub scene that SetUp registers; atHub() recognises the hub by it
// alone.
constexpr int kHubMark = 4242;
constexpr float kFrame = 1.0f / 60;

inline Bytes u8(unsigned v) { return {uint8_t(v)}; }
// The 40000 reply of a table: row 0's 40 kinds, then row 1's.
inline Bytes tableReply(const std::vector<uint8_t>& kinds) {
    FrameBuilder reply(40000);
    // The body has 80 bytes whatever is passed: a shorter list is filled up with kind 1, and
    // entries past the 80th are ignored.
    for (size_t i = 0; i < 80; ++i) reply.u8(i < kinds.size() ? kinds[i] : 1);
    return reply.frame();
}
// A table whose every basket is `kind`, but for the baskets given.
inline std::vector<uint8_t> kindsAll(uint8_t kind, const std::map<int, uint8_t>& except = {}) {
    std::vector<uint8_t> kinds(80, kind);
    // The keys must lie in 0 to 79, with row 1 starting at 40. So kindsAll(1, {{40, 20}}) changes
    // just the first basket of row 1.
    for (const auto& [target, k] : except) kinds[size_t(target)] = k;
    return kinds;
}

// The shooting training on a loopback server, with the game's frame sheet
// and pictures made here.
class ShootingTest : public screentest::ScreenTest {
protected:
    // The order matters: pictures and the sheet are written before start(), and the server is
    // built before the app is told its port.
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"btn_green_1.png", "btn_yellow_1.png", "sort_btn.png", "btn_pause.png", "line.png",
                              "score_bg.png", "time_bg.png", "dialog_bg.png"}) {
            addPicture(p, 60, 40);
        }
        addPicture("train_rsbg.png", 600, 400);
        addPicture("award_image.png", 352, 36);
        addPicture("time_image.png", 242, 37);
        addPicture("dunk_1.png", 256, 256);
        writeSheet();
        start();
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            // Bytes 2 and 3 hold the request's number, high byte first: 0x9C and 0x43 make 40003.
            // A request too short to hold one counts as 0.
            const unsigned id = req.size() >= 4 ? (req[2] << 8 | req[3]) : 0;
            std::lock_guard<std::mutex> lock(mutex);
            auto it = replies.find(id);
            // A number without a registered reply is answered from an empty byte list.
            return LoopbackServer::whole(it == replies.end() ? Bytes{} : it->second);
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iMoney = 1000;
        app->roleInfo = std::move(role);
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Node::create(), 0, kHubMark);
            return hub;
        });
        registerModeScreens();
    }
    void TearDown() override {
        // Requests still out need the server to answer them, so it may go only once the count is
        // zero.
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        ScreenTest::TearDown();
    }

    // One sheet holds every frame the game names.
    void writeSheet() {
        // A frame that the game starts to use must be added here too, or the sheet has no entry
        // for it.
        std::vector<std::string> names = {"ball.png",     "dunk_score.png", "dunk_time.png", "dunk_gift.png",
                                          "clock.png",    "img_coin_1.png", "shubao1.png",   "shubao2.png",
                                          "shubao3.png"};
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) names.push_back("dunk" + std::to_string(i) + "_" + std::to_string(j) + ".png");
            for (int j = 1; j <= 16; ++j) names.push_back("wang" + std::to_string(i) + "_" + std::to_string(j) + ".png");
        }
        for (int k = 0; k <= 7; ++k) names.push_back("money_" + std::to_string(k) + ".png");
        for (int j = 1; j <= 13; ++j) names.push_back("bag_" + std::to_string(j) + ".png");
        for (int j = 1; j <= 15; ++j) names.push_back("shoot_in" + std::to_string(j) + ".png");
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
        // Each frame a rectangle of its own, so a sprite tells which it shows.
        for (size_t i = 0; i < names.size(); ++i) {
            // Neighbouring rectangles are one pixel apart and overlap. With 102 names the last
            // runs from x 101 to 141, inside the 256 pixels of the sheet's picture.
            xml += "<key>" + names[i] + "</key><dict><key>frame</key><string>{{" + std::to_string(i) +
                   ",0},{40,40}}</string></dict>";
        }
        resources.write("dunk_1.plist", xml + "</dict></dict></plist>");
    }

    // Replaces an earlier answer for the same number and then serves each later request of it, so
    // it has to be called before the action that sends the request.
    void reply(unsigned id, const Bytes& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[id] = bytes;
    }
    std::vector<Bytes> sent() const { return server->requests(); }
    std::vector<Bytes> sentOf(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : sent()) {
            if (r.size() >= 4 && unsigned(r[2] << 8 | r[3]) == id) out.push_back(r);
        }
        return out;
    }

    // Null between scenes, or when the tagged node is of another type. Look it up again after a
    // scene change instead of keeping the pointer.
    TrainGameScene* entry() const {
        return running() ? dynamic_cast<TrainGameScene*>(running()->getChildByTag(TrainGameScene::kTagScreen)) : nullptr;
    }
    SignleGameScene* game() const {
        return running() ? dynamic_cast<SignleGameScene*>(running()->getChildByTag(SignleGameScene::kTagGame)) : nullptr;
    }
    // Frames until no request is out and the reply is taken.
    void settle() {
        // The three conditions must hold after the same frame: nothing in flight, no answer
        // waiting in the queue and no failure still flagged.
        testutil::waitFor("the answer", [this] {
            frames(1);
            return CCQueue::shareCCQueue()->requestsInFlight() == 0 && CCQueue::shareCCQueue()->size() == 0 &&
                   !CCQueue::shareCCQueue()->getBeFailed();
        });
        // Gives a scene switch started by the answer time to run before the caller looks for the
        // new screen.
        frames(2);
    }
    // The entry, its 40003 answered with (tries, best).
    void openEntry(int tries, int best) {
        // Set before the scene opens, as the entry asks for it on its own. The tries take one byte
        // and the best two, which limits them to 255 and 65535.
        reply(40003, FrameBuilder(40003).u8(unsigned(tries)).u16(unsigned(best)).u32(0).frame());
        engine::Director::getInstance()->replaceScene(TrainGameScene::scene());
        // settle() would be satisfied while nothing has been sent yet, so the entry first gets two
        // frames to come up and send its request.
        frames(2);
        settle();
        ASSERT_NE(entry(), nullptr);
    }
    // The game on a table of these kinds, through the entry's button.
    void openGame(const std::vector<uint8_t>& kinds) {
        openEntry(10, 0);
        // Must precede the press, which is what sends the 40000 request.
        reply(40000, tableReply(kinds));
        press(TrainGameScene::kTagTrain);
        settle();
        ASSERT_NE(game(), nullptr) << dump();
    }
    // The path is a chain of tags that ends in the button's own. A failed ASSERT leaves this
    // helper only, and the calling test goes on.
    void press(int tag) { ASSERT_TRUE(play("tap 10000/1005/" + std::to_string(tag) + "\nframes 1\n")) << dump(); }
    // The frame between down and up separates press from release. None runs after the release, so
    // a caller counting frames from the tap starts at zero.
    void tapAt(float x, float y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        ASSERT_TRUE(play("down " + at + "\nframes 1\nup " + at + "\n"));
    }
    void pause() { ASSERT_TRUE(play("tap 10000/3000/1000\n")); }
    // A button of the pause menu.
    void pauseMenu(int tag) { ASSERT_TRUE(play("tap 10000/4000/1002/" + std::to_string(tag) + "\n")) << dump(); }
    // Frames until the clock shows `seconds` left (or has ended, for -1).
    void untilSecondsLeft(int seconds) {
        // Ends as well when the game screen is gone, so check game() before using it afterwards.
        // At least one frame runs even if the clock is already low enough.
        testutil::waitFor("the clock", [this, seconds] {
            frames(1);
            return !game() || game()->getSecondsLeft() <= seconds;
        });
    }

    // "(none)" stands for a missing entry or label, which keeps it apart from a label whose text
    // is empty.
    std::string label(int tag) const {
        auto* l = entry() ? dynamic_cast<engine::TextLabel*>(entry()->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    std::string clockText() const {
        auto* l = game() ? dynamic_cast<engine::CharMapLabel*>(game()->getChildByTag(SignleGameScene::kTagClock)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    std::string scoreText() const {
        engine::Node* panel = game() ? game()->getChildByTag(SignleGameScene::kTagScorePanel) : nullptr;
        auto* l = panel ? dynamic_cast<engine::CharMapLabel*>(panel->getChildByTag(SignleGameScene::kTagScore)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    template <typename T>
    std::vector<T*> childrenOf(engine::Node* parent) const {
        std::vector<T*> out;
        // Lets callers pass game() directly: without a game the list is empty. Only direct
        // children are searched, and the pointers are plain, so one kept across frames must be
        // retained.
        if (!parent) return out;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        }
        return out;
    }
    // The basket of that target index, or null.
    ScoreSprite* basket(int target) const {
        for (ScoreSprite* b : childrenOf<ScoreSprite>(game())) {
            // Targets 0 to 39 are row 0 and 40 to 79 row 1. A basket without a body is passed
            // over, as no ball can hit it.
            if (b->getTargetIndex() == target && b->body()) return b;
        }
        return nullptr;
    }
    // The text of the newest toast or message on the screen.
    std::string dialogText(engine::Node* on) const {
        std::string text = "(none)";
        for (CCDialog* d : childrenOf<CCDialog>(on)) {
            // A toast carries its text directly, other dialogs as the first label of their
            // background. Each later dialog with a text overwrites the one found before.
            if (auto* toast = dynamic_cast<engine::TextLabel*>(d->getChildByTag(CCDialog::kTagToastText))) {
                text = toast->getString();
                continue;
            }
            for (engine::TextLabel* l : childrenOf<engine::TextLabel>(d->getChildByTag(CCDialog::kTagBackground))) {
                text = l->getString();
                break;
            }
        }
        return text;
    }
    // Presses OK on the network dialog of `on`.
    void pressOk(engine::Node* on) {
        // A null at any step is carried down to the single assertion below, whose dump shows which
        // node was absent.
        engine::Node* dialog = on ? on->getChildByTag(CCDialog::TAG_DIALOG) : nullptr;
        engine::Node* panel = dialog ? dialog->getChildByTag(CCDialog::kTagBackground) : nullptr;
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        engine::Node* ok = menu ? menu->getChildByTag(CCDialog::kTagOk) : nullptr;
        ASSERT_NE(ok, nullptr) << dump();
        // The middle of the button in screen coordinates: a 100 by 40 button is tapped at its own
        // (50, 20), wherever its parents stand.
        const engine::Vec2 at = ok->convertToWorldSpace(engine::Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
        tapAt(at.x, at.y);
        frames(3);
    }
    // The one button of the result over the game (it leads to the entry).
    void pressResultButton() {
        engine::Vec2 at;
        ASSERT_TRUE(resultButtonAt(game(), at)) << dump();
        tapAt(at.x, at.y);
        frames(3);
    }
    static bool showsFrame(engine::Node* node, const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        // Depends on writeSheet() giving no two names the same rectangle. A null node or one that
        // is not a sprite gives false.
        return sprite && sprite->isShowingFrame(engine::FrameCache::getInstance()->frameNamed(name));
    }
    MSG_ROLEINFO_RESPONSE* role() const { return GameApp::getInstance()->roleInfo.get(); }
    bool atHub() const { return running() && running()->getChildByTag(kHubMark) != nullptr; }

    std::mutex mutex;
    std::map<unsigned, Bytes> replies;
    // Declared after the mutex and the replies, so it is destroyed before them: its callback uses
    // both.
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace shootingtest
