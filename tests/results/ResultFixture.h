/*
 * Stages a match result screen for tests: it registers pictures and tables, fills the cached role
 * record and puts a result layer over a fake match in a scene of its own. A test builds a report,
 * hands it to open(), acts through press() or touch(), and reads the outcome from the node tree,
 * the role record or the match's counter. SetUp() must come first, because it sets app, and open()
 * must come before the helpers that look inside the result, because it sets match. Each open()
 * pushes one more scene and points match at the new one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/replay/GameClass.h"
#include "game/results/WinOrOverScene.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpLayer.h"

namespace resulttest {

// The match scene a result layer covers: it only counts the box-score calls.
class StandInMatch : public GameClass {
public:
    static StandInMatch* create() { return engine::createAutoreleased<StandInMatch>(); }
    void showGameInfo() override { ++boxScores; }
    int boxScores = 0;
};

// These two tags are the first steps of the tap path in press(), so the nodes must be added under
// exactly these values.
constexpr int kMatchTag = 10000;
constexpr int kResultTag = 20000;

// Club levels 1-20: level L starts at 100 (L - 1) experience and spans 100.
inline std::vector<std::pair<std::string, std::string>> clubLevels() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int level = 1; level <= 20; ++level) {
        // total_exp is the experience at which the level ends, and exp is its width. Level 5 gets
        // 500 and 100, so it runs from 400 to 500 and a role with 450 is half way.
        rows.push_back({std::to_string(level), "<key>total_exp</key><integer>" + std::to_string(100 * level) +
                                                   "</integer><key>exp</key><integer>100</integer>"});
    }
    return rows;
}

// A result layer over a stand-in match, in a scene pushed over a first one
// (so a pop has somewhere to return to).
class ResultTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"win.png", "lose.png", "train_star.png", "train_star1.png", "icon_exp.png",
                              "img_coin_1.png", "player_up_probg.png", "player_up_protop.png", "line.png",
                              "game_win_btn.png", "sort_btn.png", "toolkuang.png", "help_dir.png", "ET5.png",
                              "ET7.png", "player_chip.png", "77_5.png", "open_logo.png", "dialog_bg.png",
                              "alert_bg.png", "sort_btn_h.png"}) {
            addPicture(p, 100, 60);
        }
        for (const char* p : {"train_rsbg.png", "train_rsbg_1.png", "pvp_info.png"}) addPicture(p, 600, 560);
        for (int c = 1; c <= 3; ++c) addPicture("scard_bg_" + std::to_string(c) + ".png", 60, 80);
        addTable("ClubExp.plist", clubLevels());
        addTable("Team.plist", {{"5", "<key>cost</key><integer>6</integer>"},
                                {"12", "<key>cost</key><integer>8</integer>"}});
        addTable("PlayerModel.plist", {{"101", "<key>quality</key><integer>4</integer>"},
                                       {"102", "<key>quality</key><integer>1</integer>"}});
        // The effects value 101 of tool 20005 is a model in PlayerModel.plist above, so a fragment
        // can be followed to its card. The sub_type and quality of 30001 match the picture name
        // 77_5.png registered earlier.
        addTable("Tool.plist", {{"20005", "<key>id</key><integer>20005</integer><key>effects</key><integer>101</integer>"},
                                {"30001", "<key>id</key><integer>30001</integer><key>type</key><integer>2</integer><key>sub_type</key><integer>77</integer><key>quality</key><integer>5</integer>"}});
        start();
        app = GameApp::getInstance();
        // The tests treat 7 as past the guide: no arrow is shown and every button answers. Guide
        // tests lower it before they call open().
        app->guideStep = 7;
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iRoleValue1 = 450;  // level 5, half way
        role->iLevel = 5;
        role->iMoney = 1000;
        role->iEnergy = 50;
        role->iDiamond = 0;
        app->roleInfo = std::move(role);
    }

    // A report of that kind with the awards given (experience and coin totals).
    static std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report(int kind, uint32_t exp = 0, uint32_t coins = 0) {
        // For WinOrOverScene the two awards are new totals, not gains: with 450 experience stored,
        // an exp of 650 is shown as +200. Zero means that no award was sent, and the role record
        // then stays as it is.
        auto r = std::make_unique<MSG_GAMEINFO_RESPONSE_LIST>();
        r->sAwayName = "Away";
        r->sHomeName = "Home";
        r->bPvp = kind;
        r->iAward1 = exp;
        r->iAward2 = coins;
        return r;
    }

    // Opens the result of a match (first : second) over the stand-in match.
    WinOrOverScene* open(int first, int second, MSG_GAMEINFO_RESPONSE_LIST* shown,
                         int mode = WinOrOverScene::kModeMatch) {
        // The score travels as one number, first * 10000 + second, so 25 : 10 becomes 250010. The
        // second part must stay below 10000 or it would spill into the first.
        engine::Scene* scene = engine::Scene::create();
        match = StandInMatch::create();
        scene->addChild(match, 0, kMatchTag);
        engine::Director::getInstance()->pushScene(scene);
        frames(1);
        WinOrOverScene* layer = WinOrOverScene::createWinOrOver(first * 10000 + second, mode, shown);
        // An ASSERT macro needs a function that returns void, so a failed creation is recorded
        // here and the null layer is skipped by the test below.
        EXPECT_NE(layer, nullptr);
        // The layer is a child of the match, not of the scene; result() and the path in press()
        // both rely on that.
        if (layer) match->addChild(layer, 2000, kResultTag);
        frames(1);
        return layer;
    }
    WinOrOverScene* result() const {
        return match ? dynamic_cast<WinOrOverScene*>(match->getChildByTag(kResultTag)) : nullptr;
    }
    // Needs an open result, since result() gives null before open() has added a layer.
    engine::Node* panel() const { return result()->getChildByTag(WinOrOverScene::kTagPanel); }
    // Taps a button of the panel's menu.
    bool press(int tag) {
        return play("tap " + std::to_string(kMatchTag) + "/" + std::to_string(kResultTag) + "/1000/" +
                    std::to_string(WinOrOverScene::kTagMenu) + "/" + std::to_string(tag) + "\n");
    }
    // A touch on the node's centre through the dispatcher.
    void touch(engine::Node* node) {
        // The centre is taken in the node's own coordinates, turned into world coordinates and
        // rounded, because the script line is written with whole numbers. A failed assertion here
        // ends only this helper, and the calling test goes on.
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string point = std::to_string(int(std::lround(at.x))) + " " + std::to_string(int(std::lround(at.y)));
        ASSERT_TRUE(play("down " + point + "\nframes 1\nup " + point + "\nframes 1\n"));
    }
    // The newest dialog on the result layer, or null.
    CCDialog* dialog() const {
        // The loop does not stop at the first match, so the last dialog in child order wins.
        CCDialog* last = nullptr;
        for (engine::Node* child : result()->getChildren()) {
            if (auto* d = dynamic_cast<CCDialog*>(child)) last = d;
        }
        return last;
    }
    std::string dialogText() const {
        CCDialog* d = dialog();
        if (!d) return "(none)";
        return d->iShowMode == CCDialog::DIALOG_SHOWMODE_TOAST ? "toast" : textIn(d);
    }
    // Searches depth first and returns the first label text that is neither empty nor the caption
    // of the confirm button. An empty result means nothing was found, which is how the recursion
    // knows to try the next child.
    static std::string textIn(engine::Node* node) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(node)) {
            if (!label->getString().empty() && label->getString() != "确定") return label->getString();
        }
        for (engine::Node* child : node->getChildren()) {
            std::string found = textIn(child);
            if (!found.empty()) return found;
        }
        return "";
    }
    void closeDialog() {
        CCDialog* d = dialog();
        ASSERT_NE(d, nullptr);
        engine::Node* ok = d->getChildByTag(CCDialog::kTagBackground);
        // Each step passes a null on, so the one assertion after the chain covers a missing
        // background, menu or button.
        ok = ok ? ok->getChildByTag(CCDialog::kTagMenu) : nullptr;
        ok = ok ? ok->getChildByTag(CCDialog::kTagOk) : nullptr;
        ASSERT_NE(ok, nullptr);
        touch(ok);
    }
    // The router code the running scene goes to, or 0 when it is no router.
    int routedTo() const {
        for (engine::Node* child : running()->getChildren()) {
            if (auto* jump = dynamic_cast<JumpLayer*>(child)) return jump->iJumpCode;
        }
        return 0;
    }
    // Counts the node itself and everything below it. Whole file names are compared, so
    // train_star1.png is not counted as train_star.png. The node must not be null.
    int countOf(engine::Node* node, const std::string& picture) const {
        int n = 0;
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && pictureOf(sprite) == picture) ++n;
        for (engine::Node* child : node->getChildren()) n += countOf(child, picture);
        return n;
    }
    static std::string pictureOf(const engine::Sprite* sprite) {
        const engine::Texture* texture = sprite ? sprite->getTexture() : nullptr;
        if (!texture) return "";
        const std::string& key = texture->getKey();
        // Keeps what follows the last slash: a key a/b/win.png gives win.png, and a key without a
        // slash is returned whole.
        const size_t slash = key.rfind('/');
        return slash == std::string::npos ? key : key.substr(slash + 1);
    }
    // A missing parent, a missing tag and a node that is no label all give "(none)", which keeps
    // them apart from a label whose text is empty.
    static std::string labelText(engine::Node* parent, int tag) {
        auto* label = parent ? dynamic_cast<engine::TextLabel*>(parent->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "(none)";
    }

    GameApp* app = nullptr;
    // Not owned here: it points at the match of the latest open(), which lives as a child of its
    // scene.
    StandInMatch* match = nullptr;
};

}  // namespace resulttest
