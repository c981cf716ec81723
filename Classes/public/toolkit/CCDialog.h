#pragma once

#include <string>

#include "net/PollingUi.h"
#include "node/ColorLayer.h"
#include "public/toolkit/CCDialogDelegate.h"

// The game's standard dialog, in four models:
//   1000 a message with "确定"; the delegate (if set) hears (0, -1000);
//   2000 a confirmation, "确定" right (button 0) and "取消" left (button 1),
//        reported with the dialog's own tag as source;
//   3000 the end of the login session: "确定" returns to the login scene
//        (or leaves the script screen that runs);
//   4000 a toast: a slim bar that takes no touch and is gone 1.75 s after
//        it shows, reporting nothing.
// Any other model shows the two buttons of 2000, which only close it.
//
// A message box dims the window, claims every touch at kPriorityDialog (its
// buttons, at kPriorityDialogMenu, are served first) and removes itself
// after the one press it takes, calling the delegate first.
class CCDialog : public engine::ColorLayer {
public:
    static constexpr int DIALOG_SHOWMODE_WARN = 1000;
    static constexpr int DIALOG_SHOWMODE_CONFIRM = 2000;
    static constexpr int DIALOG_SHOWMODE_SESSION = 3000;
    static constexpr int DIALOG_SHOWMODE_TOAST = 4000;
    // The network-error dialog's tag (screens check for it before opening one).
    static constexpr int TAG_DIALOG = PollingUi::kTagNetworkDialog;

    // Inside a message box: the background, its menu and the two buttons.
    static constexpr int kTagBackground = 4;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagOk = 1001;
    static constexpr int kTagCancel = 1002;
    // Inside a toast: its bar and its text.
    static constexpr int kTagToastBar = 4;
    static constexpr int kTagToastText = 5;
    static constexpr int kSourceWarn = -1000;

    static CCDialog* creatWithModel(const std::string& text, int model);
    // A confirmation with its own captions; null keeps "取消" / "确定". The
    // captions are copied, so the caller's texts may go right after.
    static CCDialog* creatWithBtnLabel(const std::string& text, const char* cancelText, const char* okText);

    bool initWithModel(const std::string& text, int model);
    const char* describe() const override { return "CCDialog"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // A button of the message box.
    void doMenu(engine::RefCounted* sender);

    // Set by the opener right after creation; not owned, may stay null.
    CCDialogDelegate* pDelegate = nullptr;
    int iShowMode = 0;
    std::string sCancelText = "取消";
    std::string sOkText = "确定";

private:
    bool initMessageBox(const std::string& text);
    bool initToast(const std::string& text);
    void endSession();

    bool toast_ = false;
};
