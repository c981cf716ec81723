/*
 * A plain record with owned texts; a fresh one has ID -1 while its other numbers start at 0.
 */
#pragma once

#include <string>

// One title of the title table.
struct TitleInfo {
    int bagID = 0;
    int ID = -1;
    int quality = 0;
    int Category = 0;
    int Type = 0;
    int status = 0;
    int showtype = 0;
    std::string name;
    std::string description;
    std::string requirement;
    std::string requirementNow;
    std::string rewards1;
    std::string rewards2;
    std::string rewards3;
};
