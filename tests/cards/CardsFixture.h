/*
 * Shared ground for the card and picker tests: a screen that records what a picker tells it,
 * builders for card records, and a fixture that writes the pictures and model table the cards
 * read. A test fills the tables, calls open() to start the run and add the owner screen, then
 * builds its cards or pickers on it. It drives them with taps in design coordinates and reads the
 * result from the owner's records or from the picker's visible children.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../router/ScreenFixture.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "node/Layer.h"
#include "public/cards/PlayerExpOwner.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/cards/PlayerSelectDelegate.h"
#include "public/cards/PlayerSelectOwner.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace cardstest {

// The screen that opens a picker: it implements every interface a picker
// calls and records what it heard.
class Owner : public engine::Layer,
              public PlayerSelectDelegate,
              public PlayerSelectOwner,
              public PlayerExpSelectDelegate,
              public PlayerExpOwner {
public:
    static Owner* create() { return engine::createAutoreleased<Owner>(); }
    const char* describe() const override { return "Owner"; }

    void doChosePlay(int index) override { chosen.push_back(index); }
    // The callback carries no arguments: the choice is read from the inherited array, of which
    // just the first iChosenNum entries count. They are copied, so each call keeps the choice as
    // it stood then.
    void doChoseExp() override {
        expCalls.push_back(std::vector<int>(arrChosenIndex, arrChosenIndex + iChosenNum));
    }
    void beginUpAnim(int) override { ++upAnims; }

    // The card is copied, so the test can look at it after the caller's record has changed or
    // gone. Null clears the target.
    void setSameNameTarget(const MSG_CARDINFO_RESPONSE* card) override {
        if (card) {
            target = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
        } else {
            target.reset();
        }
        // Counts clearing calls as well as setting ones.
        ++targetCalls;
    }
    // A material exists for a card of a model the test lists.
    int getSameNameCard(bool) override { return target && materialModels.count(target->modelId) ? 1 : 0; }
    // The pointer leads into the tools vector and holds only until that vector is changed. An id
    // that is not listed gives null.
    const MSG_TOOLINFO_RESPONSE* getToolById(int toolId) override {
        for (const MSG_TOOLINFO_RESPONSE& t : tools) {
            if (int(t.toolId) == toolId) return &t;
        }
        return nullptr;
    }
    const PlayerExpSelectDelegate* getMaterialSelection() const override { return &materials; }
    const MSG_CARDINFO_RESPONSE* getTargetCard() const override { return ownerTarget; }

    std::vector<int> chosen;
    std::vector<std::vector<int>> expCalls;
    int upAnims = 0;
    std::unique_ptr<MSG_CARDINFO_RESPONSE> target;  // the picker's target while it counts
    int targetCalls = 0;
    // Only the keys matter, as the lookup just asks whether the model is present; the mapped
    // numbers are not read.
    std::map<int, int> materialModels;
    std::vector<MSG_TOOLINFO_RESPONSE> tools;
    PlayerExpSelectDelegate materials;
    // Not owned: the test that sets it has to keep the card alive.
    const MSG_CARDINFO_RESPONSE* ownerTarget = nullptr;
};

// Model and colour come first and have no default, so a row can stay short: {100, 3, 12} is model
// 100, colour 3, level 12, with everything else zero.
struct CardSpec {
    int model;
    int colour;
    int level = 1;
    int used = 0;
    int lock = 0;
    int strengthen = 0;
    int division = 0;
    int careerCard = 0;
};

// The casts narrow to the record's field widths. Colour, for one, is eight bits wide, so 255 is
// the largest value that arrives unchanged.
inline MSG_CARDINFO_RESPONSE makeCard(int id, const CardSpec& s) {
    MSG_CARDINFO_RESPONSE c;
    c.cardId = uint32_t(id);
    c.modelId = uint16_t(s.model);
    c.color = uint8_t(s.colour);
    c.iLevel = uint16_t(s.level);
    c.bUsed = uint8_t(s.used);
    c.bLock = uint8_t(s.lock);
    c.iStrengthenNum = uint8_t(s.strengthen);
    c.iDivisionUse = uint8_t(s.division);
    c.bCareerCard = s.careerCard;
    c.iBuffAdd = 0;
    return c;
}

inline std::unique_ptr<MSG_CARDINFO_LIST> makeList(const std::vector<CardSpec>& specs, bool trainers = false) {
    auto list = std::make_unique<MSG_CARDINFO_LIST>();
    for (size_t i = 0; i < specs.size(); ++i) {
        // Ids count from 1 while list indices count from 0: the card at index 2 has id 3.
        list->arrCard.push_back(makeCard(int(i) + 1, specs[i]));
        if (trainers) list->arrCard.back().iModel = 1;
    }
    // The count is a field of its own beside the vector and has to be set once all cards are in.
    list->iNum = uint16_t(list->arrCard.size());
    return list;
}

// A 960 x 640 run with the pictures and tables every card face and picker
// needs; the owner screen is added to the running scene at (0, 0).
class CardsTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        // The base sets up the run's resources first; the pictures and tables below are added to
        // them.
        ScreenTest::SetUp();
        addPicture("player_bg1.png", 900, 420);
        addPicture("renwukuang_3.png", 170, 290);
        addPicture("btn_green.png", 120, 50);
        addPicture("btn_yellow.png", 120, 50);
        addPicture("sort_btn_show.png", 150, 50);
        addPicture("select_all.png", 30, 30);
        addPicture("img_select.png", 20, 20);
        // Backgrounds exist for colours 1 to 7 only. A test that needs another colour has to add
        // its pictures itself.
        for (int c = 1; c <= 7; ++c) {
            addPicture(fmt("card_bg_%d.png", c), 300, 459);
            addPicture(fmt("cardbg_bg_%d.png", c), 300, 459);
            addPicture(fmt("trainer_card_%d.png", c), 300, 459);
            addPicture(fmt("trainer_cardback_%d.png", c), 300, 459);
        }
        // Models: 100-199 plain players, 333 an experience card, 2005 limited,
        // 10001 the wildcard, 11010 a team-training wildcard, 3001 the career
        // player's template, 500-599 trainers.
        models = {
            {"100", "<key>name</key><string>甲</string><key>resid</key><integer>100</integer><key>p_pos</key><integer>1</integer><key>s_pos</key><integer>2</integer><key>quality</key><integer>3</integer><key>strengthenMax</key><integer>20</integer>"},
            {"101", "<key>name</key><string>乙</string><key>resid</key><integer>101</integer><key>p_pos</key><integer>3</integer><key>quality</key><integer>4</integer><key>strengthenMax</key><integer>20</integer>"},
            {"102", "<key>name</key><string>丙</string><key>resid</key><integer>102</integer><key>p_pos</key><integer>3</integer><key>quality</key><integer>1</integer><key>strengthenMax</key><integer>5</integer>"},
            {"333", "<key>name</key><string>经验卡</string><key>quality</key><integer>1</integer>"},
            {"2005", "<key>name</key><string>限</string><key>resid</key><integer>2005</integer><key>p_pos</key><integer>3</integer><key>quality</key><integer>4</integer>"},
            {"3001", "<key>name</key><string>生涯</string><key>type</key><integer>255</integer><key>p_pos</key><integer>3</integer>"},
            {"10001", "<key>name</key><string>万能</string><key>quality</key><integer>1</integer>"},
            {"11010", "<key>name</key><string>集训</string><key>quality</key><integer>1</integer>"},
        };
        // A derived fixture or a test that adds models has to call this again, as the table is
        // written from the vector as it stands now.
        writeModels();
    }

    // The result is cut to 95 characters plus the terminator; a longer text loses its end without
    // an error.
    template <typename... Args>
    static std::string fmt(const char* format, Args... args) {
        char buf[96];
        std::snprintf(buf, sizeof buf, format, args...);
        return buf;
    }

    void writeModels() { addTable("PlayerModel.plist", models); }

    // Starts the host and adds the owner screen.
    void open() {
        // The run has to be started first, because the owner is added to its running scene. Tables
        // and pictures should be in place by then.
        start();
        owner = Owner::create();
        running()->addChild(owner, 0, kTagOwner);
    }

    // The picker's container and its card views, left to right: the list
    // index of each and its hint text (empty when none).
    struct Shown {
        std::vector<int> indices;
        std::vector<std::string> hints;
    };
    static Shown shownCards(engine::Node* picker, int pickerScrollTag, int hintBase) {
        Shown s;
        // A picker without a scroll view under this tag gives an empty result, not a failure.
        auto* view = dynamic_cast<engine::ScrollView*>(picker->getChildByTag(pickerScrollTag));
        if (!view) return s;
        engine::Node* content = view->getContainer();
        std::vector<std::pair<float, int>> cards;
        for (engine::Node* child : content->getChildren()) {
            // Card views carry their list index in the tag: 10003 is the card at index 3. Other
            // children of the container fall outside 10000 to 19999 and are skipped.
            if (child->getTag() >= 10000 && child->getTag() < 20000) cards.push_back({child->getPositionX(), child->getTag() - 10000});
        }
        // The pairs sort by x first, which gives the order on screen whatever the order of the
        // children.
        std::sort(cards.begin(), cards.end());
        for (const auto& [x, index] : cards) {
            s.indices.push_back(index);
            // The hint is a sibling of the card, not its child, found by the picker's own base
            // plus the same index.
            auto* hint = dynamic_cast<engine::TextLabel*>(content->getChildByTag(hintBase + index));
            s.hints.push_back(hint ? hint->getString() : "");
        }
        return s;
    }

    // A tap at the centre of a node, as a finger in design points.
    void tapNode(engine::Node* node) {
        // The zero vector stands for the node's anchor point, which is the centre for a node
        // anchored in its middle.
        const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
        // A frame runs after the press and another after the release, so each is handled on its
        // own. Fractions of a point are dropped.
        play(fmt("down %d %d\nframes 1\nup %d %d\nframes 1\n", int(at.x), int(at.y), int(at.x), int(at.y)));
    }

    static constexpr int kTagOwner = 500;
    static constexpr int kTagPicker = 9999;
    std::vector<std::pair<std::string, std::string>> models;
    // Null until open() has run; the running scene holds the node from then on.
    Owner* owner = nullptr;
    std::unique_ptr<MSG_CARDINFO_LIST> list;
};

}  // namespace cardstest
