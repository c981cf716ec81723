/*
 * Builds image buttons of several kinds and gives them captions, two-state looks and press
 * feedback. The creators load a picture and set iBtnKind, on which later methods branch to choose
 * the node that scales, the pictures for on and off, and the sound. The state is iNowStates, 0 for
 * off and 1 for on: chgStates flips it and moves the knob, and chgMbTexture redraws the button to
 * match. Knob, caption, highlight and marker are found again by child tag, so those tags must stay
 * unique within a button.
 */
#include "public/toolkit/MyMenuItem.h"

#include "actions/Actions.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/SoundUtil.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"

using engine::Node;
using engine::Rgb;
using engine::Vec2;

namespace {

constexpr float kCaptionSize = 40;
constexpr float kStrokeWidth = 2;
// Separate tags, because a press scaling and a slide can run on the same knob at once and each
// must be stoppable without ending the other.
constexpr int kTagPressAction = 0x7e55;
constexpr int kTagKnobMove = 0x7e56;

const Rgb kBrown(155, 94, 35);
const Rgb kGrey(94, 94, 94);
const Rgb kKnobOffText(246, 246, 246);
const Rgb kKnobOffStroke(101, 114, 125);
const Rgb kKnobOnText(233, 255, 204);
const Rgb kKnobOnStroke(53, 110, 20);
const Rgb kTrackText(143, 166, 183);
const Rgb kTabStroke(19, 35, 2);
const Rgb kTabSelectedStroke(3, 42, 82);

// The filter kind is left out on purpose: it has a knob too, but other pictures and no words on
// the knob. hasKnob covers both.
bool isSwitchKind(int kind) {
    return kind == MyMenuItem::kKindToggle || kind == MyMenuItem::kKindToggleCard ||
           kind == MyMenuItem::kKindToggleStyle || kind == MyMenuItem::kKindToggleLevel;
}

// Shows the whole of the image on the sprite; nothing when it does not load.
void showWholeImage(engine::Sprite* sprite, const std::string& image) {
    // Callers pass the result of a dynamic_cast straight in, so null is an expected input.
    if (sprite == nullptr) return;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(image);
    if (texture == nullptr) return;
    sprite->setTexture(texture);
    // Setting a texture does not change the part of it that is shown, so the rectangle is set to
    // the new picture's full size.
    sprite->setTextureRect(engine::Rect(Vec2(0, 0), texture->getContentSize()));
}

// A null `outline` means plain text. The result is null when the label cannot be created, and
// callers check for that.
engine::TextLabel* outlinedLabel(const std::string& text, float size, const Rgb& color, const Rgb* outline) {
    engine::TextLabel* label = engine::TextLabel::create(text, GameUtil::getTTF(), size);
    if (label == nullptr) return nullptr;
    label->setColor(color);
    if (outline != nullptr) GameUtil::createStroke(label, *outline, false, kStrokeWidth);
    return label;
}

}  // namespace

// ---- creation ---------------------------------------------------------------

bool MyMenuItem::initWithImage(const std::string& image, engine::RefCounted* target, engine::MenuHandler selector) {
    if (!initWithNormalImage(image, "", "", target, selector)) return false;
    // Only these two exact file names shift the caption. On a yellow button 200 wide the text is
    // centred at 110 instead of 100.
    iTextOffsetX = (image == "btn_yellow_1.png" || image == "btn_yellow.png") ? 10 : 0;
    return true;
}

MyMenuItem* MyMenuItem::createWithFileName(const std::string& image, engine::RefCounted* target,
                                           engine::MenuHandler selector) {
    return engine::createInitialised<MyMenuItem>(
        [&](MyMenuItem* item) { return item->initWithImage(image, target, selector); });
}

MyMenuItem* MyMenuItem::createWithFileName(const std::string& image) {
    return createWithFileName(image, nullptr, nullptr);
}

