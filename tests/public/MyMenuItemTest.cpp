/*
 * Drives MyMenuItem buttons inside a real menu with scripted touches and checks firing, sounds,
 * press animation, captions, switches and redrawing. The fixture writes the pictures, then puts a
 * Presses handler and a menu on the screen; place() adds the item under test at a fixed point.
 * What an item does depends on its iBtnKind and iNowStates, which several tests set by hand after
 * creation. Clicks are read back from the handler's count and sounds from the audio engine's event
 * log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"
#include "widgets/OffscreenCanvas.h"

using engine::Vec2;

namespace {

// The screen's handler: counts its button presses.
class Presses : public engine::Node {
public:
    static Presses* create() { return engine::createAutoreleased<Presses>(); }
    void pressed(engine::RefCounted* /*sender*/) { ++count; }
    int count = 0;
};

class MyMenuItemTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (const char* name : {"btn.png", "btn_yellow.png", "tab_normal.png", "tab_select.png", "sort_btn_green.png",
                                 "sort_btn_blue.png", "Menu_Skill_Tag_1.png", "Menu_Skill_Tag_2.png"}) {
            image(name, 200, 80);
        }
        image("select_bg.png", 150, 50);
        image("image_mbn.png", 60, 40);
        image("image_mby.png", 60, 40);
        image("sort_normal_bg.png", 160, 50);
        image("sort_normal_btn.png", 50, 50);
        image("sort_chose_btn.png", 50, 50);
        image("sort_chose_bg.png", 160, 50);
        image("game_sort_chose.png", 30, 30);
        start();
        // Sound effects depend on this saved setting, so it is switched on for a known start; one
        // row below turns it off.
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
        handler = Presses::create();
        screen->addChild(handler);
        menu = engine::Menu::create();
        menu->setPosition(0, 0);
        screen->addChild(menu, 1, 50);
        frames(1);
        // Forgets what was played while starting up, so the log begins with the test's own sounds.
        engine::AudioEngine::getInstance()->clearEvents();
    }
    // Reports a null item without ending the test and passes the null on. The tag matters for
    // skill tags, whose picture is mirrored according to it; the other tests take the default of
    // 7.
    MyMenuItem* place(MyMenuItem* item, int tag = 7) {
        EXPECT_NE(item, nullptr);
        if (item == nullptr) return nullptr;
        item->setPosition(kAt);
        menu->addChild(item, 0, tag);
        return item;
    }
    MyMenuItem* button(const char* image = "btn.png") {
        return place(MyMenuItem::createWithFileName(image, handler, MENU_HANDLER(Presses::pressed)));
    }
    // Returns the effects played since the last call and empties the log, so a bare call also
    // serves as a reset. Other audio events are dropped with it.
    static std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioEngine::getInstance()->events()) {
            if (e.kind == engine::AudioEngine::EventKind::PlayEffect) out.push_back(e.file);
        }
        engine::AudioEngine::getInstance()->clearEvents();
        return out;
    }
    static engine::TextLabel* captionOf(MyMenuItem* item) {
        return dynamic_cast<engine::TextLabel*>(item->getChildByTag(MyMenuItem::kTagCaption));
    }
    // An outline is a child of the caption itself, not of the button.
    static bool outlined(engine::Node* label) { return label->getChildByTag(123) != nullptr; }

    // Clear of the window's edges, so the scripts can slide a touch off the button to x = 600 or
    // 700.
    static inline const Vec2 kAt{300, 300};
    Presses* handler = nullptr;
    engine::Menu* menu = nullptr;
};

