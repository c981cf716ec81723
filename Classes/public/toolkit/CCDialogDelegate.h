#pragma once

// What a dialog's opener hears when the user answers it. The standard dialog,
// the energy refill dialog and the quantity dialog all report here, so a
// screen implements closeDialog once and tells the senders apart by `source`
// (a confirm dialog's own tag, -1000 for a message, 999 the diamond refill,
// 400 the quantity dialog). The call comes before the dialog removes itself.
class CCDialogDelegate {
public:
    virtual ~CCDialogDelegate() = default;
    virtual void closeDialog(int /*button*/, int /*source*/) {}
};
