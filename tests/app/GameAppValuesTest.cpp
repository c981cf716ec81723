/*
 * Checks the application object's numbered value tables, its typed accessors and the cleaning of
 * its cached records. The table tests run rows of an arrangement, an id and the expected answer,
 * each row on a new application object. Other tests follow the state that reaches beyond the
 * object: the network session, the reply queue and the loaded design tables. The last part deals
 * with cleanCache, which has to drop some values and keep others, and with crediting a payment.
 */
#include "app/GameApp.h"

#include "AppTestSupport.h"
#include "net/CCQueue.h"
#include "net/NetSession.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/StoreRecords.h"
#include "node/Node.h"
#include "platform/SettingsStore.h"
#include "public/tables/PlayerAttributeUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using apptest::AppTest;

// The helpers fill the records of the current application object, so they have to be called again
// after resetApp, which destroys that object.
class GameAppValues : public AppTest {
public:
    // A role record whose fields the tables read all differ.
    void giveRole() {
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iLoginDays = 11;
        role->iVip = 3;
        role->iMonthCardDays = 25;
        role->bMonthCard = 1;
        role->iLevel = 33;
        role->iRoleValue12 = 44;
        role->iCareerHelpStep = 7;
        role->iMoney = 1000;
        role->iDiamond = 50;
        role->iChongzhi = 60;
        app()->roleInfo = std::move(role);
    }
    void giveUnread() {
        auto unread = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
        // Each count is its index plus one, so an answer tells which entry was read: 5 comes from
        // index 4 and 6 from index 5.
        for (int i = 0; i < 6; ++i) unread->arrUnread[i] = uint8_t(i + 1);
        app()->unreadInfo = std::move(unread);
    }
};

