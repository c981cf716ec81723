#include "public/cards/PlayerSelectOwner.h"

#include "public/tables/SkillDes.h"

// Skills from quality 4 on advance a grade at the levels 7, 10 and 13; a
// higher base quality starts further along that list.
int PlayerSelectOwner::getSkBtnShowType(const SkillDes& skill, int level) {
    static constexpr int kAdvanceLevels[3] = {7, 10, 13};
    if (skill.iQuailtyBase < 4) return 0;
    for (int k = skill.iQuailtyBase - 4; k < 3; ++k) {
        if (level == kAdvanceLevels[k]) return 1;
    }
    return 0;
}
