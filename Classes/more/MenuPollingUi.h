#pragma once

#include "public/toolkit/DialogPollingUi.h"

// How the more menu polls: the handbook record (21000) is taken whatever
// screen on top of the menu asked for it, with or without a wait layer of
// the menu's own; everything else only while the menu waits.
class MenuPollingUi : public DialogPollingUi {
public:
    static constexpr int kHandbookReply = 21000;

    static MenuPollingUi& menu();

    bool isWaiting(engine::Node* screen) override;
};
