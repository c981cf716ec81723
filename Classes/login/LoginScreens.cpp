#include "login/LoginScreens.h"

#include "login/CCCreateTeam.h"
#include "login/LoginScene.h"

void registerLoginScreens() {
    LoginScene::setTeamCreationScene([] { return CCCreateTeam::scene(); });
}
