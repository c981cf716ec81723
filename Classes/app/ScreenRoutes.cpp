#include "app/ScreenRoutes.h"

#include "more/MoreScreens.h"

// One call per subsystem that owns router destinations, in subsystem order.
void registerScreenRoutes() {
    registerMoreScreens();
}
