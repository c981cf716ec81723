#pragma once

#include <string>
#include <vector>

#include "../development/DevelopmentFixture.h"
#include "player/PlayerEtLayer.h"
#include "player/PlayerResolve.h"
#include "player/PlayerStrengthenLayer.h"
#include "net/CCQueue.h"
#include "public/toolkit/CCMessageDialog.h"

namespace evolutiontest {

using developmenttest::Card;
using developmenttest::kFirstId;
using moretest::Bytes;

// Items of grade 1 (colour 1, two needed) and grade 2 (colour 2, five
// needed) for position 1, the position of every fixture model.
constexpr uint32_t kGradeOneItem = 10001;
constexpr uint32_t kGradeTwoItem = 10006;

// The development hub's later tabs against the fixture's loopback server.
// Colours 1-3 need a material and items (colour 1: two of grade 1;
// colour 2: five of grade 2; colour 3 no items); models 101-109 are
// quality 1 (top colour 4), 110 quality 3, 10001 the wildcard, 401-404
// quality 4 of resolve types 1-4, 405 quality 4 of type 0. Salary of
// colour c is 100 c.
class EvolutionTest : public developmenttest::DevelopmentTest {
public:
    void SetUp() override {
        DevelopmentTest::SetUp();
        std::vector<std::pair<std::string, std::string>> models, colours;
        const auto model = [](int id, int quality, int type, int strengthenMax) {
            return std::pair<std::string, std::string>(
                std::to_string(id),
                "<key>p_pos</key><integer>1</integer><key>s_pos</key><integer>0</integer><key>sameid</key><integer>" +
                    std::to_string(id) + "</integer><key>quality</key><integer>" + std::to_string(quality) +
                    "</integer><key>type</key><integer>" + std::to_string(type) +
                    "</integer><key>strengthenMax</key><integer>" + std::to_string(strengthenMax) +
                    "</integer><key>attack_r</key><integer>50</integer><key>defense_r</key><integer>40</integer>"
                    "<key>assist_r</key><integer>30</integer><key>name</key><string>球员" + std::to_string(id) +
                    "</string>");
        };
        for (int i = 0; i < 10; ++i) models.push_back(model(101 + i, i == 9 ? 3 : 1, 1, 10));
        models.push_back(model(10001, 1, 1, 10));
        for (int t = 1; t <= 4; ++t) models.push_back(model(400 + t, 4, t, 10));
        models.push_back(model(405, 4, 0, 10));
        const int grades[] = {1, 2, 0, 0, 0, 0, 0}, counts[] = {2, 5, 0, 0, 0, 0, 0};
        for (int c = 1; c <= 7; ++c) {
            colours.push_back({std::to_string(c), "<key>salary</key><integer>" + std::to_string(100 * c) +
                                                      "</integer><key>attack_Max</key><integer>1000</integer>"
                                                      "<key>defense_Max</key><integer>1000</integer>"
                                                      "<key>assist_Max</key><integer>1000</integer><key>etneed</key><array>"
                                                      "<integer>" + std::to_string(c <= 3 ? 1 : 0) + "</integer><integer>" +
                                                      std::to_string(grades[c - 1]) + "</integer><integer>" +
                                                      std::to_string(counts[c - 1]) + "</integer></array>"});
        }
        addTable("PlayerModel.plist", models);
        addTable("PlayerColorProperty.plist", colours);
        for (const char* name : {"renwukuang_2.png", "toolkuang.png", "player_up_bg.png", "bg_money.png", "ET1.png",
                                 "ET6.png", "ET125.png", "line.png", "resolve_dir.png"})
            addPicture(name, 100, 150);
        lists[0] = {};
    }

    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 20003 || id == 12005) return FrameBuilder(20003).u8(result[20003]).text16(titles).frame();
        if (id == 20011) return FrameBuilder(20011).u8(result[20011]).u32(0).text16(titles).frame();
        if (id == 20006) return FrameBuilder(20006).u8(result[20006]).text16(titles).frame();
        if (id == 41001) return FrameBuilder(41001).u16(30).append(Bytes(30, 1)).frame();
        return DevelopmentTest::answer(id, request);
    }

    // The hub on tab n, with a copy of `card` preset when one is given.
    void openTab(int tab, const Card* card = nullptr, int place = 0) {
        openHub([this, tab, card, place] {
            if (!card) return PlayerFosterLayer::sceneWithTab(PlayerFosterLayer::kNoCardBase + tab, static_cast<const MSG_CARDINFO_RESPONSE*>(nullptr));
            MSG_CARDINFO_RESPONSE c;
            c.cardId = kFirstId + unsigned(place);
            c.modelId = uint16_t(card->model ? card->model : 101 + place);
            c.color = uint8_t(card->colour);
            c.iLevel = uint16_t(card->level);
            c.exp = card->exp;
            c.bUsed = uint8_t(card->position);
            return PlayerFosterLayer::sceneWithTab(tab, &c);
        });
        settleAll();
    }
    DevelopmentTab* current() const { return dynamic_cast<DevelopmentTab*>(tabLayer()); }
    PlayerEtLayer* etTab() const { return dynamic_cast<PlayerEtLayer*>(tabLayer()); }
    PlayerStrengthenLayer* strengthenTab() const { return dynamic_cast<PlayerStrengthenLayer*>(tabLayer()); }
    PlayerResolve* resolveTab() const { return dynamic_cast<PlayerResolve*>(tabLayer()); }
    // A button of the current tab's menu (its tag 2100).
    void pressTab(int tag) {
        ASSERT_NE(current(), nullptr);
        engine::Node* button = find<engine::Node>(current(), {2100, tag});
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
        settleAll();
    }
    // A button found anywhere under the current tab by its tag.
    void pressAnywhere(int tag) {
        engine::Node* button = findTag(current(), tag);
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
        settleAll();
    }
    static engine::Node* findTag(engine::Node* from, int tag) {
        if (!from) return nullptr;
        for (engine::Node* child : from->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = findTag(child, tag)) return found;
        }
        return nullptr;
    }
    std::string text(engine::Node* from, int tag) const {
        auto* l = dynamic_cast<engine::TextLabel*>(findTag(from, tag));
        return l ? l->getString() : "(none)";
    }
    std::string tabText(int tag) const { return text(current(), tag); }
    bool showsText(const std::string& wanted) const {
        for (const std::string& t : dialogTexts()) {
            if (t == wanted) return true;
        }
        return messageText(running()).find(wanted) != std::string::npos;
    }
    // The texts of the message dialogs (CCMessageDialog) open anywhere.
    static std::string messageText(engine::Node* node) {
        if (!node) return "";
        if (dynamic_cast<CCMessageDialog*>(node)) return firstText(node);
        std::string all;
        for (engine::Node* child : node->getChildren()) all += messageText(child);
        return all;
    }
    // A touch on the middle of the window: a message dialog that has opened closes.
    void touchMiddle() {
        frames(60);
        const engine::Vec2 at(568, 320);
        touch(at, at);
        frames(30);
    }
    // The single-card picker open on the tab: presses the card at list index i.
    void chooseCard(int index) {
        auto* p = dynamic_cast<PlayerSelectLayer*>(current()->getChildByTag(DevelopmentTab::kTagPicker));
        ASSERT_NE(p, nullptr);
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerSelectLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        settle();
        settleAll();
    }
    // The material picker open on the tab (with or without its tag): ticks
    // the cards at these list indices and confirms.
    void tickCards(const std::vector<int>& indices) {
        PlayerExpLayer* p = dynamic_cast<PlayerExpLayer*>(current()->getChildByTag(DevelopmentTab::kTagPicker));
        if (!p) p = childOf<PlayerExpLayer>(current());
        ASSERT_NE(p, nullptr);
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerExpLayer::kTagScroll));
        for (int i : indices) {
            engine::Node* cell = view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + i);
            ASSERT_NE(cell, nullptr) << i;
            tapNode(cell);
        }
        tapNode(p->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        settle();
        settleAll();
    }
    // The first material slot of the tab's row.
    void pressRowSlot() {
        auto* view = dynamic_cast<engine::ScrollView*>(current()->getChildByTag(DevelopmentTab::kTagRow));
        ASSERT_NE(view, nullptr);
        for (engine::Node* child : view->getContainer()->getChildren()) {
            for (engine::Node* slot : child->getChildren()) {
                if (slot->getTag() == DevelopmentTab::kTagMaterialSlot) {
                    tapNode(slot);
                    settleAll();
                    return;
                }
            }
        }
        FAIL() << "no empty material slot";
    }
    // Until no request is out, no reply waits in the queue and the tab shows
    // no wait layer (a chain of requests keeps one up between its replies).
    void settleAll() {
        until("the tab's replies", [this] {
            return idle() && CCQueue::shareCCQueue()->size() == 0 && !(current() && current()->getChildByTag(21000));
        });
        frames(3);
    }
};

}  // namespace evolutiontest
