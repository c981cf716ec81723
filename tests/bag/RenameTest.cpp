/*
 * Drives the rename screen that a rename card opens from the bag, through its text box and buttons
 * as a user would. A name is checked before sending; one that passes goes out as request 22003,
 * and the reply decides whether the screen stays, a message shows or the hub comes back. The
 * helpers follow that path: openRename() opens the bag and the screen, typeName() replaces the
 * text, and confirm() taps the button and waits for the reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BagFixture.h"
#include "bag/ChangeNameLayer.h"
#include "widgets/InputBox.h"

namespace {

using bagtest::BagTest;

class RenameTest : public BagTest {
public:
    void SetUp() override {
        BagTest::SetUp();
        // One string in each list leaves a single possible draw, 猛虎 plus 队, so the tests can
        // expect the random name exactly. The base SetUp() runs first because the resources and
        // lists used here belong to it.
        resources.write("TeamName.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>1</key><array><string>猛虎</string></array>"
                        "<key>2</key><array><string>队</string></array></dict></plist>");
        items({{10145, 16}});
        lists[0] = {{10145, 2}};
    }
    // Null when there is no tab or its panel is of another type, so it also tells whether the
    // screen has closed.
    ChangeNameLayer* rename() const {
        return tab() ? dynamic_cast<ChangeNameLayer*>(tab()->getChildByTag(BagListTab::kTagPanel)) : nullptr;
    }
    // Looked up afresh on each call, since reopening the screen makes a new box and an old pointer
    // would dangle.
    engine::InputBox* box() const {
        return rename() ? find<engine::InputBox>(rename(), {ChangeNameLayer::kTagNameLayer, ChangeNameLayer::kTagNameBox})
                        : nullptr;
    }
    void openRename() {
        openBag();
        press();
        settle();
        ASSERT_NE(box(), nullptr);
    }
    // Types a name into the box as the user would: a tap on it, the old text
    // deleted, the new typed.
    void typeName(const std::string& name) {
        tapNode(box());
        std::string keys;
        // Twenty deletions outnumber the longest text these tests leave in the box, nine
        // characters; a test with a longer name would need more.
        for (int i = 0; i < 20; ++i) keys += "key backspace\n";
        ASSERT_TRUE(play(keys + "type " + name + "\nkey return\nframes 1\n"));
    }
    void confirm() {
        tap("10000/1000/9000/1000/1001");
        settleReplies();
    }
};

// The rows sit on the edges of the check: three letters fail and four pass, eight Chinese
// characters pass and nine fail, and an underscore fails at a length that is otherwise fine.
TEST_F(RenameTest, TheScreenOpensWithARandomNameAndChecksTheNameBeforeSending) {
    openRename();
    EXPECT_EQ(box()->getText(), "猛虎队");
    struct Row {
        const char* name;
        bool sent;
    };
    int expectedSent = 0;
    for (const Row& row : {Row{"abc", false}, Row{"ab12", true}, Row{"一二三四五六七八九", false}, Row{"ab_12", false},
                           Row{"一二三四五六七八", true}}) {
        typeName(row.name);
        result[22003] = 5;  // taken: a toast, the screen stays for another try
        confirm();
        if (row.sent) ++expectedSent;
        // The sent requests add up over the loop, hence a running total: 0, 1, 1, 1, 2.
        EXPECT_EQ(int(sent(22003).size()), expectedSent) << row.name;
        if (!row.sent) {
            EXPECT_EQ(dialogs(), std::vector<std::string>{"球队名格式错误"}) << row.name;
            tapDialogOk();
        }
        // The toast of a taken name has to be gone by the next row, which expects its own message
        // and no other.
        settle();
        settle();
        settle();
        settle();
    }
    // The request names the rename card and carries the name's bytes.
    const std::string name = "一二三四五六七八";
    FrameBuilder expected(0);
    // The length counts bytes, not characters: eight characters of three UTF-8 bytes make 24.
    expected.u32(10145).u16(1).u16(unsigned(name.size()));
    for (char c : name) expected.u8(uint8_t(c));
    EXPECT_EQ(moretest::payloadOf(sent(22003).back()), expected.payload());
}

TEST_F(RenameTest, RepliesGoHomeKeepTheScreenOrShowTheSharedTexts) {
    struct Row {
        unsigned result;
        const char* text;
        bool homeAfterOk;
        bool listsDropped;
    };
    for (const Row& row : {Row{0, "", true, true}, Row{3, "验证失败3:物品类型错误", true, false},
                           Row{5, "创建失败,球队名重复", false, false}, Row{9, "数据验证错误9", true, false}}) {
        SCOPED_TRACE(row.result);
        // A successful row ends with the item list and the role dropped, so the next row needs a
        // new role, and starts without a cached list.
        GameApp::getInstance()->propsList.reset();
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iLevel = 45;
        GameApp::getInstance()->roleInfo = std::move(role);
        result[22003] = row.result;
        openRename();
        confirm();
        if (row.result == 0) {
            settle();
            EXPECT_TRUE(onHub());
            EXPECT_EQ(GameApp::getInstance()->propsList, nullptr);
            EXPECT_EQ(GameApp::getInstance()->roleInfo, nullptr);
            continue;
        }
        EXPECT_EQ(dialogs(), std::vector<std::string>{row.text});
        if (!row.homeAfterOk) {
            EXPECT_NE(rename(), nullptr);
            // The screen is still up here, and the next row starts over with a newly opened bag.
            continue;
        }
        tapDialogOk();
        settle();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(GameApp::getInstance()->propsList, nullptr);
    }
}

TEST_F(RenameTest, ASecondConfirmWhileTheRequestIsOutSendsNothing) {
    openRename();
    // The shut gate keeps the first request unanswered while the second tap arrives. confirm()
    // waits for replies, so the button is tapped directly.
    gate.shut();
    tap("10000/1000/9000/1000/1001");
    tap("10000/1000/9000/1000/1001");
    gate.open();
    settleReplies();
    EXPECT_EQ(sent(22003).size(), 1u);
}

TEST_F(RenameTest, BackSlidesTheScreenOutAndANewOneDrawsANewName) {
    openRename();
    typeName("abcd");
    tap("10000/1000/9000/1000/1002");
    settle();
    EXPECT_EQ(rename(), nullptr);
    EXPECT_EQ(tab()->getChildByTag(ChangeNameLayer::kTagBlocker), nullptr);
    press();
    settle();
    ASSERT_NE(box(), nullptr);
    // The typed abcd must not come back: the new screen starts from the draw, which SetUp() limits
    // to this one name.
    EXPECT_EQ(box()->getText(), "猛虎队");
}

}  // namespace
