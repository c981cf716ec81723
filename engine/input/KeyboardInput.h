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

// Something that can take typed text: a text field or an edit box. A
// delegate registers itself with the input-method dispatcher when it is made
// and leaves it when it is destroyed. At most one delegate is attached at a
// time; only the attached one receives text.
class KeyboardClient {
public:
    virtual ~KeyboardClient();
    KeyboardClient(const KeyboardClient&) = delete;
    KeyboardClient& operator=(const KeyboardClient&) = delete;

    // Asks to become the attached delegate (the keyboard opens); false when
    // this delegate or the one attached now refuses.
    virtual bool attachWithIME();
    // Asks to stop being attached (the keyboard closes).
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

protected:
    KeyboardClient();
    friend class KeyboardInput;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const std::string& /*text*/) {}
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(KeyboardNotice& /*info*/) {}
    virtual void keyboardDidShow(KeyboardNotice& /*info*/) {}
    virtual void keyboardWillHide(KeyboardNotice& /*info*/) {}
    virtual void keyboardDidHide(KeyboardNotice& /*info*/) {}
};

// Routes the host's typed text to the attached delegate. The host (the
// desktop host's script, a test, the platform keyboard) calls the dispatch
// functions on the render thread. Text arrives as UTF-8; "\n" is the return
// key. Delegates are not owned: each removes itself when destroyed.
class KeyboardInput {
public:
    static KeyboardInput* getInstance();
    // The dispatcher if one exists, without creating it.
    static KeyboardInput* peekInstance();
    // Forgets every delegate (tests start clean with it).
    static void destroyInstance();

    KeyboardInput() = default;
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    void addDelegate(KeyboardClient* delegate);
    void removeDelegate(KeyboardClient* delegate);
    // Attaching detaches the current delegate first; either side may refuse.
    bool attachDelegateWithIME(KeyboardClient* delegate);
    bool detachDelegateWithIME(KeyboardClient* delegate);
    KeyboardClient* getAttachedDelegate() const { return attached_; }
    bool hasDelegate(const KeyboardClient* delegate) const;
    // Whether the keyboard is open (some delegate is attached).
    bool isKeyboardShown() const { return attached_ != nullptr; }

    // --- the host's entry points --------------------------------------------
    // Text typed into the attached delegate; false when none is attached.
    bool dispatchInsertText(const std::string& text);
    bool dispatchDeleteBackward();
    // The content of the attached delegate ("" when none).
    std::string getContentText() const;
    void dispatchKeyboardWillShow(KeyboardNotice& info);
    void dispatchKeyboardDidShow(KeyboardNotice& info);
    void dispatchKeyboardWillHide(KeyboardNotice& info);
    void dispatchKeyboardDidHide(KeyboardNotice& info);
    // The user closed the keyboard with the system's own button: every
    // delegate hears "will hide" and "did hide".
    void hideKeyboard();

private:
    using NoticeHandler = void (KeyboardClient::*)(KeyboardNotice&);
    void notifyKeyboard(NoticeHandler notice, KeyboardNotice& info);

    std::vector<KeyboardClient*> delegates_;  // not owned
    KeyboardClient* attached_ = nullptr;     // not owned
};

}  // namespace engine
