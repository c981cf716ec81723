#pragma once

#include <string>

// One trainer tactic, copied by value. Texts are owned copies.
struct TacticsInfo {
    struct Buff {
        std::string text;
        int type = 0;  // 1 attack, 2 defence, 3 assist
        int num = 0;
    };

    int id = 0;
    std::string name;
    int is_all = 0;
    int quality = 0;
    int attack[5] = {};   // per position 1-5
    int defense[5] = {};
    int assist[5] = {};
    int buffNum = 0;
    int type = 0;  // 1 attack tactic, 2 defence tactic
    int level = 0;
    int slot = 0;   // -1 innate, 1-3 learned
    int owner = 0;  // card id of the trainer, set by the tactic picker
    Buff buffs[2];
};

// The trainer screens know the same record under this name.
using TrainerSkillDetail = TacticsInfo;
