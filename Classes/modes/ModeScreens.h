#pragma once

// Fills the router's destination table with the game modes' screens.
void registerModeScreens();