TEST_F(MyMenuItemTest, AButtonFiresOnReleaseInsideWithItsSound) {
    struct Row {
        const char* name;
        std::function<MyMenuItem*(Presses*)> make;
        bool enabled;
        bool effectsOn;
        const char* moves;  // script lines between down and up
        int fired;
        std::vector<std::string> sounds;
    };
    const auto plain = [](Presses* h) { return MyMenuItem::createWithFileName("btn.png", h, MENU_HANDLER(Presses::pressed)); };
    const auto tab = [](Presses* h) { return MyMenuItem::createTabBtn(h, MENU_HANDLER(Presses::pressed)); };
    // Sliding off cancels the click, but sliding back before the release restores it. A disabled
    // button neither fires nor sounds, while switching effects off silences the sound and leaves
    // the click. A tab has a sound of its own.
    const Row rows[] = {
        {"release inside", plain, true, true, "move 320 310\n", 1, {"sound_btn.mp3"}},
        {"release outside", plain, true, true, "move 600 310\n", 0, {}},
        {"dragged out and back", plain, true, true, "move 600 310\nframes 1\nmove 310 300\n", 1, {"sound_btn.mp3"}},
        {"disabled", plain, false, true, "", 0, {}},
        {"tab", tab, true, true, "", 1, {"sound_tab.mp3"}},
        {"effects switched off", plain, true, false, "", 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        handler->count = 0;
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", row.effectsOn);
        MyMenuItem* item = place(row.make(handler));
        item->setEnabled(row.enabled);
        effects();
        // The up line names 300 300 in every row, even after a move to 600 310 that must not fire,
        // so it is the last move that decides whether the release counts as inside.
        ASSERT_TRUE(script(std::string("down 300 300\nframes 1\n") + row.moves + "frames 1\nup 300 300\nframes 1"));
        EXPECT_EQ(handler->count, row.fired);
        EXPECT_EQ(effects(), row.sounds);
        item->removeFromParent();
    }
}

TEST_F(MyMenuItemTest, PressingShrinksTheButtonOrItsKnobExceptForTheFlatKinds) {
    struct Row {
        const char* name;
        std::function<MyMenuItem*(Presses*)> make;
        int kindAfter;  // -1 keeps the creator's
        bool knob;
        bool shrinks;
    };
    const engine::MenuHandler h = MENU_HANDLER(Presses::pressed);
    // The chooser cell and the skill tag are made as plain buttons and get their kind afterwards,
    // which shows that the press looks at iBtnKind and not at how the item was created. Kind 9 and
    // the creator without animation stay at full size; switches and filters shrink their knob.
    const Row rows[] = {
        {"plain", [h](Presses* p) { return MyMenuItem::createWithFileName("btn.png", p, h); }, -1, false, true},
        {"tab", [h](Presses* p) { return MyMenuItem::createTabBtn(p, h); }, -1, false, true},
        {"chooser cell", [h](Presses* p) { return MyMenuItem::createWithFileName("btn.png", p, h); }, 4, false, true},
        {"without animation", [h](Presses* p) { return MyMenuItem::createWithoutAnim("btn.png", p, h); }, -1, false,
         false},
        {"skill tag", [h](Presses* p) { return MyMenuItem::createWithFileName("btn.png", p, h); }, 9, false, false},
        {"switch", [h](Presses* p) { return MyMenuItem::createToggle(p, h); }, -1, true, true},
        {"switch 3", [h](Presses* p) { return MyMenuItem::createToggle3(p, h); }, -1, true, true},
        {"filter", [h](Presses* p) { return MyMenuItem::createToggle2(p, h, "前锋"); }, -1, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MyMenuItem* item = place(row.make(handler));
        if (row.kindAfter >= 0) item->iBtnKind = row.kindAfter;
        // For the kinds with a knob the scale is read there, and the button around it must stay at
        // 1.
        engine::Node* scaled = row.knob ? item->getChildByTag(MyMenuItem::kTagKnob) : item;
        ASSERT_NE(scaled, nullptr);
        // Six frames, 0.1 s, are enough for the shrink to reach 0.85 of the full size.
        ASSERT_TRUE(script("down 300 300\nframes 6"));
        EXPECT_FLOAT_EQ(scaled->getScale(), row.shrinks ? 0.85f : 1.0f);
        if (row.knob) {
            EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
        }
        // Leaving the button brings back the full size while the finger is still down.
        ASSERT_TRUE(script("move 700 300\nframes 6"));
        EXPECT_FLOAT_EQ(scaled->getScale(), 1.0f);
        // Ends the touch outside the button before the item is removed, so no press is left open
        // for the next row.
        ASSERT_TRUE(script("up 700 300\nframes 1"));
        item->removeFromParent();
    }
}

TEST_F(MyMenuItemTest, CaptionsSitWhereTheirCallPutsThem) {
    struct Row {
        const char* name;
        const char* image;
        std::function<void(MyMenuItem*)> call;
        float size;
        Vec2 at;
        bool outline;
        bool enabled;
    };
    // The middle of the 200 x 80 button is (100, 40), and the yellow picture adds 10 to x. With
    // one extra argument the type decides: the integer 30 is a size, the float -8.0f an offset,
    // giving 110 - 8 = 102. In the long form the order is x, y, size, outline; there -99 stands
    // for the default height, 27 above the middle, and -1 for the default size of 50. Writing -8
    // instead of -8.0f would ask for a size.
    const Row rows[] = {
        {"plain", "btn.png", [](MyMenuItem* b) { b->addString("出售"); }, 40, {100, 40}, true, true},
        {"yellow", "btn_yellow.png", [](MyMenuItem* b) { b->addString("出售"); }, 40, {110, 40}, true, true},
        {"size", "btn.png", [](MyMenuItem* b) { b->addString("出售", 30); }, 30, {100, 40}, true, true},
        {"offset", "btn_yellow.png", [](MyMenuItem* b) { b->addString("出售", -8.0f); }, 40, {102, 40}, true, true},
        {"size and offset", "btn.png", [](MyMenuItem* b) { b->addString("出售", 25, 5.0f); }, 25, {105, 40}, true,
         true},
        {"defaults of the long form", "btn.png", [](MyMenuItem* b) { b->addString("领取", 0, -99, -1, true); }, 50,
         {100, 67}, true, true},
        {"long form, no outline", "btn_yellow.png", [](MyMenuItem* b) { b->addString("领取", 4, -6, 28, false); },
         28, {114, 34}, false, true},
        {"grey look", "btn.png", [](MyMenuItem* b) { b->addStringEnabled("领取", 0, 0, 30, true); }, 30, {100, 40},
         true, true},
        {"disabled", "btn.png", [](MyMenuItem* b) { b->setBtnEnabled("已领取", 30, 2); }, 30, {102, 40}, true, false},
        {"enabled again", "btn.png",
         [](MyMenuItem* b) {
             // Disabling first makes the row prove that resetBtnEnabled really turns the button on
             // again and replaces the caption.
             b->setBtnEnabled("已领取", 30, 0);
             b->resetBtnEnabled("领取", 32, 0);
         },
         32, {100, 40}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MyMenuItem* item = button(row.image);
        // An old caption is already there when the row's call is made, so the count of one below
        // proves that it is replaced and not covered.
        item->addString("旧的");
        row.call(item);
        int captions = 0;
        for (engine::Node* child : item->getChildren()) captions += child->getTag() == MyMenuItem::kTagCaption;
        EXPECT_EQ(captions, 1);
        engine::TextLabel* caption = captionOf(item);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getFontSize(), row.size);
        EXPECT_EQ(caption->getFontName(), GameUtil::getTTF());
        EXPECT_EQ(caption->getPosition(), row.at);
        EXPECT_EQ(caption->getZOrder(), 3);
        EXPECT_EQ(outlined(caption), row.outline);
        EXPECT_EQ(item->isEnabled(), row.enabled);
        item->removeFromParent();
    }
}

TEST_F(MyMenuItemTest, ASwitchSlidesItsKnobAndTwoFlipsReturnIt) {
    MyMenuItem* toggle = place(MyMenuItem::createToggle(handler, MENU_HANDLER(Presses::pressed)));
    EXPECT_EQ(toggle->iBtnKind, MyMenuItem::kKindToggle);
    EXPECT_EQ(toggle->iNowStates, 0);
    auto* knob = dynamic_cast<engine::Sprite*>(toggle->getChildByTag(MyMenuItem::kTagKnob));
    ASSERT_NE(knob, nullptr);
    // The off position is 33 from the left of the 150 wide switch, and the on position mirrors it:
    // 150 - 33 = 117.
    EXPECT_EQ(knob->getPosition(), Vec2(33, 25));
    // Reads the word anew from the knob on each call, because flipping changes it. The explicit
    // std::string keeps both return types the same, as the lambda needs.
    auto knobWord = [&] {
        for (engine::Node* child : knob->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return std::string("(none)");
    };
    EXPECT_EQ(knobWord(), "关");

    // With true the knob slides, so frames must pass before its place is checked.
    toggle->chgStates(true);
    frames(6);
    EXPECT_EQ(toggle->iNowStates, 1);
    EXPECT_EQ(knob->getPosition(), Vec2(117, 25));
    EXPECT_EQ(knobWord(), "开");
    EXPECT_EQ(knob->getTexture()->getKey().find("image_mby.png") != std::string::npos, true);

    // From on to off and on again without a frame between. The state ends at 1, and the knob must
    // end where the second flip sends it, not where the first was heading.
    toggle->chgStates(true);
    toggle->chgStates(true);  // the second flip takes over the first one's slide
    frames(6);
    EXPECT_EQ(toggle->iNowStates, 1);
    EXPECT_EQ(knob->getPosition(), Vec2(117, 25));
    EXPECT_EQ(knobWord(), "开");

    // With false the knob jumps at once: place and word are checked without running a frame.
    toggle->chgStates(false);
    EXPECT_EQ(toggle->iNowStates, 0);
    EXPECT_EQ(knob->getPosition(), Vec2(33, 25));
    EXPECT_EQ(knobWord(), "关");
}

TEST_F(MyMenuItemTest, TheFilterToggleShowsItsHighlightWhenOn) {
    MyMenuItem* filter = place(MyMenuItem::createToggle2(handler, MENU_HANDLER(Presses::pressed), "中锋"));
    EXPECT_EQ(filter->iBtnKind, MyMenuItem::kKindFilter);
    engine::Node* knob = filter->getChildByTag(MyMenuItem::kTagKnob);
    engine::Node* highlight = filter->getChildByTag(MyMenuItem::kTagHighlight);
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(knob->getPosition(), Vec2(15, 25));
    EXPECT_FALSE(highlight->isVisible());
    // No animation here, so the new place holds immediately: 160 - 15 = 145, the mirror of the off
    // position at 15. The highlight follows the state.
    filter->chgStates(false);
    EXPECT_EQ(knob->getPosition(), Vec2(145, 25));
    EXPECT_TRUE(highlight->isVisible());
}

TEST_F(MyMenuItemTest, RedrawingFollowsKindAndState) {
    struct Row {
        const char* name;
        int kind;
        int tag;
        int state;
        const char* image;
        bool mirrored;
        float captionY;  // 0: no caption
        bool marker;
    };
    // Kinds 2, 3 and 9 change the picture with the state, kind 4 adds or removes a marker, and
    // kind 0 ignores the state. For skill tags the item's tag decides the mirroring: 7004 is
    // flipped when on, 7005 when off. Captions shift slightly from the middle at 40, for instance
    // to 45 on a normal tab and 47 on a lit skill tag.
    const Row rows[] = {
        {"tab normal", 2, 7, 0, "tab_normal.png", false, 45, false},
        {"tab selected", 2, 7, 1, "tab_select.png", false, 40, false},
        {"green", 3, 7, 0, "sort_btn_green.png", false, 0, false},
        {"blue", 3, 7, 1, "sort_btn_blue.png", false, 0, false},
        {"chooser on", 4, 7, 1, "btn.png", false, 0, true},
        {"chooser off", 4, 7, 0, "btn.png", false, 0, false},
        {"skill tag 7004 off", 9, 7004, 0, "Menu_Skill_Tag_1.png", false, 43, false},
        {"skill tag 7004 on", 9, 7004, 1, "Menu_Skill_Tag_2.png", true, 47, false},
        {"skill tag 7005 off", 9, 7005, 0, "Menu_Skill_Tag_1.png", true, 43, false},
        {"skill tag 7005 on", 9, 7005, 1, "Menu_Skill_Tag_2.png", false, 47, false},
        {"plain", 0, 7, 1, "btn.png", false, 40, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MyMenuItem* item = place(MyMenuItem::createWithFileName("btn.png", handler, MENU_HANDLER(Presses::pressed)),
                                 row.tag);
        item->addString("技能");
        item->iBtnKind = row.kind;
        item->iNowStates = 1;  // chooser: a marker first, so the off state must take it away
        // Redraws once in the on state and again after the row's state is set, so the last picture
        // must not keep anything from the first.
        item->chgMbTexture();
        item->iNowStates = row.state;
        item->chgMbTexture();
        auto* shown = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        ASSERT_NE(shown, nullptr);
        // The texture key may hold more than the bare file name, so the name is only searched for
        // in it.
        EXPECT_NE(shown->getTexture()->getKey().find(row.image), std::string::npos) << shown->getTexture()->getKey();
        EXPECT_EQ(shown->isFlipX(), row.mirrored);
        if (row.captionY != 0) {
            EXPECT_EQ(captionOf(item)->getPosition().y, row.captionY);
        }
        EXPECT_EQ(item->getChildByTag(MyMenuItem::kTagMarker) != nullptr, row.marker);
        item->removeFromParent();
    }
}

}  // namespace