MyMenuItem* MyMenuItem::addToMenu(engine::Menu* menu, const std::string& image, engine::RefCounted* target,
                                  engine::MenuHandler selector, int tag, const engine::Vec2& at,
                                  const std::string& caption, int size) {
    MyMenuItem* item = createWithFileName(image, target, selector);
    if (!item) return nullptr;
    item->setPosition(at);
    // A size of zero or less selects the default caption size.
    if (size > 0) {
        item->addString(caption, size);
    } else {
        item->addString(caption);
    }
    menu->addChild(item, 0, tag);
    return item;
}

MyMenuItem* MyMenuItem::createWithoutAnim(const std::string& image, engine::RefCounted* target,
                                          engine::MenuHandler selector) {
    MyMenuItem* item = createWithFileName(image, target, selector);
    // This kind makes pressedNode return null, so the button does not scale when pressed; it also
    // selects the green and blue pictures in chgMbTexture.
    if (item != nullptr) item->iBtnKind = kKindWithoutAnim;
    return item;
}

MyMenuItem* MyMenuItem::createSwitch(engine::RefCounted* target, engine::MenuHandler selector, int kind) {
    MyMenuItem* item = createWithFileName("select_bg.png", target, selector);
    if (item == nullptr) return nullptr;
    // The kind must be set before buildSwitch, which takes the words and their size from it.
    item->iBtnKind = kind;
    item->iTextOffsetX = 0;
    item->buildSwitch();
    return item;
}

MyMenuItem* MyMenuItem::createToggle(engine::RefCounted* target, engine::MenuHandler selector) {
    return createSwitch(target, selector, kKindToggle);
}

MyMenuItem* MyMenuItem::createToggle1(engine::RefCounted* target, engine::MenuHandler selector) {
    return createSwitch(target, selector, kKindToggleCard);
}

MyMenuItem* MyMenuItem::createToggle2(engine::RefCounted* target, engine::MenuHandler selector) {
    return createSwitch(target, selector, kKindToggleStyle);
}

MyMenuItem* MyMenuItem::createToggle3(engine::RefCounted* target, engine::MenuHandler selector) {
    return createSwitch(target, selector, kKindToggleLevel);
}

// Despite the shared name, this overload makes a filter button with its own caption, not the style
// switch.
MyMenuItem* MyMenuItem::createToggle2(engine::RefCounted* target, engine::MenuHandler selector,
                                      const std::string& text) {
    MyMenuItem* item = createWithFileName("sort_normal_bg.png", target, selector);
    if (item == nullptr) return nullptr;
    item->iBtnKind = kKindFilter;
    item->buildFilter(text);
    return item;
}

MyMenuItem* MyMenuItem::createTabBtnForST(engine::RefCounted* target, engine::MenuHandler selector,
                                          const std::string& image) {
    MyMenuItem* item = createWithFileName(image, target, selector);
    if (item != nullptr) item->iBtnKind = kKindTab;
    return item;
}

MyMenuItem* MyMenuItem::createTabBtn(engine::RefCounted* target, engine::MenuHandler selector) {
    return createTabBtnForST(target, selector, "tab_normal.png");
}

MyMenuItem* MyMenuItem::createTabBtn() { return createTabBtn(nullptr, nullptr); }

// ---- layouts of the knob kinds -------------------------------------------------

const char* MyMenuItem::offWord() const {
    switch (iBtnKind) {
        case kKindToggle: return "关";
        case kKindToggleCard: return "卡牌";
        case kKindToggleStyle: return "经典";
        // Reached by the level switch, the one switch kind without a case of its own; onWord does
        // the same.
        default: return "低";
    }
}

const char* MyMenuItem::onWord() const {
    switch (iBtnKind) {
        case kKindToggle: return "开";
        case kKindToggleCard: return "动作";
        case kKindToggleStyle: return "新版";
        default: return "高";
    }
}

float MyMenuItem::wordSize() const { return iBtnKind == kKindToggle ? 36 : 30; }

bool MyMenuItem::hasKnob() const { return isSwitchKind(iBtnKind) || iBtnKind == kKindFilter; }

