#pragma once

// The innate skills of a player model.
struct ModelSkillInfo {
    int iNum = 0;
    int skillId[3] = {};
};
