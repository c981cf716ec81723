#pragma once

class PlayerCardDetailLayer;

// The card detail panel's loose-value creators as scripts call them: the
// card's values one by one (the order of PlayerCardItem's loose-value
// creator, without the display type), gathered into the panel's own
// value list. A binding cannot take a C++ array, so these stand between.
class ScriptCardDetail {
public:
    ScriptCardDetail() = delete;

    static PlayerCardDetailLayer* createWithParaByLua(int cardId, int modelId, int color, int level, int exp,
                                                      int used, int lock, int skillCount, int skill1, int skill2,
                                                      int skill3, int skillLevel1, int skillLevel2, int skillLevel3,
                                                      int tagCount, int tag1, int tag2, int tag3, int tag4,
                                                      int trainer, int strengthen, int division);
    // The same values, then the career player's free points, name and number text.
    static PlayerCardDetailLayer* createCareerWithParaByLua(
        int cardId, int modelId, int color, int level, int exp, int used, int lock, int skillCount, int skill1,
        int skill2, int skill3, int skillLevel1, int skillLevel2, int skillLevel3, int tagCount, int tag1, int tag2,
        int tag3, int tag4, int trainer, int strengthen, int division, int freeAttack, int freeDefence,
        int freeAssist, const char* name, const char* number);
};
