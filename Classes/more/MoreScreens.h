#pragma once

// Registers the menu screens with the router: the more menu (1005) and the
// mail screen (1008).
void registerMoreScreens();
