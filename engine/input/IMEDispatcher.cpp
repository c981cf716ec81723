/*
 * Keeps a list of registered delegates and at most one attached delegate, which receives the typed
 * text. Delegates register from their constructor and leave from their destructor, so the raw
 * pointers in the list stay valid. Attaching and detaching first ask the delegates concerned, then
 * change the state, then notify them. Keyboard notices go to every registered delegate, attached
 * or not.
 */
#include "input/IMEDispatcher.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// A function-local static is built on first use, so a delegate constructed during static
// initialization still finds a valid slot.
std::unique_ptr<IMEDispatcher>& slot() {
    static std::unique_ptr<IMEDispatcher> instance;
    return instance;
}

}  // namespace

IMEDelegate::IMEDelegate() { IMEDispatcher::getInstance()->addDelegate(this); }

IMEDelegate::~IMEDelegate() {
    // Peek rather than get: a delegate that outlives the dispatcher must not create a new one just
    // to leave it.
    if (IMEDispatcher* dispatcher = IMEDispatcher::peekInstance()) dispatcher->removeDelegate(this);
}

bool IMEDelegate::attachWithIME() { return IMEDispatcher::getInstance()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::getInstance()->detachDelegateWithIME(this); }

bool IMEDelegate::isAttachedWithIME() const {
    IMEDispatcher* dispatcher = IMEDispatcher::peekInstance();
    return dispatcher != nullptr && dispatcher->getAttachedDelegate() == this;
}

const std::string& IMEDelegate::getContentText() {
    static const std::string empty;
    return empty;
}

IMEDispatcher* IMEDispatcher::getInstance() {
    if (!slot()) slot().reset(new IMEDispatcher());
    return slot().get();
}

IMEDispatcher* IMEDispatcher::peekInstance() { return slot().get(); }

// Delegates still alive are not carried over to the next dispatcher; attaching one fails until it
// is added again.
void IMEDispatcher::destroyInstance() { slot().reset(); }

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (delegate != nullptr && !hasDelegate(delegate)) delegates_.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
    // No didDetachWithIME here: when this runs from the base destructor, the derived part of the
    // delegate is already gone.
    if (attached_ == delegate) attached_ = nullptr;
}

bool IMEDispatcher::hasDelegate(const IMEDelegate* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (delegate == nullptr || !hasDelegate(delegate)) return false;
    if (attached_ == delegate) return true;
    if (attached_ != nullptr) {
        // Both sides must agree before anything changes, so a refusal leaves the current delegate
        // attached and no callback sent.
        if (!attached_->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        IMEDelegate* old = attached_;
        // Cleared before the callback, so that the old delegate already sees itself as detached
        // inside didDetachWithIME.
        attached_ = nullptr;
        old->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    attached_ = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (delegate == nullptr || attached_ != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    attached_ = nullptr;
    delegate->didDetachWithIME();
    return true;
}

bool IMEDispatcher::dispatchInsertText(const std::string& text) {
    // Empty text also returns false, even with a delegate attached.
    if (attached_ == nullptr || text.empty()) return false;
    attached_->insertText(text);
    return true;
}

bool IMEDispatcher::dispatchDeleteBackward() {
    if (attached_ == nullptr) return false;
    attached_->deleteBackward();
    return true;
}

std::string IMEDispatcher::getContentText() const {
    return attached_ != nullptr ? attached_->getContentText() : std::string();
}

// Callbacks may add or remove delegates (a field closing its screen), so the
// notifications go to a snapshot and skip anyone who left meanwhile.
void IMEDispatcher::notifyKeyboard(KeyboardNotice notice, IMEKeyboardNotificationInfo& info) {
    const std::vector<IMEDelegate*> snapshot = delegates_;
    for (IMEDelegate* d : snapshot) {
        // The membership test compares addresses without dereferencing them, so a destroyed
        // delegate is skipped. One added during the round is not in the snapshot and misses this
        // notice.
        if (hasDelegate(d)) (d->*notice)(info);
    }
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) {
    notifyKeyboard(&IMEDelegate::keyboardWillShow, info);
}

void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info) {
    notifyKeyboard(&IMEDelegate::keyboardDidShow, info);
}

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) {
    notifyKeyboard(&IMEDelegate::keyboardWillHide, info);
}

void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info) {
    notifyKeyboard(&IMEDelegate::keyboardDidHide, info);
}

void IMEDispatcher::hideKeyboard() {
    // Both rounds share one info object, so a change made by one handler is seen by those after
    // it. Each registered delegate's "will hide" comes before the first "did hide".
    IMEKeyboardNotificationInfo info;
    dispatchKeyboardWillHide(info);
    dispatchKeyboardDidHide(info);
}

}  // namespace engine
