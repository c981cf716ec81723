/*
 * Sets up the tables, pictures and server replies for the trainer hub and gives tests helpers to
 * press, choose and read what is on show. A test fills trainers and, if needed, header;
 * trainerFrame turns them into the 23000 reply at the moment the list is asked for. openHub then
 * shows the hub and waits in settleHub until the replies are handled. The finders hub(), choice()
 * and picker() look up the current nodes anew at each call, because replaced scenes and rebuilt
 * tabs leave old pointers invalid. Their results can be null, which the pressing helpers report as
 * a failed assertion.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../bag/BagFixture.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "player/DevelopmentScreens.h"
#include "public/cards/PlayerSelectLayer.h"
#include "sprite/FrameCache.h"
#include "trainer/PlayerTrainerFoster.h"
#include "trainer/PlayerTrainerLayer.h"
#include "trainer/TacticsSelectLayer.h"
#include "widgets/ScrollView.h"

namespace trainertest {

using moretest::Bytes;
using moretest::payloadOf;

// One trainer the test's server lists, id kFirstId + its place.
struct Trainer {
    // Colour comes before role: {501, 3, 1} is a head coach of colour 3, not an assistant. The
    // learned tactics have no parameter and are set on a named object afterwards.
    Trainer(int model = 501, int colour = 1, int role = 0, int level = 10)
        : model(model), colour(colour), role(role), level(level) {}
    // The row of Trainer.plist that gives the trainer its name and innate tactics.
    int model;
    int colour;
    int role;  // bUsed: 0 none, 1 head coach, 2+ assistant
    int level;
    std::vector<std::pair<int, int>> learned;  // (tactic, level) in slots 1-3
};

constexpr uint32_t kFirstId = 700;

// The tactics of the test's tables, by id: 11 attack per position (point
// guard and centre), 12 defence for the whole team, 13 attack for the whole
// team with two bonuses, 14 defence, 15 attack, 16 attack.
enum Tactic { kRun = 11, kWall = 12, kTeam = 13, kZone = 14, kPress = 15, kBlitz = 16 };

// The trainer hub against a loopback server whose trainers and save answer
// the test sets. Model 501 knows Run, Wall, Team; 502 Wall then Run; 503
// Press; 504 Zone; 505 nothing. The bar pictures are frames of a sheet the
// test writes, each as wide as its number and as high as its kind (1
// attack, 2 defence, 3 assist), so a picture tells which frame it is.
class TrainerTest : public bagtest::BagTest {
public:
    void SetUp() override {
        BagTest::SetUp();
        GameApp* app = GameApp::getInstance();
        app->roleInfo->iLevel = 25;
        // Not one of the steps 1, 3 and 5, at which the tactic picker's Back button is held.
        app->guideStep = 20;
        registerDevelopmentScreens();
        addTable("Trainer.plist", {
            {"501", "<key>tactic1</key><integer>11</integer><key>tactic2</key><integer>12</integer>"
                    "<key>tactic3</key><integer>13</integer><key>quality</key><integer>2</integer>"
                    "<key>name</key><string>教练甲</string>"},
            {"502", "<key>tactic1</key><integer>12</integer><key>tactic2</key><integer>11</integer>"
                    "<key>quality</key><integer>2</integer><key>name</key><string>教练乙</string>"},
            {"503", "<key>tactic1</key><integer>15</integer><key>quality</key><integer>1</integer>"
                    "<key>name</key><string>教练丙</string>"},
            {"504", "<key>tactic1</key><integer>14</integer><key>quality</key><integer>1</integer>"
                    "<key>name</key><string>教练丁</string>"},
            {"505", "<key>quality</key><integer>1</integer><key>name</key><string>教练戊</string>"},
        });
        addTable("Trainer_Tactic.plist", {
            tactic(kRun, "Run", 1, false, {896, 0, 0, 0, 448}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
            tactic(kWall, "Wall", 2, true, {0, 0, 0, 0, 0}, {912, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
            tactic(kTeam, "Team", 1, true, {1808, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {448, 0, 0, 0, 0}),
            tactic(kZone, "Zone", 2, false, {0, 0, 0, 0, 0}, {448, 448, 448, 448, 448}, {0, 0, 0, 0, 0}),
            tactic(kPress, "Press", 1, false, {448, 448, 448, 448, 448}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
            tactic(kBlitz, "Blitz", 1, false, {448, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
        });
        addTable("Trainer_TacticsAdd.plist",
                 {{std::to_string(kTeam), "<key>buff1</key><string>进攻+30</string><key>buff_type1</key><integer>1</integer>"
                                          "<key>buff_num1</key><integer>30</integer>"
                                          "<key>buff2</key><string>其他+5</string><key>buff_type2</key><integer>4</integer>"
                                          "<key>buff_num2</key><integer>5</integer>"}});
        writeBarSheet();
        for (const char* name : {"btn_add.png", "renwukuang_1.png", "renwukuang_4.png"}) addPicture(name, 100, 150);
        for (const char* name : {"btn_yellow.png", "btn_green.png", "btn_close.png", "tab_btn.png", "tab_btn_1.png",
                                 "line.png", "trainer_item2.png", "trainer_item3.png"})
            addPicture(name, 60, 40);
        addPicture("player_bg1.png", 880, 520);
        addPicture("trainer_tactics_bg.png", 180, 330);
    }

    // Makes one row for addTable, the id as key and the rest as plist text. In type, 1 is attack
    // and 2 defence. The three lists have five numbers each, one per position, and keep their
    // order.
    static std::pair<std::string, std::string> tactic(int id, const std::string& name, int type, bool all,
                                                      std::vector<int> attack, std::vector<int> defense,
                                                      std::vector<int> assist) {
        auto array = [](const std::vector<int>& v) {
            std::string s = "<array>";
            for (int n : v) s += "<integer>" + std::to_string(n) + "</integer>";
            return s + "</array>";
        };
        return {std::to_string(id), "<key>name</key><string>" + name + "</string><key>quality</key><integer>1</integer>"
                                    "<key>type</key><integer>" + std::to_string(type) + "</integer><key>is_all</key><integer>" +
                                        (all ? "1" : "0") + "</integer><key>attack</key>" + array(attack) +
                                        "<key>defense</key>" + array(defense) + "<key>assist</key>" + array(assist)};
    }

    // "trainer_tactics.plist": trainer_at/def/asi_1..28 and the tactic pictures.
    void writeBarSheet() {
        std::string frames;
        const char* kinds[3] = {"at", "def", "asi"};
        for (int k = 0; k < 3; ++k) {
            for (int n = 1; n <= 28; ++n) {
                // For example, trainer_def_7.png is 7 wide and 2 high. The frames all start at the
                // same corner and overlap, which does no harm because tests tell them apart by
                // size. The largest is 28 by 3 and fits the 32 by 4 picture.
                frames += "<key>trainer_" + std::string(kinds[k]) + "_" + std::to_string(n) + ".png</key><dict><key>frame</key><string>{{0,0},{" +
                          std::to_string(n) + "," + std::to_string(k + 1) + "}}</string></dict>";
            }
        }
        resources.write("trainer_tactics.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                            "</dict><key>metadata</key><dict><key>textureFileName</key><string>trainer_tactics.png</string>"
                            "</dict></dict></plist>");
        addPicture("trainer_tactics.png", 32, 4);
        // The frame cache is shared by the whole process, so frames from an earlier test would
        // otherwise hide the sheet written here.
        engine::FrameCache::getInstance()->removeAllFrames();
    }

    // Builds the trainer list reply. The fields have no names, so their order and widths are the
    // format: the count, then 28 bytes per trainer, then 14 bytes for the saved attack and
    // defence. With two trainers that is 2 + 56 + 14 = 72 bytes.
    Bytes trainerFrame() const {
        FrameBuilder f(23000);
        f.u16(unsigned(trainers.size()));
        for (size_t i = 0; i < trainers.size(); ++i) {
            const Trainer& t = trainers[i];
            f.u32(kFirstId + unsigned(i)).u16(unsigned(t.model)).u8(unsigned(t.colour)).u16(unsigned(t.level)).u32(0);
            f.u8(unsigned(t.role)).u8(0).u8(1).u8(2).u8(3);  // innate levels 1, 2, 3
            // The three tactic ids come first and then the three levels, so this takes two loops.
            // Empty slots are sent as 0, and learned entries past the third are left out.
            for (size_t s = 0; s < 3; ++s) f.u16(s < t.learned.size() ? unsigned(t.learned[s].first) : 0);
            for (size_t s = 0; s < 3; ++s) f.u8(s < t.learned.size() ? unsigned(t.learned[s].second) : 0);
            f.u8(0);
        }
        f.u16(header.attack).u8(header.attackLevel).u32(header.attackOwner);
        f.u16(header.defence).u8(header.defenceLevel).u32(header.defenceOwner);
        return f.frame();
    }

    // The list is built anew for each request, so a test can change trainers and have the next
    // load see it. Ids not handled here go to the bag fixture.
    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 23000) return trainerFrame();
        if (id == 54000) return FrameBuilder(54000).u32(0).frame();
        if (id == 23001) return FrameBuilder(23001).u8(result[23001]).frame();
        return BagTest::answer(id, request);
    }

    // The hub from the router, or from a card's detail through sceneWithTab.
    void openHub(std::function<engine::Scene*()> make = [] { return PlayerTrainerFoster::scene(); }) {
        // With a scene already running, the new one has to be in place and its slide finished
        // before settleHub, because hub() searches the running scene.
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
        // An idle connection is not enough: a reply may have arrived without the hub having
        // handled it. The wait layers go when it has, and the extra frames let what it built come
        // up.
        until("the hub's replies", [this] { return idle() && !waiting(); });
        frames(3);
    }
    bool waiting() const {
        // Tag 21000 marks a wait layer. Of the tabs, only the choice layer is searched; the others
        // are not looked into.
        return (hub() && hub()->getChildByTag(21000)) || (choice() && choice()->getChildByTag(21000));
    }

    PlayerTrainerFoster* hub() const {
        // From the router the hub carries kTagLayer; from sceneWithTab it is an untagged child of
        // the scene and is found by its type.
        if (auto* h = findInScene<PlayerTrainerFoster>({PlayerTrainerFoster::kTagLayer})) return h;
        return childOf<PlayerTrainerFoster>(running());
    }
    engine::Node* tabLayer() const { return hub() ? hub()->getChildByTag(PlayerTrainerFoster::kTagTab) : nullptr; }
    // Null when another tab is shown or none is built yet, so it also tells whether tab 0 is up.
    PlayerTrainerLayer* choice() const { return dynamic_cast<PlayerTrainerLayer*>(tabLayer()); }
    int waitLayers() const {
        int n = 0;
        if (hub()) {
            // Counts the hub's own children only; a wait layer on the choice tab is seen by
            // waiting() but not here.
            for (engine::Node* child : hub()->getChildren()) n += child->getTag() == 21000 ? 1 : 0;
        }
        return n;
    }
    // A tab's button has the tab number as its tag; kTagClose works the same way. Do not use this
    // while a reply is held back, because settleHub waits for it.
    void pressHub(int tag) {
        engine::Node* button = hub() ? find<engine::Node>(hub(), {PlayerTrainerFoster::kTagMenu, tag}) : nullptr;
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
        settleHub();
    }
    // The same while a reply is held back: only the tap and two frames.
    void pressHubNoWait(int tag) {
        engine::Node* button = hub() ? find<engine::Node>(hub(), {PlayerTrainerFoster::kTagMenu, tag}) : nullptr;
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
    }
    void pressChoice(int tag) {
        ASSERT_NE(choice(), nullptr);
        engine::Node* button = find<engine::Node>(choice(), {PlayerTrainerLayer::kTagMenu, tag});
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
        // A press may open a picker that slides in, or send a request. The first wait covers the
        // movement, the second the replies.
        settle();
        settleHub();
    }
    // Either kind of picker, for trainers or for tactics; tacticPicker() is null when the trainer
    // one is open.
    engine::Node* picker() const { return choice() ? choice()->getChildByTag(DevelopmentTab::kTagPicker) : nullptr; }
    TacticsSelectLayer* tacticPicker() const { return dynamic_cast<TacticsSelectLayer*>(picker()); }
    // Chooses trainer `index` of the cached list in the open trainer picker.
    void chooseTrainer(int index) {
        auto* p = dynamic_cast<PlayerSelectLayer*>(picker());
        ASSERT_NE(p, nullptr);
        // The picker may still be moving, and a tap is meant for the place where the cell comes to
        // rest.
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerSelectLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        settle();
        settleHub();
    }
    // The tiles of the open tactic picker, by tag.
    std::vector<int> tileTags() const {
        std::vector<int> tags;
        TacticsSelectLayer* p = tacticPicker();
        // Without an open tactic picker the result is empty, so a comparison fails with a readable
        // message instead of a crash.
        if (!p) return tags;
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(TacticsSelectLayer::kTagScroll));
        for (engine::Node* tile : view->getContainer()->getChildren()) tags.push_back(tile->getTag());
        return tags;
    }
    // Chooses the tile of buffer index `index` in the open tactic picker.
    void chooseTactic(int index) {
        TacticsSelectLayer* p = tacticPicker();
        ASSERT_NE(p, nullptr);
        settle();
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(TacticsSelectLayer::kTagScroll));
        // The index counts the whole buffer, not the visible tiles, so asking for a defence entry
        // in the attack picker finds no tile and fails below.
        engine::Node* tile = view->getContainer()->getChildByTag(TacticsSelectLayer::kTagTile + index);
        ASSERT_NE(tile, nullptr) << index;
        tapNode(tile);
        settle();
        settleHub();
    }
    // The cached list's head-coach marks, by place.
    std::vector<int> roles() const {
        std::vector<int> r;
        const MSG_TRAINER_LIST* list = GameApp::getInstance()->trainerList.get();
        if (list) {
            for (const MSG_CARDINFO_RESPONSE& c : list->arrCard) r.push_back(c.bUsed);
        }
        return r;
    }

    // The saved choice sent behind the trainers, all 0 unless a test sets it. Owners are trainer
    // ids such as 700, not places.
    struct Header {
        unsigned attack = 0, attackLevel = 0, attackOwner = 0;
        unsigned defence = 0, defenceLevel = 0, defenceOwner = 0;
    } header;
    // The place decides the id, so inserting a trainer at the front shifts the ids of those behind
    // it.
    std::vector<Trainer> trainers;
};

}  // namespace trainertest
