#pragma once

#include <string>

// The career player as the career screens see it.
struct CareerPlayerInfo {
    int iCardId = 0;
    int iModelId = 0;
    int iTeamID = 0;
    int iColor = 0;
    int iPos = 0;
    int iLevel = 0;
    int iExp = 0;
    int iNumber = 0;  // shirt number
    // Free attribute points: set by the screens before a new career record is built.
    int iFreeatt = 0;
    int iFreedef = 0;
    int iFreeass = 0;
    int arrLook[11] = {};
    std::string sName;
};
