/*
 * Follows the challenge button to its outcomes: a report that opens the match intro, a check that
 * stops the request, a refusal by the server, or a lost connection. A test stores a reply, opens
 * the map on a chosen club through openOn(), presses the button, waits for the answer and then
 * reads the map's state, the cached records and the server's request list. Closing a dialog with
 * OK drops the record it concerns and leads to the hub. Tests with rows reuse one GameApp, so each
 * pass has to restore what the one before it changed.
 */
#include "../records/MatchFixtures.h"
#include "MapFixture.h"
#include "game/replay/VsLayer.h"
#include "net/records/MatchRecords.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/JumpLayer.h"
#include "modes/ModeScreens.h"

namespace {

using namespace maptest;

class MatchTest : public MapTest {
protected:
    // Opens the map on club `centred` with `count` open, every record cached.
    void openOn(int centred, int count) {
        progress(count);
        activity();
        // The map lands on the newest club by itself, so -1 is enough for that case; an older club
        // is reached as the one last challenged.
        GameApp::getInstance()->lastChallengeTeam = centred == count ? -1 : centred;
        openMap();
        // The index starts at 0 within the tier: club 3 is index 2 and club 31 would be 0 again.
        ASSERT_EQ(map()->shown().teamIndex, (centred - 1) % 30);
    }
    VsLayer* intro() const {
        // Null until a report has been handed over and the intro added to the map.
        for (engine::Node* child : map()->getChildren()) {
            if (auto* vs = dynamic_cast<VsLayer*>(child)) return vs;
        }
        return nullptr;
    }
    // The frame keeps id 41000 even where it answers request 12000, as in the guide row below.
    static Bytes report() { return ordinaryReport(41000, 5, 1).frame(); }
    // Match requests the server has read (41000, or 12000 + step in the guide).
    size_t matchRequests() const {
        size_t count = 0;
        for (const Bytes& r : sent()) {
            const unsigned id = r.size() >= 4 ? unsigned(r[2]) << 8 | r[3] : 0;
            // The range takes in the guide's matches; record requests such as 41001 are left out.
            count += id == 41000 || (id >= 12000 && id < 12100);
        }
        return count;
    }
};

TEST_F(MatchTest, TheRouterOpensTheMapAndItFetchesWhatIsMissing) {
    // Comes before the jump, which names the map by its id kChallengeMap and not by its scene
    // class.
    registerModeScreens();
    // Three clubs open with 3, 2 and 0 stars. The newest is club 3, so the map should land on page
    // 2.
    reply(41001, FrameBuilder(41001).u16(3).bytes({3, 2, 0}).frame());
    // Eight entries of two 32-bit values each, hence 8 * 8 = 64 zero bytes.
    reply(52000, FrameBuilder(52000).u8(8).append(Bytes(64, 0)).text16("").text16("").text16("").frame());
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kChallengeMap));
    // untilAnswered() would not do: it also ends while there is no map yet, and here two requests
    // run, so the wait asks for the second one's record as well.
    testutil::waitFor("the map and its records", [this] {
        frames(1);
        return map() && GameApp::getInstance()->actInfo && !map()->getChildByTag(LoadingLayer::kTag);
    });
    frames(1);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], request(41001));
    EXPECT_EQ(sent()[1], request(52000, u32(0)));
    EXPECT_EQ(GameApp::getInstance()->teamInfo->iNum, 3);
    EXPECT_EQ(map()->iCurPage, 2);
    // Club 1 shows its three stars, club 4 its lock.
    auto starsOf = [this](int n) {
        // Each of the three star places has its own tag from 11000 up and holds a child only when
        // the star is won, so counting children counts stars.
        int filled = 0;
        engine::Node* content = card(n)->getChildByTag(TeamSprite::kTagContent);
        for (int i = 0; i < 3; ++i) filled += int(content->getChildByTag(11000 + i)->getChildrenCount());
        return filled;
    };
    EXPECT_EQ(starsOf(1), 3);
    EXPECT_EQ(starsOf(2), 2);
    EXPECT_EQ(starsOf(4), 0);
}