// Lays out the off state: the knob at the left, with a track word near each end. The knob lies
// above the words at depth 3, so it hides the word on its own side and carries a copy of the
// current one.
void MyMenuItem::buildSwitch() {
    const engine::Size size = getContentSize();
    if (engine::Sprite* knob = engine::Sprite::create("image_mbn.png")) {
        knob->setPosition(knob->getContentSize().width / 2 + 3, size.height / 2);
        addChild(knob, 3, kTagKnob);
        knobCaption(knob);
    }
    if (engine::TextLabel* off = outlinedLabel(offWord(), wordSize(), kTrackText, nullptr)) {
        off->setPosition(50, size.height / 2);
        addChild(off);
    }
    if (engine::TextLabel* on = outlinedLabel(onWord(), wordSize(), kTrackText, nullptr)) {
        on->setPosition(size.width - 50, size.height / 2);
        addChild(on);
    }
}

// Only adds a word, so a knob that already has one must be emptied first, as chgMbTexture does.
void MyMenuItem::knobCaption(Node* knob) {
    const bool on = iNowStates == 1;
    engine::TextLabel* word =
        outlinedLabel(on ? onWord() : offWord(), wordSize(), on ? kKnobOnText : kKnobOffText,
                      on ? &kKnobOnStroke : &kKnobOffStroke);
    if (word == nullptr) return;
    word->setPosition(knob->getContentSize().width / 2, knob->getContentSize().height / 2);
    knob->addChild(word);
}

void MyMenuItem::buildFilter(const std::string& text) {
    const engine::Size size = getContentSize();
    if (engine::Sprite* knob = engine::Sprite::create("sort_normal_btn.png")) {
        // The knob hangs 10 over the left end. chgStates uses the same 10 for both ends, so the
        // two must be changed together.
        knob->setPosition(knob->getContentSize().width / 2 - 10, size.height / 2);
        addChild(knob, 3, kTagKnob);
    }
    if (engine::Sprite* highlight = engine::Sprite::create("sort_chose_bg.png")) {
        highlight->setPosition(size.width / 2, size.height / 2);
        // Starts hidden to match the off state; chgMbTexture shows it when the button is on.
        highlight->setVisible(false);
        addChild(highlight, 0, kTagHighlight);
    }
    // The knob covers one of the two, so the caption shows on the side away from it.
    for (float dx : {30.0f, -30.0f}) {
        if (engine::TextLabel* label = outlinedLabel(text, 25, Rgb::WHITE, nullptr)) {
            label->setPosition(size.width / 2 + dx, size.height / 2);
            addChild(label, 1);
        }
    }
}

// ---- captions -------------------------------------------------------------------

void MyMenuItem::caption(const std::string& text, float size, const Vec2& at, const Rgb* outline) {
    // Removing first keeps a single child under kTagCaption, which chgMbTexture relies on when it
    // looks the caption up.
    removeChildByTag(kTagCaption, true);
    engine::TextLabel* label = outlinedLabel(text, size, Rgb::WHITE, outline);
    if (label == nullptr) return;
    label->setPosition(at);
    addChild(label, kZCaption, kTagCaption);
}

void MyMenuItem::addString(const std::string& text) { addString(text, int(kCaptionSize), 0.0f); }

void MyMenuItem::addString(const std::string& text, int size) { addString(text, size, 0.0f); }

// The type of the second argument decides the meaning: 20 sets the size, while 20.0f shifts the
// text by 20 at the default size.
void MyMenuItem::addString(const std::string& text, float dx) { addString(text, int(kCaptionSize), dx); }

void MyMenuItem::addString(const std::string& text, int size, float dx) {
    const engine::Size box = getContentSize();
    caption(text, float(size), Vec2(box.width / 2 + iTextOffsetX + dx, box.height / 2), &kBrown);
}

// Two values are markers and not measures: size -1 stands for 50 and dy -99 for 27. In a box 100
// high, dy -99 puts the caption at 77 and dy 0 at 50.
void MyMenuItem::addString(const std::string& text, float dx, float dy, int size, bool outline) {
    const engine::Size box = getContentSize();
    caption(text, size == -1 ? 50.0f : float(size),
            Vec2(box.width / 2 + iTextOffsetX + dx, box.height / 2 + (dy == -99 ? 27.0f : dy)),
            outline ? &Rgb::BLACK : nullptr);
}

