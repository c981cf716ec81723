#pragma once

// Tells the login screen where a validated session without a club goes
// (first team creation). Part of the start-up's route registration.
void registerLoginScreens();
