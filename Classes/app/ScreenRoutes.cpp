#include "app/ScreenRoutes.h"

#include "home/HomeScreens.h"

// One call per subsystem that owns router destinations, in subsystem order.
void registerScreenRoutes() {
    registerHomeScreens();
}
