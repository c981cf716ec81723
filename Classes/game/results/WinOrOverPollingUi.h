#pragma once

#include "public/toolkit/DialogPollingUi.h"

class WinOrOverScene;

// The polling convention as the result screen shows it: the session end as
// every screen does, and a network failure as its own dialog, whose closing
// leads home with the role record dropped.
class WinOrOverPollingUi : public DialogPollingUi {
public:
    explicit WinOrOverPollingUi(WinOrOverScene& screen) : m_screen(screen) {}

    void showNetworkErrorDialog(engine::Node* screen) override;

    static constexpr const char* kFailureText = "获取比赛战报失败,比赛已完成.";

private:
    WinOrOverScene& m_screen;
};
