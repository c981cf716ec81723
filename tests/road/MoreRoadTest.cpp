#include "FullClubFixture.h"

#include "more/HandbookLayer.h"
#include "more/HandbookTabLayer.h"
#include "more/MailItem.h"
#include "more/MailScene.h"
#include "more/MoreScene.h"
#include "more/RankingInfoLayer.h"
#include "more/RankingTabLayer.h"
#include "more/SystemMailLayer.h"
#include "net/SocketClient.h"
#include "net/records/HomeRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"

namespace {

using namespace roadtest;

const std::string kHubToMail = "9999999/9999/1008";
const std::string kHubToMore = "9999999/8989/1/1005";

// The more menu's screens from the hub through real sockets: the mailbox
// with a claim, the rankings and the handbooks; and with the full club the
// first and last mail and ranking rows.
class MoreRoadTest : public FullClubTest {
public:
    SystemMailLayer* mailbox() const { return onStage<SystemMailLayer>(); }
    engine::Node* rankingPanel() const {
        RankingInfoLayer* list = onStage<RankingInfoLayer>();
        return list ? list->getChildByTag(RankingInfoLayer::kTagPanel) : nullptr;
    }
    void toMailbox() {
        tap(kHubToMail);
        ASSERT_NE(onStage<MailScene>(), nullptr) << dump();
        ASSERT_NE(mailbox(), nullptr);
        ASSERT_NE(mailbox()->mailList(), nullptr) << dump();
    }
    // A finger on a button of a screen on stage, by its tag path below it.
    template <typename Screen>
    void press(std::initializer_list<int> path) {
        engine::Node* node = onStage<Screen>();
        for (int tag : path) node = node ? node->getChildByTag(tag) : nullptr;
        pressNode(node);
    }
    void pressMore(int button) { press<MoreScene>({MoreScene::kTagPanel, MoreScene::kTagMenu, button}); }
    void toRankings() {
        tap(kHubToMore);
        ASSERT_NE(onStage<MoreScene>(), nullptr) << dump();
        pressMore(MoreScene::kTagRankings);
        ASSERT_NE(onStage<RankingTabLayer>(), nullptr) << dump();
        ASSERT_NE(rankingPanel(), nullptr) << dump();
    }
    void rankingTab(int tab) { press<RankingTabLayer>({RankingTabLayer::kTagMenu, tab}); }
    // The server's mail of that id (id 0 when it has none).
    Scenario::Mail serverMail(uint32_t id) const {
        for (const Scenario::Mail& m : club().club.mails) {
            if (m.id == id) return m;
        }
        return {};
    }
};

TEST_F(MoreRoadTest, AClaimedMailCreditsTheRoleRecordAndTheServersClub) {
    startServer(scenario());
    startClient();
    toHub();
    toMailbox();
    const MSG_MAIL_LIST* list = mailbox()->mailList();
    ASSERT_EQ(list->arrMail.size(), club().club.mails.size());
    // The plain mail was reported read as the list came in.
    ASSERT_EQ(serverMail(1).id, 1u);
    EXPECT_EQ(serverMail(1).state, Scenario::Mail::kRead);

    // Mail 2 holds gold and diamonds.
    const Scenario::Mail gift = serverMail(2);
    ASSERT_EQ(gift.kind, Scenario::Mail::kRewards);
    ASSERT_NE(gift.gold, 0u);
    const int32_t money = role()->iMoney, diamonds = role()->iDiamond;
    const int32_t coins = club().club.role.coins, serverDiamonds = club().club.role.diamonds;
    MailItem* view = mailbox()->mailView(2);
    ASSERT_NE(view, nullptr) << dump();
    engine::Node* menu = view->getChildByTag(MailItem::kTagMenu);
    pressNode(menu ? menu->getChildByTag(MailItem::kTagClaim) : nullptr);
    EXPECT_EQ(menu->getChildByTag(MailItem::kTagClaim), nullptr) << dump();
    EXPECT_EQ(role()->iMoney, money + int32_t(gift.gold));
    EXPECT_EQ(role()->iDiamond, diamonds + int32_t(gift.diamonds));
    EXPECT_EQ(club().club.role.coins, coins + int32_t(gift.gold));
    EXPECT_EQ(club().club.role.diamonds, serverDiamonds + int32_t(gift.diamonds));
    EXPECT_EQ(serverMail(2).state, Scenario::Mail::kClaimed);

    // Back at the hub and in again: the new list has it claimed, with its stamp.
    press<MailScene>({MailScene::kTagMenu, MailScene::kTagClose});
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    toMailbox();
    const MSG_MAIL_INFO* again = mailbox()->mailList()->getMail(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->iMailId, 2u);
    EXPECT_EQ(again->iState, Scenario::Mail::kClaimed);
    engine::Node* againMenu = mailbox()->mailView(2)->getChildByTag(MailItem::kTagMenu);
    EXPECT_EQ(againMenu ? againMenu->getChildByTag(MailItem::kTagClaim) : nullptr, nullptr);
}

TEST_F(MoreRoadTest, TheRankingsAndTheHandbooksOpenFromTheMoreMenu) {
    startServer(scenario());
    startClient();
    toHub();
    toRankings();
    const MSG_RANKING_LIST* clubs = GameApp::getInstance()->rankingList[0].get();
    ASSERT_NE(clubs, nullptr);
    ASSERT_GE(clubs->arrItem.size(), 2u);
    // The own row last, under the club's name from the role record.
    EXPECT_EQ(clubs->arrItem.back().iId, kClub);
    EXPECT_TRUE(nodeShows(rankingPanel(), role()->sName)) << dump();
    EXPECT_TRUE(nodeShows(rankingPanel(), clubs->arrItem.front().sName)) << dump();
    // The players' tab asks once for its own ranking.
    rankingTab(RankingInfoLayer::kTypePlayers);
    ASSERT_NE(GameApp::getInstance()->rankingList[1], nullptr) << dump();
    EXPECT_EQ(onStage<RankingInfoLayer>()->rankingType(), RankingInfoLayer::kTypePlayers);

    // The handbooks, then the handbook record a script asks for from the
    // menu: the menu takes it and opens the player book.
    press<RankingTabLayer>({RankingTabLayer::kTagMenu, RankingTabLayer::kTagClose});
    ASSERT_NE(onStage<MoreScene>(), nullptr) << dump();
    pressMore(MoreScene::kTagHandbooks);
    EXPECT_NE(onStage<HandbookTabLayer>(), nullptr) << dump();
    press<HandbookTabLayer>({HandbookTabLayer::kTagMenu, HandbookTabLayer::kTagClose});
    ASSERT_NE(onStage<MoreScene>(), nullptr) << dump();
    SocketClient::sendInfoById(StandInServer::kHandbook);
    EXPECT_TRUE(play("wait 1\n"));
    const MSG_HANDBOOK_RESPONSE* book = GameApp::getInstance()->cardBookInfo.get();
    ASSERT_NE(book, nullptr) << dump();
    EXPECT_NE(book->arrByte[0] | book->arrByte[1], 0);
    EXPECT_NE(onStage<HandbookLayer>(), nullptr) << dump();
}

TEST_F(MoreRoadTest, TheFullClubsMailboxShowsItsFirstAndLastMails) {
    startAtHub();
    toMailbox();
    const std::vector<Scenario::Mail> held = club().club.mails;
    const MSG_MAIL_LIST* list = mailbox()->mailList();
    ASSERT_GT(held.size(), size_t(SystemMailLayer::kMailsPerPage));
    ASSERT_EQ(list->arrMail.size(), held.size());
    EXPECT_EQ(mailbox()->iPageNum, int(held.size() + 2) / SystemMailLayer::kMailsPerPage);
    MailItem* first = mailbox()->mailView(held.front().id);
    ASSERT_NE(first, nullptr) << dump();
    EXPECT_TRUE(nodeShows(first, held.front().title));
    toLastPage(mailbox());
    MailItem* last = mailbox()->mailView(held.back().id);
    ASSERT_NE(last, nullptr) << dump();
    EXPECT_TRUE(nodeShows(last, held.back().title));
    EXPECT_TRUE(nodeShows(last, held.back().content));
}

TEST_F(MoreRoadTest, TheFullClubsRankingsShowTheirFirstRowsAndTheClubsOwnLast) {
    startAtHub();
    toRankings();
    for (int tab = 0; tab < RankingTabLayer::kTabs; ++tab) {
        SCOPED_TRACE(tab);
        if (tab > 0) rankingTab(tab);
        const MSG_RANKING_LIST* list = GameApp::getInstance()->rankingList[size_t(tab)].get();
        ASSERT_NE(list, nullptr) << dump();
        ASSERT_GT(list->arrItem.size(), size_t(RankingInfoLayer::kRows));
        const MSG_RANKING_ITEM& first = list->arrItem.front();
        const MSG_RANKING_ITEM& own = list->arrItem.back();
        engine::Node* panel = rankingPanel();
        // The clubs' and the training tabs name the club; the players' tab its club in the last column.
        EXPECT_TRUE(nodeShows(panel, first.sName)) << dump();
        EXPECT_TRUE(nodeShows(panel, std::to_string(own.iLevel)) || tab == RankingInfoLayer::kTypeTraining);
        EXPECT_TRUE(nodeShows(panel, tab == RankingInfoLayer::kTypePlayers ? own.sName : role()->sName)) << dump();
        if (tab != RankingInfoLayer::kTypePlayers) {
            EXPECT_TRUE(nodeShows(panel, std::to_string(first.iValue))) << dump();
            EXPECT_TRUE(nodeShows(panel, std::to_string(own.iValue))) << dump();
        }
    }
}

}  // namespace
