#pragma once

#include <functional>

#include "public/toolkit/DialogPollingUi.h"

class CCDialogDelegate;

// The polling convention as the ladder and the dungeon show it: a lost
// connection while a match was asked for means the match may already have
// been played on the server, so the screen says so and, on OK, goes home for
// a fresh role record; any other loss is the usual network dialog.
class ModePollingUi : public DialogPollingUi {
public:
    static constexpr int kZMatchLost = 5;
    static constexpr const char* kMatchLostText = "获取比赛战报失败,比赛已完成.";

    // The screen's match-pending flag, the listener of its error dialogs and
    // what a lost match does to its error reaction.
    ModePollingUi(bool& matchPending, CCDialogDelegate& errorListener, std::function<void()> matchLost)
        : matchPending(matchPending), errorListener(errorListener), matchLost(std::move(matchLost)) {}
    void showNetworkErrorDialog(engine::Node* screen) override;

private:
    bool& matchPending;
    CCDialogDelegate& errorListener;
    std::function<void()> matchLost;
};
