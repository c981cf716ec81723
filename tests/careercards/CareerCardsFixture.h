#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../more/MoreFixture.h"
#include "FrameBuilder.h"
#include "app/GameApp.h"
#include "career/CareerLinePickOwner.h"
#include "net/records/CardRecords.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/toolkit/JumpTable.h"
#include "widgets/ScrollView.h"

namespace careercardstest {

using moretest::Bytes;

constexpr int kCareerHubMarker = 4343;

// A career card as the server lists it (bUsed and iCareerUsed both the slot).
inline MSG_CARDINFO_RESPONSE card(uint32_t id, uint16_t model, uint8_t colour, uint16_t level, int slot = 0) {
    MSG_CARDINFO_RESPONSE c;
    c.cardId = id;
    c.modelId = model;
    c.color = colour;
    c.iLevel = level;
    c.bUsed = uint8_t(slot);
    c.iCareerUsed = slot;
    c.bCareerCard = isCareerCardModel(model) ? 1 : 0;
    return c;
}

// What the picker told the screen it was opened over.
class PickOwner : public engine::Layer, public CareerLinePickOwner {
public:
    static PickOwner* create() { return engine::createAutoreleased<PickOwner>(); }
    void changeLineBack(MSG_CARDINFO_RESPONSE* card, int slot) override {
        calls.push_back("changeLineBack " + std::string(card ? std::to_string(card->cardId) : "none") + " " +
                        std::to_string(slot));
    }
    void setValue(uint32_t cardId) override { calls.push_back("setValue " + std::to_string(cardId)); }
    std::vector<std::string> calls;
};

// The career card screens against a loopback server whose answers the test
// gives. Models (all quality 1, colour caps 1000): 201-205 play position
// p = model - 200 with p % 5 + 1 beside it; 206 plays 1 with 7 (the second
// slot's substitute place) beside it; 12000 is a team wildcard of
// position 1. A model's attack ratio grows with its last digit, so higher
// models of one colour and level are stronger.
class CareerCardsTest : public moretest::MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        std::vector<std::pair<std::string, std::string>> models, colours;
        auto model = [&models](int id, int p, int s, int attack) {
            models.push_back({std::to_string(id), "<key>p_pos</key><integer>" + std::to_string(p) +
                                                      "</integer><key>s_pos</key><integer>" + std::to_string(s) +
                                                      "</integer><key>quality</key><integer>1</integer>"
                                                      "<key>attack_r</key><integer>" + std::to_string(attack) +
                                                      "</integer><key>defense_r</key><integer>40</integer>"
                                                      "<key>assist_r</key><integer>30</integer>"
                                                      "<key>type</key><integer>1</integer><key>name</key><string>球员" +
                                                      std::to_string(id) + "</string>"});
        };
        for (int p = 1; p <= 5; ++p) model(200 + p, p, p % 5 + 1, 40 + 10 * p);
        model(206, 1, 7, 100);
        model(12000, 1, 0, 100);
        for (int p = 1; p <= 5; ++p) model(3000 + p, p, p, 60);
        for (int c = 1; c <= 7; ++c) {
            colours.push_back({std::to_string(c), "<key>salary</key><integer>100</integer>"
                                                  "<key>attack_Max</key><integer>1000</integer>"
                                                  "<key>defense_Max</key><integer>1000</integer>"
                                                  "<key>assist_Max</key><integer>1000</integer>"});
        }
        addTable("PlayerModel.plist", models);
        addTable("PlayerColorProperty.plist", colours);
        addPicture("player_bg1.png", 880, 520);
        for (const char* name : {"renwukuang_3.png", "btn_yellow.png", "btn_close.png", "sort_btn_show.png", "tab_btn.png",
                                 "tab_btn_1.png", "line_arr_up.png", "activityreal_3.png"})
            addPicture(name, 160, 60);
        JumpTable::setScene(JumpTable::kCareerHome, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Layer::create(), 0, kCareerHubMarker);
            return hub;
        });
        GameApp* app = GameApp::getInstance();
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        app->roleInfo->iMoney = 1000;
        app->guideStep = 7;
        serve([this](unsigned id, const Bytes&) { return answer(id); });
    }

    // Makes the cards GameApp's career card list.
    void cache(const std::vector<MSG_CARDINFO_RESPONSE>& cards) {
        auto list = std::make_unique<MSG_CARDINFO_LIST>();
        list->arrCard = cards;
        list->iNum = uint16_t(cards.size());
        GameApp::getInstance()->allCareerCardList = std::move(list);
    }
    MSG_CARDINFO_LIST* cached() const { return GameApp::getInstance()->allCareerCardList.get(); }

    // A 55036 frame of the cards.
    static Bytes listFrame(const std::vector<MSG_CARDINFO_RESPONSE>& cards) {
        FrameBuilder f{55036};
        f.u16(unsigned(cards.size()));
        for (const MSG_CARDINFO_RESPONSE& c : cards) {
            f.u32(c.cardId).u16(c.modelId).u8(c.color).u16(c.iLevel).text8("0").u8(c.bUsed).u8(c.bLock);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0);  // skills and their levels
            f.u8(0).u8(c.iStrengthenNum).u8(c.iDivisionUse).u16(10000).u16(0);  // no tags
        }
        return f.frame();
    }
    // What the server answers each request id with (set by the test).
    Bytes answer(unsigned id) {
        std::lock_guard<std::mutex> lock(answersMutex);
        auto it = answers.find(id);
        return it == answers.end() ? Bytes{} : it->second;
    }
    void answerWith(unsigned id, const Bytes& frame) {
        std::lock_guard<std::mutex> lock(answersMutex);
        answers[id] = frame;
    }
    std::vector<Bytes> sent() const { return server->requests(); }
    std::vector<unsigned> sentIds() const {
        std::vector<unsigned> ids;
        for (const Bytes& r : sent()) ids.push_back(moretest::idOf(r));
        return ids;
    }
    // Frames until every request is answered and the screens took the replies.
    void settleReplies() {
        until("the replies", [this] { return idle() && CCQueue::shareCCQueue()->size() == 0; });
        frames(2);
    }
    bool onCareerHub() const { return running() && running()->getChildByTag(kCareerHubMarker); }

    // A drag of the scroll view by dx points, lifted and left to snap.
    void drag(engine::ScrollView* view, int dx) {
        const engine::Vec2 at = view->convertToWorldSpace(engine::Vec2(view->getViewSize().width / 2, view->getViewSize().height / 2));
        touch(at, at + engine::Vec2(float(dx), 0));
        ASSERT_TRUE(play("wait 1\n"));
    }

    std::mutex answersMutex;
    std::map<unsigned, Bytes> answers;
};

}  // namespace careercardstest
