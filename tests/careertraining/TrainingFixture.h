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
#include "PngWriter.h"
#include "ReplyGate.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "career/CareerTrainMatch.h"
#include "career/CareerTrainMatchReady.h"
#include "label/TextLabel.h"
#include "menu/MenuItem.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpTable.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/Armature.h"

namespace trainingtest {

using Bytes = LoopbackServer::Bytes;

const std::string kKey = "0123456789abcdef0123456789abcdef";
constexpr int kHubMark = 4343;
// A request frame: length, id, the session key, then the payload.
constexpr size_t kPayloadAt = 4 + 32;

inline unsigned idOf(const Bytes& frame) { return frame.size() >= 4 ? unsigned(frame[2] << 8 | frame[3]) : 0; }

// A career player of this skin tone, as 20018 and 55039 carry him.
inline void writeCareerPlayer(FrameBuilder& b, int skinTone, const std::string& name = "小明") {
    b.u32(9002).u16(3001).u8(2).u16(7).text8("120").u8(1).u8(0);
    b.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0);  // no skills
    b.u8(0).u8(0).u8(0);                       // no tags, not strengthened, no division
    b.u16(0).u16(0).u16(0).text16("[2,1,1," + std::to_string(skinTone) + ",1,1,1,1,1,1,1,4,9,]").text8(name);
}

// The file name a texture was read from.
inline std::string fileOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    const engine::Texture* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture) return "(none)";
    const std::string& key = texture->getKey();
    const size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

