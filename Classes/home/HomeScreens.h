#pragma once

// Registers the home hub with the router's destination table: the hub code
// itself, the way home from anywhere, the hub of the normal mode and the
// return from a script screen all open a new HomePageScene.
void registerHomeScreens();
