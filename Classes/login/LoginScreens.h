#pragma once

// Registers the login subsystem's screens: the welcome screen start-up
// opens, the login scene a session's end returns to, where a validated
// session without a club goes (first team creation), and the keeper of a
// partner token that arrives with no login layer on stage. Part of the
// start-up's route registration.
void registerLoginScreens();
