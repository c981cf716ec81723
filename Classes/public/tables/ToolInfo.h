#pragma once

#include <string>

// One item of the item table, copied out of the cache.
struct ToolInfo {
    int toolId = 0;
    int type = 0;
    int subType = 0;
    int isUse = 0;
    int useNums = 0;
    int stackedNums = 0;
    int effects = 0;
    int quality = 0;
    int price = 0;
    // Types 5 and 12 carry four effect numbers instead of one.
    int equips[20] = {};
    int iEquipNum = 0;
    std::string sName;
    std::string sDes;
    std::string sImg;
};