TEST_F(MatchTest, TheMatchReportGoesToTheIntroOnce) {
    struct Row {
        const char* name;
        int centred, count, guideStep;
        unsigned requestId;
        int lastChallenge;
    };
    const Row rows[] = {
        {"an older club", 3, 5, 7, 41000, 3},
        {"the newest club", 5, 5, 7, 41000, -1},
        {"the first guide match", 1, 1, 0, 12000, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameApp::getInstance()->guideStep = row.guideStep;
        // Put back for every row, since the row before spent 6; each row must end at 94.
        role()->iEnergy = 100;
        reply(row.requestId, report());
        openOn(row.centred, row.count);
        const size_t before = sent().size();
        press(MainGameScene::kTagChallenge);
        untilAnswered();
        ASSERT_EQ(sent().size(), before + 1);
        // The payload is 1000000 plus the club's number: club 3 is sent as 1000003.
        EXPECT_EQ(sent().back(), request(row.requestId, u32(1000000 + row.centred)));
        // Only an older club is remembered. For the newest the value stays -1, and the map finds
        // it from the progress.
        EXPECT_EQ(GameApp::getInstance()->lastChallengeTeam, row.lastChallenge);
        ASSERT_NE(intro(), nullptr) << dump();
        EXPECT_EQ(intro()->getZOrder(), 5);
        ASSERT_NE(intro()->report(), nullptr);
        EXPECT_EQ(intro()->report()->bPvp, 0);
        EXPECT_EQ(role()->iEnergy, 94);
        EXPECT_TRUE(map()->shown().matchStarted);
        EXPECT_FALSE(map()->shown().matchPending);
    }
}

TEST_F(MatchTest, ALaterReportIsLeftForTheMatchScene) {
    reply(41000, report());
    openOn(3, 5);
    press(MainGameScene::kTagChallenge);
    untilAnswered();
    ASSERT_TRUE(map()->shown().matchStarted);
    // Another report, and the map waiting for something else: it stays queued.
    auto later = std::make_unique<MSG_GAMEINFO_RESPONSE_LIST>();
    later->id = 41000;
    later->length = 200;
    CCQueue::shareCCQueue()->pushMsg(std::move(later));
    // A plain node under the wait layer's tag makes the map look as if it were waiting for an
    // answer.
    map()->addChild(engine::Node::create(), 0, LoadingLayer::kTag);
    frames(3);
    // Three frames of polling have passed and the message is still in the queue: the map took the
    // first report and leaves this one.
    EXPECT_NE(CCQueue::shareCCQueue()->getMsgById(41000), nullptr);
    EXPECT_NE(map()->getChildByTag(LoadingLayer::kTag), nullptr);
    map()->removeChildByTag(LoadingLayer::kTag);
    // The queue is shared by the whole program, so the message is taken out before the next test.
    CCQueue::shareCCQueue()->getMsgByIdAndPop(41000);
}

TEST_F(MatchTest, ChecksBeforeAskingForAMatch) {
    struct Row {
        const char* name;
        int energy;
        int swipeTo;  // pages to the right of club 1
        const char* toast;
        bool refill;
    };
    // The first row has energy enough but stands on club 2 with one club open. The second stands
    // on an open club with 5 energy, one less than the 6 it costs.
    const Row rows[] = {
        {"a club not yet open", 100, 1, "关卡未开启。", false},
        {"too little energy", 5, 0, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        role()->iEnergy = row.energy;
        openOn(1, 1);
        // A short swipe turns one page, from club 1 to club 2.
        if (row.swipeTo) swipe(100);
        // Counted after the map has opened, so only the press can change it.
        const size_t before = matchRequests();
        press(MainGameScene::kTagChallenge);
        // The refill dialog may fetch the item list; no match is asked for.
        EXPECT_EQ(matchRequests(), before);
        if (row.toast) {
            EXPECT_TRUE(shows(row.toast)) << dump();
        } else {
            EXPECT_EQ(toasts(), 0) << dump();
        }
        EXPECT_EQ(messageDialog(), nullptr);
        bool refill = false;
        for (engine::Node* child : map()->getChildren()) refill = refill || dynamic_cast<AddEnergyLayer*>(child);
        EXPECT_EQ(refill, row.refill);
    }
}

TEST_F(MatchTest, EachRefusalShowsItsTextAndOkDropsWhatItNames) {
    struct Row {
        unsigned code;
        const char* text;
        bool toast;
        bool progressDropped;
        bool roleDropped;
    };
    // Code 3 is the only toast here. Its text ends in a "!" that the table's text for this code
    // does not have, and shows() compares the whole text.
    const Row rows[] = {
        {1, "验证失败:该球队尚未解锁", false, true, false},
        {2, "验证失败:行动力不足", false, false, true},
        {3, "卡库超过上限，请及时清理!", true, false, false},
        {4, "验证失败:比赛阵容验证错误", false, false, true},
        {9, "数据验证错误9", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The row before may have dropped the role with its OK. The progress and the activity need
        // no such care, as openOn() caches both again.
        if (!role()) {
            auto fresh = std::make_unique<MSG_ROLEINFO_RESPONSE>();
            fresh->iEnergy = 100;
            GameApp::getInstance()->roleInfo = std::move(fresh);
        }
        reply(41000, shortReply(41000, row.code));
        openOn(3, 5);
        press(MainGameScene::kTagChallenge);
        untilAnswered();
        EXPECT_TRUE(shows(row.text)) << dump();
        // A refused match costs no energy. The -1 stands for a missing role and makes the check
        // fail instead of crashing.
        EXPECT_EQ(role() ? role()->iEnergy : -1, 100);
        EXPECT_EQ(toasts(), row.toast ? 1 : 0);
        if (row.toast) {
            EXPECT_EQ(messageDialog(), nullptr);
            EXPECT_EQ(map()->shown().reaction, MainGameScene::ErrorReaction::None);
            // A toast has no OK button and drops nothing, so the rest of the pass does not apply.
            continue;
        }
        pressOk();
        // Compared both ways: the record must be gone when the row says so and still be there when
        // it does not. Progress and activity go together.
        EXPECT_EQ(GameApp::getInstance()->teamInfo == nullptr, row.progressDropped);
        EXPECT_EQ(GameApp::getInstance()->actInfo == nullptr, row.progressDropped);
        EXPECT_EQ(GameApp::getInstance()->roleInfo == nullptr, row.roleDropped);
        frames(5);
        EXPECT_TRUE(atHub()) << dump();
    }
}

TEST_F(MatchTest, ALostMatchRequestSaysTheMatchIsOverAndFetchesTheRoleAgain) {
    openOn(3, 5);
    // Set only after the map is open, so the match request is the one that gets lost.
    server->setResetOnAccept(true);
    press(MainGameScene::kTagChallenge);
    untilAnswered();
    EXPECT_TRUE(shows(MainGamePollingUi::kMatchLostText)) << dump();
    EXPECT_FALSE(shows("请检查网络环境"));
    ASSERT_NE(messageDialog(), nullptr);
    EXPECT_EQ(messageDialog()->getZOrder(), 20);
    pressOk();
    EXPECT_EQ(GameApp::getInstance()->roleInfo, nullptr);
    frames(5);
    EXPECT_TRUE(atHub());
}

TEST_F(MatchTest, AnyOtherLostRequestIsTheNetworkDialog) {
    // Set before opening, and with no records cached: the map's own first request is lost, not a
    // match.
    server->setResetOnAccept(true);
    openMap();
    EXPECT_TRUE(shows("请检查网络环境")) << dump();
    ASSERT_NE(map()->getChildByTag(DialogPollingUi::kTagNetworkDialog), nullptr);
    EXPECT_EQ(map()->getChildByTag(DialogPollingUi::kTagNetworkDialog)->getZOrder(), MainGamePollingUi::kZDialog);
}

TEST_F(MatchTest, LeavingForTheHubAsksForMailAgain) {
    openOn(3, 5);
    // Any value but 0 would do; it shows that going back is what clears it.
    GameApp::getInstance()->mailCheckTime = 12345;
    press(MainGameScene::kTagBack);
    frames(5);
    EXPECT_TRUE(atHub());
    EXPECT_EQ(GameApp::getInstance()->mailCheckTime, 0);
}

}  // namespace
