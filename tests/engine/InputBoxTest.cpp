/*
 * Plays keyboard and touch input into InputBox and TextField and checks the text they keep, the
 * text they show and the callbacks they make. Typed text goes through the shared KeyboardInput,
 * which passes it to the one client that has the keyboard; taps go through TouchDispatcher. The
 * fixture rebuilds both singletons around each test so that no focus or touch target carries over.
 * A field must open the keyboard before dispatched text can reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "node/Scene.h"
#include "widgets/InputBox.h"
#include "widgets/TextField.h"

using namespace engine;

namespace {

// Writes callbacks as strings in one list, so a single comparison checks order and content
// together. The end and return entries ask the box for its text during the callback, which shows
// that the text is already final by then.
struct BoxRecorder : InputBoxListener {
    void inputBoxEditingBegan(InputBox*) override { events.push_back("begin"); }
    void inputBoxEditingEnded(InputBox* box) override { events.push_back("end:" + box->getText()); }
    void inputBoxTextChanged(InputBox*, const std::string& text) override { events.push_back("changed:" + text); }
    void inputBoxReturned(InputBox* box) override { events.push_back("return:" + box->getText()); }
    std::vector<std::string> events;
};

class InputBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        KeyboardInput::destroyInstance();
        TouchDispatcher::destroyInstance();
        // Fetched only after the old instance is destroyed; a pointer taken earlier would dangle.
        keyboard = KeyboardInput::getInstance();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TouchDispatcher::destroyInstance();
        KeyboardInput::destroyInstance();
    }
    InputBox* makeBox() {
        InputBox* box = InputBox::create(Size(373, 60), NineSliceSprite::create());
        // The box calls back through this pointer, so the recorder is a fixture member and
        // outlives the test body.
        box->setListener(&recorder);
        return box;
    }

    KeyboardInput* keyboard = nullptr;
    BoxRecorder recorder;
};

using Events = std::vector<std::string>;

TEST_F(InputBoxTest, InputBoxListenerSequenceForReturnAndForClose) {
    InputBox* box = makeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(keyboard->dispatchInsertText("x"));  // no client has the keyboard yet

    ASSERT_TRUE(box->openKeyboard());
    EXPECT_TRUE(box->isEditing());
    keyboard->dispatchInsertText("ab");
    keyboard->dispatchDeleteBackward();
    // One insert can carry text and the return key: "c" is stored and reported first, then the
    // newline ends the editing without entering the text.
    keyboard->dispatchInsertText("c\n");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.events, (Events{"begin", "changed:ab", "changed:a", "changed:ac", "end:ac", "return:ac"}));

    // Ended from code or by hiding the keyboard: no return.
    for (int way = 0; way < 2; ++way) {
        recorder.events.clear();
        box->openKeyboard();
        keyboard->dispatchInsertText("d");
        if (way == 0) {
            box->closeKeyboard();
        } else {
            keyboard->hideKeyboard();
        }
        EXPECT_EQ(recorder.events, (Events{"begin", "changed:acd", "end:acd"})) << way;
        // Restores the starting text so that the second way also goes from "ac" to "acd". Events
        // this might cause are cleared at the top of the loop.
        box->setText("ac");
    }
}

TEST_F(InputBoxTest, InputBoxCutsTypedTextToItsMaxLengthInCharacters) {
    struct Case {
        int maxLength;
        InputBox::InputMode mode;
        std::vector<std::string> typed;
        std::string expected;
        size_t changes;
    };
    // The limit applies to the text as a whole: "abc" plus "defg" keeps only "de" of the second
    // insert. Numeric mode filters before the limit counts, so "1a2-3" gives "123" and "45" then
    // adds just the "4". An insert from which nothing is kept reports no change.
    const Case cases[] = {
        {0, InputBox::InputMode::Any, {"no limit at all"}, "no limit at all", 1},
        {5, InputBox::InputMode::Any, {"abc", "defg"}, "abcde", 2},
        {5, InputBox::InputMode::Any, {"abcde", "f"}, "abcde", 1},  // a full box reports no change
        {3, InputBox::InputMode::Any, {"俱乐部名称"}, "俱乐部", 1},      // characters, not bytes
        {4, InputBox::InputMode::Numeric, {"1a2-3", "45"}, "1234", 2},
        {4, InputBox::InputMode::Numeric, {"xyz"}, "", 0},
    };
    for (const Case& c : cases) {
        InputBox* box = makeBox();
        box->setMaxLength(c.maxLength);
        box->setInputMode(c.mode);
        recorder.events.clear();
        ASSERT_TRUE(box->openKeyboard());
        for (const std::string& t : c.typed) keyboard->dispatchInsertText(t);
        EXPECT_EQ(box->getText(), c.expected) << c.typed[0];
        // The extra 1 is the "begin" event. The count is taken before closeKeyboard, which would
        // add an "end".
        EXPECT_EQ(recorder.events.size(), 1 + c.changes) << c.typed[0];
        box->closeKeyboard();
    }
}

TEST_F(InputBoxTest, InputBoxShowsPlaceholderOrBulletsAndOpensOnATap) {
    InputBox* box = makeBox();
    box->setPlaceHolder("输入3-20位用户名");
    box->setFont("Helvetica", 30);
    box->setReturnType(InputBox::ReturnType::Go);
    EXPECT_EQ(box->getDisplayedText(), "输入3-20位用户名");
    box->setText("密码ab");
    box->setInputFlag(InputBox::InputFlag::Password);
    // One bullet stands for each character, not each byte: two Chinese and two Latin letters make
    // four. Only the display is masked, as the next check shows.
    EXPECT_EQ(box->getDisplayedText(), "\u25CF\u25CF\u25CF\u25CF");
    EXPECT_EQ(box->getText(), "密码ab");
    EXPECT_EQ(box->getBackgroundSprite()->getPreferredSize(), Size(373, 60));
    EXPECT_EQ(box->getReturnType(), InputBox::ReturnType::Go);

    Scene* scene = Scene::create();
    box->setPosition(300, 200);  // centred: covers (113.5, 170) to (486.5, 230)
    scene->addChild(box);
    director->runWithScene(scene);
    frames(1);
    auto* touches = TouchDispatcher::getInstance();
    // The first tap, at x = 50, lies left of the box edge at 113.5 and must not open it; the
    // second, at (400, 210), is inside on both axes.
    touches->touchBegan(1, Vec2(50, 200));
    touches->touchEnded(1, Vec2(50, 200));
    EXPECT_FALSE(box->isEditing());
    touches->touchBegan(1, Vec2(400, 210));
    touches->touchEnded(1, Vec2(400, 210));
    EXPECT_TRUE(box->isEditing());

    // Leaving the stage ends the editing.
    box->removeFromParent();
    // The box can still be read here because a removed child lives until the frame ends, and no
    // frame runs in between.
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.events.back(), "end:密码ab");
}

// The owner of a text field may refuse text; the keyboard's own hide
// button ends the editing only where the field asks for it.
struct Veto : TextFieldListener {
    // Returning true refuses the text, so "no!" is turned down and plain text passes. The attempt
    // is recorded before the decision, so the list also holds what was refused.
    bool onTextFieldInsert(TextField*, const char* text, int length) override {
        inserted.emplace_back(text, length);
        return std::string(text, length).find('!') != std::string::npos;
    }
    // Here too true means refusal: the field then does not get the keyboard.
    bool onTextFieldOpenKeyboard(TextField*) override { return refuseAttach; }
    std::vector<std::string> inserted;
    bool refuseAttach = false;
};

class HidingField : public TextField {
protected:
    void keyboardWillHide(KeyboardNotice&) override { closeKeyboard(); }
};

TEST_F(InputBoxTest, TextFieldPlaceholderVetoAndReturn) {
    TextField* field = TextField::create("请输入反馈意见", Size(540, 250),
                                                                 TextHAlignment::Left, "Helvetica", 24);
    ASSERT_NE(field, nullptr);
    Veto veto;
    field->setListener(&veto);
    EXPECT_EQ(field->getString(), "");
    // The placeholder is only displayed; getString stays empty so that a caller cannot mistake the
    // hint for input.
    EXPECT_EQ(field->getDisplayedString(), "请输入反馈意见");

    veto.refuseAttach = true;
    EXPECT_FALSE(field->openKeyboard());
    veto.refuseAttach = false;
    ASSERT_TRUE(field->openKeyboard());
    keyboard->dispatchInsertText("好的");
    keyboard->dispatchInsertText("no!");  // refused
    keyboard->dispatchInsertText("球");
    EXPECT_EQ(field->getString(), "好的球");
    EXPECT_EQ(field->getCharCount(), 3);
    // One delete removes a whole character, here three UTF-8 bytes; removing a single byte would
    // leave a broken sequence.
    keyboard->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "好的");
    EXPECT_EQ(field->getDisplayedString(), "好的");

    keyboard->dispatchInsertText("\n");
    EXPECT_FALSE(field->hasKeyboard());
    // The newline is offered to the listener like other text, and it ends the editing only once
    // the listener has let it pass.
    EXPECT_EQ(veto.inserted, (Events{"好的", "no!", "球", "\n"}));
    field->setString("");
    EXPECT_EQ(field->getDisplayedString(), "请输入反馈意见");
}

TEST_F(InputBoxTest, HidingTheKeyboardDetachesOnlyAFieldThatAsksForIt) {
    TextField* plain = TextField::create("", "Helvetica", 20);
    // Built by hand because TextField::create returns a plain TextField. The steps of a factory
    // are therefore repeated here: construct, initialise, then hand the reference to the frame
    // pool.
    auto* hiding = new HidingField();
    ASSERT_TRUE(hiding->initWithPlaceHolder("", "Helvetica", 20));
    hiding->autorelease();

    ASSERT_TRUE(plain->openKeyboard());
    keyboard->hideKeyboard();
    // Unlike an InputBox, a plain text field keeps its focus when the keyboard is hidden, so it is
    // still the client that the next opening has to displace.
    EXPECT_TRUE(plain->hasKeyboard());

    // Opening the keyboard for another field moves it over.
    ASSERT_TRUE(hiding->openKeyboard());
    EXPECT_FALSE(plain->hasKeyboard());
    keyboard->hideKeyboard();
    EXPECT_FALSE(hiding->hasKeyboard());
    EXPECT_EQ(keyboard->getFocusedClient(), nullptr);
}

}  // namespace
