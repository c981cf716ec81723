#pragma once

#include <string>

// One skill at one level.
struct SkillDes {
    std::string sName;
    std::string sDes;
    int iQuailty = 0;      // grade reached at that level
    int iQuailtyBase = 0;  // the skill's own quality
    int iShowTime = 0;
    int iCategory = 0;
    int iCategory_s = 0;
    std::string sImg;
};