// Same placement as the addString above, but with a grey outline. The enabled state is not
// touched, so a caller who wants the button off must do that separately.
void MyMenuItem::addStringEnabled(const std::string& text, float dx, float dy, int size, bool outline) {
    const engine::Size box = getContentSize();
    caption(text, size == -1 ? 50.0f : float(size),
            Vec2(box.width / 2 + iTextOffsetX + dx, box.height / 2 + (dy == -99 ? 27.0f : dy)),
            outline ? &kGrey : nullptr);
}

// Turns the button off and gives it a grey-outlined caption. resetBtnEnabled reverses both, and
// needs the text again because the caption is rebuilt.
void MyMenuItem::setBtnEnabled(const std::string& text, int size, float dx) {
    setEnabled(false);
    const engine::Size box = getContentSize();
    caption(text, float(size), Vec2(box.width / 2 + iTextOffsetX + dx, box.height / 2), &kGrey);
}

void MyMenuItem::resetBtnEnabled(const std::string& text, int size, float dx) {
    setEnabled(true);
    addString(text, size, dx);
}

// ---- states ----------------------------------------------------------------------

void MyMenuItem::chgStates(bool animated) {
    Node* knob = getChildByTag(kTagKnob);
    // Kinds without a knob leave here before the flip, so their iNowStates is not changed by this
    // call.
    if (knob == nullptr) return;
    // Relies on the state being 0 or 1. It changes at once, before any slide ends, so code that
    // reads it right after the call sees the new value.
    iNowStates = 1 - iNowStates;
    const float w = getContentSize().width;
    const float half = knob->getContentSize().width / 2;
    const bool on = iNowStates == 1;
    float x;
    if (iBtnKind == kKindFilter) {
        // The filter knob overhangs each end by 10, while a switch knob stays 3 inside. For a
        // width of 200 and a knob 80 wide, the filter stops at 170 and 30, the switch at 157 and
        // 43.
        x = on ? w - half + 10 : half - 10;
    } else {
        x = on ? w - half - 3 : half + 3;
    }
    const Vec2 target(x, getContentSize().height / 2);
    // A flip while the knob still slides takes over from the slide.
    knob->stopActionByTag(kTagKnobMove);
    // Position and picture change together here; the animated path changes the picture only when
    // the knob arrives.
    if (!animated) {
        knob->setPosition(target);
        chgMbTexture();
        return;
    }
    // If another flip stops this slide, its callback never runs. The picture is then redrawn by
    // the later slide, or directly when that flip is not animated, from the state at that moment.
    engine::Action* slide = engine::Sequence::create(engine::MoveTo::create(kPressSeconds, target),
                                                     engine::Call::create(this, &MyMenuItem::chgMbTexture));
    slide->setTag(kTagKnobMove);
    knob->runAction(slide);
}

void MyMenuItem::showImage(const std::string& image) {
    showWholeImage(dynamic_cast<engine::Sprite*>(getNormalImage()), image);
}

void MyMenuItem::changeSprite(const std::string& image) { showImage(image); }

