/*
 * These tests check how MyTextFiledTTF leaves editing, shows its placeholder and lays out text.
 * The field is opened for the keyboard, and scripted keys then reach it as the focused client. A
 * plain engine field goes through the same hide key to show where the two differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolkitFixture.h"
#include "public/toolkit/MyTextFiledTTF.h"

namespace {

class MyTextFiledTTFTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        start();
    }
    MyTextFiledTTF* field(const char* placeholder, const engine::Size& box = engine::Size(300, 40)) {
        MyTextFiledTTF* f = MyTextFiledTTF::textFieldWithPlaceHolder(placeholder, box, engine::TextHAlignment::Left,
                                                                      "Arial", 20);
        EXPECT_NE(f, nullptr);
        screen->addChild(f, 1, 5);
        return f;
    }
};

TEST_F(MyTextFiledTTFTest, TheKeyboardsOwnHideButtonEndsTheEditing) {
    struct Row {
        const char* name;
        const char* end;  // how the editing is left
    };
    const Row rows[] = {
        {"the keyboard's hide button", "key hide"},
        {"the return key", "key return"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MyTextFiledTTF* f = field("请输入您的意见");
        ASSERT_TRUE(f->openKeyboard());
        ASSERT_TRUE(script(std::string("type 球队\n") + row.end + "\nframes 1"));
        // Both ways out must detach the field as well as hide the keyboard. The text typed before
        // stays, and the later typing fails because no client has the focus.
        EXPECT_FALSE(f->hasKeyboard());
        EXPECT_EQ(engine::KeyboardInput::getInstance()->getFocusedClient(), nullptr);
        EXPECT_FALSE(script("type 后来"));  // nothing takes keys any more
        EXPECT_EQ(f->getString(), "球队");
        f->removeFromParent();
    }

    // A plain engine field stays attached when the keyboard hides by itself.
    engine::TextField* plain = engine::TextField::create("", "Arial", 20);
    screen->addChild(plain);
    ASSERT_TRUE(plain->openKeyboard());
    // The second command succeeds only because this field is still the focused client after the
    // hide.
    ASSERT_TRUE(script("key hide\ntype 还在"));
    EXPECT_EQ(plain->getString(), "还在");
}

TEST_F(MyTextFiledTTFTest, PlaceholderAndBox) {
    // A null placeholder is accepted and becomes an empty string, so nothing is displayed.
    MyTextFiledTTF* none = field(nullptr);
    EXPECT_EQ(none->getPlaceHolder(), "");
    EXPECT_EQ(none->getDisplayedString(), "");

    MyTextFiledTTF* prompt = field("请输入反馈意见");
    EXPECT_EQ(prompt->getPlaceHolder(), "请输入反馈意见");
    EXPECT_EQ(prompt->getDisplayedString(), "请输入反馈意见");
    EXPECT_EQ(prompt->getDimensions(), engine::Size(300, 40));
    EXPECT_EQ(prompt->getHorizontalAlignment(), engine::TextHAlignment::Left);

    // A box width wraps typed text into lines: the multi-line feedback box.
    MyTextFiledTTF* box = field("", engine::Size(100, 0));
    ASSERT_TRUE(box->openKeyboard());
    ASSERT_TRUE(script("type 一二三四五六七八九十"));
    EXPECT_EQ(box->getString(), "一二三四五六七八九十");
    EXPECT_EQ(box->getLines().size(), 2u);
}

}  // namespace
