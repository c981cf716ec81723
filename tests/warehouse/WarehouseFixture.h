/*
 * Plays the club's server for the warehouse tests and drives the client's screens against it. The
 * stock list is the server's whole state: answer() builds the replies from it and changes it when
 * a sale, a lock or a saved line-up is accepted. The tap and drag helpers act on the scene as a
 * player would and then wait for the replies, while the read helpers look at the built views, the
 * client's card cache or the stock, so a test can compare both sides. Cards should be put into the
 * stock before the warehouse is opened, because the client shows the list it fetched.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../lineup/LineupFixture.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/toolkit/CCSortLayer.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "team/CardStoreLayer.h"

namespace warehousetest {

using moretest::Bytes;

// One card of the test's server. Models: 101-112 the line-up's players
// (quality 1), 201 quality 3, 3001 the career player, 10001 an experience card.
struct Stock {
    // The tests fill this by position, so the field order matters: {105, 1, 0, 1, 1} is model 105,
    // colour 1, outside, level 1, locked. A new field belongs at the end.
    int model;
    int colour = 1;
    // 0 means outside the line-up. A saved line-up gives positions 1 to 14, one more than the
    // slot's index.
    int position = 0;
    int level = 1;
    int lock = 0;
    int division = 0;
    uint32_t id = 0;  // 0: given by the fixture
};

// The same amount is sent whatever was sold, so a test that finds it in the client knows it was
// read from the reply and not worked out from the cards.
constexpr uint32_t kSoldGold = 777777;

// The warehouse tab of the line-up scene against a loopback server that
// keeps the club's cards: it sells them (21001), locks them (21002) and
// saves line-ups (42000) as the game server would.
class WarehouseTest : public lineuptest::LineupTest {
public:
    void SetUp() override {
        LineupTest::SetUp();
        std::vector<std::pair<std::string, std::string>> models;
        auto model = [&](int id, int position, int quality, int type) {
            models.push_back({std::to_string(id),
                              "<key>p_pos</key><integer>" + std::to_string(position) +
                                  "</integer><key>s_pos</key><integer>0</integer><key>sameid</key><integer>" +
                                  std::to_string(id) + "</integer><key>quality</key><integer>" + std::to_string(quality) +
                                  "</integer><key>attack_r</key><integer>50</integer><key>defense_r</key><integer>50"
                                  "</integer><key>assist_r</key><integer>50</integer><key>type</key><integer>" +
                                  std::to_string(type) + "</integer><key>name</key><string>球员" + std::to_string(id) +
                                  "</string>"});
        };
        // The twelve ordinary models take their positions from the line-up tests' table, so model
        // 101 + i suits slot i.
        for (int i = 0; i < 12; ++i) model(101 + i, lineuptest::kPrimary[i], 1, 1);
        model(201, 3, 3, 1);
        model(3001, 1, 4, 255);
        model(10001, 1, 1, 2);
        addTable("PlayerModel.plist", models);
        addPicture("player_bg1.png", 880, 520);  // the chooser takes the touches over it
        addPicture("sort_btn_show.png", 160, 50);
        // Cards 0-4 start, 5 and 6 on the bench, the rest outside.
        for (int i = 0; i < 12; ++i) stock.push_back({101 + i, 1, i < 7 ? i + 1 : 0});
        // The tab layer builds the warehouse through this static hook, so it must be set before a
        // test presses the tab.
        LineupTabLayer::setWarehouse([](WarehouseFrame* frame) -> engine::Layer* { return CardStoreLayer::create(frame); });
    }
    // The hook is static and would outlive the test, so it is taken away again.
    void TearDown() override {
        LineupTest::TearDown();
        LineupTabLayer::setWarehouse(nullptr);
    }

    // Without an id of its own a card is known by its index: card 9 is kFirstId + 9. Such an id
    // moves with the index until fixIds() has run.
    uint32_t idOf(size_t i) const { return stock[i].id ? stock[i].id : lineuptest::kFirstId + uint32_t(i); }
    // The inverse of idOf(), by linear search; -1 when no card has that id.
    int placeOf(uint32_t id) const {
        for (size_t i = 0; i < stock.size(); ++i) {
            if (idOf(i) == id) return int(i);
        }
        return -1;
    }
    // Gives every card its id for good, so a sale keeps the others' ids.
    void fixIds() {
        // If card 9 were erased first, card 10 would slide to index 9 and answer to kFirstId + 9,
        // the id just sold.
        for (size_t i = 0; i < stock.size(); ++i) stock[i].id = idOf(i);
    }

    // Builds both card lists: placedOnly picks the cards, while the message id picks the fields
    // that end each entry. The fields have no names in the frame, so their order and width must
    // match what the client reads.
    Bytes stockFrame(unsigned id, bool placedOnly) const {
        FrameBuilder f{uint16_t(id)};
        std::vector<size_t> listed;
        for (size_t i = 0; i < stock.size(); ++i) {
            if (!placedOnly || stock[i].position != 0) listed.push_back(i);
        }
        // The count precedes the entries, which is why the indices are gathered first.
        f.u16(unsigned(listed.size()));
        for (size_t i : listed) {
            const Stock& c = stock[i];
            // The id comes from the index in the stock, not from the place in this frame, so both
            // lists give a card the same id.
            f.u32(idOf(i)).u16(unsigned(c.model)).u8(unsigned(c.colour)).u16(unsigned(c.level)).text8("0");
            f.u8(unsigned(c.position)).u8(unsigned(c.lock));
            // Eleven zero bytes hold the places of fields that Stock does not model.
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0);
            if (id == 20000) f.u8(unsigned(c.division));
            if (id == 11001) f.u16(10000).u16(0);
        }
        return f.frame();
    }
    // The card ids a 21001 or 21002 request carries, checked against its length.
    static std::vector<uint32_t> idsOf(const Bytes& request) {
        const Bytes p = moretest::payloadOf(request);
        std::vector<uint32_t> ids;
        if (p.size() < 2) return ids;
        // The count is big-endian: the bytes 0, 2 mean two ids, and the payload must then be 2 + 4
        // * 2 = 10 bytes long.
        const size_t n = size_t(p[0] << 8 | p[1]);
        EXPECT_EQ(p.size(), 2 + 4 * n) << "the count and the ids fill the frame";
        // Bounded by the payload as well as the count, so a wrong count fails the check above
        // without reading past the end.
        for (size_t k = 0; k < n && 2 + 4 * k + 4 <= p.size(); ++k) {
            const uint8_t* b = &p[2 + 4 * k];
            ids.push_back(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
        }
        return ids;
    }

    // Requests not handled here go on to the line-up fixture. A nonzero result[id] makes the
    // server refuse: the code is sent back and the stock stays as it was.
    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 20000) return stockFrame(20000, false);
        if (id == 11001) return stockFrame(11001, true);
        if (id == 21001) {
            if (result[21001] == 0) {
                // Must come before the first erase, while index and id still agree.
                fixIds();
                for (uint32_t card : idsOf(request)) {
                    const int at = placeOf(card);
                    if (at >= 0) stock.erase(stock.begin() + at);
                }
            }
            // The gold is in the reply even when the sale is refused, so the client has to look at
            // the result before taking it.
            return FrameBuilder(21001).u8(result[21001]).u32(kSoldGold).text16(titles).frame();
        }
        if (id == 21002) {
            if (result[21002] == 0) {
                const std::vector<uint32_t> ids = idsOf(request);
                // The request states the whole locked set, so a card it leaves out is unlocked,
                // and an empty set unlocks them all.
                for (size_t i = 0; i < stock.size(); ++i)
                    stock[i].lock = std::count(ids.begin(), ids.end(), idOf(i)) ? 1 : 0;
            }
            return FrameBuilder(21002).u8(result[21002]).frame();
        }
        // A refused save does not enter here; the line-up fixture answers it.
        if (id == 42000 && result[42000] == 0) {
            const Bytes payload = moretest::payloadOf(request);
            // The payload describes the full line-up, so a card it does not name must end up
            // outside.
            for (Stock& c : stock) c.position = 0;
            // Each slot is a four-byte card id: bytes 20 to 23 are slot 5 and give that card
            // position 6. A short payload ends the loop early.
            for (size_t p = 0; p < 14 && payload.size() >= 4 * (p + 1); ++p) {
                const uint32_t card = uint32_t(payload[4 * p] << 24 | payload[4 * p + 1] << 16 | payload[4 * p + 2] << 8 |
                                               payload[4 * p + 3]);
                if (placeOf(card) >= 0) stock[size_t(placeOf(card))].position = int(p + 1);
            }
            return FrameBuilder(42000).u8(0).text16(titles).frame();
        }
        return LineupTest::answer(id, request);
    }

    // The line-up scene, then its "球员" tab, loaded; a second call starts
    // again from a new scene and an empty card cache.
    void openWarehouse() {
        openLineup();
        pressFrame(1);
        settleWarehouse();
        // A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_NE(warehouse(), nullptr) << dump();
    }
    void settleWarehouse() {
        // The warehouse may be gone by now, for example after a dialog that leads to the hub, so a
        // null one counts as settled.
        until("the warehouse's replies", [this] {
            CardStoreLayer* w = warehouse();
            return idle() && !waiting() && !(w && w->getChildByTag(21000));
        });
        frames(3);
    }
    // Null when another tab or scene is showing, which tests also use as a check.
    CardStoreLayer* warehouse() const {
        return frame() ? dynamic_cast<CardStoreLayer*>(frame()->getChildByTag(LineupTabLayer::kTagWarehouse)) : nullptr;
    }
    engine::Node* content() const {
        return warehouse() && warehouse()->pScrollView ? warehouse()->pScrollView->getContainer() : nullptr;
    }
    // The index is the card's place in the fetched list, not in the sorted or filtered one. Null
    // when the card's view is not built.
    engine::Node* cardView(int index) const {
        return content() ? content()->getChildByTag(CardStoreLayer::kTagCard + index) : nullptr;
    }
    void pressStore(int tag) {
        tapNode(find<engine::Node>(warehouse(), {CardStoreLayer::kTagMenu, tag}));
        settleWarehouse();
        ASSERT_TRUE(play("wait 0.5\n"));  // a chooser slides in
    }
    PlayerExpLayer* chooser() const {
        return warehouse() ? dynamic_cast<PlayerExpLayer*>(warehouse()->getChildByTag(CardStoreLayer::kTagChooser)) : nullptr;
    }
    // Toggles the chooser's card of that list index, turning its pages to it.
    void toggle(int index) {
        PlayerExpLayer* p = chooser();
        ASSERT_NE(p, nullptr);
        const std::vector<int> shown = p->offeredIndices();
        const auto at = std::find(shown.begin(), shown.end(), index);
        ASSERT_NE(at, shown.end()) << index << " is not offered";
        // The page follows from the place among the offered cards, whose order can differ from the
        // list's.
        const int page = int(at - shown.begin()) / PlayerExpLayer::kCardsPerPage;
        // Dragging left leads to later pages. The limit of ten turns makes a page that never
        // arrives fail the check below and not hang the test.
        for (int turns = 0; p->iCurPage != page && turns < 10; ++turns) {
            const engine::Vec2 middle = p->pScrollView->convertToWorldSpace(engine::Vec2(400, 160));
            touch(middle, middle + engine::Vec2(p->iCurPage < page ? -300.f : 300.f, 0));
            ASSERT_TRUE(play("wait 1\n"));
        }
        ASSERT_EQ(p->iCurPage, page);
        // The cell's tag uses the list index again, not its place on the page.
        engine::Node* cell = p->pScrollView->getContainer()->getChildByTag(PlayerExpLayer::kTagCard + index);
        ASSERT_NE(cell, nullptr) << index;
        tapNode(cell);
        frames(2);

    }
    void confirmChooser() {
        PlayerExpLayer* p = chooser();
        ASSERT_NE(p, nullptr);
        tapNode(find<engine::Node>(p, {PlayerExpLayer::kTagMenu, PlayerExpLayer::kTagConfirm}));
        ASSERT_TRUE(play("wait 1\n"));  // the chooser slides out
        settleWarehouse();
    }
    void tapDialog(int button) {
        CCDialog* dialog = firstDialog(running());
        ASSERT_NE(dialog, nullptr) << dump();
        tapNode(find<engine::Node>(dialog, {CCDialog::kTagBackground, CCDialog::kTagMenu, button}));
        settleWarehouse();
        frames(3);
    }
    // Drags the warehouse's list one page left (or right).
    void turnPage(int direction) {
        // Positive goes to the next page: the drag runs 300 to the left from a point inside the
        // list.
        const engine::Vec2 middle = warehouse()->pScrollView->convertToWorldSpace(engine::Vec2(400, 200));
        touch(middle, middle + engine::Vec2(direction > 0 ? -300.f : 300.f, 0));
        ASSERT_TRUE(play("wait 1\n"));
    }
    // Looks at direct children only and compares the end of the texture key, which may have a
    // folder in front. A null node gives false, so false alone does not prove that the card's view
    // exists.
    static bool hasPicture(engine::Node* node, const std::string& file) {
        if (!node) return false;
        for (engine::Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            const std::string key = sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
            if (key.size() >= file.size() && key.compare(key.size() - file.size(), file.size(), file) == 0) return true;
        }
        return false;
    }
    // Returns a text even when the label is missing, so the comparison fails with a readable
    // message.
    std::string label(int tag) const {
        auto* l = warehouse() ? dynamic_cast<engine::TextLabel*>(warehouse()->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    // The client's side, in the order the server listed the cards, so it can be compared index by
    // index with serverLocks(). Empty when nothing is cached.
    std::vector<int> cachedLocks() const {
        std::vector<int> out;
        if (const MSG_CARDINFO_LIST* list = GameApp::getInstance()->allCardList.get())
            for (const auto& c : list->arrCard) out.push_back(c.bLock);
        return out;
    }
    std::vector<int> serverPositionsOfStock() const {
        std::vector<int> out;
        for (const Stock& c : stock) out.push_back(c.position);
        return out;
    }
    std::vector<int> serverLocks() const {
        std::vector<int> out;
        for (const Stock& c : stock) out.push_back(c.lock);
        return out;
    }

    // Reply 20000 lists every card in this order, so an index here is also the list index that the
    // views, choosers and tests use.
    std::vector<Stock> stock;
};

}  // namespace warehousetest
