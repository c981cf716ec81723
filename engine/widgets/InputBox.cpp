/*
 * Implements a text box node that shows either the typed text or a placeholder over an optional
 * nine-slice background. Touches that end on the box open the keyboard, and the keyboard feeds
 * insertText and deleteBackward, which change text_, refresh the labels and then tell the
 * listener. When the keyboard closes, the listener hears that editing ended and, if a newline
 * caused it, that return was pressed. Entering and leaving the stage add and remove the touch
 * handler, and leaving also ends editing.
 */
#include "widgets/InputBox.h"

#include "input/TouchDispatcher.h"
#include "widgets/Utf8Text.h"

namespace engine {

namespace {

constexpr int kTagBackground = 1;
constexpr int kTagLabel = 2;
constexpr int kTagPlaceholder = 3;
// Text starts a little in from the box's left edge.
constexpr float kTextInset = 5;

}  // namespace

InputBox* InputBox::create(const Size& size, NineSliceSprite* background, NineSliceSprite* /*pressed*/,
                         NineSliceSprite* /*disabled*/) {
    return createInitialised<InputBox>(
        [&](InputBox* box) { return box->initWithBackground(size, background); });
}

bool InputBox::initWithBackground(const Size& size, NineSliceSprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The background may be nullptr; the box then works with its labels alone.
    if (background != nullptr) {
        background_ = background;
        addChild(background_, 0, kTagBackground);
    }
    label_ = TextLabel::create("", fontName_, fontSize_);
    placeholderLabel_ = TextLabel::create("", fontName_, fontSize_);
    if (label_ == nullptr || placeholderLabel_ == nullptr) return false;
    for (TextLabel* l : {label_, placeholderLabel_}) l->setAnchorPoint(Vec2(0, 0.5f));
    placeholderLabel_->setColor(Rgb::GRAY);
    addChild(label_, 1, kTagLabel);
    addChild(placeholderLabel_, 1, kTagPlaceholder);
    // Called only now because it places the children made above; run earlier, it would find null
    // pointers and leave them unplaced.
    setContentSize(size);
    refreshLabels();
    return true;
}

void InputBox::setContentSize(const Size& size) {
    // The children are laid out from the new size: at 200 by 40 the background is centred on (100,
    // 20) and both labels start at (5, 20), their anchors being at the middle of the left edge.
    Node::setContentSize(size);
    if (background_ != nullptr) {
        background_->setPreferredSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    if (label_ != nullptr) label_->setPosition(kTextInset, size.height / 2);
    if (placeholderLabel_ != nullptr) placeholderLabel_->setPosition(kTextInset, size.height / 2);
}

// The real text never comes out of here in password mode, only as many bullets as it has code
// points; the placeholder is returned unmasked.
std::string InputBox::getDisplayedText() const {
    if (text_.empty()) return placeholder_;
    if (inputFlag_ != InputFlag::Password) return text_;
    std::string bullets;
    for (std::size_t i = splitCodePoints(text_).size(); i > 0; --i) bullets += kPasswordBullet;
    return bullets;
}

void InputBox::refreshLabels() {
    // Setters may run before the labels exist; the values are kept and initWithBackground shows
    // them with its own refresh.
    if (label_ == nullptr) return;
    const bool empty = text_.empty();
    // Without the empty case the text label would receive the placeholder too, as
    // getDisplayedText() falls back to it.
    label_->setString(empty ? std::string() : getDisplayedText());
    label_->setVisible(!empty);
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setVisible(empty);
}

void InputBox::setText(const std::string& text) {
    text_ = text;
    refreshLabels();
}

void InputBox::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabels();
}

void InputBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    if (label_ != nullptr) {
        label_->setFontName(fontName);
        label_->setFontSize(fontSize);
    }
    // Overwrites a placeholder font chosen earlier, so call setPlaceholderFont after setFont when
    // the two differ.
    setPlaceholderFont(fontName, fontSize);
}

void InputBox::setFontColor(const Rgb& color) {
    fontColor_ = color;
    if (label_ != nullptr) label_->setColor(color);
}

void InputBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    if (placeholderLabel_ == nullptr) return;
    placeholderLabel_->setFontName(fontName);
    placeholderLabel_->setFontSize(fontSize);
}

void InputBox::setPlaceholderFontColor(const Rgb& color) {
    if (placeholderLabel_ != nullptr) placeholderLabel_->setColor(color);
}

void InputBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabels();
}

void InputBox::keyboardOpened() {
    // Each edit starts without a pending return, so only a newline typed during this edit is
    // reported as one.
    returnPressed_ = false;
    if (listener_ != nullptr) listener_->inputBoxEditingBegan(this);
}

void InputBox::keyboardClosed() {
    // The listener may drop the box from the screen; keep it alive until done.
    Retained<InputBox> keep(this);
    // The listener may open the keyboard again from the first callback, which resets
    // returnPressed_; the local copy still remembers how this edit ended. The order is fixed:
    // ended first, then returned.
    const bool returned = returnPressed_;
    returnPressed_ = false;
    if (listener_ != nullptr) listener_->inputBoxEditingEnded(this);
    if (returned && listener_ != nullptr) listener_->inputBoxReturned(this);
}

void InputBox::insertText(const std::string& text) {
    const std::size_t newline = text.find('\n');
    std::string accepted = text_;
    std::size_t count = splitCodePoints(text_).size();
    bool changed = false;
    // Without a newline, substr receives npos as its length and yields the whole text.
    for (const std::string& ch : splitCodePoints(text.substr(0, newline))) {
        // Counted in code points: with maxLength_ 3 and two characters present, inserting "xyz"
        // keeps only x. A limit of zero or below is no limit.
        if (maxLength_ > 0 && count >= static_cast<std::size_t>(maxLength_)) break;
        // Unfit characters are skipped rather than ending the insert, so "1-2" in Numeric mode
        // adds "12". The size test admits only single-byte characters, the ASCII digits.
        if (inputMode_ == InputMode::Numeric && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
        accepted += ch;
        ++count;
        changed = true;
    }
    if (changed) {
        // All accepted characters are applied together, so one insert causes at most one change
        // callback.
        setText(accepted);
        if (listener_ != nullptr) listener_->inputBoxTextChanged(this, text_);
    }
    // The listener has already heard of the new text and may have closed the keyboard, hence the
    // fresh test. returnPressed_ must be set before closing, as keyboardClosed reads it.
    if (newline != std::string::npos && hasKeyboard()) {
        returnPressed_ = true;
        closeKeyboard();
    }
}

void InputBox::deleteBackward() {
    if (text_.empty()) return;
    // Removes a whole code point, so a multi-byte character is not left cut in half.
    setText(dropLastCodePoint(text_));
    if (listener_ != nullptr) listener_->inputBoxTextChanged(this, text_);
}

void InputBox::keyboardWillHide(KeyboardNotice& /*info*/) {
    // A keyboard hidden from outside ends the edit as well; nothing happens if the box no longer
    // has it.
    if (hasKeyboard()) closeKeyboard();
}

bool InputBox::hitTest(const Vec2& location) const {
    // Comparing in the box's own space lets the test follow the node's position and scale.
    const Vec2 local = convertToNodeSpace(location);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

void InputBox::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // A box outside the stage has no handler to change; onEnter registers it if touch is enabled
    // by then.
    if (!isRunning()) return;
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void InputBox::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Without a registration the stored value is enough, since registerTouch passes it on.
    if (touchRegistered_) TouchDispatcher::getInstance()->setPriority(priority, this);
}

void InputBox::registerTouch() {
    // Guards against a second handler for the same box when enabling and entering both ask for
    // one.
    if (touchRegistered_) return;
    touchRegistered_ = true;
    TouchDispatcher::getInstance()->addSingleHandler(this, touchPriority_, true);
}

void InputBox::unregisterTouch() {
    if (!touchRegistered_) return;
    touchRegistered_ = false;
    TouchDispatcher::getInstance()->removeHandler(this);
}

void InputBox::onEnter() {
    if (touchEnabled_) registerTouch();
    Node::onEnter();
}

void InputBox::onExit() {
    unregisterTouch();
    // A box leaving the stage stops editing: nobody could see what is typed.
    if (hasKeyboard()) closeKeyboard();
    Node::onExit();
}

bool InputBox::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isVisible()) return false;
    // isVisible() speaks for one node only, so a box under a hidden panel would otherwise still
    // take touches.
    for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return hitTest(touch->getLocation());
}

void InputBox::onTouchEnded(Touch* touch, Event* /*event*/) {
    // Tested again at the end, so sliding off the box before lifting cancels the tap.
    if (hitTest(touch->getLocation())) openKeyboard();
}

}  // namespace engine
