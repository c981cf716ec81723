#include "app/ScreenRoutes.h"

#include "bag/BagScreens.h"
#include "home/HomeScreens.h"
#include "login/LoginScreens.h"
#include "modes/ModeScreens.h"
#include "more/MoreScreens.h"

// One call per subsystem that owns router destinations, in subsystem order.
void registerScreenRoutes() {
    registerLoginScreens();
    registerHomeScreens();
    registerModeScreens();
    registerMoreScreens();
    registerBagScreens();
}
