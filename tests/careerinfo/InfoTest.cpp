/*
 * Tests the tabbed container and its information page against scripted 55039 replies. The
 * container tests open it through each creator and check tabs, first page and closing; the page
 * tests feed a record, then compare labels, slots and the request sent. Replies have to be set
 * before the screen opens, because it asks as it comes up. Later checks read the nodes through the
 * fixture's lookups, and taps go through the played touch script.
 */
#include "InfoFixture.h"

#include "app/GameConstants.h"
#include "net/SocketClient.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "widgets/ProgressNode.h"

namespace {

using namespace infotest;

// A 55039 reply: the career player (or none), the lineup cards, the league tier and VIP.
Bytes roleInfoFrame(bool player, const std::vector<WireCard>& cards, int tier, int vip) {
    FrameBuilder b(55039);
    // A zero role id ends the record: no cards, tier or VIP follow, so those arguments have no
    // effect here.
    if (!player) return b.u32(0).frame();
    writeCareerPlayer(b, 2, "阿龙");
    // The count must equal the number of cards written after it, or the tier and VIP bytes would
    // be read from the wrong place.
    b.u8(0).u16(unsigned(cards.size()));
    for (const WireCard& c : cards) writeCard(b, 55039, c);
    return b.u32(0).u8(unsigned(tier)).u8(unsigned(vip)).frame();
}

WireCard lineCard(uint32_t id, int slot) {
    WireCard c = playerCard();
    c.cardId = id;
    // The slot number travels in bUsed; 1 to 5 name a position, and 0 means the card is not in the
    // lineup.
    c.bUsed = uint8_t(slot);
    c.tags.clear();
    return c;
}

class ContainerTest : public InfoTest {};

// Each way in has its tabs and its way out.
TEST_F(ContainerTest, TabsAndCloseFollowTheCreator) {
    GameApp::getInstance()->careerModeFlag = 1;  // 1027 is the career hub
    reply(55039, roleInfoFrame(false, {}, 0, 0));
    reply(46023, FrameBuilder(46023).text8("").u8(1).u16(0).bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes({0, 0, 0, 0, 0}).frame());
    reply(55040, FrameBuilder(55040).text8("").u8(1).u32(0).u16(0).bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes({0, 0, 0, 0, 0}).frame());
    struct Case {
        const char* name;
        std::function<void()> openIt;
        std::vector<std::string> captions;
        bool overlay;
        int period;
    };
    // The creator decides the tabs: three for the own player, two for another club's, one for a
    // national period. A national period of 0 is raised to 1, so period() stays 0 only for the
    // first two.
    const std::vector<Case> cases = {
        {"own scene", [this] { open(CareerInfoTabLayer::scene()); frames(30); settle(); }, {"信息", "统计", "VIP"}, false, 0},
        {"another club's player", [this] { openOverlay(CareerInfoTabLayer::createWithOther(77)); }, {"信息", "统计"}, true, 0},
        {"a national period 0", [this] { openOverlay(CareerInfoTabLayer::createWithNationalID(77, 0, 0)); }, {"统计"}, true, 1},
        {"a national period 3", [this] { openOverlay(CareerInfoTabLayer::createWithNationalID(77, 3, -2)); }, {"统计"}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.openIt();
        ASSERT_NE(container(), nullptr) << dump();
        EXPECT_EQ(container()->tabCount(), int(c.captions.size()));
        EXPECT_EQ(container()->period(), c.period);
        engine::Node* menu = container()->getChildByTag(CareerInfoTabLayer::kTagMenu);
        for (size_t i = 0; i < c.captions.size(); ++i) {
            // Tabs are tagged from 0 in order, so the tag after the last caption must find
            // nothing.
            auto* tab = dynamic_cast<MyMenuItem*>(menu->getChildByTag(int(i)));
            ASSERT_NE(tab, nullptr);
            auto* caption = dynamic_cast<engine::TextLabel*>(tab->getChildByTag(MyMenuItem::kTagCaption));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->getString(), c.captions[i]);
        }
        EXPECT_EQ(menu->getChildByTag(int(c.captions.size())), nullptr);
        // The first page: the information, or the statistics alone for a period.
        EXPECT_EQ(page()->describe(), std::string(c.period > 0 ? "CareerCountScene" : "CareerInfoScene"));
        // The tap by path is tried in every case, but only the own scene has to succeed with it.
        ASSERT_TRUE(play("tap 10000/" + std::to_string(CareerInfoTabLayer::kTagMenu) + "/" +
                         std::to_string(CareerInfoTabLayer::kTagClose) + "\nframes 3\n") ||
                    c.overlay);
        if (c.overlay) {
            // The overlay is not under tag 10000: press its close by place.
            if (container()) {
                engine::Node* close = container()->getChildByTag(CareerInfoTabLayer::kTagMenu)->getChildByTag(CareerInfoTabLayer::kTagClose);
                // Half the content size is the button's centre in its own space; the conversion
                // turns it into a screen point for the touch script.
                const engine::Vec2 at = close->convertToWorldSpace(engine::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
                const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
                ASSERT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nframes 2\n"));
            }
            // Closing an overlay removes only the container from the scene, while closing the own
            // scene has to lead back to the hub.
            EXPECT_EQ(container(), nullptr) << dump();
        } else {
            EXPECT_TRUE(atHub()) << dump();
        }
        settle();
    }
}

// The tab buttons switch pages; the current one again changes nothing.
TEST_F(ContainerTest, TabsSwitchPages) {
    reply(55039, roleInfoFrame(false, {}, 0, 0));
    reply(55040, FrameBuilder(55040).text8("").u8(1).u32(0).u16(0).bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes({0, 0, 0, 0, 0}).frame());
    open(CareerInfoTabLayer::scene());
    frames(30);
    settle();
    // The list ends with tab 0 twice: the second press hits the tab already selected and must
    // leave both the index and the page as they were.
    for (const auto& [tab, page] : std::vector<std::pair<int, std::string>>{
             {1, "CareerCountScene"}, {2, "CareerVIPScene"}, {0, "CareerInfoScene"}, {0, "CareerInfoScene"}}) {
        ASSERT_TRUE(play("tap 10000/1001/" + std::to_string(tab) + "\nframes 2\n")) << dump();
        settle();
        EXPECT_EQ(container()->currentTab(), tab);
        // The loop variable page hides the fixture's page(), hence the explicit this.
        EXPECT_EQ(this->page()->describe(), page);
    }
}

class InfoPageTest : public InfoTest {
protected:
    void openPage(const Bytes& frame) {
        reply(55039, frame);
        open(CareerInfoTabLayer::scene());
        frames(30);
        settle();
        // A failed assertion here only leaves this helper; the calling test goes on.
        ASSERT_NE(dynamic_cast<CareerInfoScene*>(page()), nullptr) << dump();
    }
    // What slot i shows: its position name and the model name, or "" for an empty one.
    std::string slotShows(int i) const {
        engine::Node* slot = pageBackground()->getChildByTag(CareerInfoScene::kTagFirstSlot + i);
        if (!slot) return "(none)";
        auto* name = dynamic_cast<engine::TextLabel*>(slot->getChildByTag(CareerInfoScene::kTagSlotName));
        // The name label alone decides whether a slot counts as filled. Its text is not part of
        // the result.
        if (!name) return "";
        std::string position;
        for (engine::Node* child : slot->getChildren()) {
            auto* l = dynamic_cast<engine::TextLabel*>(child);
            // The position label is the one without a tag, which is how it is told apart from the
            // model name.
            if (l && l->getTag() == engine::kInvalidTag) position = l->getString();
        }
        // The part after the bar is 1 when the slot has a card picture and 0 when it has none, so
        // "控卫|1" is a point guard with his picture.
        return position + "|" + std::to_string(slot->getChildByTag(CareerInfoScene::kTagSlotCard) != nullptr);
    }
};

// The page from the server's record: labels, league and VIP, the four slots.
TEST_F(InfoPageTest, TheRecordFillsThePage) {
    struct Case {
        const char* name;
        Bytes frame;
        const char* player;
        const char* league;
        bool vipBadge;
        std::vector<std::string> slots;
    };
    // Slots fill in the order the cards arrive, and bUsed only picks the position name. In the
    // last case the cards carry 0, 7, 3 and 1: the first slot stays empty, the second has a card
    // but no position name, the third shows 小前 and the fourth 控卫. Tier 5 in that case shows the
    // league name at index 3. The badge appears for VIP 1 and 4 but not for 0.
    const std::vector<Case> cases = {
        {"four cards", roleInfoFrame(true, {lineCard(1, 1), lineCard(2, 2), lineCard(3, 4), lineCard(4, 5)}, 2, 4), "阿龙",
         arrLeagueName[2], true, {"控卫|1", "分卫|1", "大前|1", "中锋|1"}},
        {"no career player", roleInfoFrame(false, {}, 0, 0), "", "无", false, {"", "", "", ""}},
        {"two cards", roleInfoFrame(true, {lineCard(1, 1), lineCard(2, 2)}, 0, 1), "阿龙", arrLeagueName[0], true,
         {"控卫|1", "分卫|1", "", ""}},
        {"slots 0 and 7", roleInfoFrame(true, {lineCard(1, 0), lineCard(2, 7), lineCard(3, 3), lineCard(4, 1)}, 5, 0),
         "阿龙", arrLeagueName[3], false, {"", "|1", "小前|1", "控卫|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(c.frame);
        // Without a player the name label still exists with empty text; a missing label would read
        // "(none)".
        EXPECT_EQ(pageText(CareerInfoScene::kTagName), std::string(*c.player ? c.player : ""));
        if (*c.player) {
            EXPECT_EQ(pageText(CareerInfoScene::kTagLevel), "7");
            EXPECT_EQ(pageText(CareerInfoScene::kTagLeague), c.league);
            // No player table here: his model has no position, which shows as none.
            EXPECT_EQ(pageText(CareerInfoScene::kTagPosition), "无");
            // No experience table here: the level needs nothing, and the bar shows 0 rather than dividing by it.
            auto* bar = dynamic_cast<engine::ProgressNode*>(pageBackground()->getChildByTag(CareerInfoScene::kTagExpBar));
            ASSERT_NE(bar, nullptr);
            EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
        }
        EXPECT_EQ(pageBackground()->getChildByTag(CareerInfoScene::kTagVip) != nullptr, c.vipBadge);
        for (int i = 0; i < CareerInfoScene::kSlots; ++i) EXPECT_EQ(slotShows(i), c.slots[size_t(i)]) << "slot " << i;
        // 55039 carries the session key and the role id 0 for the own player.
        const Bytes last = sentOf(55039).back();
        ASSERT_EQ(last.size(), kPayloadAt + 4);
        // The parentheses matter: Bytes(4, 0) is four zero bytes, while braces would give the two
        // bytes 4 and 0.
        EXPECT_EQ(Bytes(last.begin() + long(kPayloadAt), last.end()), Bytes(4, 0));
    }
}

// A tap on a card opens its detail; an empty slot nothing; the figure his own.
TEST_F(InfoPageTest, TapsOpenTheDetailOfWhatWasTapped) {
    // The first card has bUsed 0 and leaves slot 0 empty; the second fills slot 1.
    openPage(roleInfoFrame(true, {lineCard(1, 0), lineCard(2, 2)}, 1, 0));
    // Details are added as children of the page, so counting them there shows whether a tap opened
    // one.
    auto details = [this] {
        int n = 0;
        for (engine::Node* child : page()->getChildren()) n += dynamic_cast<PlayerCardDetailListLayerNew*>(child) != nullptr;
        return n;
    };
    auto centreOf = [this](int tag) {
        engine::Node* n = pageBackground()->getChildByTag(tag);
        // The bounds are in the parent's space, here the page background, which is the space
        // tapInPage expects.
        const engine::Rect r = n->bounds();
        return engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    };
    tapInPage(centreOf(CareerInfoScene::kTagFirstSlot));  // slot 0: iCareerUsed 0
    EXPECT_EQ(details(), 0);
    tapInPage(centreOf(CareerInfoScene::kTagFirstSlot + 1));
    EXPECT_EQ(details(), 1);
    // The figure opens the career player's own detail.
    for (engine::Node* child : page()->getChildren()) {
        if (dynamic_cast<PlayerCardDetailListLayerNew*>(child)) child->removeFromParent();
    }
    frames(2);
    engine::Node* figure = pageBackground()->getChildByTag(CareerInfoScene::kTagFigure);
    ASSERT_NE(figure, nullptr);
    const engine::Rect r = figure->bounds();
    // Five units in from the left edge at half height, a point on the figure that the slots leave
    // free.
    const engine::Vec2 onFigure(r.origin.x + 5, r.origin.y + r.size.height / 2);
    for (int i = 0; i < CareerInfoScene::kSlots; ++i) {
        // If a slot covered this point, the tap could open a card's detail and the count below
        // would prove nothing about the figure.
        ASSERT_FALSE(pageBackground()->getChildByTag(CareerInfoScene::kTagFirstSlot + i)->bounds().containsPoint(onFigure));
    }
    tapInPage(onFigure);
    // One and not two, since the card's detail was taken away before this tap.
    EXPECT_EQ(details(), 1);
}

// Another club's player is asked for by his id.
TEST_F(InfoPageTest, AnotherPlayerIsAskedForByHisId) {
    reply(55039, roleInfoFrame(true, {}, 0, 0));
    // An id with the top bit set shows that it reaches the wire as unsigned, high byte first.
    openOverlay(CareerInfoTabLayer::createWithOther(0x80000001u));
    const Bytes last = sentOf(55039).back();
    ASSERT_EQ(last.size(), kPayloadAt + 4);
    EXPECT_EQ(Bytes(last.begin() + long(kPayloadAt), last.end()), (Bytes{0x80, 0, 0, 1}));
}

}  // namespace
