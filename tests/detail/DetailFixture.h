/*
 * Sets up the card detail panel's tests on top of the cards fixture: it adds pictures, models,
 * colours, tags and trainers, then offers builders for card records, readers for the shown texts
 * and scripted gestures. The base SetUp runs first because this one extends its model list, and
 * the models are written out once the list is complete. A test typically builds a record, shows
 * it, finds the panel and compares the texts it collects.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../cards/CardsFixture.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/DetailFactories.h"
#include "public/cards/PlayerCardDetailLayer.h"

namespace detailtest {

// Models: 150 a player with attribute ratios, 151 a second one, 160 a model
// of type 8 (tagged by the script creator), 3001 the career player's
// template, 11010 a team-training wildcard, 600 and 601 trainers.
class DetailTest : public cardstest::CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        // Factories are registered globally, so those left by an earlier test are cleared here.
        DetailFactories::clear();
        for (const char* p : {"left_info_bg.png", "right_info_bg.png"}) addPicture(p, 200, 459);
        addPicture("alert_bg.png", 250, 60);
        addPicture("AttrInfo_Bg.png", 400, 500);
        addPicture("trainer_skill_bg1.png", 300, 100);
        addPicture("tagicon.png", 60, 60);
        addPicture("tagbg.png", 200, 100);
        addPicture("home_bg.png", 960, 640);
        addPicture("sort_btn.png", 150, 60);
        addPicture("detail_menu_top_1.png", 60, 60);
        addPicture("playerdt_btn_bg_1.png", 120, 300);
        addPicture("dialog_bg.png", 640, 440);
        for (int c = 1; c <= 7; ++c) addPicture(fmt("cardbg_bg_new_%d.png", c), 300, 459);
        // Shared by the player models, so that differences between them come from the fields
        // written beside it.
        const std::string ratios =
            "<key>attack_r</key><integer>100</integer><key>defense_r</key><integer>100</integer>"
            "<key>assist_r</key><integer>100</integer><key>quality</key><integer>3</integer>";
        models.push_back({"150", "<key>name</key><string>甲</string><key>p_pos</key><integer>1</integer>" + ratios});
        models.push_back({"151", "<key>name</key><string>乙</string><key>p_pos</key><integer>2</integer>" + ratios});
        models.push_back({"160", "<key>name</key><string>丁</string><key>type</key><integer>8</integer>" + ratios});
        models.push_back({"600", "<key>name</key><string>教</string>"});
        // Model 3001 is already in the base fixture's list, so the ratios are added to its entry
        // instead of pushing a second one. This has to happen before writeModels.
        for (auto& m : models) {
            if (m.first == "3001") m.second += ratios;
        }
        writeModels();
        // The salary is ten times the colour, so colour 3 gives 30, while the maxima are the same
        // for all seven.
        std::vector<std::pair<std::string, std::string>> colours;
        for (int c = 1; c <= 7; ++c) {
            colours.push_back({std::to_string(c),
                               "<key>attack_Max</key><integer>1000</integer><key>defense_Max</key><integer>1000</integer>"
                               "<key>assist_Max</key><integer>1000</integer><key>salary</key><integer>" +
                                   std::to_string(c * 10) + "</integer>"});
        }
        addTable("PlayerColorProperty.plist", colours);
        addTable("Player_Tag.plist", {{"1", "<key>id</key><integer>1</integer><key>attack_add</key><integer>10</integer>"},
                                      {"2", "<key>id</key><integer>2</integer><key>attack_add</key><integer>5</integer>"}});
        // The two trainers differ in having two tactics or three, which lets a test cover a
        // missing third one.
        addTable("Trainer.plist", {{"600", "<key>quality</key><integer>3</integer><key>tactic1</key><integer>1</integer>"
                                           "<key>tactic2</key><integer>2</integer>"},
                                   {"601", "<key>quality</key><integer>3</integer><key>tactic1</key><integer>1</integer>"
                                           "<key>tactic2</key><integer>2</integer><key>tactic3</key><integer>3</integer>"}});
    }

    // The model number is passed both as makeCard's first argument and inside its braces, so two
    // cards of one model share that first value.
    static MSG_CARDINFO_RESPONSE player(int model, int colour = 3, int used = 0) {
        return cardstest::makeCard(model, {model, colour, 10, used});
    }
    // Learned tactics fill the slots from the front with 10, 11 and so on: learned = 2 sets 10 and
    // 11 and leaves the rest as makeCard made them. The count must not exceed the array's size.
    static MSG_CARDINFO_RESPONSE trainer(int model, int learned) {
        MSG_CARDINFO_RESPONSE c = cardstest::makeCard(model, {model, 3, 10});
        c.iModel = 1;
        for (int i = 0; i < learned; ++i) c.arrTacticId[i] = uint16_t(10 + i);
        return c;
    }
    // The caller owns the record. The attribute points are narrowed to 16 bits, so att must lie
    // between 0 and 65535.
    static std::unique_ptr<MSG_CAREERPLAYER_INFO> career(int att = 0) {
        auto c = std::make_unique<MSG_CAREERPLAYER_INFO>();
        c->cardId = 77;
        c->modelId = 3001;
        c->color = 4;
        c->iLevel = 5;
        c->iFreeatt = uint16_t(att);
        c->sName = "生涯";
        return c;
    }

    // Every text under a node, depth first in child order.
    static std::vector<std::string> texts(const engine::Node* node) {
        std::vector<std::string> out;
        // The walk calls itself, which needs a named std::function captured by reference. A
        // label's own text comes before those of its children.
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
            if (auto* l = dynamic_cast<const engine::TextLabel*>(n)) out.push_back(l->getString());
            for (const engine::Node* c : n->getChildren()) walk(c);
        };
        walk(node);
        return out;
    }
    // The text that follows `caption` among the node's direct labels, `after` places on.
    static std::string after(const engine::Node* node, const std::string& caption, size_t places = 1) {
        // Unlike texts, this looks at direct children alone. With labels A, B, C, asking for A
        // with places 2 gives C. Running past the end gives an empty string, and a caption that is
        // not found gives (none), so the two failures can be told apart.
        std::vector<std::string> all;
        for (const engine::Node* c : node->getChildren()) {
            if (auto* l = dynamic_cast<const engine::TextLabel*>(c)) all.push_back(l->getString());
        }
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == caption) return i + places < all.size() ? all[i + places] : "";
        }
        return "(none)";
    }

    // Gestures in design points; each ends with a frame so the touch is served.
    void tapAt(int x, int y) { play(fmt("down %d %d\nframes 1\nup %d %d\nframes 1\n", x, y, x, y)); }
    // A horizontal drag in one move; a negative dx goes left. The finger lifts where the move
    // ended.
    void drag(int x, int y, int dx) {
        play(fmt("down %d %d\nframes 1\nmove %d %d\nframes 1\nup %d %d\nframes 1\n", x, y, x + dx, y, x + dx, y));
    }

    // Returns the first detail panel among the direct children, or null if there is none, so a
    // test can also check that a panel has closed.
    engine::Node* panelIn(engine::Node* parent) const {
        for (engine::Node* c : parent->getChildren()) {
            if (dynamic_cast<PlayerCardDetailLayer*>(c)) return c;
        }
        return nullptr;
    }
};

}  // namespace detailtest
