#pragma once

#include "node/Node.h"

struct MSG_BUFFTEAM_LIST;

// One player's cell in the team-training panel (180 x 325, anchored at its
// centre): his card in the colour his stage asks of material, his training
// bonus and the next level's.
class BuffPlayerItem : public engine::Node {
public:
    static constexpr float kWidth = 180, kHeight = 325;
    static constexpr int kTagCard = 1, kTagBonus = 2, kTagFinished = 3, kTagRelated = 4, kTagNext = 5, kTagAdd = 6;

    // Null when the model is 0.
    static BuffPlayerItem* createWithInfo(int model, int level, int teamId, int teamLevel, int addType,
                                          const MSG_BUFFTEAM_LIST* list, bool ownClub, int allComplete,
                                          int relatedTeamId);
    const char* describe() const override { return "BuffPlayerItem"; }
    // Rebuilds the cell for the player's level now.
    void setLvlShow(int model, int level, int teamLevel, int addType, const MSG_BUFFTEAM_LIST* list, bool ownClub,
                    int allComplete);

    int getModel() const { return iModel; }
    int getLevel() const { return iLevel; }

    // The bonus of a player at that level, and of the next level (0 at the top).
    static int bonusAt(int level, int addType, int allComplete);
    static int nextBonusAt(int level, int addType);

private:
    int iModel = 0;
    int iLevel = 0;
    int iTeamLevel = 1;
    int iTeamId = 0;
    int iRelatedTeamId = 0;
    int iTopLevel = 0;
};