// Every id of the integer table: what a script reads after the arrangement.
TEST_F(GameAppValues, IntegerTable) {
    struct Case {
        const char* name;
        // The fixture is passed in, so a row can use its helpers and app() without capturing the
        // test object.
        std::function<void(GameAppValues&)> arrange;
        int id;
        int expected;
    };
    const int now = kNow;
    // The id written and the id read often differ: a write to 2 is read at 6, one to 20 at 19, one
    // to 0 shows in the month card at 4 and one to 1 in the achievements at 5. The rows near the
    // end cover ids that ignore a write or have no getter.
    const Case cases[] = {
        {"login days", [](GameAppValues& t) { t.giveRole(); }, 0, 11},
        {"vip", [](GameAppValues& t) { t.giveRole(); }, 1, 3},
        {"vip without role", [](GameAppValues&) {}, 1, 0},
        {"server id", [](GameAppValues& t) { t.app()->serverId = 12; }, 2, 12},
        {"month-card days", [](GameAppValues& t) { t.giveRole(); }, 3, 25},
        {"month card", [](GameAppValues& t) { t.giveRole(); }, 4, 1},
        {"claimable achievements", [](GameAppValues& t) { t.giveUnread(); }, 5, 5},
        {"achievements without record", [](GameAppValues&) {}, 5, 0},
        {"upload flag from id 2", [](GameAppValues& t) { t.app()->setIntValue(2, 9); }, 6, 9},
        {"local now", [](GameAppValues&) {}, 7, now},
        {"stored 8", [](GameAppValues& t) { t.app()->setIntValue(8, 81); }, 8, 81},
        {"stored 9", [](GameAppValues& t) { t.app()->setIntValue(9, 91); }, 9, 91},
        {"server now",
         [now](GameAppValues& t) {
             // The server clock runs on from its last sync: 5000 plus the 40 seconds since then
             // gives 5040.
             t.app()->serverTimeSync = 5000;
             t.app()->syncLocalTime = now - 40;
         },
         10, 5040},
        {"server now at a real server time",
         [now](GameAppValues& t) {
             // The same sum with a full-sized clock value: one hour ahead plus 40 seconds gives
             // now + 3640.
             t.app()->serverTimeSync = now + 3600;
             t.app()->syncLocalTime = now - 40;
         },
         10, now + 3640},
        {"level", [](GameAppValues& t) { t.giveRole(); }, 11, 33},
        {"stored 12", [](GameAppValues& t) { t.app()->setIntValue(12, 121); }, 12, 121},
        {"stored 13", [](GameAppValues& t) { t.app()->setIntValue(13, 131); }, 13, 131},
        {"role value 12", [](GameAppValues& t) { t.giveRole(); }, 14, 44},
        {"second activity reward (last count)", [](GameAppValues& t) { t.giveUnread(); }, 15, 6},
        {"second activity without record", [](GameAppValues&) {}, 15, 0},
        {"stored 16", [](GameAppValues& t) { t.app()->setIntValue(16, 161); }, 16, 161},
        {"screen ratio flag", [](GameAppValues& t) { t.app()->screenRatioFlag = 1; }, 17, 1},
        {"fixed 2", [](GameAppValues&) {}, 18, 2},
        {"hand-over of id 20", [](GameAppValues& t) { t.app()->setIntValue(20, 201); }, 19, 201},
        {"career help step", [](GameAppValues& t) { t.giveRole(); }, 22, 7},
        {"stored 23", [](GameAppValues& t) { t.app()->setIntValue(23, 231); }, 23, 231},
        {"stored 25", [](GameAppValues& t) { t.app()->setIntValue(25, 251); }, 25, 251},
        {"free slot 100", [](GameAppValues& t) { t.app()->setIntValue(100, 1001); }, 100, 1001},
        {"free slot 110", [](GameAppValues& t) { t.app()->setIntValue(110, 1101); }, 110, 1101},
        {"7 is not writable", [](GameAppValues& t) { t.app()->setIntValue(7, 77); }, 7, now},
        {"24 has no getter", [](GameAppValues& t) { t.app()->setIntValue(24, 241); }, 24, 0},
        {"21 has no getter", [](GameAppValues& t) { t.app()->setIntValue(21, 211); }, 21, 0},
        {"18 stays 2", [](GameAppValues& t) { t.app()->setIntValue(18, 181); }, 18, 2},
        {"month card written by 0", [](GameAppValues& t) { t.giveRole(); t.app()->setIntValue(0, 0); }, 4, 0},
        {"achievements written by 1", [](GameAppValues& t) { t.giveUnread(); t.app()->setIntValue(1, 42); }, 5, 42},
        {"help step written by 22", [](GameAppValues& t) { t.giveRole(); t.app()->setIntValue(22, 9); }, 22, 9},
        {"role writes without role", [](GameAppValues& t) { t.app()->setIntValue(22, 9); }, 22, 0},
        {"unlisted 26", [](GameAppValues& t) { t.app()->setIntValue(26, 5); }, 26, 0},
        {"unlisted 99", [](GameAppValues& t) { t.app()->setIntValue(99, 5); }, 99, 0},
        {"unlisted 111", [](GameAppValues& t) { t.app()->setIntValue(111, 5); }, 111, 0},
        {"unlisted -1", [](GameAppValues& t) { t.app()->setIntValue(-1, 5); }, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new object, so a value stored by one row can't satisfy the next.
        resetApp();
        c.arrange(*this);
        EXPECT_EQ(app()->getInt(c.id), c.expected);
    }
}

TEST_F(GameAppValues, HandOverValueIsReadOnceAndServerNowIsKept) {
    app()->setIntValue(20, 5);
    EXPECT_EQ(app()->getInt(19), 5);
    // Reading id 19 hands the value over and clears it, so the second read gives 0.
    EXPECT_EQ(app()->getInt(19), 0);

    app()->serverTimeSync = 7000;
    app()->syncLocalTime = kNow - 10;
    // 7000 plus the 10 seconds since the sync. Reading id 20 also stores the result, which the
    // next line finds in slot 21.
    EXPECT_EQ(app()->getInt(20), 7010);
    EXPECT_EQ(app()->storedInt(21), 7010);
}

TEST_F(GameAppValues, StoredIntsWithoutAGetterAreKeptForTheirScreens) {
    struct Case {
        int id;
        int getterAnswer;  // what getInt answers for the same id
    };
    // The getter answers come from elsewhere: 14 from the role record, 18 from a fixed value. The
    // rest read 0 although their slots are filled.
    const Case cases[] = {{14, 44}, {17, 0}, {18, 2}, {19, 0}, {21, 0}, {24, 0}};
    giveRole();
    for (const Case& c : cases) {
        // Each id gets a value of its own, 914 for id 14, so a mix-up between two slots would
        // show.
        app()->setIntValue(c.id, 900 + c.id);
        EXPECT_EQ(app()->storedInt(c.id), 900 + c.id) << c.id;
        EXPECT_EQ(app()->getInt(c.id), c.getterAnswer) << c.id;
    }
    // Id 20 stands apart from the rows because its getter answers the server time, so just the
    // stored value is checked.
    app()->setIntValue(20, 920);
    EXPECT_EQ(app()->storedInt(20), 920);
    // Ids 7 and 99 have no slot: a write to them leaves nothing behind.
    for (int id : {7, 99}) {
        app()->setIntValue(id, 5);
        EXPECT_EQ(app()->storedInt(id), 0) << id;
    }
}

TEST_F(GameAppValues, IdThreeDropsTheFragmentList) {
    app()->jokerList = std::make_unique<MSG_TOOLINFO_LIST>();
    // Writing id 3 works as a command. It drops the list, and the number written isn't looked at
    // afterwards.
    app()->setIntValue(3, 123);
    EXPECT_EQ(app()->jokerList, nullptr);
}

// Server-time values of the 51048 reply: the first is the absolute server
// time, the second the elapsed seconds of the event counter.
TEST_F(GameAppValues, BooleanTable) {
    struct Case {
        const char* name;
        std::function<void(GameAppValues&)> arrange;
        int id;
        bool expected;
    };
    // kNow is 12:00 local; hour offsets below move the server clock.
    const int now = kNow;
    // Builds an arrangement that puts the last sync secondsAgo before the local clock. The inner
    // function copies its values, so it can still be run after this call has returned.
    const auto sync = [now](int serverTime, int elapsed, int secondsAgo) {
        return [=](GameAppValues& t) {
            t.app()->serverTimeSync = serverTime;
            t.app()->elapsedSync = elapsed;
            t.app()->syncLocalTime = now - secondsAgo;
        };
    };
    // The counter runs while synced seconds plus time since then stay below a day: 86000 + 399 =
    // 86399 still counts, 86400 does not. For id 3 the local clock is 12:00, so eight hours on is
    // 20:00. The flag is expected from 20:00 until before 22:00, and the rows just short of an
    // hour check that the 120 seconds since the sync are added first: one minute before 22:00
    // becomes 22:01.
    const Case cases[] = {
        {"stored flag", [](GameAppValues& t) { t.app()->setBoolValue(1, true); }, 1, true},
        {"stored flag clear", [](GameAppValues&) {}, 1, false},
        {"event counter running", sync(now, 86000, 399), 2, true},
        {"event counter at a day", sync(now, 86000, 400), 2, false},
        {"event counter unknown", sync(now, -1, 0), 2, false},
        {"event counter switched off",
         [&](GameAppValues& t) {
             // Runs the arrangement that sync returns on the same object. The counter would be
             // running at 10 seconds, so it is the write to 12 that turns the answer to false.
             sync(now, 10, 0)(t);
             t.app()->setIntValue(12, 1);
         },
         2, false},
        {"event counter switch through its name",
         [&](GameAppValues& t) {
             sync(now, 10, 0)(t);
             // The same switch set through its field, which shows that integer id 12 and
             // elapsedOff are one value.
             t.app()->elapsedOff = 1;
         },
         2, false},
        {"server hour 20", sync(now + 8 * 3600, 0, 0), 3, true},
        {"server hour 21 counted on", sync(now + 9 * 3600 - 60, 0, 120), 3, true},
        {"server hour 19 counted on into 20", sync(now + 8 * 3600 - 60, 0, 120), 3, true},
        {"server hour 21 counted on into 22", sync(now + 10 * 3600 - 60, 0, 120), 3, false},
        {"server hour 22", sync(now + 10 * 3600, 0, 0), 3, false},
        {"server hour 19", sync(now + 7 * 3600, 0, 0), 3, false},
        {"server time unknown", sync(-1, 0, 0), 3, false},
        {"effects shown",
         [](GameAppValues&) { engine::SettingsStore::getInstance()->setBoolForKey("bEffShow", true); }, 4, true},
        {"effects hidden",
         [](GameAppValues&) { engine::SettingsStore::getInstance()->setBoolForKey("bEffShow", false); }, 4, false},
        {"career help running", [](GameAppValues& t) { t.giveRole(); }, 22, true},
        {"career help done",
         [](GameAppValues& t) {
             t.giveRole();
             // giveRole leaves the step at 7, which counts as running; 9 counts as done.
             t.app()->roleInfo->iCareerHelpStep = 9;
         },
         22, false},
        {"career help without role", [](GameAppValues&) {}, 22, false},
        {"unlisted", [](GameAppValues& t) { t.app()->setBoolValue(5, true); }, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // resetApp doesn't touch the settings store, so the two rows about effects each write
        // their own setting.
        resetApp();
        c.arrange(*this);
        EXPECT_EQ(app()->getBool(c.id), c.expected);
    }
}

TEST_F(GameAppValues, BooleanSetters) {
    app()->setBoolValue(0, false);  // the flag is ignored: the account must be completed
    EXPECT_TRUE(app()->accountPending);

    app()->actInfo = std::make_unique<MSG_ACTIVITY_INFO>();
    // Here too the flag plays no part: a write of false to id 2 is expected to drop the activity
    // record.
    app()->setBoolValue(2, false);
    EXPECT_EQ(app()->actInfo, nullptr);
}

TEST_F(GameAppValues, TextTable) {
    app()->setSessionKey("0123456789abcdef0123456789abcdef");
    app()->deviceAddress = "addr";
    EXPECT_EQ(app()->getString(0), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(app()->getString(1), "addr");
    EXPECT_EQ(app()->getString(2), "");
    // Storing a null record ends the session, and the key read through id 0 goes with it.
    app()->storeSession(nullptr);
    EXPECT_EQ(app()->getString(0), "");
}

// What the requests carry follows the application's server and session.
TEST_F(GameAppValues, TheNetworkSessionFollowsServerKeyAndLogin) {
    app()->setServer("10.0.0.1", 7001);
    app()->setSessionKey("0123456789abcdef0123456789abcdef");
    // NetSession is reached through a global accessor, not through the application object, so
    // these checks show that the setters pass their values on.
    EXPECT_EQ(NetSession::get().host, "10.0.0.1");
    EXPECT_EQ(NetSession::get().port, 7001);
    EXPECT_EQ(NetSession::get().key, "0123456789abcdef0123456789abcdef");

    app()->cleanCache();  // the session ends; the server stays chosen
    EXPECT_EQ(NetSession::get().key, "");
    EXPECT_EQ(NetSession::get().host, "10.0.0.1");

    resetApp();  // a new application object starts without either
    // resetApp just destroys the old object. This bare call creates the next one, so that the
    // session is read after a new start.
    app();
    EXPECT_EQ(NetSession::get().host, "");
    EXPECT_EQ(NetSession::get().port, 0);
}

// A stored session record brings its key along, and ending it takes the key.
TEST_F(GameAppValues, StoringTheSessionRecordSetsTheKeyTheRequestsCarry) {
    // A key is already in place, so the first row shows that the record's key replaces it and
    // doesn't merely fill a gap.
    app()->setSessionKey("an earlier key");
    struct Row {
        const char* name;
        bool record;
        const char* key;
    };
    // The rows run in order on one object, each starting from the key the row before it left. The
    // third has a record with an empty key, which must clear the key while the record is still
    // held.
    const Row rows[] = {
        {"a new login's record", true, "fedcba9876543210fedcba9876543210"},
        {"another record replaces it", true, "0123456789abcdef0123456789abcdef"},
        {"a record without a key", true, ""},
        {"no record: the session ended", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stays null for the last row, which is how storeSession is told that the session has
        // ended.
        std::unique_ptr<MSG_VALTOKEN> record;
        if (row.record) {
            record = std::make_unique<MSG_VALTOKEN>();
            record->sKey = row.key;
        }
        app()->storeSession(std::move(record));
        EXPECT_EQ(app()->sessionRecord() != nullptr, row.record);
        EXPECT_EQ(NetSession::get().key, row.key);
        EXPECT_EQ(app()->getString(0), row.key);
    }
}

TEST_F(GameAppValues, TypedAccessorsWithAndWithoutRole) {
    EXPECT_EQ(app()->getMoney(), 0);
    // Without a role record there is nothing to change: the amounts are dropped, and the getters
    // go on answering 0.
    app()->chgMoney(10);
    app()->chgDiamond(10);
    EXPECT_EQ(app()->getMoney(), 0);
    EXPECT_EQ(app()->getDiamond(), 0);

    giveRole();
    // The change is added with its sign: 1000 - 300 leaves 700 coins, and 50 + 25 gives 75
    // diamonds.
    app()->chgMoney(-300);
    app()->chgDiamond(25);
    EXPECT_EQ(app()->getMoney(), 700);
    EXPECT_EQ(app()->getDiamond(), 75);
    EXPECT_EQ(app()->getChongzhi(), 60);
    EXPECT_EQ(app()->getLoginDays(), 11);
    EXPECT_EQ(app()->getLv(), 33);

    EXPECT_EQ(app()->getAnyInfo(1), nullptr);
    app()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    // Id 1 must give the very record held in propsList, not a copy, so the pointers are compared.
    EXPECT_EQ(app()->getAnyInfo(1), app()->propsList.get());
    EXPECT_EQ(app()->getAnyInfo(0), nullptr);
}

// Each clean operation and the cached records it deletes; every record of
// GameApp's list is stored first, so a record that joins the list is covered.
TEST_F(GameAppValues, EachCleanOperationDeletesItsOwnRecordsOnly) {
    struct Case {
        // A pointer to a member function, so one loop can run all the clean operations on the
        // current object.
        void (GameApp::*clean)();
        std::set<std::string> deleted;
    };
    const Case cases[] = {
        {&GameApp::cleanRoleInfo, {"role"}},
        {&GameApp::cleanLineList, {"line-up"}},
        {&GameApp::cleanCardList, {"handbook", "all cards"}},
        {&GameApp::cleanCareerCardList, {"career cards"}},
        {&GameApp::cleanCareerPlayerInfo, {"career player"}},
        {&GameApp::cleanTrainerCard, {"trainers"}},
        {&GameApp::cleanPropsList, {"items"}},
        {&GameApp::cleanSkillList, {"skill cards"}},
        {&GameApp::cleanJokerList, {"fragments"}},
        {&GameApp::cleamCareerPropsList, {"career items"}},
        {&GameApp::cleanCareerSkillList, {"career skills"}},
        {&GameApp::cleanBuffList, {"team training"}},
        {&GameApp::cleanTeamInfo, {"team list"}},
        {&GameApp::cleanActInfo, {"activity"}},
        {&GameApp::cleanLoginRes, {"login club list"}},
    };
    const std::vector<GameApp::CachedRecord>& records = GameApp::cachedRecords();
    for (const Case& c : cases) {
        // The first name in the set labels the row, so a row must list at least one record.
        SCOPED_TRACE(*c.deleted.begin());
        resetApp();
        // Filling the whole list first makes both mistakes visible: a record left behind and a
        // record deleted by the wrong operation.
        for (const GameApp::CachedRecord& r : records) r.storeEmpty(*app());
        (app()->*c.clean)();
        for (const GameApp::CachedRecord& r : records) {
            // A record must still be held exactly when the row doesn't name it.
            EXPECT_EQ(r.held(*app()), c.deleted.count(r.name) == 0) << r.name;
        }
    }
}

TEST_F(GameAppValues, CleanCacheDeletesEveryRecordButTheLoginClubList) {
    const std::vector<GameApp::CachedRecord>& records = GameApp::cachedRecords();
    EXPECT_EQ(records.size(), 24u);  // 21 fields, the rankings one of them with four slots
    for (const GameApp::CachedRecord& r : records) r.storeEmpty(*app());
    app()->cleanCache();
    for (const GameApp::CachedRecord& r : records) {
        // The name is turned into a string so that the text is compared; the login club list is
        // the one record expected to survive.
        EXPECT_EQ(r.held(*app()), std::string(r.name) == "login club list") << r.name;
    }
}

// Ids outside the value tables read as nothing and writing them changes no
// id that is in them.
TEST_F(GameAppValues, IdsOutsideTheTablesReadAsNothingAndWriteNothing) {
    // With both records present, a write through an unlisted id that changed one of their listed
    // fields would show in the second snapshot.
    giveRole();
    giveUnread();
    std::set<int> intIds, boolIds, textIds;
    for (const auto& row : GameApp::intValues()) intIds.insert(row.id);
    for (const auto& row : GameApp::boolValues()) boolIds.insert(row.id);
    for (const auto& row : GameApp::textValues()) textIds.insert(row.id);
    // A set drops duplicates, so a smaller size than the table's means that two rows share an id.
    EXPECT_EQ(intIds.size(), GameApp::intValues().size()) << "an id listed twice";
    // Snapshot of what the listed ids read (id 19 is read once and 7, 10,
    // 20 follow the clock, which is fixed here).
    auto snapshot = [&] {
        std::vector<int> values;
        for (int id : intIds) {
            // Reading id 19 clears it, so including it would let the snapshot change the state it
            // compares.
            if (id != 19) values.push_back(app()->getInt(id));
        }
        for (int id : boolIds) values.push_back(app()->getBool(id));
        return values;
    };
    const std::vector<int> before = snapshot();
    // The range runs from below zero to past 110, the highest slot used in the integer rows above,
    // so both edges are covered.
    for (int id = -2; id <= 120; ++id) {
        if (!intIds.count(id)) {
            app()->setIntValue(id, 77);
            EXPECT_EQ(app()->getInt(id), 0) << id;
        }
        if (!boolIds.count(id)) {
            app()->setBoolValue(id, true);
            EXPECT_FALSE(app()->getBool(id)) << id;
        }
        if (!textIds.count(id)) {
            app()->setStringValue(id, "x");
            EXPECT_EQ(app()->getString(id), "") << id;
        }
    }
    EXPECT_EQ(snapshot(), before);
    // Some writes drop a whole record, as id 3 does with the fragment list, so the two records are
    // checked to be still there.
    EXPECT_NE(app()->roleInfo, nullptr);
    EXPECT_NE(app()->unreadInfo, nullptr);
}

TEST_F(GameAppValues, CleanCardListTakesTheGuideCardAlong) {
    app()->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    app()->allCardList->arrCard.resize(2);
    // Points into the card list's own storage. Once the list is deleted the pointer would dangle,
    // so cleanCardList has to clear it too.
    app()->guideCard = &app()->allCardList->arrCard[1];
    app()->allCardCompanion.reset(new int[2]());
    app()->cleanCardList();
    EXPECT_EQ(app()->allCardList, nullptr);
    EXPECT_EQ(app()->guideCard, nullptr);
    EXPECT_EQ(app()->allCardCompanion, nullptr);
}

TEST_F(GameAppValues, CleanCacheEmptiesTheQueueAndKeepsTheKeptValues) {
    giveRole();
    giveUnread();
    app()->jokerList = std::make_unique<MSG_TOOLINFO_LIST>();
    app()->rankingList[3] = std::make_unique<MSG_RANKING_LIST>();
    app()->loginClubList = std::make_unique<MSG_LOGINCLUBLIST>();
    app()->setSessionKey("0123456789abcdef0123456789abcdef");
    // Two messages are queued, so a clean that took off just one would leave the size at 1.
    CCQueue::shareCCQueue()->pushMsg(std::make_unique<MSG_BASE>());
    CCQueue::shareCCQueue()->pushMsg(std::make_unique<MSG_BASE>());
    engine::Node* figure = engine::Node::create();  // the registry never owns its figures
    for (size_t i = 0; i < 10; ++i) {
        app()->arrCareerItemUsed[i] = 1;
        app()->arrCareerItem[i] = figure;
    }

    // Kept values.
    app()->setServer("10.0.0.1", 7001);
    app()->serverId = 3;
    app()->partnerLoginId = 4;
    app()->newTeamFlag = true;
    app()->accountPending = true;
    app()->energyTime = 5000;
    app()->energyDirty = true;
    app()->rechargeDone = true;
    app()->screenRatioFlag = 1;
    app()->deviceAddress = "addr";
    // Each id gets ten times its number. The write to 2 sets the upload flag read at 6 and leaves
    // serverId at 3, as the checks on ids 2 and 6 confirm below.
    for (int id : {2, 8, 9, 13}) app()->setIntValue(id, id * 10);
    app()->setBoolValue(1, true);
    // Values that go back to their start.
    app()->loginClubId = 8;
    // Each of these gets a value other than its start, since a reset could not be seen otherwise.
    app()->guideStep = 7;
    app()->lastChallengeTeam = 4;
    app()->entryTeam = 5;
    app()->careerModeFlag = 1;
    app()->mailCheckTime = 9;
    app()->energyRemain = 120;
    app()->luaScreenRunning = true;
    app()->serverTimeSync = 1;
    app()->elapsedSync = 2;
    app()->syncLocalTime = 3;
    app()->lastDungeonLevel = 2;
    app()->payNotice = true;
    app()->setIntValue(100, 1);
    for (int id : {12, 16, 23, 25}) app()->setIntValue(id, id);

    app()->cleanCache();

    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
    EXPECT_EQ(app()->roleInfo, nullptr);
    EXPECT_EQ(app()->unreadInfo, nullptr);
    EXPECT_EQ(app()->jokerList, nullptr);
    EXPECT_EQ(app()->rankingList[3], nullptr);
    EXPECT_NE(app()->loginClubList, nullptr);  // kept until logout or the next club list
    // The key ends with the session, while the server address checked below stays.
    EXPECT_EQ(app()->getString(0), "");
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(app()->arrCareerItemUsed[i], 0);
        EXPECT_EQ(app()->arrCareerItem[i], nullptr);
    }

    EXPECT_EQ(app()->getServerHost(), "10.0.0.1");
    EXPECT_EQ(app()->getServerPort(), 7001);
    EXPECT_EQ(app()->getInt(2), 3);
    EXPECT_EQ(app()->partnerLoginId, 4);
    EXPECT_TRUE(app()->newTeamFlag);
    EXPECT_TRUE(app()->accountPending);
    EXPECT_EQ(app()->energyTime, 5000);
    EXPECT_TRUE(app()->energyDirty);
    EXPECT_TRUE(app()->rechargeDone);
    EXPECT_EQ(app()->getInt(17), 1);
    EXPECT_EQ(app()->getString(1), "addr");
    EXPECT_EQ(app()->getInt(6), 20);
    EXPECT_EQ(app()->getInt(8), 80);
    EXPECT_EQ(app()->getInt(9), 90);
    EXPECT_EQ(app()->getInt(13), 130);
    EXPECT_TRUE(app()->getBool(1));

    // The start is not 0 throughout: the login club, both team fields and the three clock values
    // go back to -1.
    EXPECT_EQ(app()->loginClubId, -1);
    EXPECT_EQ(app()->guideStep, 0);
    EXPECT_EQ(app()->lastChallengeTeam, -1);
    EXPECT_EQ(app()->entryTeam, -1);
    EXPECT_EQ(app()->careerModeFlag, 0);
    EXPECT_EQ(app()->mailCheckTime, 0);
    EXPECT_EQ(app()->energyRemain, 0);
    EXPECT_FALSE(app()->luaScreenRunning);
    // -1 marks a time as unknown; the boolean rows above expect ids 2 and 3 to read false from it.
    EXPECT_EQ(app()->serverTimeSync, -1);
    EXPECT_EQ(app()->elapsedSync, -1);
    EXPECT_EQ(app()->syncLocalTime, -1);
    EXPECT_EQ(app()->lastDungeonLevel, 0);
    EXPECT_FALSE(app()->payNotice);
    EXPECT_EQ(app()->getInt(100), 0);
    for (int id : {12, 16, 23, 25}) EXPECT_EQ(app()->getInt(id), 0) << id;
}

TEST_F(GameAppValues, CleanCacheDropsTheLoadedDesignTables) {
    // The experience table (index 0), made small here.
    std::FILE* f = std::fopen((dir() + "Exp.plist").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<plist version=\"1.0\"><dict><key>1</key><integer>10</integer></dict></plist>", f);
    std::fclose(f);
    engine::FileUtils::getInstance()->addSearchPath(dir(), true);
    // Drops tables that are already loaded, so that the next access has to load the table again.
    PlayerAttributeUtils::destoryPlist();

    // The mark is set in the loaded table and isn't in the file written above, so its loss shows
    // that cleanCache let go of the loaded copy.
    ASSERT_TRUE(PlayerAttributeUtils::setRunTimeKey(0, {}, "screenMark", engine::Value(1)));
    // Confirms that the mark can be read back; without this the check after cleanCache could pass
    // for the wrong reason.
    ASSERT_EQ(PlayerAttributeUtils::sharePlist(0)->objectForKey("screenMark").intValue(), 1);
    app()->cleanCache();
    EXPECT_TRUE(PlayerAttributeUtils::sharePlist(0)->objectForKey("screenMark").isNull());
}

TEST_F(GameAppValues, PaymentCreditedToTheRoleRecord) {
    struct Case {
        int amount;
        int diamond;
        int recharge;
        int vip;
        int autoCount;
        int monthCardDays;
        int monthCard;
    };
    // Recharge total 990 is VIP 1; 1000 and more is VIP 2, which allows ten
    // more automatic matches.
    const Case cases[] = {
        {30, 300, 1290, 2, 15, 30, 0},
        {6, 6, 996, 1, 5, 25, 1},
    };
    // A payment of 30 adds 300 to the total of 990, so 1290 reaches VIP 2 and the automatic
    // matches go from 5 to 15. A payment of 6 gives 996, which stays at VIP 1 and leaves the month
    // card values as giveRole set them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        giveRole();
        // Taken after giveRole, which replaces the record in each round; a reference kept from the
        // round before would point to a deleted one.
        MSG_ROLEINFO_RESPONSE& role = *app()->roleInfo;
        role.iDiamond = 0;
        role.iChongzhi = 990;
        role.iVip = 1;
        role.iAutoCount = 5;
        role.iLevel = 20;
        app()->payAmount = c.amount;
        app()->doPaySuccess();
        EXPECT_EQ(role.iDiamond, c.diamond);
        EXPECT_EQ(role.iChongzhi, c.recharge);
        EXPECT_EQ(role.iVip, c.vip);
        EXPECT_EQ(role.iAutoCount, c.autoCount);
        EXPECT_EQ(role.iMonthCardDays, c.monthCardDays);
        EXPECT_EQ(role.bMonthCard, c.monthCard);
        // The amount is cleared once credited, so a second call finds no payment left to add.
        EXPECT_EQ(app()->payAmount, 0);
    }
    app()->cleanRoleInfo();
    app()->payAmount = 30;
    app()->doPaySuccess();  // nothing to credit without a role record
    // The amount stays when there is no record to credit, so the payment isn't lost.
    EXPECT_EQ(app()->payAmount, 30);
}

}  // namespace
