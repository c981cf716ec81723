#include "input/KeyboardInput.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<KeyboardInput>& slot() {
    static std::unique_ptr<KeyboardInput> instance;
    return instance;
}

}  // namespace

KeyboardClient::KeyboardClient() { KeyboardInput::getInstance()->addDelegate(this); }

KeyboardClient::~KeyboardClient() {
    if (KeyboardInput* dispatcher = KeyboardInput::peekInstance()) dispatcher->removeDelegate(this);
}

bool KeyboardClient::attachWithIME() { return KeyboardInput::getInstance()->attachDelegateWithIME(this); }

bool KeyboardClient::detachWithIME() { return KeyboardInput::getInstance()->detachDelegateWithIME(this); }

bool KeyboardClient::isAttachedWithIME() const {
    KeyboardInput* dispatcher = KeyboardInput::peekInstance();
    return dispatcher != nullptr && dispatcher->getAttachedDelegate() == this;
}

const std::string& KeyboardClient::getContentText() {
    static const std::string empty;
    return empty;
}

KeyboardInput* KeyboardInput::getInstance() {
    if (!slot()) slot().reset(new KeyboardInput());
    return slot().get();
}

KeyboardInput* KeyboardInput::peekInstance() { return slot().get(); }

void KeyboardInput::destroyInstance() { slot().reset(); }

void KeyboardInput::addDelegate(KeyboardClient* delegate) {
    if (delegate != nullptr && !hasDelegate(delegate)) delegates_.push_back(delegate);
}

void KeyboardInput::removeDelegate(KeyboardClient* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
    if (attached_ == delegate) attached_ = nullptr;
}

bool KeyboardInput::hasDelegate(const KeyboardClient* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

bool KeyboardInput::attachDelegateWithIME(KeyboardClient* delegate) {
    if (delegate == nullptr || !hasDelegate(delegate)) return false;
    if (attached_ == delegate) return true;
    if (attached_ != nullptr) {
        if (!attached_->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        KeyboardClient* old = attached_;
        attached_ = nullptr;
        old->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    attached_ = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool KeyboardInput::detachDelegateWithIME(KeyboardClient* delegate) {
    if (delegate == nullptr || attached_ != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    attached_ = nullptr;
    delegate->didDetachWithIME();
    return true;
}

bool KeyboardInput::dispatchInsertText(const std::string& text) {
    if (attached_ == nullptr || text.empty()) return false;
    attached_->insertText(text);
    return true;
}

bool KeyboardInput::dispatchDeleteBackward() {
    if (attached_ == nullptr) return false;
    attached_->deleteBackward();
    return true;
}

std::string KeyboardInput::getContentText() const {
    return attached_ != nullptr ? attached_->getContentText() : std::string();
}

// Callbacks may add or remove delegates (a field closing its screen), so the
// notifications go to a snapshot and skip anyone who left meanwhile.
void KeyboardInput::notifyKeyboard(NoticeHandler notice, KeyboardNotice& info) {
    const std::vector<KeyboardClient*> snapshot = delegates_;
    for (KeyboardClient* d : snapshot) {
        if (hasDelegate(d)) (d->*notice)(info);
    }
}

void KeyboardInput::dispatchKeyboardWillShow(KeyboardNotice& info) {
    notifyKeyboard(&KeyboardClient::keyboardWillShow, info);
}

void KeyboardInput::dispatchKeyboardDidShow(KeyboardNotice& info) {
    notifyKeyboard(&KeyboardClient::keyboardDidShow, info);
}

void KeyboardInput::dispatchKeyboardWillHide(KeyboardNotice& info) {
    notifyKeyboard(&KeyboardClient::keyboardWillHide, info);
}

void KeyboardInput::dispatchKeyboardDidHide(KeyboardNotice& info) {
    notifyKeyboard(&KeyboardClient::keyboardDidHide, info);
}

void KeyboardInput::hideKeyboard() {
    KeyboardNotice info;
    dispatchKeyboardWillHide(info);
    dispatchKeyboardDidHide(info);
}

}  // namespace engine
