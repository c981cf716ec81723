/*
 * Checks the club profile from its ways in (scenes, overlays, the ranking list and scripts) to its
 * club and honours pages. Most tests set the fixture's fields, open a profile and then compare
 * three things: the page shown, the texts on it and the requests the server received. Table-driven
 * cases share one running app, so a case that counts requests or recorded pages first resets the
 * mark or the list. The pure calculations, entriesOf and experienceOf, are also called directly
 * with values the server data does not cover.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../script/ScriptFixture.h"
#include "ProfileFixture.h"
#include "more/RankingTabLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/GameUtil.h"

namespace {

using namespace profiletest;

// ---- The frame ----

TEST_F(ProfileTest, EachFactoryShowsItsClubTabsFirstPageAndBadgeAndClosesItsWay) {
    // Id 1 writes the achievement rewards waiting that id 5 reads.
    GameApp::getInstance()->setIntValue(1, 2);
    ASSERT_EQ(GameApp::getInstance()->getInt(RoleInfoTabLayer::kRewardsWaiting), 2);
    struct Case {
        const char* name;
        std::function<engine::Scene*()> scene;   // a scene of its own ...
        std::function<engine::Layer*()> overlay;  // ... or an overlay
        int tabs;
        int page;
        const char* pageClass;  // null: a recorded stand-in page
        bool own;
        bool badge;
    };
    // A number of 0 or below given to createWithOther picks a page of the own club: -3 opens page
    // 3 and -4 page 4, while -7 is past the last page and falls back to page 0. A positive number
    // is a club id. A club of another server gets one tab instead of four, and the badge shows on
    // the own club alone.
    const Case cases[] = {
        {"scene", [] { return RoleInfoTabLayer::scene(); }, nullptr, 4, 0, "RoleInfoScene", true, true},
        {"sceneWithTab 1", [] { return RoleInfoTabLayer::sceneWithTab(1); }, nullptr, 4, 1, "HonorScene", true, true},
        {"sceneWithTab 3", [] { return RoleInfoTabLayer::sceneWithTab(3); }, nullptr, 4, 3, nullptr, true, true},
        {"sceneShowBuff", [] { return RoleInfoTabLayer::sceneShowBuff(7, 301); }, nullptr, 4, 4, nullptr, true, true},
        {"createWithOther 0", nullptr, [] { return RoleInfoTabLayer::createWithOther(0); }, 4, 0, "RoleInfoScene", true, true},
        {"createWithOther -3", nullptr, [] { return RoleInfoTabLayer::createWithOther(-3); }, 4, 3, nullptr, true, true},
        {"createWithOther -4", nullptr, [] { return RoleInfoTabLayer::createWithOther(-4); }, 4, 4, nullptr, true, true},
        {"createWithOther -7", nullptr, [] { return RoleInfoTabLayer::createWithOther(-7); }, 4, 0, "RoleInfoScene", true, true},
        {"createWithOther club", nullptr, [] { return RoleInfoTabLayer::createWithOther(int(kOtherClub)); }, 4, 0,
         "RoleInfoScene", false, false},
        {"createWithLuaGate", nullptr, [] { return RoleInfoTabLayer::createWithLuaGate(int(kRemoteClub)); }, 1, 0,
         "RoleInfoScene", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pages recorded by the case before would break the count of one below.
        made.clear();
        if (c.scene) {
            openScene(c.scene);
        } else {
            openOverlay(c.overlay);
        }
        ASSERT_NE(profile(), nullptr) << dump();
        EXPECT_EQ(profile()->asOverlay, !c.scene);
        EXPECT_EQ(profile()->ownClub(), c.own);
        EXPECT_EQ(tabButtons(), c.tabs);
        EXPECT_EQ(profile()->currentTab(), c.page);
        EXPECT_EQ(profile()->getChildByTag(RoleInfoTabLayer::kTagBadge) != nullptr, c.badge);
        if (c.pageClass) {
            ASSERT_NE(page(), nullptr);
            EXPECT_STREQ(page()->describe(), c.pageClass);
        } else {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].page, c.page);
            EXPECT_TRUE(made[0].args.own);
            EXPECT_EQ(made[0].args.clubId, RoleInfoTabLayer::kOwnClub);
            EXPECT_EQ(made[0].args.asOverlay, !c.scene);
            // Only sceneShowBuff passes a team and a model. createWithOther(-4) opens the same
            // page without them, hence the extra condition.
            if (c.page == RoleInfoTabLayer::kPageTraining && c.scene) {
                EXPECT_EQ(made[0].args.teamId, 7);
                EXPECT_EQ(made[0].args.modelId, 301);
            }
        }
        // Read once the page has settled, so anything sent after this is due to the close.
        const size_t requests = server->requests().size();
        pressProfile(RoleInfoTabLayer::kTagClose);
        if (c.scene) {
            EXPECT_TRUE(onHub()) << dump();
        } else {
            EXPECT_EQ(profile(), nullptr);
            EXPECT_NE(running()->getChildByTag(kBaseMarker), nullptr);
            EXPECT_EQ(server->requests().size(), requests) << "the screen under it is not reloaded";
        }
    }
}

TEST_F(ProfileTest, TabsRebuildTheirPageAndTheGuidesStepThreeLocksTheButtons) {
    openScene([] { return RoleInfoTabLayer::scene(); });
    pressProfile(1);
    EXPECT_STREQ(page()->describe(), "HonorScene");
    pressProfile(2);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].page, 2);

    // Set while page 2 is showing, so the presses that follow have something to leave unchanged:
    // the tab stays at 2 and the close button does not lead back to the hub.
    GameApp::getInstance()->guideStep = RoleInfoTabLayer::kGuideLockedStep;
    pressProfile(0);
    EXPECT_EQ(profile()->currentTab(), 2);
    pressProfile(RoleInfoTabLayer::kTagClose);
    EXPECT_FALSE(onHub());
    EXPECT_EQ(profile()->guideFlag, 0);
}

TEST_F(ProfileTest, TheRankingsOpenAnyServerClubIdAsThatClub) {
    // Too large for a signed 32-bit int, where it turns into -2147483647. createWithOther takes
    // negative numbers for tabs of the own club, so an id squeezed through that route would open
    // the wrong profile.
    const uint32_t id = 0x80000001u;  // 2^31 + 1
    // Answers the ranking itself and leaves the other ids to the fixture. The captures are by
    // value because the handler is called long after this statement.
    serve([this, id](unsigned request, const Bytes& frame) {
        if (request != 31000) return answer(request, frame);
        // The club, then the own row (which opens nothing).
        FrameBuilder f(31000);
        f.u16(2);
        for (uint32_t club : {id, 1u}) {
            f.u16(1).text8("远处的球队").u8(10).u32(900).u32(club).u16(1);
            f.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0);
            f.u8(0).u16(0).u16(0).u32(0).u32(0).u32(0);
            f.text8("{}").text8("").u32(0).u32(0).u8(0).u32(0).u8(1);
        }
        return f.frame();
    });
    open([] { return RankingTabLayer::scene(); });
    auto* list = find<RankingInfoLayer>(childOf<RankingTabLayer>(running()), {RankingTabLayer::kTagList});
    until("the ranking", [&] {
        // Looked up again on each poll, since the list found before the reply may be missing or
        // replaced by then.
        list = find<RankingInfoLayer>(childOf<RankingTabLayer>(running()), {RankingTabLayer::kTagList});
        return list && list->getChildByTag(RankingInfoLayer::kTagPanel);
    });
    tapNode(list->getChildByTag(RankingInfoLayer::kTagPanel)->getChildByTag(RankingInfoLayer::kTagFirstRow));
    frames(2);
    RoleInfoTabLayer* overlay = nullptr;
    until("the club's profile", [&] {
        // The overlay hangs under the ranking list and not directly under the scene, so it is
        // searched for there instead of through profile().
        overlay = childOf<RoleInfoTabLayer>(list);
        return overlay && idle();
    });
    EXPECT_FALSE(overlay->ownClub());
    EXPECT_EQ(overlay->getChildByTag(RoleInfoTabLayer::kTagBadge), nullptr);
    const std::vector<Bytes> asked = sent(11002);
    ASSERT_EQ(asked.size(), 1u);
    // The four bytes are the id in network order with its top bit intact. The reply would look the
    // same for any id, so only the request can prove this.
    EXPECT_EQ(moretest::payloadOf(asked[0]), Bytes({0x80, 0, 0, 1}));
}

TEST_F(ProfileTest, ScriptsAddTheOverlaysTheyCreate) {
    struct Case {
        const char* call;
        int page;
        bool otherServer;
        std::vector<unsigned> requests;
    };
    const Case cases[] = {
        {"createWithOther(-1)", RoleInfoTabLayer::kTabHonours, false, {11003}},
        {"createWithOther(5001)", RoleInfoTabLayer::kTabClub, false, {11002}},
        {"createWithLuaGate(7001)", RoleInfoTabLayer::kTabClub, true, {46007}},
    };
    // Opens just the marker screen; the overlays are put on it by the scripts.
    openOverlay([] { return nullptr; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Without a new mark, sentIds() would also list the requests of the cases before.
        markRequests();
        ScriptRuntime script;
        ASSERT_NE(script.onStage(running(), "", std::string("RoleInfoTabLayer:") + c.call, 10, RoleInfoTabLayer::kTagLayer),
                  nullptr);
        frames(2);
        settleProfile();
        ASSERT_NE(profile(), nullptr);
        EXPECT_EQ(profile()->currentTab(), c.page);
        EXPECT_EQ(profile()->otherServer, c.otherServer);
        EXPECT_EQ(sentIds(), c.requests);
    }
}

// ---- The club information page ----

TEST_F(ProfileTest, AnotherClubIsAskedByIdThenItsCareerPlayer) {
    struct Case {
        uint32_t careerId;
        std::vector<unsigned> requests;
    };
    // The second id, 500103, only has to differ from 0: that makes the client send 20018 after
    // 11002 and gives the page its career button.
    const Case cases[] = {{0, {11002}}, {kOtherClub * 100 + 3, {11002, 20018}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.careerId);
        careerId = c.careerId;
        // Starts from a fresh copy, so that the career model at index 2 is the only difference
        // from the own line-up.
        other = own;
        other[2].model = 3001;  // the career card, at position 3
        markRequests();
        openOverlay([] { return RoleInfoTabLayer::createWithOther(int(kOtherClub)); });
        EXPECT_EQ(sentIds(), c.requests);
        const Bytes club = {0, 0, 0x13, 0x89};
        const Bytes ask = sent(11002)[0];
        // Two bytes of length and two of message id, then the 32-byte key and the four-byte club
        // id: 40 in all.
        EXPECT_EQ(ask.size(), 4 + 32 + 4u);
        EXPECT_EQ(moretest::payloadOf(ask), club);
        EXPECT_EQ(std::string(ask.begin() + 4, ask.begin() + 36), moretest::kKey);
        if (c.careerId) {
            // The career record is asked for by club id, not by the career id that came with
            // 11002.
            EXPECT_EQ(moretest::payloadOf(sent(20018)[0]), club);
        }
        EXPECT_EQ(pageLabel(RoleInfoScene::kTagName), "对手球会");
        EXPECT_EQ(pageLabel(RoleInfoScene::kTagStrength), "8800");
        EXPECT_EQ(pageLabel(RoleInfoScene::kTagExpText), "1200/3000");
        // Without its record the career card's place stays empty.
        EXPECT_EQ(stripViews().size(), c.careerId ? 7u : 6u);
        engine::Node* button = find<engine::Node>(clubPage(), {RoleInfoScene::kTagMenu, RoleInfoScene::kTagCareerButton});
        EXPECT_EQ(button != nullptr, c.careerId != 0);
        if (button) {
            tapNode(button);
            frames(2);
            // Only the second case has the button, so exactly one opening is recorded over the
            // whole loop.
            EXPECT_EQ(careerOpened, std::vector<int>({int(kOtherClub)}));
        }
    }
}

TEST_F(ProfileTest, AClubOfAnotherServerComesThroughTheGateWithoutTheKey) {
    remoteCareer = true;
    remote[0].model = 3001;
    openOverlay([] { return RoleInfoTabLayer::createWithLuaGate(int(kRemoteClub)); });
    // No 20018 follows although there is a career card, because 46007 brings the career record
    // along.
    ASSERT_EQ(sentIds(), std::vector<unsigned>({46007}));
    // The complete frame: length 8, counting its own two bytes, then 0xb3b7 = 46007 and 0x1b59 =
    // 7001. The key would stand between the id and the club.
    EXPECT_EQ(since()[0], Bytes({0, 8, 0xb3, 0xb7, 0, 0, 0x1b, 0x59}));
    EXPECT_EQ(pageLabel(RoleInfoScene::kTagName), "远方球会");
    // Experience is not worked out for a club of another server, though its frame carries the same
    // 4200 at level 3 that gives 1200/3000 for a club of this one.
    EXPECT_EQ(pageLabel(RoleInfoScene::kTagExpText), "0/0");
    // The career card's face is built from the reply's career part.
    EXPECT_EQ(stripViews().size(), 7u);
    EXPECT_EQ(find<engine::Node>(clubPage(), {RoleInfoScene::kTagMenu, RoleInfoScene::kTagCareerButton}) != nullptr, true);
}

TEST_F(ProfileTest, EightCardsFillSevenOnPageOneAndOneOnPageTwo) {
    // Ten cards, of which the last two are at place 0. They get no view and do not count towards
    // the salary: eight cards at 100 make 800, ten would make 1000.
    other = {{101, 1, 1}, {102, 1, 2}, {103, 1, 3}, {104, 1, 4}, {105, 1, 5}, {106, 1, 6}, {107, 1, 7}, {108, 1, 8},
             {109, 1, 0}, {110, 1, 0}};
    openOverlay([] { return RoleInfoTabLayer::createWithOther(int(kOtherClub)); });
    const std::vector<engine::Node*> views = stripViews();
    ASSERT_EQ(views.size(), 8u);
    // Seven cards fit on a page, so the eighth needs a second one. The nodes tagged 4000 and up
    // stand one for each page.
    EXPECT_EQ(clubPage()->iPageNum, 2);
    EXPECT_NE(clubPage()->getChildByTag(4000), nullptr);
    EXPECT_NE(clubPage()->getChildByTag(4001), nullptr);
    EXPECT_EQ(clubPage()->getChildByTag(4002), nullptr);
    // Screen order 1, 2, 5, 4, 3, then the bench: the centre stands third.
    MSG_CARDINFO_LIST list;
    for (const Card& c : other) {
        MSG_CARDINFO_RESPONSE r;
        r.modelId = uint16_t(c.model);
        r.bUsed = uint8_t(c.position);
        list.arrCard.push_back(r);
    }
    // The result holds indexes into arrCard, not places: index 4 is the card at place 5, which
    // comes before places 4 and 3.
    EXPECT_EQ(RoleInfoScene::entriesOf(list), std::vector<int>({0, 1, 4, 3, 2, 5, 6, 7}));
    // One card a position, ten at most: a second claim on a place is left out.
    MSG_CARDINFO_RESPONSE twice;
    twice.bUsed = 3;
    list.arrCard.push_back(twice);
    for (int p = 9; p <= 12; ++p) {
        MSG_CARDINFO_RESPONSE more;
        more.bUsed = uint8_t(p);
        list.arrCard.push_back(more);
    }
    // The second card at place 3 has index 10 and is missing, because the first one keeps the
    // place. Indexes 11 and 12 are places 9 and 10; places 11 and 12 at indexes 13 and 14 are
    // beyond the ten allowed.
    EXPECT_EQ(RoleInfoScene::entriesOf(list), std::vector<int>({0, 1, 4, 3, 2, 5, 6, 7, 11, 12}));
    EXPECT_EQ(views[6]->getPositionX(), 6 * 115 + 50);
    // Page two begins at 797, so its first card stands at 847. Simply carrying on the spacing of
    // 115 would put it at 7 x 115 + 50 = 855.
    EXPECT_EQ(views[7]->getPositionX(), 797 + 50);
    // Salary of the eight: colour 1 is 100 each.
    EXPECT_TRUE(shows("800万")) << dump();
}

TEST_F(ProfileTest, TheExperienceBarByLevelAndServer) {
    struct Case {
        int level;
        uint32_t total;
        bool otherServer;
        int shown, span;
        float percent;
    };
    // Level 5 begins at 5 x 4 x 500 = 10000 and spans 5000, so 11500 is 1500 in, or 30 percent,
    // and 10000 is exactly the empty bar. Level 200 has no row in the table: the whole total is
    // shown, with span 0 and a full bar. For another server everything is 0, even with the first
    // row's numbers.
    const Case cases[] = {
        {5, 11500, false, 1500, 5000, 30},
        {5, 10000, false, 0, 5000, 0},
        {200, 987654, false, 987654, 0, 100},  // the top level: full
        {5, 11500, true, 0, 0, 0},
    };
    openScene([] { return RoleInfoTabLayer::scene(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const RoleInfoScene::Experience e = RoleInfoScene::experienceOf(c.level, c.total, c.otherServer);
        EXPECT_EQ(e.shown, c.shown);
        EXPECT_EQ(e.span, c.span);
        EXPECT_FLOAT_EQ(e.percent, c.percent);
    }
    // The own club has the first row's level and total, so the page must agree with the direct
    // call.
    EXPECT_EQ(pageLabel(RoleInfoScene::kTagExpText), "1500/5000");
}

TEST_F(ProfileTest, TheOwnClubLoadsItsLineupShowsItsBalancesAndRefreshesItsEnergy) {
    openScene([] { return RoleInfoTabLayer::scene(); });
    // The line-up is not loaded when the test begins, so the page asks for it with 11001 before
    // 54000.
    EXPECT_EQ(sentIds(), std::vector<unsigned>({11001, 54000}));
    ASSERT_NE(GameApp::getInstance()->lineList, nullptr);
    EXPECT_EQ(stripViews().size(), 7u);
    EXPECT_EQ(pageLabel(RoleInfoScene::kTagName), "我的球队");
    EXPECT_TRUE(shows("1000") && shows("50")) << dump();
    EXPECT_TRUE(shows("30/" + std::to_string(GameUtil::getMaxEnergy()))) << dump();

    // Back from the background: the bar is redrawn in the next frame.
    GameApp* app = GameApp::getInstance();
    app->energyTime = GameUtil::getTimes();  // no energy grows meanwhile
    app->roleInfo->iEnergy = 12;
    // Energy alone does not trigger the redraw checked here; the flag does, and it is cleared once
    // the bar has been drawn.
    app->energyDirty = true;
    frames(1);
    EXPECT_FALSE(app->energyDirty);
    EXPECT_TRUE(shows("12/" + std::to_string(GameUtil::getMaxEnergy()))) << dump();

    // The refresh runs while the page shows and stops when it goes.
    engine::Retained<RoleInfoScene> held(clubPage());
    // held keeps the page alive after the tab change below, which takes it off the profile.
    // Without that, asking it whether updateEnergy is still scheduled would read a destroyed
    // object.
    EXPECT_TRUE(held->isScheduled(&RoleInfoScene::updateEnergy));
    pressProfile(1);
    EXPECT_FALSE(held->isScheduled(&RoleInfoScene::updateEnergy));
    // Time passes while the removed page is still held, so the script has to run through without
    // the page's refresh.
    ASSERT_TRUE(play("wait 25\n"));

    // Back on the tab: the cached line-up serves again, and a tap on a card opens its detail.
    pressProfile(0);
    // No mark was set, so this counts from the start of the test: the first load is still the only
    // one.
    EXPECT_EQ(sent(11001).size(), 1u);
    tapNode(stripViews()[0]);
    frames(2);
    EXPECT_NE(childOf<PlayerCardDetailListLayerNew>(clubPage()), nullptr) << dump();
}

// ---- The honours page ----

TEST_F(ProfileTest, HonoursAskWithTheOwnFlagAndShowTheFourCounters) {
    struct Case {
        const char* name;
        std::function<engine::Layer*()> overlay;
        Bytes payload;
        std::vector<unsigned> counters;
    };
    // The own club goes out as -1, four 0xff bytes, with flag 0; another club as its id with flag
    // 1. The counters of the other club include 65535, the largest value their 16-bit fields can
    // carry.
    const Case cases[] = {
        {"own", [] { return RoleInfoTabLayer::createWithOther(-1); }, {0xff, 0xff, 0xff, 0xff, 0}, {0, 0, 0, 0}},
        {"other", [] { return RoleInfoTabLayer::createWithOther(int(kOtherClub)); }, {0, 0, 0x13, 0x89, 1},
         {3, 0, 12, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        honours = c.counters;
        markRequests();
        openOverlay(c.overlay);
        // createWithOther(-1) opens on the honours at once, while a club id opens the club page
        // first. That page sends its own 11002, which sent(11003) leaves out.
        if (profile()->currentTab() != RoleInfoTabLayer::kTabHonours) pressProfile(RoleInfoTabLayer::kTabHonours);
        ASSERT_STREQ(page()->describe(), "HonorScene");
        const std::vector<Bytes> asked = sent(11003);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(moretest::payloadOf(asked[0]), c.payload);
        for (int k = 0; k < HonorScene::kHonours; ++k) {
            engine::Node* picture = page()->getChildByTag(HonorScene::kTagHonour + k);
            ASSERT_NE(picture, nullptr) << k;
            EXPECT_EQ(moretest::MoreTest::firstText(picture), std::to_string(c.counters[size_t(k)])) << k;
            // Four pictures, 200 apart and centred on 480: x = 180, 380, 580 and 780.
            EXPECT_EQ(picture->getPositionX(), 480 + (float(k) - 1.5f) * 200) << k;
        }
    }
}

}  // namespace
