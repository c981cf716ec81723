#include "app/ScreenRoutes.h"

#include "home/HomeScreens.h"
#include "login/LoginScreens.h"
#include "modes/ModeScreens.h"
#include "more/MoreScreens.h"
#include "store/StoreScreens.h"

// One call per subsystem that owns router destinations, in subsystem order.
void registerScreenRoutes() {
    registerLoginScreens();
    registerHomeScreens();
    registerModeScreens();
    registerMoreScreens();
    registerStoreScreens();
}
