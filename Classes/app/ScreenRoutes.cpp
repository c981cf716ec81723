#include "app/ScreenRoutes.h"

// One call per subsystem that owns router destinations, in subsystem order.
void registerScreenRoutes() {}
