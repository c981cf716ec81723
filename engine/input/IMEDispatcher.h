#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

namespace engine {

// What the keyboard notifications carry. Headless the rectangles are zero;
// the host may fill them.
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0;
};

class IMEDispatcher;

// Something that can take typed text: a text field or an edit box. A
// delegate registers itself with the input-method dispatcher when it is made
// and leaves it when it is destroyed. At most one delegate is attached at a
// time; only the attached one receives text.
class IMEDelegate {
public:
    virtual ~IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    // Asks to become the attached delegate (the keyboard opens); false when
    // this delegate or the one attached now refuses.
    virtual bool attachWithIME();
    // Asks to stop being attached (the keyboard closes).
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

protected:
    IMEDelegate();
    friend class IMEDispatcher;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const std::string& /*text*/) {}
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& /*info*/) {}
};

// Routes the host's typed text to the attached delegate. The host (the
// desktop host's script, a test, the platform keyboard) calls the dispatch
// functions on the render thread. Text arrives as UTF-8; "\n" is the return
// key. Delegates are not owned: each removes itself when destroyed.
class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();
    // The dispatcher if one exists, without creating it.
    static IMEDispatcher* peekInstance();
    // Forgets every delegate (tests start clean with it).
    static void destroyInstance();

    IMEDispatcher() = default;
    IMEDispatcher(const IMEDispatcher&) = delete;
    IMEDispatcher& operator=(const IMEDispatcher&) = delete;

    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    // Attaching detaches the current delegate first; either side may refuse.
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    IMEDelegate* getAttachedDelegate() const { return attached_; }
    bool hasDelegate(const IMEDelegate* delegate) const;
    // Whether the keyboard is open (some delegate is attached).
    bool isKeyboardShown() const { return attached_ != nullptr; }

    // --- the host's entry points --------------------------------------------
    // Text typed into the attached delegate; false when none is attached.
    bool dispatchInsertText(const std::string& text);
    bool dispatchDeleteBackward();
    // The content of the attached delegate ("" when none).
    std::string getContentText() const;
    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);
    // The user closed the keyboard with the system's own button: every
    // delegate hears "will hide" and "did hide".
    void hideKeyboard();

private:
    using KeyboardNotice = void (IMEDelegate::*)(IMEKeyboardNotificationInfo&);
    void notifyKeyboard(KeyboardNotice notice, IMEKeyboardNotificationInfo& info);

    std::vector<IMEDelegate*> delegates_;  // not owned
    IMEDelegate* attached_ = nullptr;     // not owned
};

}  // namespace engine
