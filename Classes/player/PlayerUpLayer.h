#pragma once

#include <memory>
#include <vector>

#include "player/CardGrowthTab.h"

struct MSG_CARDINFO_RESPONSE;

// Tab 0 of the player development hub: one target card levelled up by
// consuming material cards. The preview comes from the data tables, the
// server decides; on success the experience bar fills at most 100 a frame
// while the level label climbs.
class PlayerUpLayer : public CardGrowthTab {
public:
    static constexpr int kTagGain = 1000, kTagRoom = 1001, kTagGold = 1002;
    static constexpr int kTagLevel = 1003, kTagLevelGain = 1004;
    static constexpr int kTagAttack = 1005, kTagAttackGain = 1006;
    static constexpr int kTagDefence = 1007, kTagDefenceGain = 1008;
    static constexpr int kTagAssist = 1009, kTagAssistGain = 1010;
    static constexpr int kTagGainArrow = 1011, kTagGoldArrow = 1012;
    static constexpr int kTagBar = kTagExpBar, kTagBarText = kTagExpBarText;
    static constexpr int kTagMenu = kTagPanelMenu;
    static constexpr int kRequestLevelUp = 20001;
    static constexpr int kGuideStep = 1;
    static constexpr int kRefusalInTraining = 13;
    static constexpr int kAnimStep = kLevelStep;
    static constexpr int kTargetFace = 3000, kMaterialFace = 3001;

    // The refusal texts of 20001, code n at n - 1.
    static const std::vector<const char*>& errorTable();

    static PlayerUpLayer* create();
    bool init() override;
    const char* describe() const override { return "PlayerUpLayer"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChoseExp() override;

    void subUpInfo() override;
    void doUpAnim(float dt);

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void showTarget() override;
    void chgSelectCard();
    void chgSelectCardInfo();
    void chgSelectExpInfo(int gain, int gold, bool withTitle);
    void upDateLineList();
    void showHelp() override;
    void submit();
    void leveledUp(int result, const std::string& titles);
};
