/*
 * Implements a text field as a node with an optional background and two labels, one for the typed
 * text and one for the placeholder, of which one is visible at a time. A tap on the box attaches
 * the keyboard; typed text is filtered in insertText, stored in text_, pushed to the labels and
 * reported to the delegate. Detaching reports the end of editing and, after a newline, the return.
 * The box listens for touches only between onEnter and onExit, and only while touch is enabled.
 */
#include "widgets/EditBox.h"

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

EditBox* EditBox::create(const Size& size, Scale9Sprite* background, Scale9Sprite* /*pressed*/,
                         Scale9Sprite* /*disabled*/) {
    return createInitialised<EditBox>(
        [&](EditBox* box) { return box->initWithSizeAndBackgroundSprite(size, background); });
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (background != nullptr) {
        background_ = background;
        addChild(background_, 0, kTagBackground);
    }
    label_ = LabelTTF::create("", fontName_, fontSize_);
    placeholderLabel_ = LabelTTF::create("", fontName_, fontSize_);
    // Failing here means that a successfully initialised box has both labels.
    if (label_ == nullptr || placeholderLabel_ == nullptr) return false;
    for (LabelTTF* l : {label_, placeholderLabel_}) l->setAnchorPoint(Vec2(0, 0.5f));
    placeholderLabel_->setColor(Color3B::GRAY);
    addChild(label_, 1, kTagLabel);
    addChild(placeholderLabel_, 1, kTagPlaceholder);
    // Has to follow the creation of the background and labels, because the override is what sizes
    // and places them; it skips those that do not exist yet.
    setContentSize(size);
    refreshLabels();
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_ != nullptr) {
        background_->setPreferredSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    if (label_ != nullptr) label_->setPosition(kTextInset, size.height / 2);
    if (placeholderLabel_ != nullptr) placeholderLabel_->setPosition(kTextInset, size.height / 2);
}

std::string EditBox::getDisplayedText() const {
    if (text_.empty()) return placeholder_;
    if (inputFlag_ != InputFlag::Password) return text_;
    std::string bullets;
    // One bullet for each code point, not each byte: a character of three UTF-8 bytes adds one
    // bullet.
    for (std::size_t i = splitCodePoints(text_).size(); i > 0; --i) bullets += kPasswordBullet;
    return bullets;
}

void EditBox::refreshLabels() {
    // Before init the setters only store their values; the refresh at the end of init then shows
    // them.
    if (label_ == nullptr) return;
    const bool empty = text_.empty();
    // getDisplayedText() answers with the placeholder when there is no text, so the empty case is
    // handled here to keep the placeholder out of the text label.
    label_->setString(empty ? std::string() : getDisplayedText());
    label_->setVisible(!empty);
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setVisible(empty);
}

void EditBox::setText(const std::string& text) {
    text_ = text;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    if (label_ != nullptr) {
        label_->setFontName(fontName);
        label_->setFontSize(fontSize);
    }
    // The placeholder follows the text font, so a font of its own must be set after this call.
    setPlaceholderFont(fontName, fontSize);
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    if (label_ != nullptr) label_->setColor(color);
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    if (placeholderLabel_ == nullptr) return;
    placeholderLabel_->setFontName(fontName);
    placeholderLabel_->setFontSize(fontSize);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    if (placeholderLabel_ != nullptr) placeholderLabel_->setColor(color);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabels();
}

bool EditBox::openKeyboard() { return attachWithIME(); }

void EditBox::closeKeyboard() { detachWithIME(); }

void EditBox::didAttachWithIME() {
    returnPressed_ = false;
    if (delegate_ != nullptr) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIME() {
    // The delegate may drop the box from the screen; keep it alive until done.
    RefPtr<EditBox> keep(this);
    // Copied and cleared before the callbacks, since a delegate that reopens the keyboard starts a
    // new edit that uses the same flag. The delegate is tested again below because the first
    // callback may have unset it.
    const bool returned = returnPressed_;
    returnPressed_ = false;
    if (delegate_ != nullptr) delegate_->editBoxEditingDidEnd(this);
    if (returned && delegate_ != nullptr) delegate_->editBoxReturn(this);
}

// Takes the text up to the first newline and drops what follows it. With Numeric mode, maxLength_
// 4 and text_ "12", inserting "3a45\n6" accepts 3, skips a, accepts 4 and stops at 5: the text
// becomes "1234", and the newline then ends editing.
void EditBox::insertText(const std::string& text) {
    const std::size_t newline = text.find('\n');
    std::string accepted = text_;
    std::size_t count = splitCodePoints(text_).size();
    bool changed = false;
    for (const std::string& ch : splitCodePoints(text.substr(0, newline))) {
        // The limit counts code points, and zero or less means no limit.
        if (maxLength_ > 0 && count >= static_cast<std::size_t>(maxLength_)) break;
        if (inputMode_ == InputMode::Numeric && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
        accepted += ch;
        ++count;
        changed = true;
    }
    if (changed) {
        setText(accepted);
        if (delegate_ != nullptr) delegate_->editBoxTextChanged(this, text_);
    }
    // Checked after the change callback, in which the delegate may already have detached the
    // keyboard. The flag is set before detaching because didDetachWithIME reads it.
    if (newline != std::string::npos && isAttachedWithIME()) {
        returnPressed_ = true;
        detachWithIME();
    }
}

void EditBox::deleteBackward() {
    // Nothing to delete means no change callback either.
    if (text_.empty()) return;
    setText(dropLastCodePoint(text_));
    if (delegate_ != nullptr) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::keyboardWillHide(IMEKeyboardNotificationInfo& /*info*/) {
    if (isAttachedWithIME()) detachWithIME();
}

bool EditBox::hitTest(const Point& location) const {
    const Point local = convertToNodeSpace(location);
    return Rect(Point(), getContentSize()).containsPoint(local);
}

void EditBox::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off the stage only the wish is stored; onEnter acts on it.
    if (!isRunning()) return;
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void EditBox::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touchRegistered_) TouchDispatcher::getInstance()->setPriority(priority, this);
}

void EditBox::registerTouch() {
    // The flag keeps add and remove paired, so onExit can unregister without knowing whether touch
    // was switched off earlier.
    if (touchRegistered_) return;
    touchRegistered_ = true;
    TouchDispatcher::getInstance()->addTargetedDelegate(this, touchPriority_, true);
}

void EditBox::unregisterTouch() {
    if (!touchRegistered_) return;
    touchRegistered_ = false;
    TouchDispatcher::getInstance()->removeDelegate(this);
}

void EditBox::onEnter() {
    if (touchEnabled_) registerTouch();
    Node::onEnter();
}

void EditBox::onExit() {
    unregisterTouch();
    // A box leaving the stage stops editing: nobody could see what is typed.
    if (isAttachedWithIME()) detachWithIME();
    Node::onExit();
}

bool EditBox::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isVisible()) return false;
    // A hidden ancestor hides the box while its own flag still says visible, so the whole parent
    // chain is checked before the touch is claimed.
    for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return hitTest(touch->getLocation());
}

void EditBox::onTouchEnded(Touch* touch, Event* /*event*/) {
    // A finger lifted outside the box does not open the keyboard.
    if (hitTest(touch->getLocation())) openKeyboard();
}

}  // namespace engine
