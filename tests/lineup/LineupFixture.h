/*
 * Runs the line-up screens against a small test server, so that tests press real buttons and then
 * compare both ends. The server's state is `cards`: card requests are answered from it, and an
 * accepted save writes the sent positions back. A test may change `cards` or `result` first, calls
 * openLineup, then uses the press and tick helpers, which tap a node and let the screen settle.
 * Afterwards serverPositions shows what was saved and cachedPositions what the client holds, both
 * by list place.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../bag/BagFixture.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "public/cards/PlayerSelectLayer.h"
#include "team/BenchSelectLayer.h"
#include "team/LineupLayer.h"
#include "team/LineupTabLayer.h"
#include "widgets/ScrollView.h"

namespace lineuptest {

using moretest::Bytes;

// One card the test's server holds: model 101 + its place, colour, position.
struct Card {
    int colour;
    // 0 is outside the line-up; 1-5 are the starters, 6-10 the bench, 11-14 the camp. A save frame
    // lists its card ids in this order.
    int position;
    int division = 0;  // given to the club dungeon
    int model = 0;     // 0: 101 + its place
};

// Twelve cards over small tables. Model 101 + i plays the position of
// kPositions[i] (and its second one); colour c earns c x 100 against the
// level-1 cap of 2000; models 101 and 112 are one player ("sameid" 1).
const int kPrimary[] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 1};
// Slots count from 1, so a 0 here matches none. Models 102 and 104 play 2 and 4 in opposite order,
// so they can swap slots.
const int kSecondary[] = {2, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
const int kSame[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1};
// A card's id is this plus its place in `cards`: place 5 is 705. Starting above 0 keeps the ids
// apart from the 0 of an empty slot.
constexpr uint32_t kFirstId = 700;
constexpr int kPastTheGuide = 10;

class LineupTest : public bagtest::BagTest {
public:
    void SetUp() override {
        BagTest::SetUp();
        GameApp::getInstance()->roleInfo->iLevel = 1;
        // The lesson blocks other buttons, so tests start outside it; the lesson's own test sets
        // guideStep again before it opens the scene.
        GameApp::getInstance()->guideStep = kPastTheGuide;
        std::vector<std::pair<std::string, std::string>> models, colours;
        for (int i = 0; i < 12; ++i) {
            models.push_back({std::to_string(101 + i),
                              "<key>p_pos</key><integer>" + std::to_string(kPrimary[i]) + "</integer><key>s_pos</key><integer>" +
                                  std::to_string(kSecondary[i]) + "</integer><key>sameid</key><integer>" +
                                  std::to_string(kSame[i]) +
                                  "</integer><key>quality</key><integer>1</integer><key>attack_r</key><integer>50</integer>"
                                  "<key>defense_r</key><integer>50</integer><key>assist_r</key><integer>50</integer>"
                                  "<key>type</key><integer>1</integer><key>name</key><string>球员" +
                                  std::to_string(i) + "</string>"});
        }
        // The default cards have colour 1, so the seven placed ones earn 7 x 100 = 700 and the cap
        // stays out of the way.
        for (int c = 1; c <= 7; ++c) {
            colours.push_back({std::to_string(c), "<key>salary</key><integer>" + std::to_string(c * 100) +
                                                      "</integer><key>attack_Max</key><integer>1000</integer>"
                                                      "<key>defense_Max</key><integer>1000</integer>"
                                                      "<key>assist_Max</key><integer>1000</integer>"});
        }
        addTable("PlayerModel.plist", models);
        addTable("PlayerColorProperty.plist", colours);
        addPicture("renwukuang_1.png", 120, 150);
        addPicture("renwukuang_3.png", 170, 240);
        addPicture("mainforce_bg.png", 130, 230);
        addPicture("btn_add.png", 100, 185);
        addPicture("btn_yellow.png", 160, 60);
        addPicture("btn_green.png", 160, 60);
        addPicture("btn_close.png", 60, 60);
        // Cards 0-4 start, 5 and 6 on the bench, the rest outside.
        for (int i = 0; i < 12; ++i) cards.push_back({1, i < 7 ? i + 1 : 0});
    }

    // Serves both card replies, the whole list for 20000 and the placed cards for 11001; the
    // records differ only in their last fields.
    Bytes cardFrame(unsigned id, bool placedOnly) const {
        FrameBuilder f{uint16_t(id)};
        // The count goes out before the records, so the filter runs first. It keeps places, not
        // copies, because id and default model come from the place: place 10 is card 710, model
        // 111, even as the sixth record.
        std::vector<size_t> listed;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (!placedOnly || cards[i].position != 0) listed.push_back(i);
        }
        f.u16(unsigned(listed.size()));
        for (size_t i : listed) {
            const unsigned model = cards[i].model ? unsigned(cards[i].model) : unsigned(101 + i);
            f.u32(kFirstId + unsigned(i)).u16(model).u8(unsigned(cards[i].colour));
            f.u16(1).text8("0").u8(unsigned(cards[i].position)).u8(0);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0);
            if (id == 20000) f.u8(unsigned(cards[i].division));
            if (id == 11001) f.u16(10000).u16(0);
        }
        return f.frame();
    }

    Bytes answer(unsigned id, const Bytes& request) override {
        if (id == 20000) return cardFrame(20000, false);
        if (id == 11001) return cardFrame(11001, true);
        if (id == 54000) return FrameBuilder(54000).u32(0).frame();
        // The lesson's save, 12003, is handled as an ordinary one: it obeys result[42000] and gets
        // a 42000 reply. With a result other than 0, `cards` stays as it was.
        if (id == 42000 || id == 12003) {
            if (result[42000] == 0) {
                // What the server keeps: the positions of the frame.
                const Bytes payload = moretest::payloadOf(request);
                // A card the frame leaves out has to end up outside, so the old positions go
                // first.
                for (Card& c : cards) c.position = 0;
                for (size_t p = 0; p < 14 && payload.size() >= 4 * (p + 1); ++p) {
                    const unsigned cardId = unsigned(payload[4 * p] << 24 | payload[4 * p + 1] << 16 |
                                                     payload[4 * p + 2] << 8 | payload[4 * p + 3]);
                    // Id 705 as the sixth entry gives p = 5, so cards[5].position becomes 6. The 0
                    // of an empty slot lies below kFirstId and is skipped.
                    if (cardId >= kFirstId && cardId < kFirstId + cards.size()) cards[cardId - kFirstId].position = int(p + 1);
                }
            }
            return FrameBuilder(42000).u8(result[42000]).text16(titles).frame();
        }
        if (id == 46002) return FrameBuilder(46002).u8(result[46002]).frame();
        return BagTest::answer(id, request);
    }

    // The normal line-up scene from the start, loaded.
    // A second call starts again from a new scene and an empty card cache.
    void openLineup(engine::Scene* (*make)() = &LineupTabLayer::scene) {
        // The cached list has to go before make() builds the next scene, which could otherwise
        // start from the last one's positions.
        if (runner) {
            GameApp::getInstance()->cleanCardList();
            engine::Director::getInstance()->replaceScene(make());
            frames(1);
            settle();
        } else {
            open([make] { return make(); });
        }
        settleLineup();
    }
    size_t count(unsigned id) const { return sent(id).size(); }
    void settleLineup() {
        until("the line-up's replies", [this] { return idle() && !waiting(); });
        frames(3);
    }
    // A wait layer has tag 21000 and may hang on the frame or on the editor, so both are asked.
    bool waiting() const {
        LineupTabLayer* f = frame();
        LineupLayer* e = editor();
        return (f && f->getChildByTag(21000)) || (e && e->getChildByTag(21000));
    }

    // Looked up on each call, since tests replace and leave scenes. It is null once the frame is
    // gone, and then editor(), slots() and picker() are null too.
    LineupTabLayer* frame() const { return findInScene<LineupTabLayer>({LineupTabLayer::kTagLayer}); }
    LineupLayer* editor() const { return frame() ? frame()->editor() : nullptr; }
    engine::Node* slots() const {
        LineupLayer* e = editor();
        return e && e->pScrollView ? e->pScrollView->getContainer() : nullptr;
    }
    engine::Node* slotButton(int tag) const {
        engine::Node* menu = slots() ? slots()->getChildByTag(LineupLayer::kTagSlotMenu) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Presses a slot button (on the camp page the view is dragged there first).
    void pressSlot(int tag) {
        tapNode(slotButton(tag));
        settleLineup();
        // A failed ASSERT returns from this helper only, so the calling test still goes on.
        ASSERT_TRUE(play("wait 0.5\n"));  // a picker slides in
    }
    void pressEditor(int tag) {
        tapNode(find<engine::Node>(editor(), {LineupLayer::kTagButtonMenu, tag}));
        settleLineup();
    }
    void pressFrame(int tag) {
        tapNode(find<engine::Node>(frame(), {LineupTabLayer::kTagMenu, tag}));
        settleLineup();
    }
    engine::Node* picker() const { return editor() ? editor()->getChildByTag(LineupLayer::kTagPicker) : nullptr; }
    BenchSelectLayer* benchPicker() const { return dynamic_cast<BenchSelectLayer*>(picker()); }
    // Taps the picker's card of that list index (on its current page).
    void tickCard(int index) {
        BenchSelectLayer* p = benchPicker();
        ASSERT_NE(p, nullptr);
        const std::vector<int> shown = p->shownIndices();
        const auto at = std::find(shown.begin(), shown.end(), index);
        ASSERT_NE(at, shown.end()) << index << " is not listed";
        // The page follows from the card's place among those shown, while its tag below uses the
        // list index.
        const int page = int(at - shown.begin()) / BenchSelectLayer::kCardsPerPage;
        // Drags the list a page at a time to the card's page.
        for (int turns = 0; p->iCurPage != page && turns < 10; ++turns) {
            // A leftward drag leads to a later page. iCurPage is read again after each drag, and
            // ten turns bound the loop; the ASSERT below then reports a page that was not reached.
            const engine::Vec2 middle = p->pScrollView->convertToWorldSpace(engine::Vec2(400, 300));
            const float step = p->iCurPage < page ? -300.f : 300.f;
            touch(middle, middle + engine::Vec2(step, 0));
            ASSERT_TRUE(play("wait 1\n"));
        }
        ASSERT_EQ(p->iCurPage, page);
        tapNode(p->pScrollView->getContainer()->getChildByTag(BenchSelectLayer::kTagCard + index));
        frames(2);
    }
    void pressPicker(int tag) {
        BenchSelectLayer* p = benchPicker();
        ASSERT_NE(p, nullptr);
        tapNode(find<engine::Node>(p, {BenchSelectLayer::kTagMenu, tag}));
        ASSERT_TRUE(play("wait 0.5\n"));
    }
    // Drags the slot view one page left, to the camp.
    void toCampPage() {
        engine::ScrollView* view = editor()->pScrollView;
        // Above the slots: nothing there takes the touch from the view.
        const engine::Vec2 middle = view->convertToWorldSpace(engine::Vec2(425, 405));
        touch(middle, middle - engine::Vec2(300, 0));
        ASSERT_TRUE(play("wait 1\n"));
        ASSERT_EQ(editor()->iCurPage, 1);
    }
    // The positions of the client's cached cards by list place.
    static std::vector<int> cachedPositions() {
        std::vector<int> out;
        const MSG_CARDINFO_LIST* list = GameApp::getInstance()->allCardList.get();
        if (list) {
            for (const auto& c : list->arrCard) out.push_back(c.bUsed);
        }
        return out;
    }
    std::vector<int> serverPositions() const {
        std::vector<int> out;
        for (const Card& c : cards) out.push_back(c.position);
        return out;
    }

    // The place is a card's identity, so a test may edit entries but not reorder them.
    std::vector<Card> cards;
};

}  // namespace lineuptest
