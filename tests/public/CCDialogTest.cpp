/*
 * Opens CCDialog boxes by model number on a test screen, plays scripted taps and single frames
 * against them, and checks what the delegate hears, how the box is laid out and when it leaves the
 * screen. The fixture's SetUp writes the pictures, starts the game and registers the login
 * screens; open() then attaches a dialog under a tag, and path() turns that tag into the address a
 * script taps. Opener stands in for the screen that asked the question and records the answers.
 * Touches that get past a dialog land in the screen's began list, so an empty list means the
 * dialog swallowed them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ToolkitFixture.h"
#include "label/TextLabel.h"
#include "login/LoginScene.h"
#include "menu/Menu.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/MyMenuItem.h"
#include "login/LoginScreens.h"

using engine::Vec2;

namespace {

// Hears the answers, and whether the dialog was still on its screen then.
class Opener : public CCDialogDelegate {
public:
    // Looks at the dialog's parent during the call itself, because the delegate must be told
    // before the dialog removes itself; afterwards the parent would tell nothing.
    void closeDialog(int button, int source) override {
        answers.emplace_back(button, source);
        dialogStillShown = dialog != nullptr && dialog->getParent() != nullptr;
    }
    std::vector<std::pair<int, int>> answers;
    // Has to be set by the test once open() has returned. While it is null, dialogStillShown stays
    // false whatever the dialog does.
    CCDialog* dialog = nullptr;
    bool dialogStillShown = false;
};

class CCDialogTest : public toolkittest::ToolkitTest {
protected:
    // The window is 1136 x 640: the buttons sit 145 below its middle.
    static constexpr float kMidX = 568;
    // 320, the middle of the 640 high window, less 145.
    static constexpr float kButtonY = 175;

    void SetUp() override {
        ToolkitTest::SetUp();
        image("dialog_bg.png", 600, 400);
        image("line.png", 1, 2);
        image("sort_btn.png", 200, 80);
        image("alert_bg.png", 716, 86);
        start();
        registerLoginScreens();
    }
    // Reports a failed creation without stopping the test, since a gtest ASSERT cannot be used in
    // a function that returns a value; callers may therefore get null. The delegate is in place
    // before the dialog joins the screen.
    CCDialog* open(int model, int tag, CCDialogDelegate* delegate) {
        CCDialog* dialog = CCDialog::creatWithModel("球员卡已满", model);
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        dialog->pDelegate = delegate;
        screen->addChild(dialog, 5, tag);
        return dialog;
    }
    // Builds the chain of child tags from the running scene down to a button, so path(77, kTagOk)
    // starts with 10000/77 and goes on through background and menu. It works on any scene whose
    // layer carries the tag 10000.
    static std::string path(int tag, int button) {
        return "10000/" + std::to_string(tag) + "/" + std::to_string(CCDialog::kTagBackground) + "/" +
               std::to_string(CCDialog::kTagMenu) + "/" + std::to_string(button);
    }
    // Gives null only when the button itself is missing. Background and menu must exist, so a
    // toast that is shown as a bar cannot be passed in.
    static engine::Node* buttonOf(CCDialog* dialog, int tag) {
        return dialog->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(tag);
    }
    // A missing button or caption comes back as "(none)", so a comparison fails with readable text
    // instead of a crash.
    static std::string captionOf(CCDialog* dialog, int tag) {
        engine::Node* button = buttonOf(dialog, tag);
        auto* label = button ? dynamic_cast<engine::TextLabel*>(button->getChildByTag(MyMenuItem::kTagCaption))
                             : nullptr;
        return label ? label->getString() : "(none)";
    }
};

TEST_F(CCDialogTest, EachModelReportsItsButtonAndSourceThenRemovesItself) {
    using Answers = std::vector<std::pair<int, int>>;
    struct Row {
        const char* name;
        int model;
        int tag;
        bool delegate;
        int pressed;
        Answers answers;
    };
    // OK answers 0 and cancel answers 1. The second number is the dialog's own tag for a
    // confirmation, but -1000 for a message, whatever its tag: 1234567 never shows up in the
    // answer. An unknown model closes on either button without an answer, even with a delegate
    // set.
    const Row rows[] = {
        {"message", 1000, 1234567, true, CCDialog::kTagOk, {{0, -1000}}},
        {"message without delegate", 1000, 1234567, false, CCDialog::kTagOk, {}},
        {"confirm, OK", 2000, 77, true, CCDialog::kTagOk, {{0, 77}}},
        {"confirm, cancel", 2000, 78, true, CCDialog::kTagCancel, {{1, 78}}},
        {"confirm without delegate", 2000, 79, false, CCDialog::kTagOk, {}},
        {"unknown model, OK", 5000, 80, true, CCDialog::kTagOk, {}},
        {"unknown model, cancel", 5000, 81, true, CCDialog::kTagCancel, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Opener opener;
        CCDialog* dialog = open(row.model, row.tag, row.delegate ? &opener : nullptr);
        opener.dialog = dialog;
        // 0.2 s outlasts the opening bounce of 0.1 s plus 0.05 s, so the button is at rest when it
        // is tapped.
        ASSERT_TRUE(script("wait 0.2\ntap " + path(row.tag, row.pressed)));
        EXPECT_EQ(opener.answers, row.answers);
        // Without an answer the flag was never written, so it means something only in rows that
        // expect one.
        if (!row.answers.empty()) {
            EXPECT_TRUE(opener.dialogStillShown);
        }
        EXPECT_EQ(screen->getChildByTag(row.tag), nullptr);
        EXPECT_TRUE(screen->began.empty());  // the dialog kept the touch from the screen
    }
}

TEST_F(CCDialogTest, TheButtonsFollowTheModel) {
    struct Row {
        int model;
        std::vector<std::pair<int, Vec2>> buttons;
    };
    // A message and a session dialog have one centred button. The others have OK at 568 + 150 =
    // 718 and cancel at 568 - 150 = 418, and the unknown model 4711 gets the same pair as a
    // confirmation.
    const Row rows[] = {
        {1000, {{CCDialog::kTagOk, {kMidX, kButtonY}}}},
        {3000, {{CCDialog::kTagOk, {kMidX, kButtonY}}}},
        {2000, {{CCDialog::kTagOk, {kMidX + 150, kButtonY}}, {CCDialog::kTagCancel, {kMidX - 150, kButtonY}}}},
        {4711, {{CCDialog::kTagOk, {kMidX + 150, kButtonY}}, {CCDialog::kTagCancel, {kMidX - 150, kButtonY}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        CCDialog* dialog = open(row.model, 9, nullptr);
        // One frame to show the dialog and nine for the 0.15 s bounce. Earlier the background is
        // still scaled, which would shift the buttons' world positions.
        frames(10);
        engine::Node* menu = dialog->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu);
        // The count rules out an extra button, which the loop below would not notice.
        ASSERT_EQ(menu->getChildrenCount(), row.buttons.size());
        for (const auto& [tag, at] : row.buttons) {
            engine::Node* button = buttonOf(dialog, tag);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->convertToWorldSpaceAR(Vec2()), at);
            EXPECT_EQ(captionOf(dialog, tag), tag == CCDialog::kTagOk ? "确定" : "取消");
        }
        dialog->removeFromParent();
    }
}

TEST_F(CCDialogTest, AMessageBoxDimsOpensWithABounceAndSitsAtItsPriorities) {
    CCDialog* dialog = open(1000, 3, nullptr);
    EXPECT_EQ(dialog->getRgba(), engine::Rgba(0, 0, 0, 180));
    EXPECT_EQ(dialog->getContentSize(), engine::Size(kWinWidth, kWinHeight));
    engine::Node* background = dialog->getChildByTag(CCDialog::kTagBackground);
    EXPECT_EQ(background->getPosition(), Vec2(kMidX, 320));

    // Scale 0.5, to 1.2 in 0.1 s, to 1.0 in 0.05 s, from the first frame
    // that shows it.
    frames(1);
    EXPECT_FLOAT_EQ(background->getScale(), 0.5f);
    // At 60 frames a second, six frames are the 0.1 s growth and the next three the 0.05 s
    // settling.
    frames(6);
    EXPECT_NEAR(background->getScale(), 1.2f, 1e-4);
    frames(3);
    EXPECT_NEAR(background->getScale(), 1.0f, 1e-4);

    engine::TextLabel* text = nullptr;
    engine::Node* line = nullptr;
    for (engine::Node* child : background->getChildren()) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(child)) text = label;
        // The rule has no tag to look it up by, so it is recognised by its stretch: a picture 1
        // wide, scaled by 500, is as wide as the text box.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getScaleX() == 500) line = child;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "球员卡已满");
    EXPECT_EQ(text->getFontName(), "Arial-BoldMT");
    EXPECT_EQ(text->getFontSize(), 40);
    EXPECT_EQ(text->getDimensions(), engine::Size(500, 180));
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Left);
    // 50 above the window's middle at 320; the rule below sits 85 under it, at 235.
    EXPECT_EQ(text->convertToWorldSpaceAR(Vec2()), Vec2(kMidX, 370));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->convertToWorldSpaceAR(Vec2()), Vec2(kMidX, 235));

    auto* menu = dynamic_cast<engine::Menu*>(background->getChildByTag(CCDialog::kTagMenu));
    ASSERT_NE(menu, nullptr);
    // The menu hangs in the background, yet its origin falls on the window's corner, so button
    // positions inside it can be read as window coordinates once the scale is back at 1.
    EXPECT_EQ(menu->convertToWorldSpace(Vec2()), Vec2(0, 0));
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    EXPECT_EQ(touches->getPriority(dialog), kPriorityDialog);
    EXPECT_EQ(touches->getPriority(menu), kPriorityDialogMenu);
}

TEST_F(CCDialogTest, TwoConfirmationsOnOneScreenReportTheirOwnTags) {
    Opener opener;
    open(2000, 501, &opener);
    open(2000, 502, &opener);
    // The newer dialog is served first at the same point.
    ASSERT_TRUE(script("wait 0.2"));
    // Both dialogs have an OK button here. The newer one, 502, takes the tap and goes away, which
    // leaves the cancel button of 501 open to the next tap.
    ASSERT_TRUE(tapAt(kMidX + 150, kButtonY));
    ASSERT_TRUE(tapAt(kMidX - 150, kButtonY));
    EXPECT_EQ(opener.answers, (std::vector<std::pair<int, int>>{{0, 502}, {1, 501}}));
    EXPECT_TRUE(screen->began.empty());
    ASSERT_TRUE(tapAt(100, 100));
    EXPECT_EQ(screen->began.size(), 1u);  // both gone, the screen is usable again
}

TEST_F(CCDialogTest, OwnCaptionsAreCopied) {
    CCDialog* dialog;
    {
        std::string cancel = "再逛逛";
        std::string ok = "打开包裹";
        dialog = CCDialog::creatWithBtnLabel("购买成功,请到包裹查看！", cancel.c_str(), ok.c_str());
        // The caller's strings are overwritten and then go out of scope before the captions are
        // read, so a dialog that kept only the pointers could not pass.
        cancel.assign(40, 'x');
        ok.assign(40, 'y');
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->iShowMode, CCDialog::DIALOG_SHOWMODE_CONFIRM);
    screen->addChild(dialog, 5, 6);
    EXPECT_EQ(dialog->sCancelText, "再逛逛");
    EXPECT_EQ(dialog->sOkText, "打开包裹");
    EXPECT_EQ(captionOf(dialog, CCDialog::kTagCancel), "再逛逛");
    EXPECT_EQ(captionOf(dialog, CCDialog::kTagOk), "打开包裹");

    // Null captions are allowed and fall back to the standard words for cancel and OK.
    CCDialog* plain = CCDialog::creatWithBtnLabel("确定要出售吗？", nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    screen->addChild(plain, 5, 7);
    EXPECT_EQ(captionOf(plain, CCDialog::kTagCancel), "取消");
    EXPECT_EQ(captionOf(plain, CCDialog::kTagOk), "确定");
}

TEST_F(CCDialogTest, TheSessionDialogReturnsToLoginOrLeavesTheScriptScreen) {
    // Outside a script screen: the login scene replaces the running one.
    open(3000, 99, nullptr);
    // The two extra frames after the tap let the scene change take effect before running() is
    // read.
    ASSERT_TRUE(script("wait 0.2\ntap " + path(99, CCDialog::kTagOk) + "\nframes 2"));
    ASSERT_NE(running(), scene);
    EXPECT_NE(dynamic_cast<LoginScene*>(running()->getChildByTag(LoginScene::kTag)), nullptr);
    // Still one scene on the stack: the login scene took the old one's place and was not pushed
    // over it.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);

    // Over a script screen: it is popped, back to the scene under it.
    engine::Scene* under = running();
    engine::Scene* scriptScreen = engine::Scene::create();
    auto* holder = toolkittest::ScreenLayer::create();
    // The tag 10000 makes path() valid on this second scene as well.
    scriptScreen->addChild(holder, 0, 10000);
    engine::Director::getInstance()->pushScene(scriptScreen);
    frames(2);
    // Tells the session dialog that a script screen is on top, so OK pops that scene; in the first
    // half, without the flag, OK replaced the scene with the login.
    GameApp::getInstance()->luaScreenRunning = true;
    CCDialog* dialog = CCDialog::creatWithModel("您的登录已过期,请重新登录", 3000);
    holder->addChild(dialog, 99, 99);
    ASSERT_TRUE(script("wait 0.2\ntap " + path(99, CCDialog::kTagOk) + "\nframes 2"));
    EXPECT_EQ(running(), under);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(CCDialogTest, AToastTakesNoTouchAndIsGoneAfterOneAndThreeQuarterSeconds) {
    Opener opener;
    CCDialog* toast = open(4000, 44, &opener);
    EXPECT_EQ(toast->getRgba(), engine::Rgba(0, 0, 0, 0));
    EXPECT_EQ(toast->getContentSize(), engine::Size(716, 86));
    // The toast is placed by its lower left corner: 568 less half of its width of 716 is 210. The
    // bar and text inside it sit at half its size, (358, 43).
    EXPECT_EQ(toast->getPosition(), Vec2(kMidX - 358, 320));
    engine::Node* bar = toast->getChildByTag(CCDialog::kTagToastBar);
    auto* text = dynamic_cast<engine::TextLabel*>(toast->getChildByTag(CCDialog::kTagToastText));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bar->getPosition(), Vec2(358, 43));
    EXPECT_EQ(text->getPosition(), Vec2(358, 43));
    EXPECT_EQ(text->getFontSize(), 30);

    // A touch on the bar reaches the screen beneath.
    // Times count from the first frame that shows it; the tap takes 2 frames.
    frames(1);
    // The bar's middle in the window is 320 + 43 = 363, so this tap lands right on the toast.
    ASSERT_TRUE(tapAt(kMidX, 363));
    EXPECT_EQ(screen->began.size(), 1u);

    // The two frames of the tap and these 97 make 99 frames after the first, or 1.65 s. The steps
    // below reach 102, 104 and 105 frames, and the toast must go exactly at the last.
    frames(97);  // 1.65 s: the fade begins
    EXPECT_EQ(bar->getOpacity(), 255);
    frames(3);
    EXPECT_LT(text->getOpacity(), 255);
    frames(2);  // 1.7333 s
    EXPECT_EQ(screen->getChildByTag(44), toast);
    frames(1);  // 1.75 s
    EXPECT_EQ(screen->getChildByTag(44), nullptr);
    EXPECT_TRUE(opener.answers.empty());
}

TEST_F(CCDialogTest, AToastWithoutItsBarIsShownAsADialogThatOnlyCloses) {
    // Must happen before open(), because the missing picture is what turns the toast into a dialog
    // with two buttons.
    std::remove((dir + "alert_bg.png").c_str());
    Opener opener;
    CCDialog* dialog = open(4000, 45, &opener);
    ASSERT_NE(buttonOf(dialog, CCDialog::kTagCancel), nullptr);
    ASSERT_TRUE(script("wait 0.2\ntap " + path(45, CCDialog::kTagOk)));
    EXPECT_TRUE(opener.answers.empty());
    EXPECT_EQ(screen->getChildByTag(45), nullptr);
    EXPECT_TRUE(screen->began.empty());
}

}  // namespace
