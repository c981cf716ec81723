#include "app/ScreenRoutes.h"

#include "bag/BagScreens.h"
#include "career/CareerScreens.h"
#include "player/DevelopmentScreens.h"
#include "game/results/ResultScreens.h"
#include "home/HomeScreens.h"
#include "login/LoginScreens.h"
#include "modes/ModeScreens.h"
#include "more/MoreScreens.h"
#include "script/ScriptScreens.h"
#include "store/StoreScreens.h"
#include "team/TeamScreens.h"

// One call per subsystem that owns router destinations or fills a hook of
// the folders below it, in subsystem order. This is the one place app/
// names the screens' folders: each is reached through its registration.
void registerScreenRoutes() {
    registerScriptScreens();
    registerResultScreens();
    registerLoginScreens();
    registerHomeScreens();
    registerModeScreens();
    registerMoreScreens();
    registerBagScreens();
    registerTeamScreens();
    registerDevelopmentScreens();
    registerStoreScreens();
    registerCareerScreens();
}
