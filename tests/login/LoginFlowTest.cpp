/*
 * Drives the login screen against the fixture's gate and game servers and a host that answers the
 * partner login, then checks the exact frames sent, the stored settings and the scene reached. A
 * test sets the answers first, calls answerLogins and startLogin, closes the announcement with the
 * long tap path and then presses the buttons under 10000/1004. There 1000 is start and 1002 logs
 * in or out. The first start brings the partner login and the club list request 62021, the second
 * the session request 10000. GameApp, NetSession and the settings carry the results from step to
 * step, so the order of the taps matters.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "app/SecureSettings.h"
#include "md5/MD5.h"
#include "net/NetSession.h"
#include "net/records/LoginRecords.h"
#include "platform/FileUtils.h"
#include "sprite/TextureCache.h"
#include "widgets/Armature.h"

namespace {

using namespace logintest;

class LoginFlowTest : public LoginTest {};

// A row's name as a test name: letters and digits, the rest underscores.
std::string rowName(const char* name) {
    std::string out;
    // The cast matters for bytes above 127, which may be negative as plain char and are then
    // undefined input for isalnum. "a new club" becomes "a_new_club". Names that differ only in
    // signs would become equal, and gtest needs them unique within a suite.
    for (const char* c = name; *c; ++c) out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

// Reads the file as text, so that a test can search what the settings really wrote rather than
// what they answer for one key.
std::string fileText(const std::string& path) {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

TEST_F(LoginFlowTest, FromTheServerListToTheHubWithThePartnerToken) {
    // Capturing starts before the first step, because the loop at the end searches the log of the
    // whole flow for secrets.
    testutil::LogCapture log;
    answerLogins();
    startLogin();

    // 60005 to the gate: the version code of "1.2", no session key.
    ASSERT_EQ(sentTo(*gate, 60005).size(), 1u);
    // The leading length counts the whole frame, itself included: 2 bytes of length, 2 of id and 2
    // of version make 6.
    EXPECT_EQ(sentTo(*gate, 60005)[0], join({u16(6), u16(60005), u16(10200)}));
    // The first list opens the announcement, whose page the host shows.
    ASSERT_NE(login()->getChildByTag(LoginScene::kTagDialog), nullptr);
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagDialog)->describe(), std::string("CCNoticeLayer"));
    EXPECT_EQ(buttonCaption(LoginScene::kTagLoginButton), "登录&注册");
    tap("10000/20000/2000/2001/1000");
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagDialog), nullptr);

    // Start without a partner login: the host runs it for the first server
    // (partner login id 11) and answers from its own thread.
    tap("10000/1004/1000");
    ASSERT_EQ(sentTo(*game, 62021).size(), 1u);
    // The 4 is length plus id. Each text then takes a 2-byte length and its own bytes: 6 for
    // "user-9", 8 for "device-1", 9 for "channel-3".
    EXPECT_EQ(sentTo(*game, 62021)[0],
              join({u16(4 + 2 + unsigned(kPartnerToken.size()) + 2 + 6 + 2 + 8 + 2 + 9), u16(62021),
                    text16(kPartnerToken), text16("user-9"), text16("device-1"), text16("channel-3")}));
    bool askedLogin = false;
    // Looks through all recorded calls, since the login need not be the last one. The arguments
    // must be exactly the one text "11".
    for (const auto& c : host->calls()) askedLogin = askedLogin || (c.method == "login" && c.args == std::vector<std::string>{"11"});
    EXPECT_TRUE(askedLogin);
    EXPECT_EQ(buttonCaption(LoginScene::kTagLoginButton), "注销登录");

    // The credentials: the token only in protected storage.
    EXPECT_TRUE(settings()->getBoolForKey("KEY_LOGIN"));
    EXPECT_EQ(credential(SecureSettings::kPartnerToken), kPartnerToken);
    EXPECT_EQ(settings()->getStringForKey("KEY_USERID"), "user-9");
    EXPECT_EQ(settings()->getStringForKey("mirlopusername"), "玩家九");
    EXPECT_EQ(settings()->getStringForKey("KEY_CHANNELID"), "channel-3");
    // Searches the raw settings file, so the token is found under whatever key it might have been
    // written.
    EXPECT_EQ(fileText(settings()->getFilePath()).find(kPartnerToken), std::string::npos);

    // One club: no panel; start validates the session with it.
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagClubPanel), nullptr);
    EXPECT_EQ(login()->chosenClubId(), 5001u);
    tap("10000/1004/1000");
    ASSERT_EQ(sentTo(*game, 10000).size(), 1u);
    // 4 + 32 + 4 + 4 + 1 + 4 + 2 + 8 = 59 bytes. The login token goes without a length of its own,
    // unlike the texts, so the sum holds only for a token of exactly 32 bytes.
    EXPECT_EQ(sentTo(*game, 10000)[0], join({u16(4 + 32 + 4 + 4 + 1 + 4 + 2 + 8), u16(10000), raw(kLoginToken),
                                             u32(kAccount), u32(kLoginTime), u8(1), u32(5001), text16("device-1")}));
    settle();
    ASSERT_NE(running()->getChildByTag(kHubMark), nullptr);
    EXPECT_EQ(NetSession::get().key, kSessionKey);
    EXPECT_EQ(GameApp::getInstance()->loginClubId, 5001);
    ASSERT_NE(GameApp::getInstance()->sessionRecord(), nullptr);

    for (const std::string& line : log.lines()) {
        for (const std::string& secret : {kPartnerToken, kLoginToken, kSessionKey}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// Each row runs in a fixture of its own.
struct SessionCase {
    const char* name;
    // The result code and team state the game server answers the session request with. The team
    // state is a number, so that a row can also send 2, which is neither of the known states.
    unsigned result;
    unsigned hasTeam;
    int sceneMark;      // 0: the login screen stays
    const char* text;   // the dialog shown, or null
    // Read only for rows that stay on the login screen. True means that KEY_LOGIN is false and the
    // club list is gone.
    bool loggedOut;
};
// Only result 0 with a team state of 0 or 1 leaves the login screen. Results 1 and 2 show a text
// and log out, while an unknown number in either place changes nothing: no dialog, login and club
// list kept.
const SessionCase kSessionCases[] = {
    {"a new club", 0, 0, kTeamMark, nullptr, false},
    {"a club", 0, 1, kHubMark, nullptr, false},
    {"an unknown club state", 0, 2, 0, nullptr, false},
    {"expired", 1, 1, 0, "您的登录已过期,请重新登录", true},
    {"refused", 2, 1, 0, "登录验证错误,请重新登录", true},
    {"another result", 3, 1, 0, nullptr, false},
};

class SessionResultTest : public LoginFlowTest, public testing::WithParamInterface<SessionCase> {};

TEST_P(SessionResultTest, LeadsWhereItShould) {
    const SessionCase& c = GetParam();
    // The answer is set before the screen starts, so it is in place when the session request
    // arrives.
    configure([&] {
        sessionResult = c.result;
        hasTeam = c.hasTeam;
    });
    answerLogins();
    startLogin();
    tap("10000/20000/2000/2001/1000");
    // Two presses of start: this one fetches the partner login and the club list, the next one
    // sends the session request the row is about.
    tap("10000/1004/1000");
    tap("10000/1004/1000");
    ASSERT_EQ(sentTo(*game, 10000).size(), 1u);
    // What follows describes a login screen that stays, so a row that reaches another scene ends
    // here and its text and loggedOut are not read.
    if (c.sceneMark != 0) {
        EXPECT_NE(running()->getChildByTag(c.sceneMark), nullptr);
        return;
    }
    ASSERT_NE(login(), nullptr);
    if (c.text) {
        EXPECT_TRUE(shows(c.text)) << dump();
    } else {
        EXPECT_EQ(messageDialogs(), 0) << dump();
    }
    EXPECT_EQ(settings()->getBoolForKey("KEY_LOGIN"), !c.loggedOut);
    EXPECT_EQ(GameApp::getInstance()->loginClubList == nullptr, c.loggedOut);
}

// With the name function a row can be picked by a readable name such as "an_unknown_club_state"
// instead of its index.
INSTANTIATE_TEST_SUITE_P(Rows, SessionResultTest, testing::ValuesIn(kSessionCases),
                         [](const testing::TestParamInfo<SessionCase>& info) { return rowName(info.param.name); });

TEST_F(LoginFlowTest, LogoutEmptiesThePartnerKeysButTheChannel) {
    answerLogins();
    startLogin();
    tap("10000/20000/2000/2001/1000");
    tap("10000/1004/1002");  // 登录&注册: the partner login
    ASSERT_TRUE(settings()->getBoolForKey("KEY_LOGIN"));
    // Password and user name are seeded by hand so that the logout has something to empty.
    SecureSettings::setString(SecureSettings::kPassword, "0123456789abcdef0123456789abcdef");
    settings()->setStringForKey("KEY_USERNAME", "someone");

    tap("10000/1004/1002");  // 注销登录
    EXPECT_FALSE(settings()->getBoolForKey("KEY_LOGIN"));
    EXPECT_EQ(buttonCaption(LoginScene::kTagLoginButton), "登录&注册");
    EXPECT_EQ(credential(SecureSettings::kPartnerToken), "");
    EXPECT_EQ(credential(SecureSettings::kPassword), "");
    for (const char* key : {"KEY_USERNAME", "KEY_USERID", "mirlopusername"}) {
        // The default "(gone)" tells an emptied key from a removed one: after logout the key must
        // still exist and hold an empty text.
        EXPECT_EQ(settings()->getStringForKey(key, "(gone)"), "") << key;
    }
    EXPECT_EQ(settings()->getStringForKey("KEY_CHANNELID"), "channel-3");
    EXPECT_EQ(GameApp::getInstance()->loginClubList, nullptr);
}

TEST_F(LoginFlowTest, AnyButtonBeforeTheFirstListOnlyAsksForItAgain) {
    // The gate answers with a frame the queue cannot use as a list: a
    // network failure, so no list arrives.
    gate->setResetOnAccept(true);
    answerLogins();
    startLogin();
    EXPECT_TRUE(shows("请检查网络环境"));
    ASSERT_NE(login()->getChildByTag(1234567), nullptr);
    EXPECT_EQ(login()->getChildByTag(1234567)->getZOrder(), 999);
    tap("10000/1234567/4/1000/1001");
    // The gate counts a connection even when it resets it, so this number tells how often the list
    // was asked for. Two buttons must add exactly two.
    const int before = gate->connectionsAccepted();
    for (const char* button : {"10000/1004/1000", "10000/1004/1002"}) {
        tap(button);
        tap("10000/1234567/4/1000/1001");
    }
    EXPECT_EQ(gate->connectionsAccepted(), before + 2);
    // The empty case is tested first, because back() on an empty list is undefined.
    EXPECT_TRUE(host->calls().empty() || host->calls().back().method != "login");
    EXPECT_EQ(game->connectionsAccepted(), 0);
}

struct ClubListCase {
    const char* name;
    Bytes reply;         // empty: the fixture's club list
    const char* text;    // the dialog shown, or null
    bool listKept;
    bool loggedIn;
};
// The first three rows concern the reply 62021 itself; the last one answers the same request with
// a frame 10100. Only the refusal clears KEY_LOGIN. The ended session drops the club list but
// keeps the login.
const ClubListCase kClubListCases[] = {
    {"accepted", {}, nullptr, true, true},
    {"refused", FrameBuilder(62021).u8(1).frame(), "登录验证错误,请重新登录", false, false},
    {"another result", FrameBuilder(62021).u8(2).frame(), nullptr, false, true},
    {"the session is over", FrameBuilder(10100).u8(1).frame(), "您的登录已过期,请重新登录", false, true},
};

class ClubListResultTest : public LoginFlowTest, public testing::WithParamInterface<ClubListCase> {};

TEST_P(ClubListResultTest, IsHandled) {
    const ClubListCase& c = GetParam();
    configure([&] { clubOverride = c.reply; });
    answerLogins();
    startLogin();
    tap("10000/20000/2000/2001/1000");
    tap("10000/1004/1000");
    if (c.text) {
        EXPECT_TRUE(shows(c.text)) << dump();
    } else {
        EXPECT_EQ(messageDialogs(), 0) << dump();
    }
    EXPECT_EQ(GameApp::getInstance()->loginClubList != nullptr, c.listKept);
    EXPECT_EQ(settings()->getBoolForKey("KEY_LOGIN"), c.loggedIn);
    // Even an accepted list does not go on to the session by itself; that takes a second press of
    // start.
    EXPECT_EQ(sentTo(*game, 10000).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, ClubListResultTest, testing::ValuesIn(kClubListCases),
                         [](const testing::TestParamInfo<ClubListCase>& info) { return rowName(info.param.name); });

TEST_F(LoginFlowTest, ArrivalWaitsHalfASecondAndEndsLoggedOut) {
    // Both start as true, so that the false values at the end prove that the arrival cleared them.
    GameApp::getInstance()->accountPending = true;
    settings()->setBoolForKey("KEY_LOGIN", true);
    // The runner is put together here step by step, because the test must look at the screen
    // before the half second is over.
    host::HostOptions options;
    NetConfig::setGateHost("127.0.0.1");
    NetConfig::setGatePort(gate->port());
    options.searchRoots = {resources.path()};
    options.writablePath = resources.path();
    options.surfaceWidth = 960;
    options.surfaceHeight = 640;
    host::HostHooks hooks;
    hooks.start = [](int, int) { engine::Director::getInstance()->runWithScene(LoginScene::scene()); };
    runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
    runner->start();
    // 0.45 s is still short of the half second, so the gate has seen no connection. The further
    // 0.1 s passes it at 0.55 s.
    EXPECT_TRUE(play("wait 0.45\n"));
    EXPECT_EQ(gate->connectionsAccepted(), 0);
    EXPECT_NE(login()->getChildByTag(LoginScene::kTagStatus), nullptr);
    EXPECT_TRUE(engine::ArmatureLibrary::getInstance()->isRegistered("denglu5.ExportJson"));
    EXPECT_TRUE(play("wait 0.1\n"));
    settle();
    EXPECT_EQ(sentTo(*gate, 60005).size(), 1u);
    EXPECT_EQ(login()->getChildByTag(LoginScene::kTagStatus), nullptr);
    EXPECT_FALSE(settings()->getBoolForKey("KEY_LOGIN"));
    EXPECT_FALSE(GameApp::getInstance()->accountPending);
    // 99 would come back for a missing key, so -1 shows that the arrival wrote the value.
    EXPECT_EQ(settings()->getIntegerForKey("server_id", 99), -1) << "the first arrival ever";
    EXPECT_TRUE(settings()->getBoolForKey("bNotFirst"));

    // Leaving takes the figure and its description away.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Gives the scene change its frames before the library is asked.
    frames(2);
    EXPECT_FALSE(engine::ArmatureLibrary::getInstance()->isRegistered("denglu5.ExportJson"));
}

struct TextureKeyCase {
    const char* name;
    const char* setting;  // null: not set
    // The 32 digits in four groups of eight, each read as one number with the highest digit first:
    // "00000001" gives 1.
    uint32_t parts[4];
};
// A missing key, one of 16 digits and one ending in "g" all give four zeros: a malformed key is
// not used in part.
const TextureKeyCase kTextureKeyCases[] = {
    {"not set", nullptr, {0, 0, 0, 0}},
    {"too short", "0123456789abcdef", {0, 0, 0, 0}},
    {"not hexadecimal", "0123456789abcdef0123456789abcdeg", {0, 0, 0, 0}},
    {"set", "0123456789abcdef00000001FFFFFFFF", {0x01234567u, 0x89abcdefu, 1u, 0xffffffffu}},
};

class TextureKeyTest : public LoginFlowTest, public testing::WithParamInterface<TextureKeyCase> {};

TEST_P(TextureKeyTest, IsASettingAndNeverLogged) {
    const TextureKeyCase& c = GetParam();
    testutil::LogCapture log;
    if (c.setting) settings()->setStringForKey("kTextureKey", c.setting);
    startLogin();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(engine::TextureCache::getInstance()->getCompressedTextureKey(i), c.parts[i]);
    // Without a setting there is no text to search for, and find must not be given null.
    if (c.setting) {
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find(c.setting), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TextureKeyTest, testing::ValuesIn(kTextureKeyCases),
                         [](const testing::TestParamInfo<TextureKeyCase>& info) { return rowName(info.param.name); });

}  // namespace
