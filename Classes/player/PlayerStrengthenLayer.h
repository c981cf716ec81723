#pragma once

#include <memory>
#include <vector>

#include "player/CardGrowthTab.h"

struct MSG_CARDINFO_RESPONSE;

// Tab 5 of the player development hub: one card's strengthen level raised
// by consuming orange-or-better cards. Each level adds 3 to the level cap,
// every third a level to the skill caps; the server decides.
class PlayerStrengthenLayer : public CardGrowthTab {
public:
    static constexpr int kTagGold = 1002;
    static constexpr int kTagStrength = 1003, kTagStrengthGain = 1004;
    static constexpr int kTagAttack = 1005, kTagAttackGain = 1006;
    static constexpr int kTagDefence = 1007, kTagDefenceGain = 1008;
    static constexpr int kTagAssist = 1009, kTagAssistGain = 1010;
    static constexpr int kTagLevelCap = 1011, kTagLevelCapGain = 1012;
    static constexpr int kTagPotential = 1013, kTagPotentialGain = 1014;
    static constexpr int kTagSkillFrame = 2000;  // + slot 0-2
    static constexpr int kTagSkillCap = 1;        // the cap on a skill icon
    static constexpr int kTagMenu = kTagPanelMenu;
    static constexpr int kRequestStrengthen = 20011;
    static constexpr int kRequestGuide = 12006;
    static constexpr int kGuideLevelUp = 1;
    static constexpr int kGuideStrengthen = 12;
    static constexpr int kOpenLevel = 60;
    static constexpr int kRefusalInTraining = 11;
    static constexpr int kTargetFace = 3000, kMaterialFace = 3001;
    // The three lines the step-12 lesson shows.
    static const char* const kLessonText;

    // The refusal texts of 20011, code n at n - 1.
    static const std::vector<const char*>& errorTable();

    static PlayerStrengthenLayer* create();
    bool init() override;
    const char* describe() const override { return "PlayerStrengthenLayer"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChoseExp() override;

    void subUpInfo() override;
    void upDateLineList(int points);
    void showHelp() override;

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void showTarget() override;
    void chgSelectCard();
    void chgSelectCardInfo();
    void chgSelectExpInfo(int points, int gold);
    void showSkillCaps(int strengthenCount);
    void submit();
    void strengthened(int result, const std::string& titles);
    int strengthenMax() const;
};
