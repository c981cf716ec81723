#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

namespace engine {

// What the keyboard notifications carry. Headless the rectangles are zero;
// the host may fill them.
struct KeyboardNotice {
    Rect begin;
    Rect end;
    float duration = 0;
};

class KeyboardInput;

// Something that can take typed text: a text field or an input box. A
// client registers itself with the keyboard input when it is made and
// leaves it when it is destroyed. At most one client has the keyboard at a
// time; only that focused client receives text.
class KeyboardClient {
public:
    virtual ~KeyboardClient();
    KeyboardClient(const KeyboardClient&) = delete;
    KeyboardClient& operator=(const KeyboardClient&) = delete;

    // Asks to become the focused client (the keyboard opens); false when
    // this client or the one focused now refuses.
    virtual bool openKeyboard();
    // Asks to give the keyboard up (the keyboard closes).
    virtual bool closeKeyboard();
    bool hasKeyboard() const;

protected:
    KeyboardClient();
    friend class KeyboardInput;

    virtual bool canOpenKeyboard() { return false; }
    virtual void keyboardOpened() {}
    virtual bool canCloseKeyboard() { return false; }
    virtual void keyboardClosed() {}
    virtual void insertText(const std::string& /*text*/) {}
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(KeyboardNotice& /*info*/) {}
    virtual void keyboardDidShow(KeyboardNotice& /*info*/) {}
    virtual void keyboardWillHide(KeyboardNotice& /*info*/) {}
    virtual void keyboardDidHide(KeyboardNotice& /*info*/) {}
};

// Routes the host's typed text to the focused client. The host (the
// desktop host's script, a test, the platform keyboard) calls the dispatch
// functions on the render thread. Text arrives as UTF-8; "\n" is the return
// key. Clients are not owned: each removes itself when destroyed.
class KeyboardInput {
public:
    static KeyboardInput* getInstance();
    // The keyboard input if one exists, without creating it.
    static KeyboardInput* peekInstance();
    // Forgets every client (tests start clean with it).
    static void destroyInstance();

    KeyboardInput() = default;
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    void addClient(KeyboardClient* client);
    void removeClient(KeyboardClient* client);
    // Opening the keyboard for a client closes it for the current one first; either side may refuse.
    bool openKeyboardFor(KeyboardClient* client);
    bool closeKeyboardFor(KeyboardClient* client);
    KeyboardClient* getFocusedClient() const { return focused_; }
    bool hasClient(const KeyboardClient* client) const;
    // Whether the keyboard is open (some client has it).
    bool isKeyboardShown() const { return focused_ != nullptr; }

    // --- the host's entry points --------------------------------------------
    // Text typed into the focused client; false when none has it.
    bool dispatchInsertText(const std::string& text);
    bool dispatchDeleteBackward();
    // The content of the focused client ("" when none).
    std::string getContentText() const;
    void dispatchKeyboardWillShow(KeyboardNotice& info);
    void dispatchKeyboardDidShow(KeyboardNotice& info);
    void dispatchKeyboardWillHide(KeyboardNotice& info);
    void dispatchKeyboardDidHide(KeyboardNotice& info);
    // The user closed the keyboard with the system's own button: every
    // client hears "will hide" and "did hide".
    void hideKeyboard();

private:
    using NoticeHandler = void (KeyboardClient::*)(KeyboardNotice&);
    void notifyKeyboard(NoticeHandler notice, KeyboardNotice& info);

    std::vector<KeyboardClient*> clients_;  // not owned
    KeyboardClient* focused_ = nullptr;     // not owned
};

}  // namespace engine
