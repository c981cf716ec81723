/*
 * Gives the skill tests a small game world: tables written as plist fragments, a loopback server
 * that answers from the fixture's fields, and helpers that find and tap the real layers. A test
 * changes skillCards, lists or result, opens the hub with openSkills() or openFromBag(), acts
 * through press() and reads the state back. Replies are built when a request arrives, so a change
 * made between two presses applies from the next request on. The layer getters search the running
 * scene at each call and give null once a screen is gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../development/DevelopmentFixture.h"
#include "menu/Menu.h"
#include "player/PlayerSkillLayer.h"
#include "player/SkillChooseLayer.h"
#include "player/SkillSyntChooseLayer.h"
#include "player/SkillSyntLayer.h"
#include "player/ToolChooseLayer.h"
#include "public/toolkit/LoadingLayer.h"

namespace skillstest {

using moretest::Bytes;

// One skill of a card: its id and level.
struct Skill {
    int id = 0;
    int level = 0;
};

// A card of the test's server: model 101 (grade C), colour 3 unless said.
struct SkillCard {
    // In slot order. Only the first three are used, and a slot without an entry goes out as id 0,
    // level 0.
    std::vector<Skill> skills;
    int colour = 3;
    int strengthen = 0;
    int position = 0;
};

// The card ids the test's server gives, from 900.
constexpr uint32_t kFirstCard = 900;

// The skills tab and skill-card synthesis against a loopback server whose
// cards, lists and answers the test sets. The skills:
//   1, 2, 3, 4  quality 2, category 1; sub-categories 1, 2, 2, 1 (cards 501-504)
//   5           quality 3, category 1 (card 505)
//   6           quality 2, category 2 (card 506)
//   7, 9        quality 4, category 3, sub-categories 1, 3 (cards 701-704, 901-904 by grade)
//   8           quality 5, category 3 (cards 801-804)
//   10, 11      quality 1, category 4, sub-categories 1, 2
// Skill cards 501-506 have quality 2 except 505 (3); blueprint 1201 makes
// 505 of 501 and two 502, blueprint 1202 makes 505 of 503, 504, 506.
class SkillsTest : public developmenttest::DevelopmentTest {
public:
    void SetUp() override {
        DevelopmentTest::SetUp();
        GameApp::getInstance()->roleInfo->iDiamond = 500;
        GameApp::getInstance()->roleInfo->iMoney = 100000;
        // Each entry pairs a row's key with the plist fragment that forms its body.
        std::vector<std::pair<std::string, std::string>> skills;
        const struct {
            int id, quality, category, sub;
            std::string tools;
        } rows[] = {{1, 2, 1, 1, "501"}, {2, 2, 1, 2, "502"}, {3, 2, 1, 2, "503"},         {4, 2, 1, 1, "504"},
                    {5, 3, 1, 3, "505"}, {6, 2, 2, 1, "506"}, {7, 4, 3, 1, "{701,702,703,704}"},
                    {8, 5, 3, 2, "{801,802,803,804}"}, {9, 4, 3, 3, "{901,902,903,904}"},
                    {10, 1, 4, 1, "510"}, {11, 1, 4, 2, "511"}};
        for (const auto& r : rows) {
            // A lone card id is written as an integer, a list in braces as a string; the first
            // character decides. "501" becomes an integer, "{701,702,703,704}" a string with one
            // card for each grade.
            const bool list = r.tools[0] == '{';
            skills.push_back({std::to_string(r.id),
                              "<key>name</key><string>技能" + std::to_string(r.id) +
                                  "</string><key>description</key><string>说明</string><key>quality</key><integer>" +
                                  std::to_string(r.quality) + "</integer><key>category</key><integer>" +
                                  std::to_string(r.category) + "</integer><key>s_category</key><integer>" +
                                  std::to_string(r.sub) + "</integer><key>tools</key>" +
                                  (list ? "<string>" + r.tools + "</string>" : "<integer>" + r.tools + "</integer>")});
        }
        addTable("Skill.plist", skills);
        // Cards of colour 3 get the third value, 10, as their potential. With a single skill at
        // level 1 the tab therefore shows 9/10.
        addTable("QualityProperty.plist",
                 {{"1", "<key>skill_potentiality</key><array><integer>4</integer><integer>6</integer><integer>10"
                        "</integer><integer>12</integer><integer>14</integer><integer>16</integer><integer>18</integer>"
                        "</array>"}});
        std::vector<std::pair<std::string, std::string>> tools;
        // For a skill card, sub is the id of the skill it belongs to: 503 has 3, and 702 has 7.
        // Blueprints pass 0.
        auto tool = [&tools](int id, int type, int sub, int quality, const std::string& effects) {
            tools.push_back({std::to_string(id), "<key>id</key><integer>" + std::to_string(id) +
                                                     "</integer><key>type</key><integer>" + std::to_string(type) +
                                                     "</integer><key>sub_type</key><integer>" + std::to_string(sub) +
                                                     "</integer><key>quality</key><integer>" + std::to_string(quality) +
                                                     "</integer><key>effects</key><string>" + effects +
                                                     "</string><key>name</key><string>物品" + std::to_string(id) +
                                                     "</string>"});
        };
        for (int s = 1; s <= 6; ++s) tool(500 + s, 2, s, s == 5 ? 3 : 2, "0");
        // The tool's quality is a column of its own: the cards of skill 8 have 4 here, while the
        // skill's row says 5.
        for (int g = 1; g <= 4; ++g) {
            tool(700 + g, 2, 7, 4, "0");
            tool(800 + g, 2, 8, 4, "0");
            tool(900 + g, 2, 9, 4, "0");
        }
        // In a blueprint's effects the product comes first and its three ingredients follow; an
        // ingredient needed twice is written twice.
        tool(1201, 12, 0, 3, "{505,501,502,502}");
        tool(1202, 12, 0, 3, "{505,503,504,506}");
        tool(1300, 1, 0, 1, "0");
        addTable("Tool.plist", tools);
        for (const char* name : {"pskillcard_bg.png", "skill_bg.png", "skill_bgtop1.png", "skill_bgtop2.png",
                                 "skillsynt_bg1.png", "skillsynt_bg2.png", "skilldrawing_bg.png", "toolkuang.png",
                                 "skillchoose_onebg1.png"})
            addPicture(name, 150, 110);
        for (const char* name : {"btnOrange.png", "xuanzekuang.png", "img_selectb.png", "shuaxin.png"})
            addPicture(name, 60, 40);
        // Defaults for tests that set nothing: two cards with skill 1 at level 1, and three of the
        // 501 cards that raise it. A test replaces them after this set-up and before it opens the
        // hub.
        skillCards.assign(2, SkillCard{{{1, 1}}});
        lists[1] = {{501, 3}};
    }

    // The wire form of the cards that cardRecord() gives as structs. Change both together, or a
    // card picked from the list will differ from the same card handed over directly.
    Bytes skillCardFrame() const {
        FrameBuilder f(20000);
        f.u16(unsigned(skillCards.size()));
        for (size_t i = 0; i < skillCards.size(); ++i) {
            const SkillCard& c = skillCards[i];
            f.u32(kFirstCard + unsigned(i)).u16(101).u8(unsigned(c.colour)).u16(10).text8("0");
            f.u8(unsigned(c.position)).u8(0);
            // All three ids go first, then all three levels. Absent slots are written as 0 rather
            // than left out, because the fields behind them have no marker and are found by
            // position alone.
            for (size_t s = 0; s < 3; ++s) f.u16(s < c.skills.size() ? unsigned(c.skills[s].id) : 0);
            for (size_t s = 0; s < 3; ++s) f.u8(s < c.skills.size() ? unsigned(c.skills[s].level) : 0);
            f.u8(0).u8(unsigned(c.strengthen)).u8(0);
        }
        return f.frame();
    }

    // Ids with the same reply layout share a case. An id that has no entry in result reads as 0,
    // which the screens take as success, so a test sets only the codes it wants refused. Ids not
    // listed, such as the 22000 list request, go to the base fixture.
    Bytes answer(unsigned id, const Bytes& request) override {
        switch (id) {
        case 20000: return skillCardFrame();
        case 20005:
        case 20017: return FrameBuilder(uint16_t(id)).u8(result[id]).text16(titles).frame();
        case 20012:
        case 20015: return FrameBuilder(uint16_t(id)).u8(result[id]).frame();
        case 20013: return FrameBuilder(20013).u8(result[id]).u32(preview).text16(titles).frame();
        case 20014:
        case 20016: return FrameBuilder(uint16_t(id)).u8(result[id]).u32(0).text16(titles).frame();
        default: return DevelopmentTest::answer(id, request);
        }
    }

    // The hub on the skills tab, with card `preset` of the server's list
    // handed over as from a card's detail screen (-1: none).
    void openSkills(int preset = -1) {
        openHub([this, preset]() -> engine::Scene* {
            // The cast names the overload that takes a card; openFromBag() passes a pointer to int
            // to the same function, so a bare nullptr would not say which is meant.
            if (preset < 0) return PlayerFosterLayer::sceneWithTab(102, static_cast<const MSG_CARDINFO_RESPONSE*>(nullptr));
            // Built when the scene is made, so the card shows what skillCards holds at that
            // moment.
            MSG_CARDINFO_RESPONSE card = cardRecord(size_t(preset));
            return PlayerFosterLayer::sceneWithTab(2, &card);
        });
        settleAll();
        ASSERT_NE(skills(), nullptr);
    }
    // The hub opened from the bag's synthesis button: tab 102 with blueprint -1.
    void openFromBag() {
        // Unlike openSkills(), this asserts nothing about the result; the caller checks
        // synthesis() before using it.
        openHub([] {
            const int blueprint = -1;
            return PlayerFosterLayer::sceneWithTab(102, &blueprint);
        });
        settleAll();
    }
    // Mirrors skillCardFrame(): same id, model, level 10 and skills. It also serves as a cached
    // copy of the card in the tests that follow a change into the cached lists.
    MSG_CARDINFO_RESPONSE cardRecord(size_t i) const {
        MSG_CARDINFO_RESPONSE card;
        const SkillCard& c = skillCards[i];
        card.cardId = kFirstCard + uint32_t(i);
        card.modelId = 101;
        card.color = uint8_t(c.colour);
        card.iLevel = 10;
        card.bUsed = uint8_t(c.position);
        card.iStrengthenNum = uint8_t(c.strengthen);
        for (size_t s = 0; s < c.skills.size() && s < 3; ++s) {
            card.skId[s] = uint16_t(c.skills[s].id);
            card.sk[s] = uint8_t(c.skills[s].level);
        }
        // Counts the filled slots, at most three: one skill gives 1, and five would give 3,
        // matching the copy loop above.
        card.iSkNum = int(std::min<size_t>(c.skills.size(), 3));
        return card;
    }

    // Searches depth first and stops at the first hit; a null node holds no wait. The tag is
    // compared before the cast, and the cast is still needed because a tag alone does not prove
    // the type.
    static bool hasWait(engine::Node* node) {
        if (!node) return false;
        if (node->getTag() == LoadingLayer::kTag && dynamic_cast<LoadingLayer*>(node)) return true;
        for (engine::Node* child : node->getChildren()) {
            if (hasWait(child)) return true;
        }
        return false;
    }
    // Until every request is answered and taken, then the slides.
    void settleAll() {
        // A quiet connection is not enough: a wait layer still in the tree means the client is not
        // done. running() is asked again on each check because a reply may have changed the scene.
        until("the replies", [this] { return idle() && !hasWait(running()); });
        settle();
    }

    PlayerSkillLayer* skills() const { return dynamic_cast<PlayerSkillLayer*>(tabLayer()); }
    // Synthesis, the replacement screen and the card picker share kTagScreen, so the type of the
    // child tells which one is open. At most one of the matching getters gives a layer; the others
    // give null.
    SkillSyntLayer* synthesis() const {
        return skills() ? dynamic_cast<SkillSyntLayer*>(skills()->getChildByTag(PlayerSkillLayer::kTagScreen)) : nullptr;
    }
    SkillChooseLayer* replacement() const {
        return skills() ? dynamic_cast<SkillChooseLayer*>(skills()->getChildByTag(PlayerSkillLayer::kTagScreen)) : nullptr;
    }
    // The panel and the blueprint picker are children of synthesis, so both getters turn null when
    // that screen closes.
    SkillSyntChooseLayer* panel() const {
        return synthesis() ? dynamic_cast<SkillSyntChooseLayer*>(synthesis()->getChildByTag(SkillSyntLayer::kTagPanel))
                           : nullptr;
    }
    ToolChooseLayer* blueprints() const {
        return synthesis() ? dynamic_cast<ToolChooseLayer*>(synthesis()->getChildByTag(SkillSyntLayer::kTagPicker))
                           : nullptr;
    }

    // Taps and then waits for replies and slides, so the caller can check results at once.
    // ASSERT_NE leaves this helper only, not the test: after a missing button the test goes on
    // with its next line.
    void press(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        tapNode(button);
        settleAll();
    }
    // A button of the tab's menu, of a slot's menu ("+" is the slot's own
    // number), of the synthesis screen or of its side menu.
    engine::Node* tabButton(int tag) const { return find<engine::Node>(skills(), {PlayerSkillLayer::kTagMenu, tag}); }
    // The slot number is used three times on the way down. For slot 1 the path is kTagSlot + 1,
    // then kTagSlotMenu + 1, then 1.
    engine::Node* plus(int slot) const {
        return find<engine::Node>(skills(), {PlayerSkillLayer::kTagSlot + slot, PlayerSkillLayer::kTagSlotMenu + slot, slot});
    }
    engine::Node* syntButton(int tag) const {
        // These four buttons sit in the side menu; any other tag is looked up in the screen's main
        // menu. A new side button has to be added here, or it will not be found.
        if (tag == SkillSyntLayer::kTagRefresh || tag == SkillSyntLayer::kTagBlueprint || tag == SkillSyntLayer::kTagGold ||
            tag == SkillSyntLayer::kTagDiamond)
            return find<engine::Node>(synthesis(), {SkillSyntLayer::kTagSide, SkillSyntLayer::kTagSideMenu, tag});
        return find<engine::Node>(synthesis(), {SkillSyntLayer::kTagMenu, tag});
    }
    std::string textOf(engine::Node* node) const {
        auto* label = dynamic_cast<engine::TextLabel*>(node);
        // A missing node and a node that is no label both give "(none)", so a failed lookup shows
        // up as a text mismatch instead of a crash.
        return label ? label->getString() : "(none)";
    }
    std::string slotCount(int slot) const {
        return textOf(find<engine::Node>(skills(), {PlayerSkillLayer::kTagSlot + slot, PlayerSkillLayer::kTagCount}));
    }
    // Needs the skills tab open, as skills() is used without a check.
    std::string potential() const { return textOf(skills()->getChildByTag(PlayerSkillLayer::kTagPotential)); }
    // A missing button also counts as not enabled.
    bool enabled(engine::Node* button) const {
        auto* item = dynamic_cast<engine::MenuItem*>(button);
        return item && item->isEnabled();
    }
    // Each entry's count in the cached skill-card list.
    std::vector<unsigned> stock() const {
        // Stays empty when no list is cached, which differs from a list whose entries have run
        // down to 0. The order is that of the list, and entries with the same id are not merged.
        std::vector<unsigned> counts;
        if (const MSG_TOOLINFO_LIST* list = GameApp::getInstance()->skillList.get()) {
            for (const MSG_TOOLINFO_RESPONSE& t : list->arrTool) counts.push_back(t.toolNum);
        }
        return counts;
    }
    bool showsText(const std::string& text) const {
        const std::vector<std::string> texts = dialogTexts();
        // Compares whole texts: a part of a longer message does not match.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    Bytes lastPayload(unsigned id) const {
        const std::vector<Bytes> all = sent(id);
        // Empty when nothing was sent, so a comparison with an expected payload fails without
        // reading past the list.
        return all.empty() ? Bytes() : moretest::payloadOf(all.back());
    }

    // Chooses card `index` of the club's list in the tab's open card picker.
    void chooseCard(int index) {
        auto* p = skills() ? dynamic_cast<PlayerSelectLayer*>(skills()->getChildByTag(PlayerSkillLayer::kTagScreen)) : nullptr;
        ASSERT_NE(p, nullptr);
        // The picker may still be sliding in; its cells must have come to rest before one is
        // tapped.
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerSelectLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        settleAll();
    }
    // Lets the toasts fade, so the next dialog found is the one that counts.
    void waitToasts() { ASSERT_TRUE(play("wait 2\n")); }
    // A cached card list the test can see dropped.
    static void cacheCards() { GameApp::getInstance()->allCardList = std::make_unique<MSG_CARDINFO_LIST>(); }

    // The texts of the nodes under `node`.
    static void texts(engine::Node* node, std::vector<std::string>& out) {
        // Appends to out, a parent before its children, and never clears it; holds() therefore
        // starts with a fresh vector.
        if (!node) return;
        if (auto* label = dynamic_cast<engine::TextLabel*>(node)) out.push_back(label->getString());
        for (engine::Node* child : node->getChildren()) texts(child, out);
    }
    static bool holds(engine::Node* node, const std::string& text) {
        std::vector<std::string> all;
        texts(node, all);
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    std::vector<SkillCard> skillCards;
    // The tool id in the answer to 20013; 505 is what both blueprints make.
    uint32_t preview = 505;
};

}  // namespace skillstest
