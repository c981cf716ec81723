/*
 * Wires the login screens into JumpTable, LoginScene and AppNatives: scenes are passed as lambdas,
 * not built here, while the token keeper is fetched at once and passed as a pointer.
 */
#include "login/LoginScreens.h"

#include "app/AppNatives.h"
#include "login/CCCreateTeam.h"
#include "login/LoginScene.h"
#include "login/WelcomeScene.h"
#include "public/toolkit/JumpTable.h"

void registerLoginScreens() {
    JumpTable::setScene(JumpTable::kWelcomeScreen, [] { return WelcomeScene::scene(); });
    JumpTable::setScene(JumpTable::kLoginScreen, [] { return LoginScene::scene(); });
    LoginScene::setTeamCreationScene([] { return CCCreateTeam::scene(); });
    AppNatives::getInstance()->setStandbyTokenReceiver(LoginScene::pendingTokenKeeper());
}
