#pragma once

#include "public/toolkit/DialogPollingUi.h"

class MainGameScene;

// The polling convention as the challenge map shows it: a lost connection
// while a match was asked for means the match may already have been played
// on the server, so the map says so and, on OK, goes home for a fresh role
// record; any other loss is the usual network dialog. Both show at z 20.
class MainGamePollingUi : public DialogPollingUi {
public:
    static constexpr int kZDialog = 20;
    static constexpr const char* kMatchLostText = "获取比赛战报失败,比赛已完成.";

    explicit MainGamePollingUi(MainGameScene& map) : map(map) {}
    void showNetworkErrorDialog(engine::Node* screen) override;

private:
    MainGameScene& map;
};
