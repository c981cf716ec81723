/*
 * Opens the tactics tab of the trainer hub against a server that answers from `cards`, and finds
 * tiles, buttons and overlays by their tags. openOn is the usual start: it picks a trainer, after
 * which pressTab, pressStudy, pick and raise act and settle, and has, tile or cached read the
 * result. The trainer picker and the learning layer share one overlay tag on the tab, so their
 * type tells them apart. Raising or forgetting patches the app's own list and leaves `cards`
 * alone, so a reload brings back what the test set.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../trainer/TrainerFixture.h"
#include "label/TextLabel.h"
#include "menu/MenuItem.h"
#include "trainer/TrainerSkillLayer.h"
#include "trainer/TrainerStudyLayer.h"

namespace tacticstest {

using trainertest::Bytes;
using trainertest::kFirstId;

// One trainer of the test's list, id kFirstId + its place; its innate
// levels are the card's three skill-level bytes.
struct Card {
    // The defaults let a test write {505, 7, 30} for model, colour and level and get three innate
    // levels of 1 and no learned tactics.
    Card(int model = 501, int colour = 1, int level = 20, std::vector<int> innate = {1, 1, 1},
         std::vector<std::pair<int, int>> learned = {}, int role = 0)
        : model(model), colour(colour), level(level), innate(std::move(innate)), learned(std::move(learned)), role(role) {}
    int model;
    int colour;
    int level;
    // Sent as three bytes: a shorter list is filled up with 0 and entries past the third are left
    // out.
    std::vector<int> innate;
    std::vector<std::pair<int, int>> learned;  // (tactic, level) in slots 1-3; tactic 0 leaves a slot empty
    int role;
};

// The tactics tab in the trainer hub. Models of the trainer fixture, and:
// 506 of quality 4 (Run, Wall, Team), 507 of quality 3 (Press, Zone).
class TacticsTest : public trainertest::TrainerTest {
public:
    void SetUp() override {
        TrainerTest::SetUp();
        auto model = [](const std::vector<int>& tactics, int quality) {
            std::string s;
            // Keys count from 1 with no gap, so 502 has tactic1 and tactic2 but no tactic3, and
            // 505 has none at all.
            for (size_t i = 0; i < tactics.size(); ++i)
                s += "<key>tactic" + std::to_string(i + 1) + "</key><integer>" + std::to_string(tactics[i]) + "</integer>";
            return s + "<key>quality</key><integer>" + std::to_string(quality) + "</integer><key>name</key><string>教练</string>";
        };
        addTable("Trainer.plist", {
            {"501", model({trainertest::kRun, trainertest::kWall, trainertest::kTeam}, 2)},
            {"502", model({trainertest::kWall, trainertest::kRun}, 2)},
            {"503", model({trainertest::kPress}, 1)},
            {"504", model({trainertest::kZone}, 1)},
            {"505", model({}, 1)},
            {"506", model({trainertest::kRun, trainertest::kWall, trainertest::kTeam}, 4)},
            {"507", model({trainertest::kPress, trainertest::kZone}, 3)},
        });
        for (const char* name : {"renwukuang_2.png", "trainer_tactics_bg1.png"}) addPicture(name, 180, 330);
        for (const char* name : {"plus.png", "plus_uable.png", "btn_deletetactic.png", "card_skill_bg.png"}) addPicture(name, 30, 30);
        GameApp::getInstance()->roleInfo->iDiamond = 500;
    }

    // Learning (23007) and forgetting (23008) carry a u32 before the text and raising (23003) does
    // not; mixing up the two shapes would shift what the client reads.
    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 23000) return cardFrame();
        if (id == 23003) return FrameBuilder(23003).u8(result[id]).text16("").frame();
        if (id == 23007 || id == 23008) return FrameBuilder(uint16_t(id)).u8(result[id]).u32(0).text16("").frame();
        return TrainerTest::answer(id, request);
    }
    Bytes cardFrame() const {
        FrameBuilder f(23000);
        f.u16(unsigned(cards.size()));
        for (size_t i = 0; i < cards.size(); ++i) {
            const Card& c = cards[i];
            f.u32(kFirstId + unsigned(i)).u16(unsigned(c.model)).u8(unsigned(c.colour)).u16(unsigned(c.level)).u32(0);
            f.u8(unsigned(c.role)).u8(0);
            for (size_t k = 0; k < 3; ++k) f.u8(k < c.innate.size() ? unsigned(c.innate[k]) : 0);
            // The three ids go out before the three levels. Learned {{0, 0}, {kPress, 3}} becomes
            // ids 0, kPress, 0 and levels 0, 3, 0, so an empty slot keeps its place.
            for (size_t s = 0; s < 3; ++s) f.u16(s < c.learned.size() ? unsigned(c.learned[s].first) : 0);
            for (size_t s = 0; s < 3; ++s) f.u8(s < c.learned.size() ? unsigned(c.learned[s].second) : 0);
            f.u8(0);
        }
        // The owner ids decide whether a trainer's raise also changes the level held in this
        // header.
        f.u16(header.attack).u8(header.attackLevel).u32(header.attackOwner);
        f.u16(header.defence).u8(header.defenceLevel).u32(header.defenceOwner);
        return f.frame();
    }

    // The hub on the tactics tab with trainer `index` chosen in the picker.
    void openOn(int index) {
        GameApp::getInstance()->cleanTrainerCard();
        // Written again on each call, so a test that wants another balance sets `gold` before, or
        // changes iMoney after.
        GameApp::getInstance()->roleInfo->iMoney = gold;
        openHub();
        pressHub(4);
        ASSERT_NE(tab(), nullptr);
        pressTab(TrainerSkillLayer::kTagFrameButton);
        pick(tab(), TrainerSkillLayer::kTagOverlay, index);
    }
    TrainerSkillLayer* tab() const { return dynamic_cast<TrainerSkillLayer*>(tabLayer()); }
    TrainerStudyLayer* study() const {
        return tab() ? dynamic_cast<TrainerStudyLayer*>(tab()->getChildByTag(TrainerSkillLayer::kTagOverlay)) : nullptr;
    }
    void settleAll() {
        // Waits for the connection, for the base's own waiting state and for wait layers on the
        // tab or the learning layer. The frames come last, since an animation can start with the
        // reply.
        until("the tab's replies", [this] { return idle() && !waiting() && !tabWaiting(); });
        frames(70);  // slides and the learning animation
    }
    bool tabWaiting() const {
        return (tab() && tab()->getChildByTag(21000)) || (study() && study()->getChildByTag(21000));
    }
    void pick(engine::Node* owner, int tag, int index) {
        // Lets the picker finish opening before its cells are looked up and tapped.
        settle();
        frames(20);
        auto* p = owner ? dynamic_cast<PlayerSelectLayer*>(owner->getChildByTag(tag)) : nullptr;
        ASSERT_NE(p, nullptr);
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerSelectLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        settleAll();
    }
    void pressIn(engine::Node* owner, std::initializer_list<int> path) {
        engine::Node* button = owner ? find<engine::Node>(owner, path) : nullptr;
        // Catches a null owner too, so pressTab with no tab open fails here instead of crashing.
        ASSERT_NE(button, nullptr);
        tapNode(button);
        settleAll();
    }
    void pressTab(int tag) { pressIn(tab(), {TrainerSkillLayer::kTagMenu, tag}); }
    void pressStudy(int tag) { pressIn(study(), {TrainerStudyLayer::kTagMenu, tag}); }
    engine::Node* tile(int i) const {
        auto* view = tab() ? dynamic_cast<engine::ScrollView*>(tab()->getChildByTag(TrainerSkillLayer::kTagScroll)) : nullptr;
        return view ? view->getContainer()->getChildByTag(TrainerSkillLayer::kTagTile + i) : nullptr;
    }
    engine::MenuItem* plus(int t) const {
        engine::Node* on = tile(t);
        // The raise button is tagged with its tile's own number, which keeps it apart from the
        // delete button in the same menu.
        return on ? find<engine::MenuItem>(on, {TrainerSkillLayer::kTagTileMenu, t}) : nullptr;
    }
    // Presses "+" on tile t; the tile's buttons sit in the scroll view's
    // first page, so the tab's first page shows them.
    void raise(int t) {
        engine::MenuItem* button = plus(t);
        ASSERT_NE(button, nullptr) << t;
        // Tiles 0 to 2 can be tapped at once; from 3 on the content is first moved 570 to the
        // left, or the tap would miss the button.
        if (t >= 3) {
            auto* view = dynamic_cast<engine::ScrollView*>(tab()->getChildByTag(TrainerSkillLayer::kTagScroll));
            view->setContentOffset(engine::Vec2(-570, 0));
        }
        tapNode(button);
        settleAll();
    }
    static std::vector<std::string> texts(engine::Node* node) {
        std::vector<std::string> out;
        collect(node, out);
        return out;
    }
    // Goes depth first, a node before its children, so texts come in tree order. A null node adds
    // nothing, which lets has() take an absent tile or layer.
    static void collect(engine::Node* node, std::vector<std::string>& out) {
        if (!node) return;
        if (auto* label = dynamic_cast<engine::TextLabel*>(node)) out.push_back(label->getString());
        for (engine::Node* child : node->getChildren()) collect(child, out);
    }
    static bool has(engine::Node* node, const std::string& text) {
        // Whole labels are compared, so 30 does not match a label that reads 300.
        for (const std::string& t : texts(node))
            if (t == text) return true;
        return false;
    }
    std::string costShown() const {
        auto* label = tab() ? dynamic_cast<engine::TextLabel*>(tab()->getChildByTag(TrainerSkillLayer::kTagCost)) : nullptr;
        return label ? label->getString() : "";
    }
    const MSG_CARDINFO_RESPONSE* cached(int index) const {
        // Null when the app has dropped its list, as it does after some refusals.
        const MSG_TRAINER_LIST* list = GameApp::getInstance()->trainerList.get();
        return list ? list->getCard(index) : nullptr;
    }
    int waitLayersIn(engine::Node* on) const {
        int n = 0;
        if (on)
            for (engine::Node* child : on->getChildren()) n += child->getTag() == 21000 ? 1 : 0;
        return n;
    }
    // The wait layers anywhere in the running scene.
    int allWaitLayers(engine::Node* node = nullptr) const {
        // Null stands for the running scene in the first call; the recursion passes real children,
        // so it never starts over from the top.
        if (!node) node = running();
        if (!node) return 0;
        int n = node->getTag() == 21000 ? 1 : 0;
        for (engine::Node* child : node->getChildren()) n += allWaitLayers(child);
        return n;
    }

    std::vector<Card> cards;
    int gold = 100000;  // the club's gold each time the tab opens
};

}  // namespace tacticstest
