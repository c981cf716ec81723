/*
 * Runs the trainer hub against a server that answers from a list the test edits, and drives the
 * growth tabs by tapping nodes. A test fills `coaches`, opens a tab with openTab, taps through
 * press or the picker helpers, then reads labels, dialogs and the requests sent. A trainer's place
 * in `coaches` ties both ends together: it gives the id in the list frame, in the handed-in card
 * and in the request bytes a test expects. The tapping helpers settle the hub and the tab before
 * they return, so a check may follow directly; chooseMaterials and chooseIn need their picker
 * already open.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../trainer/TrainerFixture.h"
#include "label/TextLabel.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/toolkit/CCSortLayer.h"
#include "trainer/TrainerEvolutionLayer.h"
#include "trainer/TrainerStoreLayer.h"
#include "trainer/TrainerStrengthenLayer.h"
#include "trainer/TrainerUpLayer.h"

namespace trainerdevtest {

using moretest::Bytes;
using moretest::payloadOf;

// One trainer card of the test's server, id kFirstId + its place.
struct Coach {
    int model = 501;
    int colour = 1;
    int level = 1;
    int exp = 0;
    int role = 0;  // bUsed
    int lock = 0;
    int strengthen = 0;
};

constexpr uint32_t kFirstId = 800;
// Level 3 therefore needs 3000 in all; SetUp writes the Exp.plist rows for levels 1 to 200 from
// this value.
constexpr int kExpPerLevel = 1000;  // a player's total at level l is l x this

// The trainer hub's growth tabs against a loopback server whose trainers
// and answers the test sets. Models: 501 and 502 grade 1, 503 grade 3,
// 504 grade 4 (may reach red), 505 grade 3 for the red-cap case, 10001 the
// wildcard. Colour c needs a material to evolve.
class TrainerDevTest : public trainertest::TrainerTest {
public:
    void SetUp() override {
        // The base runs first because the next line already writes through roleInfo.
        TrainerTest::SetUp();
        GameApp::getInstance()->roleInfo->iMoney = 1000000;
        auto model = [](int quality, const std::string& name) {
            return "<key>quality</key><integer>" + std::to_string(quality) + "</integer><key>name</key><string>" + name +
                   "</string><key>strength1</key><string>{1,5}</string><key>strength2</key><string>{2,6}</string>"
                   "<key>strength3</key><string>{3,7}</string><key>strength4</key><string>{4,8}</string>"
                   "<key>strength5</key><string>{5,9}</string>";
        };
        addTable("Trainer.plist", {{"501", model(1, "教练甲")}, {"502", model(1, "教练乙")}, {"503", model(3, "教练丙")},
                                   {"504", model(4, "教练丁")}, {"505", model(3, "教练戊")}, {"10001", model(1, "百搭")}});
        std::vector<std::pair<std::string, std::string>> colours, levels;
        for (int c = 1; c <= 7; ++c)
            colours.push_back({std::to_string(c), "<key>salary</key><integer>100</integer><key>etneed</key><array>"
                                                  "<integer>1</integer><integer>0</integer><integer>0</integer></array>"});
        for (int l = 1; l <= 200; ++l)
            levels.push_back({std::to_string(l), "<key>totalexp</key><integer>" + std::to_string(l * kExpPerLevel) + "</integer>"});
        addTable("PlayerColorProperty.plist", colours);
        addTable("Exp.plist", levels);
        for (const char* name : {"btn_left_bg.png", "btn_right_bg.png", "btn_left_top.png", "btn_right_top.png",
                                 "hc_jiantou1.png", "player_up_probg.png", "player_up_protop.png", "sort_btn_show.png",
                                 "mid_card_lock.png", "mainforce_tag.png", "other_tag.png", "bg_money.png"})
            addPicture(name, 60, 40);
        addPicture("renwukuang_2.png", 150, 220);
        addPicture("toolkuang.png", 120, 120);
    }

    // Builds the list reply from `coaches` as they stand when the request arrives. The order and
    // widths must match what the client reads: id, model, colour, level, experience, role, lock,
    // three skill levels of 1, three empty tactic slots with their ids before their levels, then
    // the strengthen count.
    Bytes coachFrame() const {
        FrameBuilder f(23000);
        f.u16(unsigned(coaches.size()));
        for (size_t i = 0; i < coaches.size(); ++i) {
            const Coach& c = coaches[i];
            f.u32(kFirstId + unsigned(i)).u16(unsigned(c.model)).u8(unsigned(c.colour)).u16(unsigned(c.level)).u32(unsigned(c.exp));
            f.u8(unsigned(c.role)).u8(unsigned(c.lock)).u8(1).u8(1).u8(1);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(unsigned(c.strengthen));
        }
        // The attack and defence tactics close the frame, each as tactic, level and owner id, here
        // 0 for none.
        f.u16(0).u8(0).u32(0).u16(0).u8(0).u32(0);
        return f.frame();
    }

    // Replies take `result`, `newGold` and `titles` when the request arrives, so a test sets them
    // before the tap that sends it. The three ids that share a branch put the gold between the
    // result and the text; ids not handled here go on to the base.
    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 23000) return coachFrame();
        if (id == 23002) return FrameBuilder(23002).u8(result[23002]).text16(titles).frame();
        if (id == 23004 || id == 23005 || id == 23006)
            return FrameBuilder(uint16_t(id)).u8(result[id]).u32(newGold).text16(titles).frame();
        if (id == 21003) return FrameBuilder(21003).u8(result[21003]).frame();
        return TrainerTest::answer(id, request);
    }

    // The hub on `tab`, with trainer `target` (a place in `coaches`) handed
    // in as from a card's detail screen, or none.
    void openTab(int tab, int target = -1) {
        GameApp::getInstance()->cleanTrainerCard();
        if (target < 0) {
            openHub([tab] { return PlayerTrainerFoster::sceneWithTab(tab, nullptr); });
            return;
        }
        MSG_CARDINFO_RESPONSE card;
        card.cardId = kFirstId + unsigned(target);
        const Coach& c = coaches[size_t(target)];
        card.modelId = uint16_t(c.model);
        card.color = uint8_t(c.colour);
        card.iLevel = uint16_t(c.level);
        card.exp = c.exp;
        card.bUsed = uint8_t(c.role);
        card.bLock = uint8_t(c.lock);
        card.iStrengthenNum = uint8_t(c.strengthen);
        // The card is captured by value, so the pointer handed over refers to the closure's own
        // copy and not to this function's local.
        openHub([tab, card] { return PlayerTrainerFoster::sceneWithTab(tab, &card); });
    }
    void settleTab() {
        // A child tagged 21000 on the tab marks a reply still awaited. With no tab in place, an
        // idle connection is enough.
        until("the tab's replies", [this] { return idle() && !(tabLayer() && tabLayer()->getChildByTag(21000)); });
        frames(3);
    }
    template <typename T>
    T* tab() const {
        return dynamic_cast<T*>(tabLayer());
    }
    DevelopmentTab* growth() const { return dynamic_cast<DevelopmentTab*>(tabLayer()); }
    // Taps a button of the tab's menu under `menu`.
    void press(int menu, int button) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(tabLayer(), nullptr);
        engine::Node* node = find<engine::Node>(tabLayer(), {menu, button});
        ASSERT_NE(node, nullptr) << button;
        tapNode(node);
        settle();
        settleTab();
    }
    // Taps the first slot with the empty-slot tag two levels below the row's scroll container, and
    // fails if there is none. It returns right after the tap, so the loops never go on over
    // children that the tap may have replaced.
    void pressMaterialSlot() {
        auto* view = growth() ? dynamic_cast<engine::ScrollView*>(growth()->getChildByTag(DevelopmentTab::kTagRow)) : nullptr;
        ASSERT_NE(view, nullptr);
        for (engine::Node* child : view->getContainer()->getChildren()) {
            for (engine::Node* slot : child->getChildren()) {
                if (slot->getTag() == DevelopmentTab::kTagMaterialSlot) {
                    tapNode(slot);
                    settle();
                    settleTab();
                    return;
                }
            }
        }
        FAIL() << "no empty material slot";
    }
    engine::Node* tabPicker(int tag = DevelopmentTab::kTagPicker) const {
        return tabLayer() ? tabLayer()->getChildByTag(tag) : nullptr;
    }
    // Ticks cards (indices into the trainer list) in the open material
    // picker, or only confirms with none, and closes it.
    void chooseMaterials(const std::vector<int>& indices) {
        auto* p = dynamic_cast<PlayerExpLayer*>(tabPicker());
        ASSERT_NE(p, nullptr);
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerExpLayer::kTagScroll));
        for (int i : indices) {
            engine::Node* cell = view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + i);
            // Four cards a page: swipes to the left bring the next pages.
            auto onScreen = [&] {
                if (!cell) return false;
                const float x = cell->convertToWorldSpace(engine::Vec2(0, 0)).x;
                const float left = view->convertToWorldSpace(engine::Vec2(0, 0)).x;
                // Judges by the cell's left edge on a half-open range: with the view starting at x
                // 100 and 800 wide, an edge at 100 counts as on screen and one at 900 does not.
                return x >= left && x < left + view->getViewSize().width;
            };
            // The limit of five lets a wrong index end at the ASSERT below instead of swiping
            // forever. The cell is looked up again after each swipe, as it may not exist before
            // its page comes.
            for (int swipes = 0; !onScreen() && swipes < 5; ++swipes) {
                const engine::Vec2 mid = view->convertToWorldSpace(
                    engine::Vec2(view->getViewSize().width / 2, view->getViewSize().height / 2));
                touch(mid + engine::Vec2(300, 0), mid - engine::Vec2(300, 0));
                settle();
                cell = view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + i);
            }
            ASSERT_NE(cell, nullptr) << i;
            tapNode(cell);
        }
        tapNode(p->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        settle();
        settleTab();
    }
    void pickMaterials(const std::vector<int>& indices) {
        pressMaterialSlot();
        chooseMaterials(indices);
    }
    // Chooses trainer `index` in the open single-card picker.
    void chooseIn(int pickerTag, int index) {
        // Unlike in the material picker, one tap on a cell completes the choice. Nothing is swiped
        // here, so the wanted card must already be in view.
        auto* p = dynamic_cast<PlayerSelectLayer*>(tabPicker(pickerTag));
        ASSERT_NE(p, nullptr);
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerSelectLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        settle();
        settleTab();
    }
    std::string label(int tag) const {
        auto* l = tabLayer() ? dynamic_cast<engine::TextLabel*>(tabLayer()->getChildByTag(tag)) : nullptr;
        // The placeholder keeps an absent label apart from one with empty text.
        return l ? l->getString() : "(none)";
    }
    bool showsText(const std::string& text) const {
        for (const std::string& t : dialogTexts()) {
            if (t == text) return true;
        }
        return false;
    }
    size_t count(unsigned id) const { return sent(id).size(); }
    // Most significant byte first: 800 is 0x320 and gives 0, 0, 3, 32.
    static Bytes u32s(std::initializer_list<uint32_t> values) {
        Bytes b;
        for (uint32_t v : values) {
            for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
        }
        return b;
    }

    // The place fixes the id, so erasing or reordering entries gives the others new ids in the
    // next list.
    std::vector<Coach> coaches;
    // Sent as it stands, not worked out from a cost, so a test sets the balance it wants the reply
    // to report.
    unsigned newGold = 0;
};

}  // namespace trainerdevtest
