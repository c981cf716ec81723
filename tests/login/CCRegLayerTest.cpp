/*
 * Drives the account dialog by taps and typed text on an otherwise empty scene and checks what
 * reaches the loopback gate. A test puts the gate's answers into extra, opens the dialog, fills
 * the boxes and presses a button; settleDialog then runs frames until the reply is handled. A
 * request id without an entry in extra is answered with the single byte 1, which the dialog
 * reports as a refusal. Stored settings, credentials, shown texts and captured log lines are
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "app/SecureSettings.h"
#include "login/CCRegLayer.h"
#include "login/CCRegLayerDelegate.h"
#include "md5/MD5.h"
#include "net/records/LoginRecords.h"
#include "platform/FileUtils.h"

namespace {

using namespace logintest;

// The digest's text form is 32 characters long, which the frame lengths below count on.
std::string md5(const std::string& text) { return MD5(text).toString(); }

struct Opener : CCRegLayerDelegate {
    void doLogout() override { ++logouts; }
    int logouts = 0;
};

class CCRegLayerTest : public LoginTest {
protected:
    // The opener is a fixture member, so the delegate pointer stays valid until TearDown has taken
    // the scene down. Tag 20000 must match the paths used by dialog() and press().
    CCRegLayer* open(bool manager) {
        startEmpty();
        CCRegLayer* layer = manager ? CCRegLayer::createWithManager() : CCRegLayer::create();
        layer->pDelegate = &opener;
        running()->addChild(layer, 3, 20000);
        frames(1);
        return layer;
    }
    CCRegLayer* dialog() const { return dynamic_cast<CCRegLayer*>(running()->getChildByTag(20000)); }
    void press(int tag) { tap("20000/2000/2001/" + std::to_string(tag)); }
    // The tap selects the box and the newline ends the typed line. With empty text the box is
    // tapped and nothing is typed.
    void fill(int box, const std::string& text) {
        tap("20000/2000/" + std::to_string(box));
        if (!text.empty()) { EXPECT_TRUE(play("type " + text + "\n")) << err.str(); }
    }
    // Frames until the dialog's request is answered.
    void settleDialog() {
        // The fixture's settle() looks for the wait layer, tag 21000, under the login layer, which
        // is absent on this scene. Here it is looked for under the dialog, and a dialog that has
        // already closed counts as settled.
        testutil::waitFor("the account dialog to settle", [this] {
            frames(1);
            return CCQueue::shareCCQueue()->requestsInFlight() == 0 && CCQueue::shareCCQueue()->size() == 0 &&
                   (!dialog() || !dialog()->getChildByTag(21000));
        });
        frames(2);
    }
    Opener opener;
};

TEST_F(CCRegLayerTest, ALoginStoresTheNameAndTheDigestOnlyInProtectedStorage) {
    testutil::LogCapture log;
    configure([&] {
        // Result 0 replaces the default answer of 1, so the dialog takes the success path and has
        // a login to store.
        extra[60001] = FrameBuilder(60001).u8(0).u32(kAccount).u32(kLoginTime).fixed(kSessionKey).frame();
    });
    open(false);
    EXPECT_TRUE(shows("账号登录"));
    EXPECT_TRUE(shows("没有账号请注册"));
    fill(3000, "alice");
    fill(3001, "secret1");
    press(CCRegLayer::kTagOk);
    settleDialog();
    ASSERT_EQ(sentTo(*gate, 60001).size(), 1u);
    // The leading length counts the whole frame: 4 bytes for length and id, 2 + 5 for the name, 2
    // + 32 for the digest, 45 in total.
    EXPECT_EQ(sentTo(*gate, 60001)[0], join({u16(4 + 2 + 5 + 2 + 32), u16(60001), text16("alice"), text16(md5("secret1"))}));
    EXPECT_EQ(settings()->getStringForKey("KEY_USERNAME"), "alice");
    EXPECT_EQ(credential(SecureSettings::kPassword), md5("secret1"));
    EXPECT_EQ(settings()->getIntegerForKey("KEY_LOGINTIME"), int(kLoginTime));
    EXPECT_FALSE(settings()->hasKey("KEY_PASSWORD"));
    // Searching the settings file as text also finds a digest saved under some other key, which
    // the hasKey check would miss.
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(settings()->getFilePath()).find(md5("secret1")),
              std::string::npos);
    EXPECT_TRUE(shows("登陆成功"));
    tap("20000/5000/4/1000/1001");  // the success dialog's OK closes the account dialog
    frames(1);
    EXPECT_EQ(dialog(), nullptr);
    for (const std::string& line : log.lines()) {
        for (const std::string& secret : {md5("secret1"), std::string("secret1"), kSessionKey}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST_F(CCRegLayerTest, NamesAndPasswordsAreCheckedBeforeAnyRequest) {
    struct Case {
        const char* name;
        const char* password;
        const char* refusal;  // null: the request goes out
    };
    // A two-letter name and one with a space are refused, while 20 mixed characters pass. For
    // passwords, two characters are refused and three are sent.
    const Case cases[] = {
        {"ab", "abc", "用户名规则错误"},
        {"a b", "abc", "用户名规则错误"},
        {"Az09_@.Az09_@.Az09_@", "abc", nullptr},
        {"alice", "ab", "密码规则错误"},
        {"alice", "abc", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // Each case gets a new gate, so the request count is 0 or 1 and never a running total. The
        // framework has already called SetUp once and calls TearDown at the end, so this order
        // keeps the pairs balanced.
        TearDown();
        SetUp();
        open(false);
        fill(3000, c.name);
        fill(3001, c.password);
        press(CCRegLayer::kTagOk);
        settleDialog();
        EXPECT_EQ(sentTo(*gate, 60001).size(), c.refusal ? 0u : 1u);
        if (c.refusal) { EXPECT_TRUE(shows(c.refusal)); }
    }
}

TEST_F(CCRegLayerTest, TheRegisterPageAndTheCompletionPage) {
    open(false);
    press(CCRegLayer::kTagLink);
    EXPECT_TRUE(shows("账号注册"));
    EXPECT_TRUE(shows("已有账号登录"));
    fill(3000, "bob_1");
    fill(3001, "pass");
    press(CCRegLayer::kTagOk);
    settleDialog();
    EXPECT_EQ(sentTo(*gate, 60002).size(), 1u);
    EXPECT_TRUE(shows("失败,用户名已存在"));  // the servers' default answer is result 1
    tap("20000/5000/4/1000/1001");
    press(CCRegLayer::kTagLink);
    EXPECT_TRUE(shows("账号登录"));

    // Both dialogs use tag 20000, so the first has to leave before lookups and tap paths can reach
    // the second.
    running()->removeChildByTag(20000);
    // The flag is set before the dialog is created, and the dialog then opens on the completion
    // page, which has no link to the login or register page.
    GameApp::getInstance()->accountPending = true;
    CCRegLayer* completing = CCRegLayer::create();
    running()->addChild(completing, 3, 20000);
    frames(1);
    EXPECT_TRUE(shows("账号补全"));
    EXPECT_FALSE(shows("已有账号登录"));
    EXPECT_FALSE(shows("没有账号请注册"));
    fill(3000, "bob_1");
    fill(3001, "pass");
    press(CCRegLayer::kTagOk);
    settleDialog();
    ASSERT_EQ(sentTo(*gate, 60004).size(), 1u);
    EXPECT_EQ(sentTo(*gate, 60004)[0], join({u16(4 + 2 + 5 + 2 + 32), u16(60004), text16("bob_1"), text16(md5("pass"))}));
    running()->removeChildByTag(20000);
    EXPECT_FALSE(GameApp::getInstance()->accountPending) << "leaving the dialog clears the flag";
}

TEST_F(CCRegLayerTest, TheManagerLogsOutThroughItsOpener) {
    open(true);
    press(CCRegLayer::kTagLogout);
    EXPECT_EQ(opener.logouts, 1);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(CCRegLayerTest, ASecretQuestionNeedsTheClubListsLogin) {
    testutil::LogCapture log;
    settings()->setStringForKey("KEY_USERNAME", "carol");
    // An empty question in the reply leads the dialog to the page for setting one.
    configure([&] { extra[60006] = FrameBuilder(60006).u16(0).frame(); });
    open(true);
    press(CCRegLayer::kTagSetSecret);
    settleDialog();
    ASSERT_EQ(sentTo(*gate, 60006).size(), 1u);
    EXPECT_EQ(sentTo(*gate, 60006)[0], join({u16(4 + 2 + 5), u16(60006), text16("carol")}));
    EXPECT_TRUE(shows("设置密保"));
    fill(3001, "answer");
    press(CCRegLayer::kTagOk);
    settleDialog();
    EXPECT_TRUE(shows("该账号尚未登录"));
    EXPECT_TRUE(sentTo(*gate, 60007).empty());

    // The 60007 request carries the login time and token of this record. Without it the first
    // press above was refused before anything was sent.
    auto list = std::make_unique<MSG_LOGINCLUBLIST>();
    list->iLoginTime = kLoginTime;
    list->sToken = kLoginToken;
    GameApp::getInstance()->loginClubList = std::move(list);
    tap("20000/5000/4/1000/1001");
    press(CCRegLayer::kTagOk);
    settleDialog();
    ASSERT_EQ(sentTo(*gate, 60007).size(), 1u);
    const std::string question = "我的手机号码是";
    // The question's length is in bytes: 7 characters of 3 UTF-8 bytes make 21, and the frame
    // comes to 4 + 4 + 23 + 34 + 34 = 99.
    EXPECT_EQ(sentTo(*gate, 60007)[0],
              join({u16(4 + 4 + 2 + unsigned(question.size()) + 2 + 32 + 2 + 32), u16(60007), u32(kLoginTime),
                    text16(question), text16(md5("answer")), text16(kLoginToken)}));
    EXPECT_TRUE(shows("已经设置过密保"));
    for (const std::string& line : log.lines()) {
        for (const std::string& secret : {md5("answer"), kLoginToken}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(CCRegLayerTest, ThePasswordChangeAsksTheQuestionThenSendsBothDigests) {
    settings()->setStringForKey("KEY_USERNAME", "dave");
    configure([&] {
        extra[60006] = FrameBuilder(60006).text16("q?").frame();
        extra[60008] = FrameBuilder(60008).u8(0).frame();
    });
    open(true);
    press(CCRegLayer::kTagChangePassword);
    EXPECT_TRUE(shows("修改密码"));
    press(CCRegLayer::kTagUserOk);
    settleDialog();
    ASSERT_EQ(sentTo(*gate, 60006).size(), 1u);
    EXPECT_EQ(sentTo(*gate, 60006)[0], join({u16(4 + 2 + 4), u16(60006), text16("dave")}));
    EXPECT_TRUE(shows("q?"));
    fill(3000, "myanswer");
    fill(3001, "newpass");
    press(CCRegLayer::kTagOk);
    settleDialog();
    ASSERT_EQ(sentTo(*gate, 60008).size(), 1u);
    // The answer's digest comes before the new password's. Both have the same length, so swapping
    // them would leave the frame length of 78 unchanged and only the contents would tell.
    EXPECT_EQ(sentTo(*gate, 60008)[0], join({u16(4 + 2 + 4 + 2 + 32 + 2 + 32), u16(60008), text16("dave"),
                                             text16(md5("myanswer")), text16(md5("newpass"))}));
    EXPECT_TRUE(shows("设置成功"));
    EXPECT_TRUE(shows("注销登录")) << "the manager's main page is back";
}

}  // namespace
