/*
 * Plays the "again" button of the result screen against a loopback server and checks the bytes
 * sent, the dialogs, the role record and where the screen leads. Each test sets the canned
 * replies, opens a lost match, presses the button and steps frames until the wait layer is gone.
 * With enough energy the match request goes out directly; with too little, a refill pop-up comes
 * first and a successful refill leads on to the match request. The server's handler and the test
 * share the replies under a mutex, and the role and team records in app are what the screen reads,
 * changes or drops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../records/MatchFixtures.h"
#include "../records/RecordTestUtil.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ResultFixture.h"
#include "WaitFor.h"
#include "game/results/TitleGetLayer.h"
#include "game/replay/VsLayer.h"
#include "net/CCQueue.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/LoadingLayer.h"

namespace {

using Bytes = LoopbackServer::Bytes;
using resulttest::ResultTest;

// Requests carry these 32 characters as they are, which gives the lengths below: 2 + 2 + 32 = 36,
// and 40 with a team number.
const std::string kKey = "0123456789abcdef0123456789abcdef";

Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The play-again request for that id and team.
Bytes againRequest(unsigned id, unsigned team) {
    // The team goes out with 1000000 added, so team 5 is sent as 1000005.
    return join({u16(40), u16(id), Bytes(kKey.begin(), kKey.end()), u32(team + 1000000)});
}
Bytes refillRequest() { return join({u16(36), u16(50004), Bytes(kKey.begin(), kKey.end())}); }
// A request too short for its id gives 0, which the server below treats like any id it doesn't
// list.
unsigned idOf(const Bytes& request) { return request.size() >= 4 ? unsigned(request[2] << 8 | request[3]) : 0; }

Bytes matchReport() { return ordinaryReport(41000, 5, 1).frame(); }
// A refusal has the same id as the full report and differs by its payload, a single code byte.
Bytes refused(unsigned code) { return FrameBuilder(41000).u8(code).frame(); }
Bytes refillResult(unsigned result, const std::string& titles = "") {
    return FrameBuilder(50004).u8(result).text16(titles).frame();
}

class PlayAgainTest : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        // Team 7 costs more than the full energy of 120, so a role can be full and still too short
        // for it.
        addTable("Team.plist", {{"5", "<key>cost</key><integer>6</integer>"},
                                {"12", "<key>cost</key><integer>8</integer>"},
                                {"7", "<key>cost</key><integer>200</integer>"}});
        for (const char* p : {"minus.png", "plus.png", "bg_buynum.png", "btnOrange97.png", "btn_close.png",
                              "ET144.png", "home_diamond.png"}) {
            addPicture(p, 60, 40);
        }
        addPicture("dialog_bg.png", 640, 440);
        server = std::make_unique<LoopbackServer>([this](const Bytes& request) {
            std::lock_guard<std::mutex> lock(replyMutex);
            const unsigned id = idOf(request);
            if (id == 22000) return LoopbackServer::whole(FrameBuilder(22000).u16(0).frame());
            if (id == 50004) return LoopbackServer::whole(refillReply);
            // Match requests end here under either id, 41000 or 12002, so both get the same reply.
            return LoopbackServer::whole(againReply);
        });
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        auto teams = std::make_unique<MSG_TEAMLIST_RESPONSE>();
        // Twelve is also the number of the newest team, the one taken when lastChallengeTeam is
        // -1.
        teams->iNum = 12;
        app->teamInfo = std::move(teams);
        app->lastChallengeTeam = 5;
        app->roleInfo->iEnergy = 50;
    }
    void TearDown() override {
        // The handler uses this fixture's mutex and replies, and a running request still needs the
        // server, so the requests must end before either goes away.
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        ResultTest::TearDown();
    }

    void replies(const Bytes& again, const Bytes& refill = refillResult(0)) {
        // Both replies change under one lock, so a request can't meet a new one paired with an old
        // one.
        std::lock_guard<std::mutex> lock(replyMutex);
        againReply = again;
        refillReply = refill;
    }
    // Frames until the wait layer of `on` is gone (the reply or the failure is in).
    void untilAnswered(engine::Node* on) {
        // The poll itself steps the frames; without that the scene would stand still and the wait
        // layer would stay.
        testutil::waitFor("the answer", [this, on] {
            frames(1);
            return !on->getChildByTag(LoadingLayer::kTag);
        });
        frames(1);
    }
    // A role at level 5 (experience 450) that the lost match does not level up.
    void freshRole(int energy) {
        // Replaces the whole record, because going home may have dropped it. A reference to the
        // old record is dead after this.
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        app->roleInfo->iRoleValue1 = 450;
        app->roleInfo->iLevel = 5;
        app->roleInfo->iEnergy = energy;
    }
    WinOrOverScene* lost() { return open(10, 20, keep(report(0, 480, 1200))); }
    MSG_GAMEINFO_RESPONSE_LIST* keep(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> r) {
        // The fixture owns the reports and the scene gets a bare pointer. Each report has its own
        // allocation, so earlier pointers hold when the vector grows.
        reports.push_back(std::move(r));
        return reports.back().get();
    }
    VsLayer* intro() const { return dynamic_cast<VsLayer*>(findKind(result(), "VsLayer")); }
    AddEnergyLayer* refill() const { return dynamic_cast<AddEnergyLayer*>(findKind(result(), "AddEnergyLayer")); }
    // Looks at direct children only and returns the first match, or null.
    static engine::Node* findKind(engine::Node* on, const char* kind) {
        for (engine::Node* child : on->getChildren()) {
            if (std::string(child->describe()) == kind) return child;
        }
        return nullptr;
    }
    int introCount() const {
        int n = 0;
        // Counts instead of stopping at the first, so that a second intro would show.
        for (engine::Node* child : result()->getChildren()) n += std::string(child->describe()) == "VsLayer";
        return n;
    }
    // Opens the refill pop-up (energy short) and picks the diamond refill.
    void diamondRefill() {
        // Needs energy below the team's cost, since otherwise the press sends the match request
        // and no pop-up opens.
        ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
        AddEnergyLayer* layer = refill();
        ASSERT_NE(layer, nullptr);
        // The pop-up has a wait layer of its own, apart from the one the result screen shows.
        untilAnswered(layer);
        engine::Node* button = layer->getChildByTag(AddEnergyLayer::kTagBackground)
                                   ->getChildByTag(AddEnergyLayer::kTagMenu)
                                   ->getChildByTag(AddEnergyLayer::kTagDiamondRefill);
        ASSERT_NE(button, nullptr);
        touch(button);
    }
    std::vector<Bytes> sentWithout22000() const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests()) {
            // Leaves out the 22000 requests and keeps the order of the rest, so tests can count
            // refill and match requests alone.
            if (idOf(r) != 22000) out.push_back(r);
        }
        return out;
    }

    std::mutex replyMutex;
    Bytes againReply = matchReport();
    Bytes refillReply = refillResult(0);
    std::unique_ptr<LoopbackServer> server;
    std::vector<std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST>> reports;
};

TEST_F(PlayAgainTest, TheSameTeamAgainStartsTheIntroOverTheResult) {
    struct Row {
        const char* name;
        int team;
        int guide;
        unsigned id;
        unsigned sentTeam;
        int energyAfter;
    };
    // In the second row -1 resolves to team 12, which costs 8, and guide step 2 changes the
    // request id to 12002.
    const Row rows[] = {
        {"team 5", 5, 7, 41000, 5, 50 - 6},
        {"the newest of 12, in the guide", -1, 2, 12002, 12, 50 - 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app->guideStep = 7;
        app->lastChallengeTeam = row.team;
        app->roleInfo->iEnergy = 50;
        // The server keeps the requests of earlier rows, so each row counts from here.
        const size_t before = server->requests().size();
        WinOrOverScene* layer = lost();
        app->guideStep = row.guide;
        // The guide keeps the button still: the way in is the refill's end,
        // which calls the same operation.
        if (row.guide == 7) {
            ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
        } else {
            layer->matchAgain();
        }
        ASSERT_NE(layer->getChildByTag(LoadingLayer::kTag), nullptr);
        untilAnswered(layer);
        ASSERT_EQ(server->requests().size(), before + 1);
        EXPECT_EQ(server->requests().back(), againRequest(row.id, row.sentTeam));
        ASSERT_NE(intro(), nullptr) << dump();
        EXPECT_EQ(intro()->getZOrder(), 5);
        ASSERT_NE(intro()->report(), nullptr);
        EXPECT_EQ(intro()->report()->bPvp, 0);
        EXPECT_TRUE(layer->bAgainDone);
        // The accepted report takes the cost off: 44 is left after team 5 and 42 after team 12.
        EXPECT_EQ(app->roleInfo->iEnergy, row.energyAfter);
        // The -1 stays as it is; the resolved number 12 goes into the request but is not stored.
        EXPECT_EQ(app->lastChallengeTeam, row.team);
    }
}

TEST_F(PlayAgainTest, WithoutTheTeamListTheNewestTeamIsNotGuessed) {
    const size_t before = server->requests().size();
    app->lastChallengeTeam = -1;
    // With -1 and no list there is no number to send and no cost to compare, so neither a request
    // nor the refill may follow.
    app->teamInfo.reset();
    WinOrOverScene* layer = lost();
    ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
    frames(2);
    EXPECT_EQ(server->requests().size(), before);
    EXPECT_EQ(layer->getChildByTag(LoadingLayer::kTag), nullptr);
    EXPECT_EQ(refill(), nullptr);
    EXPECT_EQ(app->teamInfo, nullptr);
}

TEST_F(PlayAgainTest, ASecondReportWhileTheIntroIsUpStartsNoSecondIntro) {
    WinOrOverScene* layer = lost();
    ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
    untilAnswered(layer);
    ASSERT_EQ(introCount(), 1);
    // Goes straight into the queue, past the server, as if a late report had come in.
    CCQueue::shareCCQueue()->pushMsg(decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(matchReport()));
    frames(5);
    EXPECT_EQ(introCount(), 1);
    // The record still lies in the queue, which shows that the screen did not take it.
    EXPECT_NE(CCQueue::shareCCQueue()->getMsgById(41000), nullptr);
}

TEST_F(PlayAgainTest, EachRefusalExplainsItselfAndLeadsWhereItSays) {
    struct Row {
        unsigned code;
        const char* text;
        bool home;
        bool teamsDropped;
        bool roleDropped;
    };
    // Codes without a text of their own show their number. Of these, 0 stays on the screen, while
    // 9 goes home and drops the role.
    const Row rows[] = {
        {1, "验证失败:该球队尚未解锁", true, true, false},
        {2, "验证失败:行动力不足", true, false, true},
        {3, "卡库超过上限，请及时清理", false, false, false},
        {4, "验证失败:比赛阵容验证错误", true, false, true},
        {0, "数据验证错误0", false, false, false},
        {9, "数据验证错误9", true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // An earlier row may have dropped either record. An empty team list is enough here,
        // because lastChallengeTeam already names team 5.
        if (!app->roleInfo) freshRole(50);
        if (!app->teamInfo) app->teamInfo = std::make_unique<MSG_TEAMLIST_RESPONSE>();
        replies(refused(row.code));
        WinOrOverScene* layer = lost();
        ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
        untilAnswered(layer);
        EXPECT_EQ(intro(), nullptr);
        EXPECT_EQ(dialogText(), row.text);
        // Has to be checked before the dialog closes, because for codes 2, 4 and 9 closing it
        // drops the role record.
        EXPECT_EQ(app->roleInfo->iEnergy, 50);
        closeDialog();
        frames(2);
        EXPECT_EQ(routedTo(), row.home ? 1026 : 0);
        EXPECT_EQ(app->teamInfo == nullptr, row.teamsDropped);
        EXPECT_EQ(app->roleInfo == nullptr, row.roleDropped);
        if (!row.home) { EXPECT_EQ(dialog(), nullptr); }
    }
}

TEST_F(PlayAgainTest, ShortEnergyOffersTheDiamondRefill) {
    struct Row {
        const char* name;
        int team;
        int energy;
        int diamonds;
        int bought;
        const char* dialog;  // null: the refill is sent
    };
    // The fourth refill costs 150, so 149 is one short and 150 leaves 0. The middle row has
    // diamonds to spare, so only the full energy can stop it.
    const Row rows[] = {
        {"149 diamonds for the fourth refill", 5, 5, 149, 3, "钻石不足"},
        {"energy already full", 7, 120, 500, 3, "您的体力已满"},
        {"150 diamonds", 5, 5, 150, 3, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app->lastChallengeTeam = row.team;
        MSG_ROLEINFO_RESPONSE& role = *app->roleInfo;
        role.iEnergy = row.energy;
        role.iDiamond = row.diamonds;
        role.iRoleValue6 = uint16_t(row.bought);
        WinOrOverScene* layer = lost();
        const size_t before = sentWithout22000().size();
        diamondRefill();
        if (row.dialog) {
            // These two cases are settled on the screen itself, without asking the server.
            EXPECT_EQ(sentWithout22000().size(), before);
            EXPECT_EQ(dialogText(), row.dialog);
            continue;
        }
        ASSERT_NE(layer->getChildByTag(LoadingLayer::kTag), nullptr);
        untilAnswered(layer);
        // Bought: the energy is full and the match request follows at once.
        EXPECT_EQ(role.iDiamond, 0);
        // The refill sets the energy to 120 and the match then takes team 5's cost of 6, leaving
        // 114.
        EXPECT_EQ(role.iEnergy, 120 - 6);
        EXPECT_EQ(role.iRoleValue6, 4);
        untilAnswered(layer);
        const std::vector<Bytes> sent = sentWithout22000();
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(sent[before], refillRequest());
        EXPECT_EQ(sent[before + 1], againRequest(41000, 5));
        EXPECT_NE(intro(), nullptr);
    }
}

TEST_F(PlayAgainTest, AFailedRefillGoesHomeWithoutTheRoleRecord) {
    const std::pair<unsigned, const char*> rows[] = {
        {1, "验证失败:钻石不足"}, {2, "行动力已满"}, {7, "数据验证错误7"}};
    for (const auto& [code, text] : rows) {
        SCOPED_TRACE(code);
        freshRole(5);
        // Plenty for a refill, so the request does go out and the refusal comes from the server.
        app->roleInfo->iDiamond = 500;
        app->roleInfo->iRoleValue6 = 1;
        replies(matchReport(), refillResult(code, "[4,5]"));
        WinOrOverScene* layer = lost();
        diamondRefill();
        untilAnswered(layer);
        EXPECT_EQ(dialogText(), text);
        // The titles in the reply are shown even though the refill failed.
        EXPECT_NE(findKind(layer, "TitleGetLayer"), nullptr);
        // A failed refill costs nothing. The check comes before closing the dialog, which drops
        // the record.
        EXPECT_EQ(app->roleInfo->iDiamond, 500);
        closeDialog();
        frames(2);
        EXPECT_EQ(routedTo(), 1026);
        EXPECT_EQ(app->roleInfo, nullptr);
    }
}

TEST_F(PlayAgainTest, ANetworkFailureShowsItsTextOnceAndGoesHome) {
    // Stays on for the whole test, so the second press below fails in the same way.
    server->setResetOnAccept(true);
    WinOrOverScene* layer = lost();
    ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
    untilAnswered(layer);
    // The failure flag is cleared once handled; left set, it could be reported again.
    EXPECT_FALSE(CCQueue::shareCCQueue()->getBeFailed());
    EXPECT_EQ(dialogText(), "获取比赛战报失败,比赛已完成.");
    EXPECT_EQ(layer->iCloseAction, 2);
    closeDialog();
    frames(2);
    EXPECT_EQ(routedTo(), 1026);
    EXPECT_EQ(app->roleInfo, nullptr);

    // The common network dialog already open keeps this one away.
    freshRole(50);
    layer = lost();
    engine::Node* common = CCDialog::creatWithModel("请检查网络环境", CCDialog::DIALOG_SHOWMODE_WARN);
    // Added under the dialog tag before the press, so the failure finds it in place.
    layer->addChild(common, 4, CCDialog::TAG_DIALOG);
    ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
    untilAnswered(layer);
    // Compares the node itself, not its text: the dialog must be the same one, not a replacement.
    EXPECT_EQ(dialog(), common);
    EXPECT_FALSE(CCQueue::shareCCQueue()->getBeFailed());
}

TEST_F(PlayAgainTest, AnEndedSessionShowsTheSessionDialog) {
    // The session record comes in place of the match report, and its code 2 selects the text
    // checked below.
    replies(FrameBuilder(10100).u8(2).frame());
    WinOrOverScene* layer = lost();
    ASSERT_TRUE(press(WinOrOverScene::kTagAgain));
    untilAnswered(layer);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->iShowMode, CCDialog::DIALOG_SHOWMODE_SESSION);
    EXPECT_EQ(dialogText(), "您的账号因异常操作已被封号。");
    EXPECT_EQ(intro(), nullptr);
}

}  // namespace
