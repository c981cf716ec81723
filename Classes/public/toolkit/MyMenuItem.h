#pragma once

#include <string>

#include "base/Types.h"
#include "menu/MenuItem.h"

namespace engine {
class Menu;
class Node;
}

// The game's one button class, so every button shares one press feedback,
// one click sound and one caption style. The kind tells the looks apart:
//
//   0 plain image            the button shrinks while pressed
//   1, 6, 7, 8 switches      a sliding knob with two words; the knob shrinks
//   2 tab                    "tab_normal.png" / "tab_select.png"; tab sound
//   3 green / blue           no press feedback
//   4 chooser cell           state 1 shows a marker
//   5 filter toggle          a knob and a highlight; the knob shrinks
//   9 skill-tag tab          no press feedback
//
// iNowStates is the state of the two-state kinds (0 off or normal, 1 on or
// selected); it changes only through chgStates, or by the owner writing it
// and calling chgMbTexture.
class MyMenuItem : public engine::ImageMenuItem {
public:
    enum Kind {
        kKindPlain = 0,
        kKindToggle = 1,
        kKindTab = 2,
        kKindWithoutAnim = 3,
        kKindChooser = 4,
        kKindFilter = 5,
        kKindToggleCard = 6,
        kKindToggleStyle = 7,
        kKindToggleLevel = 8,
        kKindSkillTag = 9,
    };
    static constexpr int kTagCaption = 1000;
    static constexpr int kTagKnob = 123;
    static constexpr int kTagHighlight = 1234;
    static constexpr int kTagMarker = 12345;
    static constexpr int kZCaption = 3;
    static constexpr float kPressedScale = 0.85f;
    static constexpr float kPressSeconds = 0.06f;

    // Kind 0. Captions of the yellow buttons sit 10 points right of centre.
    static MyMenuItem* createWithFileName(const std::string& image, engine::RefCounted* target,
                                          engine::MenuHandler selector);
    static MyMenuItem* createWithFileName(const std::string& image);
    // A kind-0 button added to a screen's menu: `image` at `at` under `tag`,
    // captioned at `size` points (the caption's own size for 0). Null, and
    // nothing added, when the image is missing.
    static MyMenuItem* addToMenu(engine::Menu* menu, const std::string& image, engine::RefCounted* target,
                                 engine::MenuHandler selector, int tag, const engine::Vec2& at,
                                 const std::string& caption, int size = 30);
    // Kind 3.
    static MyMenuItem* createWithoutAnim(const std::string& image, engine::RefCounted* target,
                                         engine::MenuHandler selector);
    // Switches, starting off: 关/开 (kind 1), 卡牌/动作 (6), 经典/新版 (7), 低/高 (8).
    static MyMenuItem* createToggle(engine::RefCounted* target, engine::MenuHandler selector);
    static MyMenuItem* createToggle1(engine::RefCounted* target, engine::MenuHandler selector);
    static MyMenuItem* createToggle2(engine::RefCounted* target, engine::MenuHandler selector);
    static MyMenuItem* createToggle3(engine::RefCounted* target, engine::MenuHandler selector);
    // The filter toggle with its caption (kind 5).
    static MyMenuItem* createToggle2(engine::RefCounted* target, engine::MenuHandler selector,
                                     const std::string& text);
    // Tabs (kind 2), on "tab_normal.png" or the given image.
    static MyMenuItem* createTabBtn(engine::RefCounted* target, engine::MenuHandler selector);
    static MyMenuItem* createTabBtnForST(engine::RefCounted* target, engine::MenuHandler selector,
                                         const std::string& image);
    static MyMenuItem* createTabBtn();

    bool initWithImage(const std::string& image, engine::RefCounted* target, engine::MenuHandler selector);
    const char* describe() const override { return "MyMenuItem"; }

    // Captions: a label of the game font under tag 1000 (any earlier caption
    // goes), centred plus iTextOffsetX, outlined brown unless said otherwise.
    void addString(const std::string& text);
    void addString(const std::string& text, int size);
    void addString(const std::string& text, float dx);
    void addString(const std::string& text, int size, float dx);
    // Size -1 means 50 and dy -99 means 27; outlined black, or not at all.
    void addString(const std::string& text, float dx, float dy, int size, bool outline);
    // As the one above, outlined grey: the look of a button that is off.
    void addStringEnabled(const std::string& text, float dx, float dy, int size, bool outline);
    // Disables the button and gives it a grey-outlined caption; the reset
    // enables it with the brown one.
    void setBtnEnabled(const std::string& text, int size, float dx);
    void resetBtnEnabled(const std::string& text, int size, float dx);

    // Flips a knob kind's state, moving the knob (over 0.06 s when animated)
    // and then redrawing it.
    void chgStates(bool animated);
    // Redraws the button for its kind and state.
    void chgMbTexture();
    // Shows the whole of another image as the normal image.
    void changeSprite(const std::string& image);

    void selected() override;
    void unselected() override;
    void activate() override;

    int iBtnKind = 0;
    int iNowStates = 0;
    int iTextOffsetX = 0;

private:
    static MyMenuItem* createSwitch(engine::RefCounted* target, engine::MenuHandler selector, int kind);
    void caption(const std::string& text, float size, const engine::Vec2& at, const engine::Rgb* outline);
    void buildSwitch();
    void buildFilter(const std::string& text);
    void knobCaption(engine::Node* knob);
    void showImage(const std::string& image);
    bool hasKnob() const;
    // The node the press feedback scales, or null for the kinds without one.
    engine::Node* pressedNode();
    const char* offWord() const;
    const char* onWord() const;
    float wordSize() const;
};
