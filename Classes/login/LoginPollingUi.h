#pragma once

#include "public/toolkit/DialogPollingUi.h"

// The polling convention's dialogs as the login screens place them: the
// network error above everything the login layer holds (its dialogs sit up
// to z 5), and, for the account dialog, the session end as a plain
// expired-login dialog.
class LoginPollingUi : public DialogPollingUi {
public:
    LoginPollingUi(int networkZ, int sessionZ, bool alwaysExpired)
        : m_networkZ(networkZ), m_sessionZ(sessionZ), m_alwaysExpired(alwaysExpired) {}

    // The login layer's form: network dialog at z 999, session end as every screen shows it.
    static LoginPollingUi& scene();
    // The account dialog's form: network dialog at z 4, "您的登录已过期,请重新登录" at z 5.
    static LoginPollingUi& account();

    void showSessionDialog(engine::Node* screen, int reason) override;
    void showNetworkErrorDialog(engine::Node* screen) override;

private:
    int m_networkZ;
    int m_sessionZ;
    bool m_alwaysExpired;
};
