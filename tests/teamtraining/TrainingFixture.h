/*
 * Gives page tests a player, design tables, pictures and a scripted server, then shows one page at
 * a time under a fixed tag path. SetUp() installs the defaults, design() turns teams and caps into
 * tables, and openPage() mounts the page and waits until its replies are in. Requests pass through
 * answer(), which reads the lists, cards and frames_ at that moment, so a test sets them before
 * the step that asks for them. The remaining helpers act on the running scene or look back at what
 * the server received and which dialogs are open.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../more/MoreFixture.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/tables/DesignTables.h"
#include "team/BuffLayer.h"
#include "widgets/ScrollView.h"

namespace trainingtest {

using moretest::Bytes;

// One training team of the test's design table.
struct Team {
    int id = 1;
    std::vector<int> players;
    // With 0 the key is left out of the table, as for addType.
    int relate = 0;
    int addType = 0;  // 0: the key is absent (type 3)
};
// One entry of the club's training list.
struct Listed {
    int team = 1;
    int level = 1;
    int finished = 0;
    // Each pair is sent as two 32-bit numbers, model first.
    std::vector<std::pair<int, int>> players;  // model, level
};
// One card the test's server holds.
struct Card {
    // SetUp() defines the models 101 to 140; a card outside that range has no entry in the player
    // table.
    int model = 101;
    int colour = 1;
    int position = 0;
    int lock = 0;
};

constexpr int kContainerTag = 77;
constexpr int kPageTag = 1000;
// Cards are numbered from here by their place in cards: the third one has the id 502.
constexpr uint32_t kFirstCard = 500;

// The profile's pages in a small stand-in container (tag 77 in the scene,
// the page tag 1000 on it) against a loopback server whose training list,
// cards and answers the test sets. The design: caps 10, 20, 30 per team
// level (type 3), material colour = the stage for quality 1, related bonus
// 5 x level, bonus = the level (10000: 50, 20000: 100).
class TrainingTest : public moretest::MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        // Tests count on these amounts: a title change for 50 diamonds must leave 450.
        role->iDiamond = 500;
        role->iLevel = 50;
        role->iEnergy = 100;
        GameApp::getInstance()->roleInfo = std::move(role);
        std::vector<std::pair<std::string, std::string>> models;
        // All forty models have quality 1, which is why design() gets by with needcolor1 alone.
        for (int m = 101; m <= 140; ++m) {
            models.push_back({std::to_string(m), "<key>quality</key><integer>1</integer><key>teamid</key><integer>1</integer>"
                                                 "<key>name</key><string>球员" + std::to_string(m) + "</string>"});
        }
        addTable("PlayerModel.plist", models);
        for (const char* name : {"ac7_btn.png", "btn_yellow.png", "btn_yellow_h.png", "btn_green.png", "renwukuang_4.png",
                                 "titleone_bg.png", "cheng.png", "shenqing_btn.png", "sort_btn_green.png", "titletab_bg.png",
                                 "ac_top_1.png", "ac_top_2.png", "ac_top_3.png", "ac_top_4.png", "ac_top_5.png",
                                 "ac_top_6.png", "ac_top_7.png", "btn_left_bg.png", "btn_right_bg.png"})
            addPicture(name, 80, 60);
        for (int c = 0; c <= 7; ++c) addPicture("titletab_" + std::to_string(c) + ".png", 80, 60);
        // These have sizes of their own instead of the 80 by 60 given above.
        addPicture("player_bg2.png", 940, 520);
        addPicture("player_bg1.png", 880, 520);  // the material picker's
        addPicture("renwukuang_3.png", 100, 150);
        addPicture("titlelayer_bg.png", 940, 520);
        addPicture("buffrate_bg.png", 400, 400);
        addPicture("buffrate_bar.png", 300, 300);
        addPicture("titleone_bg.png", 223, 304);
        caps = {10, 20, 30};
        // The call goes through the virtual answer(), so a derived fixture can change the server's
        // behaviour without installing a new handler.
        serve([this](unsigned id, const Bytes& request) { return answer(id, request); });
    }

    // The three training tables from the teams by group and the caps.
    void design(const std::vector<Team>& team1, const std::vector<Team>& team2, const std::vector<Team>& team3) {
        auto group = [](const std::vector<Team>& teams) {
            std::string xml;
            for (size_t k = 0; k < teams.size(); ++k) {
                const Team& t = teams[k];
                xml += "<key>" + std::to_string(k + 1) + "</key><dict><key>teamid</key><integer>" + std::to_string(t.id) +
                       "</integer><key>name</key><string>球队" + std::to_string(t.id) + "</string>";
                if (t.relate) xml += "<key>relate</key><integer>" + std::to_string(t.relate) + "</integer>";
                if (t.addType) xml += "<key>addtype</key><integer>" + std::to_string(t.addType) + "</integer>";
                xml += "<key>player</key><dict>";
                for (size_t p = 0; p < t.players.size(); ++p)
                    xml += "<key>" + std::to_string(p + 1) + "</key><integer>" + std::to_string(t.players[p]) + "</integer>";
                xml += "</dict></dict>";
            }
            return xml;
        };
        addTable("BuffInfo.plist", {{"team1", group(team1)}, {"team2", group(team2)}, {"team3", group(team3)}});
        std::vector<std::pair<std::string, std::string>> quality, bonus;
        // One entry for each stage, the same cap for all three types. With caps 10, 20, 30, stage
        // 2 gets needlv1 to needlv3 = 20, needcolor1 = 2 and relateadd = 10.
        for (size_t l = 0; l < caps.size(); ++l) {
            std::string e;
            for (int t = 1; t <= 3; ++t)
                e += "<key>needlv" + std::to_string(t) + "</key><integer>" + std::to_string(caps[l]) + "</integer>";
            e += "<key>needcolor1</key><integer>" + std::to_string(l + 1) + "</integer>";
            e += "<key>relateadd</key><integer>" + std::to_string(5 * (l + 1)) + "</integer>";
            quality.push_back({std::to_string(l + 1), e});
        }
        // One bonus for each level up to the last cap, so 30 entries by default. The two large
        // keys follow as entries of their own, outside the run of levels.
        for (int l = 1; l <= caps.back(); ++l)
            bonus.push_back({std::to_string(l), "<key>addinfo3</key><integer>" + std::to_string(l) + "</integer>"});
        bonus.push_back({"10000", "<key>addinfo3</key><integer>50</integer>"});
        bonus.push_back({"20000", "<key>addinfo3</key><integer>100</integer>"});
        addTable("Buffquality.plist", quality);
        addTable("BuffLvlAdd.plist", bonus);
        // Drops tables read before, so that the next lookup sees the ones just written.
        DesignTables::clear();
    }

    // Writes the number of teams, then for each its id, level, finished flag and player count,
    // followed by the players. The counts come from the vectors, so they cannot disagree with what
    // follows.
    static Bytes listFrame(const std::vector<Listed>& teams) {
        FrameBuilder f(54000);
        f.u32(unsigned(teams.size()));
        for (const Listed& t : teams) {
            f.u32(unsigned(t.team)).u32(unsigned(t.level)).u8(unsigned(t.finished)).u32(unsigned(t.players.size()));
            for (const auto& [model, level] : t.players) f.u32(unsigned(model)).u32(unsigned(level));
        }
        return f.frame();
    }
    Bytes cardFrame() const {
        FrameBuilder f(20000);
        f.u16(unsigned(cards.size()));
        for (size_t i = 0; i < cards.size(); ++i) {
            const Card& c = cards[i];
            f.u32(kFirstCard + unsigned(i)).u16(unsigned(c.model)).u8(unsigned(c.colour));
            // Level 1 and the text "0" are the same for all cards, as are the zeros on the next
            // line. They keep the record at its full length; leaving one out would shift the cards
            // behind it.
            f.u16(1).text8("0").u8(unsigned(c.position)).u8(unsigned(c.lock));
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        }
        return f.frame();
    }

    // The lists for 54000 and 20000 come first, so an entry in frames_ under these two ids has no
    // effect. An id without an entry gets a single zero byte, which the pages here take as
    // success.
    virtual Bytes answer(unsigned id, const Bytes& request) {
        if (id == 54000) {
            const Bytes payload = moretest::payloadOf(request);
            // A club id other than zero in the first four bytes asks for another club: 0,0,0,7
            // gets otherList. A zero id or a shorter payload gets ownList.
            const bool other = payload.size() >= 4 && (payload[0] | payload[1] | payload[2] | payload[3]) != 0;
            return listFrame(other ? otherList : ownList);
        }
        if (id == 20000) return cardFrame();
        if (frames_.count(id)) return frames_[id];
        return FrameBuilder(uint16_t(id)).u8(0).frame();
    }

    // A page in the stand-in container: the container tag 77, the page 1000.
    // A second call replaces the running scene with a new container.
    void openPage(std::function<engine::Layer*()> page) {
        // Holds its own copy of the page factory, and builds the page only when the scene itself
        // is built.
        auto make = [page] {
            engine::Scene* scene = engine::Scene::create();
            engine::Layer* container = engine::Layer::create();
            scene->addChild(container, 0, kContainerTag);
            container->addChild(page(), 1, kPageTag);
            return scene;
        };
        // The first call in a test has no runner yet and starts one through open(). Later calls
        // swap the scene, and the one frame lets the director carry that out before anything
        // settles.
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
        // An idle connection is not enough: a wait node, tag 21000, may still lie over the page
        // and has to go too. The two frames after that let the page act on the last reply.
        until("the page's replies", [this] { return idle() && !waitAnywhere(running()); });
        frames(2);
    }
    // Looks at the children at each depth, because a wait node may hang on the page, its container
    // or a dialog. The node passed in is not tested for the tag itself.
    static bool waitAnywhere(engine::Node* node) {
        if (!node) return false;
        if (node->getChildByTag(21000)) return true;
        for (engine::Node* child : node->getChildren())
            if (waitAnywhere(child)) return true;
        return false;
    }
    engine::Node* container() const { return findInScene<engine::Node>({kContainerTag}); }
    template <typename T>
    T* page() const {
        return findInScene<T>({kContainerTag, kPageTag});
    }
    // Whole requests in the order the server lists them, so back() is the latest; payloadOf()
    // takes off the header. With nothing sent the result is empty, and back() must not be called.
    std::vector<Bytes> sent(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests())
            if (moretest::idOf(r) == id) out.push_back(r);
        return out;
    }
    // Compares the whole text of a dialog; a part of it does not count.
    bool showsText(const std::string& text) const {
        for (const std::string& t : dialogTexts())
            if (t == text) return true;
        return false;
    }
    // A horizontal swipe across a scroll view, from its right part to its left (or back).
    void swipe(engine::ScrollView* view, bool left) {
        // ASSERT leaves just this helper, not the calling test, which runs on after the failure.
        // The same holds for pressOk().
        ASSERT_NE(view, nullptr);
        const engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Size size = view->getViewSize();
        // The stroke covers 60% of the width at half height: in a view 500 wide it runs from 400
        // to 100, or back.
        const engine::Vec2 a(origin.x + size.width * 0.8f, origin.y + size.height / 2);
        const engine::Vec2 b(origin.x + size.width * 0.2f, origin.y + size.height / 2);
        if (left) {
            touch(a, b);
        } else {
            touch(b, a);
        }
        settle();
    }
    // Presses "确定" of the first dialog open anywhere that has one.
    void pressOk() {
        engine::Node* ok = okButton(running());
        ASSERT_NE(ok, nullptr);
        tapNode(ok);
        // Confirming often sends a request, so the replies are waited for here and the caller can
        // check the outcome at once.
        settleReplies();
    }
    // Depth first in child order. A dialog without this button does not end the search: its
    // children and the nodes after it are still tried.
    engine::Node* okButton(engine::Node* node) const {
        if (!node) return nullptr;
        if (dynamic_cast<CCDialog*>(node)) {
            if (auto* ok = find<engine::Node>(node, {CCDialog::kTagBackground, CCDialog::kTagMenu, CCDialog::kTagOk}))
                return ok;
        }
        for (engine::Node* child : node->getChildren())
            if (engine::Node* found = okButton(child)) return found;
        return nullptr;
    }

    // Level caps by stage, the first for stage 1.
    std::vector<int> caps;
    std::vector<Listed> ownList;
    std::vector<Listed> otherList;
    std::vector<Card> cards;
    // Complete frames by message id. An entry stays in force for the rest of the test unless it is
    // replaced, as the refusal tests do row by row.
    std::map<unsigned, Bytes> frames_;
};

}  // namespace trainingtest
