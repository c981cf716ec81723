/*
 * Tracks registered clients and the one that holds the keyboard focus, and passes typed text and
 * deletions to that one. Construction registers a client and destruction removes it; the client
 * methods for opening and closing forward to the shared instance. A focus change runs in a fixed
 * order: consent, state change, callback. Show and hide notices are broadcast to the registered
 * clients whatever the focus.
 */
#include "input/KeyboardInput.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<KeyboardInput>& slot() {
    // Starts out null; getInstance fills it on demand and destroyInstance empties it, after which
    // getInstance builds a fresh object.
    static std::unique_ptr<KeyboardInput> instance;
    return instance;
}

}  // namespace

KeyboardClient::KeyboardClient() { KeyboardInput::getInstance()->addClient(this); }

KeyboardClient::~KeyboardClient() {
    // With the instance already destroyed there is no list to leave, and getInstance would create
    // one for nothing.
    if (KeyboardInput* dispatcher = KeyboardInput::peekInstance()) dispatcher->removeClient(this);
}

bool KeyboardClient::openKeyboard() { return KeyboardInput::getInstance()->openKeyboardFor(this); }

bool KeyboardClient::closeKeyboard() { return KeyboardInput::getInstance()->closeKeyboardFor(this); }

bool KeyboardClient::hasKeyboard() const {
    KeyboardInput* dispatcher = KeyboardInput::peekInstance();
    return dispatcher != nullptr && dispatcher->getFocusedClient() == this;
}

const std::string& KeyboardClient::getContentText() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return empty;
}

KeyboardInput* KeyboardInput::getInstance() {
    if (!slot()) slot().reset(new KeyboardInput());
    return slot().get();
}

KeyboardInput* KeyboardInput::peekInstance() { return slot().get(); }

void KeyboardInput::destroyInstance() { slot().reset(); }

void KeyboardInput::addClient(KeyboardClient* client) {
    // Duplicates are refused, so a client added twice still gets each notice once.
    if (client != nullptr && !hasClient(client)) clients_.push_back(client);
}

void KeyboardInput::removeClient(KeyboardClient* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    // Clears the focus along with the registration, so that later text is not sent to a client
    // that has left.
    if (focused_ == client) focused_ = nullptr;
}

bool KeyboardInput::hasClient(const KeyboardClient* client) const {
    return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

bool KeyboardInput::openKeyboardFor(KeyboardClient* client) {
    if (client == nullptr || !hasClient(client)) return false;
    // Opening again for the focused client succeeds without asking it or repeating keyboardOpened.
    if (focused_ == client) return true;
    if (focused_ != nullptr) {
        // The holder is asked first; if it refuses, the newcomer is not asked at all.
        if (!focused_->canCloseKeyboard() || !client->canOpenKeyboard()) return false;
        KeyboardClient* old = focused_;
        focused_ = nullptr;
        // By now hasKeyboard is false for the old client, and the new one gets the focus after
        // this call returns.
        old->keyboardClosed();
    } else if (!client->canOpenKeyboard()) {
        return false;
    }
    // Set before keyboardOpened, so the client can already rely on hasKeyboard inside it.
    focused_ = client;
    client->keyboardOpened();
    return true;
}

bool KeyboardInput::closeKeyboardFor(KeyboardClient* client) {
    // A client without the focus cannot close the keyboard of another: it gets false and no
    // callback.
    if (client == nullptr || focused_ != client) return false;
    if (!client->canCloseKeyboard()) return false;
    focused_ = nullptr;
    client->keyboardClosed();
    return true;
}

bool KeyboardInput::dispatchInsertText(const std::string& text) {
    if (focused_ == nullptr || text.empty()) return false;
    focused_->insertText(text);
    return true;
}

bool KeyboardInput::dispatchDeleteBackward() {
    if (focused_ == nullptr) return false;
    focused_->deleteBackward();
    return true;
}

std::string KeyboardInput::getContentText() const {
    return focused_ != nullptr ? focused_->getContentText() : std::string();
}

// Callbacks may add or remove clients (a field closing its screen), so the
// notifications go to a snapshot and skip anyone who left meanwhile.
void KeyboardInput::notifyKeyboard(NoticeHandler notice, KeyboardNotice& info) {
    // Iterating over clients_ itself would break when a handler adds or removes a client, since
    // that can invalidate the iterators.
    const std::vector<KeyboardClient*> snapshot = clients_;
    for (KeyboardClient* d : snapshot) {
        if (hasClient(d)) (d->*notice)(info);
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
    // Sends the notices and leaves focused_ alone; the focus changes here only if a handler closes
    // or removes the client.
    KeyboardNotice info;
    dispatchKeyboardWillHide(info);
    dispatchKeyboardDidHide(info);
}

}  // namespace engine
