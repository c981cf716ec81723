/*
 * Puts the player review overlay on screen and answers its requests from fields that a test sets.
 * The replies are built from those fields when a request arrives, so a test fills `wall` and the
 * counters first and then calls openWall(), which returns once the replies are handled. From there
 * post(), typeText() and submit() drive the input dialog in that order, and label(), notices() and
 * sent() read back what the client showed and sent.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../more/MoreFixture.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "player/EvaluationInputLayer.h"
#include "player/PlayerEvaluationItem.h"
#include "player/PlayerEvaluationLayer.h"
#include "player/PlayerEvaluationScene.h"
#include "public/toolkit/CCDialog.h"
#include "widgets/ScrollView.h"

namespace reviewtest {

using moretest::Bytes;

// An aggregate in which `id` alone has no default, so `{7, 3}` makes review 7 with three praises
// and the stock author, text and time.
struct Review {
    uint32_t id;
    unsigned praises = 0;
    std::string author = "作者";
    std::string text = "好球员";
    uint32_t time = 1700000000;  // 14 November 2023, 22:13 UTC
};

// The review overlay of model 101 in a scene of its own, against a loopback
// server whose wall and answers the test sets.
class ReviewTest : public moretest::MoreTest {
public:
    static constexpr int kModel = 101;
    static constexpr int kTagOverlay = 10000;

    void SetUp() override {
        MoreTest::SetUp();
        addPicture("player_bg1.png", 880, 520);
        // Pins the local time zone so that a row's date does not depend on the machine; tzset()
        // makes the C library take up the new TZ.
        setenv("TZ", "UTC", 1);
        tzset();
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iDiamond = 100;
        GameApp::getInstance()->roleInfo = std::move(role);
        serve([this](unsigned id, const Bytes&) { return answer(id); });
    }

    Bytes answer(unsigned id) {
        if (id == 59000) {
            FrameBuilder f(59000);
            f.u32(cooldown).u16(posts).u16(praises).u16(unsigned(wall.size()));
            for (const Review& r : wall) f.u32(r.id).u16(r.praises).text32(r.text).u32(r.time).text16(r.author);
            return f.frame();
        }
        // A result or counter that the test did not set reads as 0 from the map, and result 0 is
        // success for both posting and praising.
        if (id == 59001 || id == 59002) return FrameBuilder(uint16_t(id)).u8(result[id]).u16(counter[id]).frame();
        return FrameBuilder(uint16_t(id)).u8(0).frame();
    }

    // A second call replaces the running scene with a new wall.
    void openWall() {
        const auto make = [] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(PlayerEvaluationScene::createWithID(kModel), 0, kTagOverlay);
            return scene;
        };
        if (runner) {
            engine::Director::getInstance()->replaceScene(make());
            frames(1);
            settle();
        } else {
            open(make);
        }
        settleReplies();
    }
    void settleReplies() {
        // Being idle is not enough: the wall layer must exist and its child 21000 must be gone
        // before the rows can be read.
        until("the wall's replies", [this] { return idle() && wallLayer() && !wallLayer()->getChildByTag(21000); });
        frames(2);
    }
    PlayerEvaluationLayer* wallLayer() const {
        return find<PlayerEvaluationLayer>(running(), {kTagOverlay, PlayerEvaluationScene::kTagFrame,
                                                       PlayerEvaluationScene::kTagWall});
    }
    // The first tag is kTagOverlay written out, so the two must change together.
    std::string wallPath() const { return "10000/2000/1000"; }
    void post() {
        tap(wallPath() + "/2006/1000/1001");
        settleReplies();
    }
    EvaluationInputLayer* input() const {
        return wallLayer() ? dynamic_cast<EvaluationInputLayer*>(wallLayer()->getChildByTag(PlayerEvaluationLayer::kTagInput))
                           : nullptr;
    }
    // Types into the input dialog's field as the user would.
    void typeText(const std::string& text) {
        tap(wallPath() + "/2001/1009/1008");
        ASSERT_TRUE(play("type " + text + "\n"));
    }
    void submit() {
        tap(wallPath() + "/2001/1009/1000/1006");
        settleReplies();
    }
    std::string label(int tag) const {
        engine::Node* back = wallLayer() ? wallLayer()->getChildByTag(PlayerEvaluationLayer::kTagBackdrop) : nullptr;
        auto* l = back ? dynamic_cast<engine::TextLabel*>(back->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    // A missing label also gives false, so pair this with label() to know that one is there.
    bool isRed(int tag) const {
        engine::Node* back = wallLayer() ? wallLayer()->getChildByTag(PlayerEvaluationLayer::kTagBackdrop) : nullptr;
        engine::Node* l = back ? back->getChildByTag(tag) : nullptr;
        return l && l->getColor() == engine::Rgb(255, 0, 0);
    }
    std::vector<std::string> notices() const { return dialogTexts(); }
    // Covers the requests since the server started; a test that loops compares against an earlier
    // count.
    std::vector<Bytes> sent(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests()) {
            if (moretest::idOf(r) == id) out.push_back(r);
        }
        return out;
    }

    std::vector<Review> wall;
    // Posts and praises are the numbers already used: the wall shows 3 - posts and 5 - praises as
    // left.
    unsigned cooldown = 0, posts = 0, praises = 0;
    std::map<unsigned, unsigned> result, counter;
};

}  // namespace reviewtest
