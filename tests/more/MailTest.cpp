/*
 * Runs the mail screen against a loopback server that plays the game's side: it hands out the mail
 * list, takes the report of read mails and answers claims. A test fills in mails, claimResult and
 * titles, opens the screen, and then checks what is on show or which requests the server got. The
 * answers are made from those members when a request arrives, so they have to be set before
 * openMail() or claim(). Account figures and bag lists live in the GameApp singleton, where a
 * claim's effects are read back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MoreFixture.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "more/MailItem.h"
#include "more/MailScene.h"
#include "more/SystemMailLayer.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/cards/PlayerCardItem.h"
#include "widgets/ScrollView.h"
#include "sprite/Texture.h"

namespace {

using moretest::Bytes;
using moretest::MoreTest;

// Filled by position in the tests, so the order of the fields matters: {12, 0, 1, 100} is mail 12
// in state 0, of kind 1, with 100 gold. Fields left out stay 0, which makes {11} a plain mail
// without rewards.
struct Mail {
    uint32_t id;
    unsigned state = 0;
    unsigned kind = 0;
    unsigned gold = 0;
    unsigned diamonds = 0;
    unsigned item1 = 0, count1 = 0, item2 = 0, count2 = 0;
};

Bytes mailFrame(const std::vector<Mail>& mails) {
    FrameBuilder f(32001);
    // The count goes out as one byte, so a frame can hold at most 255 mails. The calls below
    // follow the order of the fields on the wire and cannot be rearranged.
    f.u8(unsigned(mails.size()));
    for (const Mail& m : mails) {
        f.u32(m.id).u8(0).u8(m.state).u32(1700000000).text8("").text8("标题" + std::to_string(m.id)).text8("内容");
        f.u8(m.kind).u32(m.gold).u32(m.diamonds).u32(m.item1).u16(m.count1).u32(m.item2).u16(m.count2);
    }
    return f.frame();
}

std::vector<Mail> plainMails(int n) {
    std::vector<Mail> out;
    for (int i = 0; i < n; ++i) out.push_back({uint32_t(i + 1)});
    return out;
}

class MailTest : public MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        addTable("Tool.plist", {{"7", "<key>id</key><integer>7</integer><key>type</key><integer>8</integer>"
                                      "<key>effects</key><integer>101</integer>"},
                                {"9", "<key>id</key><integer>9</integer><key>type</key><integer>1</integer>"}});
        // Known starting figures, 1000 gold and 50 diamonds, let the tests work out the totals
        // after a claim.
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iMoney = 1000;
        role->iDiamond = 50;
        GameApp::getInstance()->roleInfo = std::move(role);
        serve([this](unsigned id, const Bytes&) {
            if (id == 32001) return mailFrame(mails);
            if (id == 32003) return FrameBuilder(32003).u8(claimResult).text16(titles).frame();
            return FrameBuilder(uint16_t(id)).u8(0).frame();
        });
    }

    MailScene* screen() const { return childOf<MailScene>(running()); }
    SystemMailLayer* list() const { return find<SystemMailLayer>(screen(), {MailScene::kTagContent}); }
    engine::Node* content() const {
        auto* view = find<engine::ScrollView>(list(), {SystemMailLayer::kTagScroll});
        return view ? view->getContainer() : nullptr;
    }
    void openMail() {
        open([] { return MailScene::scene(); });
        // The list has to be there and no request in flight, so that a test that counts requests
        // does not look while one is still under way.
        until("the mail list", [this] { return list()->mailList() != nullptr && idle(); });
        frames(2);
    }
    std::vector<uint32_t> built() const {
        std::vector<uint32_t> ids;
        for (engine::Node* child : content()->getChildren()) {
            if (auto* item = dynamic_cast<MailItem*>(child)) ids.push_back(item->mail()->iMailId);
        }
        return ids;
    }
    std::string pageLabel() const {
        auto* label = find<engine::TextLabel>(list(), {SystemMailLayer::kTagPageLabel});
        return label ? label->getString() : "(none)";
    }
    std::vector<Bytes> sent(unsigned id) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests()) {
            if (moretest::idOf(r) == id) out.push_back(r);
        }
        return out;
    }
    void claim(uint32_t id) {
        // Only a mail whose page has been built has a view. The wait layer of a claim hangs on the
        // screen, not on the list, and its going marks the answer as handled.
        MailItem* item = list()->mailView(id);
        ASSERT_NE(item, nullptr);
        tapNode(find<engine::Node>(item, {MailItem::kTagMenu, MailItem::kTagClaim}));
        until("the claim's answer", [this] { return !screen()->getChildByTag(21000) && idle(); });
    }
    int children(engine::Node* of, const char* cls) const {
        int n = 0;
        for (engine::Node* c : of->getChildren()) n += std::string(c->describe()) == cls;
        return n;
    }

    std::vector<Mail> mails;
    unsigned claimResult = 0;
    std::string titles = "[]";
};

TEST_F(MailTest, SevenMailsMakeThreePagesBuiltAsTheyComeIntoView) {
    // Three mails go to a page: 1 to 3, 4 to 6 and 7 alone. The first page is built together with
    // the next, hence six views, and the swipe to page two builds the third.
    mails = plainMails(7);
    openMail();
    EXPECT_EQ(pageLabel(), "1/3");
    EXPECT_EQ(built(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    touch(engine::Vec2(700, 300), engine::Vec2(200, 300));
    settle();
    settle();
    EXPECT_EQ(built(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pageLabel(), "2/3");
}

TEST_F(MailTest, OnlyThePlainMailsAreReportedReadAndOnlyRewardsHaveAButton) {
    // Mails 11 and 4294967280 are of kind 0 and go into a single report; mail 12 carries gold and
    // is left out of it. The large id tries the unsigned wrap: 4294967280 + 10000 comes to 9984 in
    // 32 bits.
    mails = {{11}, {12, 0, 1, 100}, {0xFFFFFFF0u}};
    openMail();
    const std::vector<Bytes> read = sent(32002);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(moretest::payloadOf(read[0]), FrameBuilder(0).u32(11).u32(0xFFFFFFF0u).payload());
    for (uint32_t id : {11u, 0xFFFFFFF0u}) {
        ASSERT_NE(list()->mailView(id), nullptr) << id;
        EXPECT_EQ(find<engine::Node>(list()->mailView(id), {MailItem::kTagMenu, MailItem::kTagClaim}), nullptr);
    }
    // The view tag of the last one wraps around in unsigned arithmetic.
    EXPECT_EQ(list()->mailView(0xFFFFFFF0u)->getTag(), int32_t(uint32_t(0xFFFFFFF0u + 10000u)));
    EXPECT_NE(find<engine::Node>(list()->mailView(12), {MailItem::kTagMenu, MailItem::kTagClaim}), nullptr);
}

TEST_F(MailTest, AClaimCreditsGoldAndDiamondsAndStampsTheMail) {
    mails = {{21, 1, 1, 100, 20}};
    openMail();
    // The pointer is taken before the claim and used after it, so the claim has to change this
    // view in place: the button goes and the stamp comes.
    MailItem* item = list()->mailView(21);
    EXPECT_TRUE(shows("+100"));
    EXPECT_TRUE(shows("+20"));
    claim(21);

    EXPECT_EQ(GameApp::getInstance()->getMoney(), 1100);
    EXPECT_EQ(GameApp::getInstance()->getDiamond(), 70);
    EXPECT_EQ(find<engine::Node>(item, {MailItem::kTagMenu, MailItem::kTagClaim}), nullptr);
    EXPECT_NE(item->getChildByTag(MailItem::kTagStamp), nullptr);
    ASSERT_EQ(sent(32003).size(), 1u);
    EXPECT_EQ(moretest::payloadOf(sent(32003)[0]), FrameBuilder(0).u32(21).payload());
}

TEST_F(MailTest, AnItemsMailShowsItsBoxesAndItsClaimDropsTheBagLists) {
    GameApp* app = GameApp::getInstance();
    // Lists are put in first, as otherwise the null checks after the claim would hold without
    // anything having been dropped.
    app->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    app->skillList = std::make_unique<MSG_TOOLINFO_LIST>();
    app->jokerList = std::make_unique<MSG_TOOLINFO_LIST>();
    mails = {{31, 0, 1, 0, 0, 7, 2, 9, 5}, {32, 0, 1, 0, 0, 9, 1}};
    openMail();
    // Counts item boxes by the picture name in the sprite's texture key. Mail 31 has two items and
    // mail 32 one; an item number of 0 gets no box.
    auto boxes = [this](uint32_t id) {
        int n = 0;
        for (engine::Node* c : list()->mailView(id)->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(c);
            n += sprite && sprite->getTexture() && sprite->getTexture()->getKey().find("toolkuang.png") != std::string::npos;
        }
        return n;
    };
    EXPECT_EQ(boxes(31), 2);
    EXPECT_EQ(boxes(32), 1);
    EXPECT_TRUE(shows("2"));
    EXPECT_TRUE(shows("5"));
    EXPECT_NE(dump().find("PlayerCardItem"), std::string::npos) << "a player item shows as a small card";

    claim(31);
    EXPECT_EQ(app->propsList, nullptr);
    EXPECT_EQ(app->skillList, nullptr);
    EXPECT_EQ(app->jokerList, nullptr);
    EXPECT_EQ(app->getMoney(), 1000);
}

TEST_F(MailTest, RefusedClaimsToastAndKeepTheButtonAndTitlesPopUp) {
    struct Row {
        unsigned result;
        const char* toast;  // null: none
        const char* titles;
        bool titlePopup;
    };
    // A title popup depends on the titles list, not on the claim's result: the refused claim with
    // [5] gets one as well. The button stays for results 1 and 2 and goes for 0.
    const Row rows[] = {
        {1, "领取失败，物品已被领取。", "[]", false},
        {2, "领取失败，邮件无法领取", "[5]", true},
        {0, nullptr, "[5,6]", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        mails = {{41, 0, 1, 10}};
        claimResult = row.result;
        titles = row.titles;
        openMail();
        claim(41);
        EXPECT_EQ(row.toast != nullptr && shows(row.toast), row.toast != nullptr);
        EXPECT_EQ(find<engine::Node>(list()->mailView(41), {MailItem::kTagMenu, MailItem::kTagClaim}) != nullptr,
                  row.result != 0);
        auto* popup = childOf<TitleGetLayer>(list());
        EXPECT_EQ(popup != nullptr, row.titlePopup);
        if (popup) { EXPECT_EQ(popup->getZOrder(), SystemMailLayer::kZTitles); }
        runner.reset();
        engine::Director::destroyInstance();
    }
}

TEST_F(MailTest, AnEmptyListShowsThePanelAloneAndReportsNothing) {
    openMail();
    EXPECT_EQ(pageLabel(), "(none)");
    EXPECT_TRUE(built().empty());
    EXPECT_TRUE(sent(32002).empty());
    EXPECT_EQ(list()->getChildByTag(21000), nullptr);
}

TEST_F(MailTest, ANetworkFailureTakesDownEveryWaitLayer) {
    mails = {{51, 0, 1, 10}};
    openMail();
    // A claim waits on the screen, a list request on the list; the request fails.
    screen()->addChild(engine::Layer::create(), 3, 21000);
    list()->addChild(engine::Layer::create(), 3, 21000);
    // Raising the queue's flag is enough; the frames that follow take both layers down, show the
    // network notice and lower the flag again.
    CCQueue::shareCCQueue()->setBeFailed(true);
    frames(2);
    EXPECT_EQ(screen()->getChildByTag(21000), nullptr);
    EXPECT_EQ(list()->getChildByTag(21000), nullptr);
    EXPECT_NE(list()->getChildByTag(1234567), nullptr);
    EXPECT_TRUE(shows("请检查网络环境"));
    EXPECT_FALSE(CCQueue::shareCCQueue()->getBeFailed());
}

TEST_F(MailTest, CloseGoesToTheHub) {
    openMail();
    tapNode(find<engine::Node>(screen(), {MailScene::kTagMenu, MailScene::kTagClose}));
    EXPECT_TRUE(onHub()) << dump();
}

}  // namespace
