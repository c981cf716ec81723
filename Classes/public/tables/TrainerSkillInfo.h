#pragma once

#include "public/tables/TacticsInfo.h"

// All tactics of one trainer card: innate ones first, then learned ones.
struct TrainerSkillInfo {
    int iNum = 0;
    int iInnateNum = 0;
    TacticsInfo arrTactics[6];
};
