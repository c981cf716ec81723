#pragma once

#include <string>

// The position bonus of one trainer strengthen step and of the step before it.
struct TrainerStrengthADD {
    int iValue = 0;
    int iPreValue = 0;       // 0 when both steps name the same position
    int arrNow[20] = {};     // [0] position 1-5, [1] value
    int arrPre[20] = {};
    std::string sNowPosName;
    std::string sPrePosName;
};
