#pragma once

#include <functional>
#include <utility>

#include "public/toolkit/CCDialogDelegate.h"

// One dialog's answer, heard by one handler of its opener. A screen keeps a
// listener per dialog it opens (a member, so it outlives the dialogs it
// hands itself to), and no handler has to tell the senders apart by tag.
class DialogListener : public CCDialogDelegate {
public:
    // The pressed button: 0 the confirm button (or a message's OK), 1 the other.
    using Handler = std::function<void(int button)>;

    explicit DialogListener(Handler handler) : handler(std::move(handler)) {}
    void closeDialog(int button, int) override {
        if (handler) handler(button);
    }

private:
    Handler handler;
};
