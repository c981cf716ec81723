/*
 * Gives bag tests a role, an item table and a loopback server, and helpers that open the bag,
 * press its buttons and read what it shows. A test fills items(), lists and result, calls
 * openBag(), acts through press() or tapDialogOk(), and then checks the cells, dialogs or sent
 * requests. The helpers look up nodes by tag from the running scene on each call, because replies
 * and scene changes can replace them. Actions end in settleReplies(), so a check after them sees
 * the screen with the answers applied.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../more/MoreFixture.h"
#include "app/GameApp.h"
#include "bag/BagListTab.h"
#include "bag/PackageScene.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/CCDialog.h"
#include "widgets/ScrollView.h"

namespace bagtest {

using moretest::Bytes;

// One row of the test's item table.
struct Item {
    uint32_t id;
    int type;
    // This field and those after it have defaults, so a row may give just the id and type, as in
    // {22, 1}.
    int isUse = 1;
    int price = 0;
    int quality = 2;
    int useNums = 1;
    // Put into the table's XML unescaped, so it must not contain markup characters.
    std::string effects = "0";
};

// The bag against a loopback server whose answers the test sets: the item
// lists by kind, and the result of each request id.
class BagTest : public moretest::MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iMoney = 1000;
        role->iDiamond = 50;
        role->iLevel = 45;
        role->iEnergy = 30;
        GameApp::getInstance()->roleInfo = std::move(role);
        // The lambda calls the virtual answer() through this, so a derived fixture can override
        // single replies and leave the rest to this class.
        serve([this](unsigned id, const Bytes& request) { return answer(id, request); });
    }

    // Writes each row as a property list entry keyed by its id, with the id also part of the shown
    // name, so a test can tell items apart in texts.
    void items(const std::vector<Item>& rows) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const Item& r : rows) {
            const std::string n = std::to_string(r.id);
            entries.push_back({n, "<key>id</key><integer>" + n + "</integer><key>type</key><integer>" +
                                      std::to_string(r.type) + "</integer><key>is_use</key><integer>" +
                                      std::to_string(r.isUse) + "</integer><key>price</key><integer>" +
                                      std::to_string(r.price) + "</integer><key>quality</key><integer>" +
                                      std::to_string(r.quality) + "</integer><key>use_nums</key><integer>" +
                                      std::to_string(r.useNums) + "</integer><key>effects</key><string>" + r.effects +
                                      "</string><key>name</key><string>物品" + n + "</string>"});
        }
        addTable("Tool.plist", entries);
    }

    // Builds the reply from the members at the time of the request, so a test can change lists or
    // result between two actions. A request id not handled here gets a single zero byte.
    virtual Bytes answer(unsigned id, const Bytes& request) {
        if (id == 22000) {
            // The kind of list is byte 36 of the request; a shorter request counts as kind 0.
            const unsigned kind = request.size() > 36 ? request[36] : 0;
            FrameBuilder f(22000);
            // Indexing creates an empty list for a kind the test has not set, and the reply then
            // states zero entries.
            const auto& list = lists[kind];
            f.u16(unsigned(list.size()));
            for (const auto& [item, count] : list) f.u32(item).u16(count);
            return f.frame();
        }
        if (id == 55034) {
            FrameBuilder f(55034);
            f.u16(unsigned(careerSkills.size()));
            // Unlike the item lists, an entry here carries the id twice before its count.
            for (const auto& [item, count] : careerSkills) f.u32(item).u32(item).u16(count);
            return f.frame();
        }
        // These replies state the result in four bytes and add the titles text, while the group
        // below uses one byte and an empty text. An id not set in result gives 0.
        if (id == 22001 || id == 22002 || id == 22003) return FrameBuilder(uint16_t(id)).u32(result[id]).text16(titles).frame();
        if (id == 50003 || id == 55035 || id == 55021) return FrameBuilder(uint16_t(id)).u8(result[id]).text16("").frame();
        return FrameBuilder(uint16_t(id)).u8(0).frame();
    }

    // The bag on its first tab, with the list fetched.
    // A second call replaces the running scene with a new bag.
    void openBag(bool career = false) {
        // A function rather than a finished scene, so the scene is created only at the point where
        // it is opened or replaced.
        const auto make = [career] { return career ? PackageScene::sceneCareer() : PackageScene::scene(); };
        if (runner) {
            engine::Director::getInstance()->replaceScene(make());
            // The replacement takes effect on a frame; without one, the helpers could still find
            // the old bag.
            frames(1);
            settle();
        } else {
            open(make);
        }
        settleReplies();
    }
    void settleReplies() {
        // Idle alone is not enough, as the wait layer may still cover the screen, so both
        // conditions must hold. The two frames after it let the screen take in the result.
        until("the bag's replies", [this] { return idle() && !waitLayerUp(); });
        frames(2);
    }
    bool waitLayerUp() const {
        // With no tab open there is nothing to wait for and the result is false, so
        // settleReplies() also works after the bag has been left.
        engine::Node* t = tab();
        engine::Node* sale = t ? t->getChildByTag(BagListTab::kTagPanel) : nullptr;
        return (t && t->getChildByTag(21000)) || (sale && sale->getChildByTag(21000));
    }

    PackageScene* bag() const { return find<PackageScene>(running(), {PackageScene::kTagLayer}); }
    // Null when no bag runs or its tab is missing; the helpers below pass this on as null, zero or
    // an empty result.
    BagListTab* tab() const { return bag() ? find<BagListTab>(bag(), {PackageScene::kTagTab}) : nullptr; }
    engine::Node* cells() const {
        auto* view = tab() ? find<engine::ScrollView>(tab(), {BagListTab::kTagScroll}) : nullptr;
        return view ? view->getContainer() : nullptr;
    }
    engine::Node* cell(int i) const { return cells() ? cells()->getChildByTag(10000 + i) : nullptr; }
    int cellCount() const { return cells() ? int(cells()->getChildren().size()) : 0; }
    int dots() const {
        // Counts tags from 4000 upward until one is missing: with 4000, 4001 and 4002 present the
        // result is 3, and a dot beyond a gap is not counted.
        int n = 0;
        while (tab() && tab()->getChildByTag(4000 + n)) ++n;
        return n;
    }
    // The item id the cell shows, 0 for an empty cell.
    uint32_t idInCell(int i) const {
        engine::Node* c = cell(i);
        const MSG_TOOLINFO_LIST* list = tab() ? tab()->cachedList() : nullptr;
        if (!c || !list) return 0;
        for (engine::Node* child : c->getChildren()) {
            // The item's node has z-order 1 and its index in the cached list as tag, so tag 2
            // means arrTool[2]. The sign is checked before the cast, since a negative tag would
            // turn into a huge index.
            const int index = child->getTag();
            if (child->getZOrder() == 1 && index >= 0 && size_t(index) < list->arrTool.size()) {
                return list->arrTool[size_t(index)].toolId;
            }
        }
        return 0;
    }
    // Runs up to shownCount() and not cellCount(), so cells beyond the shown items are left out. A
    // shown cell without an item node gives 0 in its place.
    std::vector<uint32_t> shownIds() const {
        std::vector<uint32_t> ids;
        for (int i = 0; i < (tab() ? tab()->shownCount() : 0); ++i) ids.push_back(idInCell(i));
        return ids;
    }
    // Joins the tags from the layer down to the button with slashes, the form of path that tap()
    // takes.
    std::string tabPath(int button) const {
        return std::to_string(PackageScene::kTagLayer) + "/" + std::to_string(PackageScene::kTagTab) + "/" +
               std::to_string(BagListTab::kTagMenu) + "/" + std::to_string(button);
    }
    // The panel's action button.
    void press(int button = BagListTab::kTagAction) {
        tap(tabPath(button));
        settleReplies();
    }
    // Copies the matching requests in the order the server holds them, so both their number and
    // their content can be checked.
    std::vector<Bytes> sent(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests()) {
            if (moretest::idOf(r) == id) out.push_back(r);
        }
        return out;
    }
    // Presses "确定" (or the confirm button) of the first dialog open anywhere.
    void tapDialogOk() {
        CCDialog* dialog = firstDialog(running());
        // The assertion leaves only this function; a calling test goes on after the failure unless
        // it checks for it.
        ASSERT_NE(dialog, nullptr);
        tapNode(find<engine::Node>(dialog, {CCDialog::kTagBackground, CCDialog::kTagMenu, CCDialog::kTagOk}));
        settleReplies();
    }
    // Searches depth first and tests a node before its children, so an outer dialog is found
    // before one nested in it.
    static CCDialog* firstDialog(engine::Node* node) {
        if (!node) return nullptr;
        if (auto* dialog = dynamic_cast<CCDialog*>(node)) return dialog;
        for (engine::Node* child : node->getChildren()) {
            if (CCDialog* found = firstDialog(child)) return found;
        }
        return nullptr;
    }
    std::vector<std::string> dialogs() const { return dialogTexts(); }

    // Keyed by the kind byte of request 22000; each pair is an item id and its count, which goes
    // out in 16 bits.
    std::map<unsigned, std::vector<std::pair<uint32_t, unsigned>>> lists;
    std::vector<std::pair<uint32_t, unsigned>> careerSkills;
    // Keyed by request id; an id without an entry answers 0.
    std::map<unsigned, unsigned> result;
    std::string titles = "[]";
};

}  // namespace bagtest
