#pragma once

#include "platform/Value.h"
#include "sprite/Sprite.h"

class MainGameScene;

// A star chest of the challenge map's strip: three per tier, the first two
// for the tier's clubs 1-10 and 11-20 (30 stars), the third for all 30
// (90 stars). Its button claims through the map.
class PrizeSprite : public engine::Sprite {
public:
    static constexpr int kTagBigBackground = 10000;
    static constexpr int kTagCaptionHead = 10001;
    static constexpr int kTagCaptionRange = 10002;
    static constexpr int kTagCaptionTail = 10003;
    static constexpr int kTagCaptionWhole = 10004;
    static constexpr int kTagStarPanel = 10005;
    static constexpr int kTagClaimed = 10006;
    static constexpr int kTagClaim = 10007;
    static constexpr int kTagSelect = 10008;
    static constexpr int kTagMenu = 20000;
    static constexpr int kTagStarText = 1;  // on the star panel

    static PrizeSprite* createWithInfo(int firstTeam, const engine::Value& chest, int stars, bool reachable,
                                       bool claimed, int bitIndex);
    bool initWithInfo(int firstTeam, const engine::Value& chest, int stars, bool reachable, bool claimed,
                      int bitIndex);
    const char* describe() const override { return "PrizeSprite"; }

    void scrollEnd(int centred);
    void showBeGet();
    void doMenu(engine::RefCounted* sender);

    int iFirstTeam = 0;
    int iAchieveId = 0;
    int iNeedStars = 30;
    bool bReachable = false;
    bool bClaimed = false;
    int iBitIndex = 0;
    MainGameScene* pMap = nullptr;  // not owned
};
