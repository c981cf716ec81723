/*
 * Lets a test script the server's replies and then work the synthesis tab by taps. SetUp fills the
 * tables and pictures, the role's level and money, and five equal cards; a test changes the fields
 * at the end of the class and opens the tab. The override of answer builds the synthesis frames
 * from those fields as they stand when a request comes in, so a field has to be set before the
 * request it should shape. Both press and pick wait for the replies before they return, so checks
 * can follow at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../development/DevelopmentFixture.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "player/PlayerRecipesLayer.h"
#include "player/PlayerSyntLayer.h"
#include "public/cards/PlayerCardItem.h"

namespace synthesistest {

using moretest::Bytes;

// One card of the test's club.
struct Owned {
    // Takes plain braces, so a table row such as {101, 6, 0, {1, 2}} is model 101 of colour 6 with
    // tags 1 and 2.
    Owned(int m = 101, int c = 1, int p = 0, std::vector<int> t = {}, int s = 0)
        : model(m), colour(c), position(p), tags(std::move(t)), strengthen(s) {}
    int model;
    int colour;
    int position;
    std::vector<int> tags;
    int strengthen;
};

// What the test's server answers a refresh with.
struct Preview {
    // Has no position, unlike Owned, so the tags come third: {201, 3, {}, 2} is model 201, colour
    // 3, no tags, strengthening 2.
    Preview(int m = 101, int c = 1, std::vector<int> t = {}, int s = 0, std::vector<int> k = {0, 0, 0})
        : model(m), colour(c), tags(std::move(t)), strengthen(s), skills(std::move(k)) {}
    int model;
    int colour;
    std::vector<int> tags;
    int strengthen;
    // Sent without a count before them, so any length but three would shift the fields that follow
    // in the frame.
    std::vector<int> skills;
};

// One recipe of 20007: its players and its result.
struct Recipe {
    Recipe(std::vector<int> p = {}, int r = 0) : players(std::move(p)), result(r) {}
    std::vector<int> players;
    int result;
};

// Off a price of 20000 it takes 5 in 100, which leaves 19000. The ID in SetUp's title table is a
// literal 7 and has to change along with this.
constexpr int kTitleFive = 7;  // a title worth 5 on the synthesis price

// The synthesis tab of the player hub against a loopback server whose
// cards, free refresh, previews, recipes and results the test sets.
// Models 101-110 are quality 1 of type 1; the others:
//   201 quality 2 type 1, 202 quality 2 type 5, 203 quality 2 type 8,
//   204 quality 2 type 10, 2500 quality 2 type 1 (a legend),
//   301-304 quality 3 type 1 with innate skills 11, 12.
class SynthesisTest : public developmenttest::DevelopmentTest {
public:
    void SetUp() override {
        DevelopmentTest::SetUp();
        GameApp* app = GameApp::getInstance();
        app->roleInfo->iLevel = 55;
        // Enough for five refreshes in either currency, at 20000 gold or 100 diamonds each.
        app->roleInfo->iMoney = 100000;
        app->roleInfo->iDiamond = 500;
        std::vector<std::pair<std::string, std::string>> models;
        auto model = [&](int id, int quality, int type, const std::string& extra = "") {
            models.push_back({std::to_string(id), "<key>p_pos</key><integer>1</integer><key>quality</key><integer>" +
                                                      std::to_string(quality) + "</integer><key>type</key><integer>" +
                                                      std::to_string(type) + "</integer><key>name</key><string>球员" +
                                                      std::to_string(id) + "</string>" + extra});
        };
        for (int id = 101; id <= 110; ++id) model(id, 1, 1);
        model(201, 2, 1);
        model(202, 2, 5);
        model(203, 2, 8);
        model(204, 2, 10);
        // Same quality and type as 201, so only its id, or the name made from it, can rank it
        // apart.
        model(2500, 2, 1);
        for (int id = 301; id <= 304; ++id)
            model(id, 3, 1, "<key>skill1</key><integer>11</integer><key>skill2</key><integer>12</integer>");
        addTable("PlayerModel.plist", models);
        std::vector<std::pair<std::string, std::string>> tags;
        // Tag t adds t to attack and 1 to defence, so its sum is t + 1: 2 for tag 1, up to 5 for
        // tag 4.
        for (int t = 1; t <= 4; ++t) {
            tags.push_back({std::to_string(t), "<key>id</key><integer>" + std::to_string(t) +
                                                   "</integer><key>tag</key><string>特性" + std::to_string(t) +
                                                   "</string><key>attack_add</key><integer>" + std::to_string(t) +
                                                   "</integer><key>defense_add</key><integer>1</integer>"
                                                   "<key>assist_add</key><integer>0</integer>"});
        }
        addTable("Player_Tag.plist", tags);
        addTable("TitleModel.plist", {{std::to_string(kTitleFive), "<key>ID</key><integer>7</integer>"
                                                                   "<key>rewards1</key><string>6|5</string>"}});
        for (const char* name : {"renwukuang_2.png", "sort_btn_green.png", "hc_btn_hui.png", "hc_btn_hui2.png",
                                 "xuanzekuang.png", "img_selectb.png", "xian.png", "shuaxin.png", "home_gold.png",
                                 "home_diamond.png", "hc_hengxian.png", "hc_kuang.png", "hc_jiantou2.png",
                                 "hc_jiantou3.png", "hc_new.png", "jiantou2.png", "wenhaos.png", "wenhaoa.png",
                                 "img_point_1_1.png", "img_point_2_1.png"})
            addPicture(name, 60, 40);
        // Exactly the five a refresh needs; a test that swaps one card for another has to own a
        // sixth.
        owned.assign(5, Owned{});
    }

    Bytes cardList() const {
        FrameBuilder f(20000);
        f.u16(unsigned(owned.size()));
        for (size_t i = 0; i < owned.size(); ++i) {
            const Owned& c = owned[i];
            // The id is the list index plus kFirstId, so tests can turn an index into an id;
            // reordering owned renumbers the cards.
            f.u32(developmenttest::kFirstId + unsigned(i)).u16(unsigned(c.model)).u8(unsigned(c.colour));
            f.u16(1).text8("0").u8(unsigned(c.position)).u8(0);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0);
            f.u8(unsigned(c.tags.size()));
            for (int t : c.tags) f.u8(unsigned(t));
            f.u8(unsigned(c.strengthen)).u8(0);
        }
        return f.frame();
    }

    Bytes answer(unsigned id, const Bytes& request) override {
        switch (id) {
        case 20000: return cardList();
        case 20010: return FrameBuilder(20010).u8(freeUsed ? 1 : 0).frame();
        case 12006: return FrameBuilder(12006).u8(12).frame();
        case 20008: {
            if (shortRefresh) return FrameBuilder(20008).u8(result[20008]).frame();
            FrameBuilder f(20008);
            // The preview follows whatever the result byte says, so a refusal carries one too and
            // the tab has to ignore it.
            f.u8(result[20008]).u16(unsigned(preview.model)).u8(unsigned(preview.colour)).u16(1);
            for (int s : preview.skills) f.u16(unsigned(s));
            f.u8(1).u8(1).u8(1).u8(unsigned(preview.tags.size()));
            for (int t : preview.tags) f.u8(unsigned(t));
            return f.u8(unsigned(preview.strengthen)).text16(titles).frame();
        }
        case 20009: return FrameBuilder(20009).u8(result[20009]).text16(titles).frame();
        case 20007: {
            // The lone byte promises one player, and the frame ends before that player.
            if (shortRecipes) return FrameBuilder(20007).u8(1).frame();
            FrameBuilder f(20007);
            // Four recipes go out however many the test set: a missing one is sent as 0 players
            // and result 0, and a fifth is left out.
            for (size_t n = 0; n < 4; ++n) {
                const Recipe r = n < day.size() ? day[n] : Recipe{};
                f.u8(unsigned(r.players.size()));
                for (int m : r.players) f.u16(unsigned(m));
                f.u16(unsigned(r.result));
            }
            return f.frame();
        }
        default: return DevelopmentTest::answer(id, request);
        }
    }

    // The hub opened on the synthesis tab, with its first reply in.
    void openSynthesis() {
        openHub();
        pressHub(PlayerFosterLayer::kTabSynthesis);
        settleTab();
        ASSERT_NE(synt(), nullptr);
    }
    void settleTab() {
        // Both layers are looked up afresh on each try, because a reply may close the tab; with no
        // tab left, idle() alone decides.
        until("the synthesis replies", [this] {
            return idle() && !(synt() && synt()->getChildByTag(21000)) && !(recipes() && recipes()->getChildByTag(21000));
        });
        frames(3);
    }
    PlayerSyntLayer* synt() const { return dynamic_cast<PlayerSyntLayer*>(tabLayer()); }
    // The picker and the recipes share kTagPanel, so the cast gives null while the picker is the
    // one open.
    PlayerRecipesLayer* recipes() const {
        return synt() ? dynamic_cast<PlayerRecipesLayer*>(synt()->getChildByTag(PlayerSyntLayer::kTagPanel)) : nullptr;
    }
    // Null when the tab or the button is missing, which tests use to show that a button is not
    // there.
    engine::Node* button(int tag) const {
        return synt() ? find<engine::Node>(synt(), {PlayerSyntLayer::kTagMenu, tag}) : nullptr;
    }
    void press(int tag) {
        engine::Node* b = button(tag);
        ASSERT_NE(b, nullptr) << tag;
        tapNode(b);
        settleTab();
    }
    // Opens the material picker from a slot and chooses those list indices.
    void pick(const std::vector<int>& indices) {
        press(PlayerSyntLayer::kTagFirstSlot);
        auto* p = synt() ? dynamic_cast<PlayerExpLayer*>(synt()->getChildByTag(PlayerSyntLayer::kTagPanel)) : nullptr;
        ASSERT_NE(p, nullptr);
        settle();
        // Those chosen before come ticked: untick them first.
        const std::vector<int> before(synt()->arrChosenIndex, synt()->arrChosenIndex + synt()->iChosenNum);
        // Every old card is unticked, also one that comes back in the new choice: after 0 to 4, a
        // pick of {0, 1, 2, 3} makes nine taps. The order of the taps is not kept, as the picker
        // hands over its own display order.
        for (int i : before) tapCell(p, i);
        for (int i : indices) tapCell(p, i);
        tapNode(p->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
        settle();
        settleTab();
    }
    // Taps a card of the open picker, turning its pages to it first.
    void tapCell(PlayerExpLayer* p, int index) {
        auto* view = static_cast<engine::ScrollView*>(p->getChildByTag(PlayerExpLayer::kTagScroll));
        engine::Node* cell = view->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        // The pages lie side by side in the container: if they were 800 wide, a cell at x 1000
        // would be on page 1.
        const int page = int(cell->getPosition().x) / p->iPageWidth;
        const engine::Vec2 middle = view->convertToWorldSpace(engine::Vec2(415, 160));
        // At most ten drags, so a picker that does not turn cannot hang the test. A drag to the
        // left leads to a higher page.
        for (int turns = 0; p->iCurPage != page && turns < 10; ++turns) {
            touch(middle, middle + engine::Vec2(p->iCurPage < page ? -300.0f : 300.0f, 0));
            settle();
        }
        tapNode(cell);
    }
    void pickFive() { pick({0, 1, 2, 3, 4}); }
    bool showsText(const std::string& text) const {
        const std::vector<std::string> texts = dialogTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A missing parent, a missing child and a child that is no label all give "(none)", so a test
    // can expect an absent label with a plain string compare.
    std::string labelOf(engine::Node* parent, int tag) const {
        auto* l = parent ? dynamic_cast<engine::TextLabel*>(parent->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    // Every text shown under a node.
    static void texts(engine::Node* node, std::vector<std::string>& out) {
        // Goes depth first, a node's own text before its children's, and adds to out without
        // clearing it.
        if (!node) return;
        if (auto* l = dynamic_cast<engine::TextLabel*>(node)) out.push_back(l->getString());
        for (engine::Node* child : node->getChildren()) texts(child, out);
    }
    std::vector<std::string> compareTexts() const {
        std::vector<std::string> out;
        texts(synt() ? synt()->getChildByTag(PlayerSyntLayer::kTagCompare) : nullptr, out);
        return out;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Read anew for each 20000 request. The client keeps the list it has loaded, so tests call
    // cleanCardList() to make a later change take effect.
    std::vector<Owned> owned;
    Preview preview;
    std::vector<Recipe> day;
    // True by default, so refreshes cost something unless a test sets it to false before the tab
    // opens.
    bool freeUsed = true;
    // Ends the 20008 reply right after its result byte.
    bool shortRefresh = false;
    bool shortRecipes = false;
};

}  // namespace synthesistest
