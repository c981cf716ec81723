#pragma once

// Hands the screens below the match results what they show of them: the
// title banner. Part of the start-up's route registration.
void registerResultScreens();
