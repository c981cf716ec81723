/*
 * Runs the player development hub against a loopback server and gives the development tests their
 * shared steps. SetUp writes the model, colour and level tables, the pictures and four default
 * cards; answer then turns the cards vector into list replies and gives level-up requests the
 * result the test chose. A test sets cards before it opens the hub, because the app caches the
 * list it receives. The press and choose helpers tap nodes and then run frames until the replies
 * are in; the lookups give null or "(none)" for a node that is absent.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../bag/BagFixture.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "player/DevelopmentScreens.h"
#include "player/PlayerFosterLayer.h"
#include "player/PlayerUpLayer.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/toolkit/JumpLayer.h"
#include "widgets/ScrollView.h"

namespace developmenttest {

using moretest::Bytes;

// One card the test's server holds, model 101 + its place.
struct Card {
    int colour = 1;
    int level = 1;
    int exp = 0;
    // Nonzero marks a placed card: the 11001 reply lists only those, the 20000 reply lists every
    // card.
    int position = 0;
    int model = 0;  // 0: 101 + place
};

// The card at place i has id 900 + i, whatever its model, so a test can name a card by its place.
constexpr uint32_t kFirstId = 900;
constexpr int kPastTheGuide = 20;
// Level n needs n x 1000 experience in all.
constexpr int kExpPerLevel = 1000;

// The player development hub against a loopback server whose cards and
// level-up answers the test sets. Models 101-110 are quality 1; colour c
// caps attack, defence and assist at 1000.
class DevelopmentTest : public bagtest::BagTest {
public:
    void SetUp() override {
        BagTest::SetUp();
        // BagTest::SetUp has to come first, since roleInfo is used here without a check. Level 60
        // opens the gated tabs 4 and 5, so tests that are not about the gates can press them.
        GameApp* app = GameApp::getInstance();
        app->roleInfo->iLevel = 60;
        app->roleInfo->iMoney = 100000;
        app->guideStep = kPastTheGuide;
        registerDevelopmentScreens();
        std::vector<std::pair<std::string, std::string>> models, colours, levels;
        // Model 101 + i gets sameid i + 1. Model 110, at i == 9, gets quality 3 where the others
        // get 1; the level-up test's grade A row feeds on it.
        for (int i = 0; i < 10; ++i) {
            models.push_back({std::to_string(101 + i),
                              "<key>p_pos</key><integer>1</integer><key>s_pos</key><integer>0</integer>"
                              "<key>sameid</key><integer>" + std::to_string(i + 1) +
                                  "</integer><key>quality</key><integer>" + std::to_string(i == 9 ? 3 : 1) +
                                  "</integer><key>attack_r</key><integer>50</integer>"
                                  "<key>defense_r</key><integer>40</integer><key>assist_r</key><integer>30</integer>"
                                  "<key>type</key><integer>1</integer><key>name</key><string>球员" +
                                  std::to_string(i) + "</string>"});
        }
        for (int c = 1; c <= 7; ++c) {
            colours.push_back({std::to_string(c), "<key>salary</key><integer>100</integer>"
                                                  "<key>attack_Max</key><integer>1000</integer>"
                                                  "<key>defense_Max</key><integer>1000</integer>"
                                                  "<key>assist_Max</key><integer>1000</integer>"});
        }
        // A card is at level n while its experience is below n x 1000: 1050 makes level 2, and
        // exactly 2000 already makes level 3.
        for (int l = 1; l <= 200; ++l)
            levels.push_back({std::to_string(l), "<key>totalexp</key><integer>" + std::to_string(l * kExpPerLevel) + "</integer>"});
        addTable("PlayerModel.plist", models);
        addTable("PlayerColorProperty.plist", colours);
        addTable("Exp.plist", levels);
        for (const char* name : {"btn_add.png", "renwukuang_1.png", "renwukuang_4.png", "renwukuang_3.png"})
            addPicture(name, 100, 150);
        for (const char* name : {"btn_yellow.png", "btn_green.png", "btn_close.png", "btn_left_bg.png", "btn_right_bg.png",
                                 "btn_left_top.png", "btn_right_top.png", "help_dir.png", "hc_jiantou1.png",
                                 "player_up_probg.png", "player_up_protop.png", "tab_btn.png", "tab_btn_1.png"})
            addPicture(name, 60, 40);
        addPicture("player_bg1.png", 880, 520);
        for (int i = 0; i < 4; ++i) cards.push_back({});
    }

    // The list is gathered first because the frame starts with its count. Ids and default models
    // come from the place in cards, not in the filtered list, so a card keeps its id in both
    // replies.
    Bytes cardFrame(unsigned id, bool placedOnly) const {
        FrameBuilder f{uint16_t(id)};
        std::vector<size_t> listed;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (!placedOnly || cards[i].position != 0) listed.push_back(i);
        }
        f.u16(unsigned(listed.size()));
        for (size_t i : listed) {
            const Card& c = cards[i];
            f.u32(kFirstId + unsigned(i)).u16(unsigned(c.model ? c.model : 101 + int(i))).u8(unsigned(c.colour));
            f.u16(unsigned(c.level)).text8(std::to_string(c.exp)).u8(unsigned(c.position)).u8(0);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0);
            // Both replies share the record above but end it differently: one byte for 20000, two
            // 16-bit values for 11001.
            if (id == 20000) f.u8(0);
            if (id == 11001) f.u16(10000).u16(0);
        }
        return f.frame();
    }

    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 20000) return cardFrame(20000, false);
        if (id == 11001) return cardFrame(11001, true);
        if (id == 54000) return FrameBuilder(54000).u32(0).frame();
        // The guided level-up asks with 12001 but is answered as 20001, so result[20001] decides
        // both kinds.
        if (id == 20001 || id == 12001) return FrameBuilder(20001).u8(result[20001]).text16(titles).frame();
        // The guide's advance: the step after the current one.
        if (id == 12006) return FrameBuilder(12006).u8(unsigned(GameApp::getInstance()->guideStep + 1)).frame();
        return BagTest::answer(id, request);
    }

    // The hub from the router's factory, or on a tab through sceneWithTab.
    void openHub(std::function<engine::Scene*()> make = [] { return PlayerFosterLayer::scene(); }) {
        // The first call in a test starts the runner; later calls replace the running scene, so a
        // test can loop over rows and get a new hub for each while GameApp keeps its state.
        if (runner) {
            engine::Director::getInstance()->replaceScene(make());
            frames(1);
            settle();
        } else {
            open(make);
        }
        settleHub();
    }
    void settleHub() {
        // With the hub closed or another tab open upTab() is null and only idle() counts, so this
        // also ends after a press that leaves the hub.
        until("the hub's replies", [this] { return idle() && !(upTab() && upTab()->getChildByTag(21000)); });
        frames(3);
    }

    PlayerFosterLayer* hub() const { return findInScene<PlayerFosterLayer>({PlayerFosterLayer::kTagLayer}); }
    engine::Node* tabLayer() const { return hub() ? hub()->getChildByTag(PlayerFosterLayer::kTagTab) : nullptr; }
    // Null on a tab whose layer is of another class, as well as when there is no hub.
    PlayerUpLayer* upTab() const { return dynamic_cast<PlayerUpLayer*>(tabLayer()); }
    engine::Node* hubButton(int tag) const {
        return hub() ? find<engine::Node>(hub(), {PlayerFosterLayer::kTagMenu, tag}) : nullptr;
    }
    // A failed ASSERT in these void helpers ends only the helper, not the test, so callers check
    // again what they go on to dereference.
    void pressHub(int tag) {
        engine::Node* button = hubButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
        settleHub();
    }
    void pressUp(int tag) {
        ASSERT_NE(upTab(), nullptr);
        engine::Node* button = find<engine::Node>(upTab(), {PlayerUpLayer::kTagMenu, tag});
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
        settleHub();
    }
    // Taps the first empty material slot of the row.
    void pressMaterialSlot() {
        ASSERT_NE(upTab(), nullptr);
        auto* view = dynamic_cast<engine::ScrollView*>(upTab()->getChildByTag(DevelopmentTab::kTagRow));
        ASSERT_NE(view, nullptr);
        for (engine::Node* child : view->getContainer()->getChildren()) {
            for (engine::Node* slot : child->getChildren()) {
                if (slot->getTag() == DevelopmentTab::kTagMaterialSlot) {
                    tapNode(slot);
                    settleHub();
                    // Returns right after the tap, so the loops don't walk child lists that may
                    // have changed while the picker opened.
                    return;
                }
            }
        }
        FAIL() << "no empty material slot";
    }
    engine::Node* picker() const { return upTab() ? upTab()->getChildByTag(DevelopmentTab::kTagPicker) : nullptr; }
    // Chooses cards (indices into the club's list) in the open material picker.
    void chooseMaterials(const std::vector<int>& indices) {
        auto* p = dynamic_cast<PlayerExpLayer*>(picker());
        ASSERT_NE(p, nullptr);
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerExpLayer::kTagScroll));
        // Cells are tagged by place in the club's list. The order of the taps matters: the request
        // names the materials in that order.
        for (int i : indices) {
            engine::Node* cell = view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + i);
            ASSERT_NE(cell, nullptr) << i;
            tapNode(cell);
        }
        tapNode(p->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        settle();
        settleHub();
    }
    // Chooses a target in the open single-card picker (-1: the first shown).
    void chooseTarget(int index) {
        // Unlike the material picker this one has no confirm button to press: the tap on a cell is
        // the choice.
        auto* p = dynamic_cast<PlayerSelectLayer*>(picker());
        ASSERT_NE(p, nullptr);
        settle();
        // Needs at least one offered card, as front() of an empty list is undefined.
        if (index < 0) index = p->offeredIndices().front();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerSelectLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        settle();
        settleHub();
    }
    // "(none)" means no such label, which keeps it apart from "", the text of a label that was
    // cleared.
    std::string label(int tag) const {
        auto* l = upTab() ? dynamic_cast<engine::TextLabel*>(upTab()->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    // Counts over the whole test, so tests that loop or reopen the hub compare with a count taken
    // before.
    size_t count(unsigned id) const { return sent(id).size(); }

    std::vector<Card> cards;
};

}  // namespace developmenttest