// The lobby and the game over a loopback server that answers each request
// id with the reply the test set (none: the connection closes unanswered,
// which the client takes for a lost network). The pictures the screens
// need are made here; the career hub is a marked stand-in.
class TrainingTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"btn_green_1.png", "btn_yellow_1.png", "career_btn_normal.png", "career_btn_right.png",
                              "career_btn_active.png", "career_btn_wrong.png", "career_count_1.png",
                              "career_count_2.png", "career_count_3.png", "career_status_0.png",
                              "career_status_1.png", "career_status_2.png", "teaminfo_xingdong_top.png",
                              "sort_btn.png", "line.png"}) {
            addPicture(p, 80, 60);
        }
        addPicture("dialog_bg.png", 600, 400);
        // The arms are recoloured, so they are whole pictures: one grey pixel.
        resources.write("career_runarm_right.png", pngwriter::rgba(1, 1, {128, 128, 128, 255}));
        resources.write("career_runarm_left.png", pngwriter::rgba(1, 1, {128, 128, 128, 255}));
        // The stars of a good tap: short-lived, so they go by themselves.
        for (const char* p : {"ui_xl_starfly.plist", "ui_xl_boomstar1.plist", "ui_xl_bigstar.plist"}) {
            engine::Value::Dictionary stars;
            stars["maxParticles"] = 4;
            stars["duration"] = 0.2;
            stars["particleLifespan"] = 0.2;
            resources.write(p, engine::PlistReader::toXml(engine::Value(stars)));
        }
        start();
        server = std::make_unique<LoopbackServer>([this](const Bytes& request) {
            gate.pass();
            std::lock_guard<std::mutex> lock(mutex);
            auto it = replies.find(idOf(request));
            return LoopbackServer::whole(it == replies.end() ? Bytes{} : it->second);
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        JumpTable::setScene(CareerTrainMatchReady::kCareerHub, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Node::create(), 0, kHubMark);
            return hub;
        });
    }
    void TearDown() override {
        gate.open();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        ScreenTest::TearDown();
    }

    void reply(unsigned id, const Bytes& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[id] = bytes;
    }
    void noReply(unsigned id) {
        std::lock_guard<std::mutex> lock(mutex);
        replies.erase(id);
    }
    std::vector<Bytes> sentOf(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests()) {
            if (idOf(r) == id) out.push_back(r);
        }
        return out;
    }
    std::vector<unsigned> sentIds() const {
        std::vector<unsigned> ids;
        for (const Bytes& r : server->requests()) ids.push_back(idOf(r));
        return ids;
    }
    // The tap count of every 55049 sent so far.
    std::vector<int> tapsSent() const {
        std::vector<int> counts;
        for (const Bytes& r : sentOf(CareerTrainMatch::kRequestEnd)) {
            counts.push_back(r.size() == kPayloadAt + 2 ? int(r[kPayloadAt] << 8 | r[kPayloadAt + 1]) : -1);
        }
        return counts;
    }

    // A cached career player of this skin tone.
    void cachePlayer(int skinTone) {
        auto player = std::make_unique<MSG_CAREERPLAYER_INFO>();
        player->cardId = 9001;
        player->modelId = 3002;
        player->color = 3;
        player->sLook = "[1,1,1," + std::to_string(skinTone) + ",1,1,1,1,1,1,1,3,23,]";
        player->iLookLen = uint16_t(player->sLook.size());
        player->sName = "阿龙";
        GameApp::getInstance()->careerPlayerInfo = std::move(player);
    }

    // Frames until no request is out and no reply or failure waits.
    void settle() {
        testutil::waitFor("the answer", [this] {
            frames(1);
            CCQueue* queue = CCQueue::shareCCQueue();
            return queue->requestsInFlight() == 0 && queue->size() == 0 && !queue->getBeFailed();
        });
        frames(1);
    }
    void open(engine::Scene* scene) {
        engine::Director::getInstance()->replaceScene(scene);
        frames(1);
        settle();
    }
    // The lobby, its 55050 answered with (points, percent).
    void openLobby(int points, int percent) {
        reply(CareerTrainMatchReady::kRequestInfo, FrameBuilder(55050).u8(unsigned(points)).u8(unsigned(percent)).frame());
        open(CareerTrainMatchReady::scene());
        ASSERT_NE(lobby(), nullptr) << dump();
    }

    engine::Node* mainLayer() const { return running() ? running()->getChildByTag(10000) : nullptr; }
    CareerTrainMatchReady* lobby() const { return dynamic_cast<CareerTrainMatchReady*>(mainLayer()); }
    CareerTrainMatch* game() const { return dynamic_cast<CareerTrainMatch*>(mainLayer()); }
    bool atHub() const { return running() && running()->getChildByTag(kHubMark) != nullptr; }
    engine::Armature* runner() const {
        return game() ? dynamic_cast<engine::Armature*>(game()->getChildByTag(CareerTrainMatch::kTagRunner)) : nullptr;
    }

    std::string text(int tag) const {
        auto* label = mainLayer() ? dynamic_cast<engine::TextLabel*>(mainLayer()->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "(none)";
    }
    // The picture in the middle of the game (countdown or status).
    std::string centre() const {
        return game() ? fileOf(game()->getChildByTag(CareerTrainMatch::kTagCentre)) : "(none)";
    }
    engine::SpriteMenuItem* button(int tag) const {
        engine::Node* menu = mainLayer() ? mainLayer()->getChildByTag(CareerTrainMatch::kTagMenu) : nullptr;
        return menu ? dynamic_cast<engine::SpriteMenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    void press(int tag) { ASSERT_TRUE(play("tap 10000/1000/" + std::to_string(tag) + "\n")) << dump(); }

    // The newest message dialog on the main layer, or null.
    CCDialog* message() const {
        CCDialog* found = nullptr;
        if (!mainLayer()) return nullptr;
        for (engine::Node* child : mainLayer()->getChildren()) {
            if (auto* d = dynamic_cast<CCDialog*>(child)) found = d;
        }
        return found;
    }
    std::string messageText() const {
        CCDialog* dialog = message();
        engine::Node* panel = dialog ? dialog->getChildByTag(CCDialog::kTagBackground) : nullptr;
        if (!panel) return "(none)";
        for (engine::Node* child : panel->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "(none)";
    }
    // Presses the message's OK through the dispatcher.
    void pressOk() {
        frames(30);  // the message opens
        CCDialog* dialog = message();
        engine::Node* panel = dialog ? dialog->getChildByTag(CCDialog::kTagBackground) : nullptr;
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        engine::Node* ok = menu ? menu->getChildByTag(CCDialog::kTagOk) : nullptr;
        ASSERT_NE(ok, nullptr) << dump();
        const engine::Size size = ok->getContentSize();
        const engine::Vec2 at = ok->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
        ASSERT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nframes 1\n"));
        frames(2);
        settle();
    }

    std::mutex mutex;
    std::map<unsigned, Bytes> replies;
    ReplyGate gate;
    std::unique_ptr<LoopbackServer> server;
};

}  // namespace trainingtest