// Redraws from iNowStates without changing it, so a repeated call gives the same look.
void MyMenuItem::chgMbTexture() {
    const engine::Size size = getContentSize();
    const bool on = iNowStates == 1;
    auto* captionLabel = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagCaption));
    auto restyleCaption = [&](const Vec2& at, const Rgb& outline) {
        if (captionLabel == nullptr) return;
        // This replaces the position worked out by addString, including iTextOffsetX and any dx.
        // The outline is drawn anew because its colour depends on the state.
        captionLabel->setPosition(at);
        GameUtil::createStroke(captionLabel, outline, false, kStrokeWidth);
    };

    if (isSwitchKind(iBtnKind)) {
        auto* knob = dynamic_cast<engine::Sprite*>(getChildByTag(kTagKnob));
        if (knob == nullptr) return;
        // The old word is a child of the knob and would otherwise stay beneath the one knobCaption
        // adds.
        knob->removeAllChildren(true);
        showWholeImage(knob, on ? "image_mby.png" : "image_mbn.png");
        knobCaption(knob);
        return;
    }
    switch (iBtnKind) {
        case kKindTab:
            showImage(on ? "tab_select.png" : "tab_normal.png");
            // The caption of an unselected tab sits 5 higher: at a height of 60 it is at 35, and
            // at 30 once selected.
            restyleCaption(Vec2(size.width / 2, size.height / 2 + (on ? 0 : 5)), on ? kTabSelectedStroke : kTabStroke);
            break;
        case kKindWithoutAnim:
            showImage(on ? "sort_btn_blue.png" : "sort_btn_green.png");
            break;
        case kKindChooser:
            if (!on) {
                // For this kind the marker's presence is the on state. The check below keeps a
                // repeated on from stacking a second marker.
                removeChildByTag(kTagMarker, true);
            } else if (getChildByTag(kTagMarker) == nullptr) {
                if (engine::Sprite* marker = engine::Sprite::create("game_sort_chose.png")) {
                    marker->setPosition(size.width / 2, size.height / 2 - 3);
                    addChild(marker, 0, kTagMarker);
                }
            }
            break;
        case kKindFilter:
            showWholeImage(dynamic_cast<engine::Sprite*>(getChildByTag(kTagKnob)),
                           on ? "sort_chose_btn.png" : "sort_normal_btn.png");
            if (Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(on);
            break;
        case kKindSkillTag: {
            showImage(on ? "Menu_Skill_Tag_2.png" : "Menu_Skill_Tag_1.png");
            // The pair of tabs 7004 / 7005 shares one picture, mirrored for one side.
            if (auto* image = dynamic_cast<engine::Sprite*>(getNormalImage())) {
                // When on, the picture is mirrored for tag 7004; when off, for 7005. A button with
                // another tag is never mirrored, so the tag must be set before this runs.
                image->setFlipX(getTag() == (on ? 7004 : 7005));
            }
            restyleCaption(Vec2(size.width / 2, size.height / 2 + (on ? 7 : 3)), on ? kTabSelectedStroke : kTabStroke);
            break;
        }
        default:
            break;
    }
}

// ---- press feedback ------------------------------------------------------------------

Node* MyMenuItem::pressedNode() {
    // On kinds with a knob only the knob scales and the track stays still. Null, here or below,
    // means no press feedback, and both callers test for it.
    if (hasKnob()) return getChildByTag(kTagKnob);
    if (iBtnKind == kKindWithoutAnim || iBtnKind == kKindSkillTag) return nullptr;
    return this;
}

void MyMenuItem::selected() {
    ImageMenuItem::selected();
    if (Node* node = pressedNode()) {
        // Ends a release that is still running, so that two scalings do not pull the node in
        // different directions.
        node->stopActionByTag(kTagPressAction);
        engine::Action* press = engine::ScaleTo::create(kPressSeconds, kPressedScale);
        press->setTag(kTagPressAction);
        node->runAction(press);
    }
}

void MyMenuItem::unselected() {
    ImageMenuItem::unselected();
    if (Node* node = pressedNode()) {
        node->stopActionByTag(kTagPressAction);
        // The target is absolute, so the node ends at scale 1 whatever scale it had before the
        // press.
        engine::Action* release = engine::ScaleTo::create(kPressSeconds, 1.0f);
        release->setTag(kTagPressAction);
        node->runAction(release);
    }
}

void MyMenuItem::activate() {
    // A disabled button runs no handler and plays no sound.
    if (!isEnabled()) return;
    // The handler may take the button (or its whole screen) away; the kind is
    // read before it runs.
    const bool tab = iBtnKind == kKindTab;
    ImageMenuItem::activate();
    // Uses the saved local and no member, since the button may be gone once the handler has
    // returned.
    SoundUtil::shareSoundUtil()->playEffectMusic(tab ? "sound_tab.mp3" : "sound_btn.mp3");
}
