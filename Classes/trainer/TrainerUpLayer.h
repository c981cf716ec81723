#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trainer/TrainerTab.h"

// Tab 1 of the trainer hub: one trainer levelled up by consuming other
// trainer cards. The preview comes from the trainer formulas (a trainer
// needs twice a player's experience); on success the bar fills at most 100
// a frame while the level climbs, and the list reloads behind it.
class TrainerUpLayer : public TrainerTab {
public:
    static constexpr int kTagGain = 1000, kTagRoom = 1001, kTagGold = 1002;
    static constexpr int kTagLevel = 1003, kTagLevelGain = 1004;
    static constexpr int kTagTacticCap = 3011, kTagTacticGain = 3012;
    static constexpr int kTagGainArrow = 4000, kTagGoldArrow = 4001;
    static constexpr int kTagBar = kTagExpBar, kTagBarText = kTagExpBarText;
    static constexpr int kRequestLevelUp = 23002;
    static constexpr int kAnimStep = kLevelStep;
    static constexpr int kTitleExp = 12, kTitleGold = 14;

    // The refusal texts of 23002, code n at n - 1.
    static const std::vector<const char*>& errorTable();

    static TrainerUpLayer* create();
    bool init() override;
    const char* describe() const override { return "TrainerUpLayer"; }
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
    void submit();
    void leveledUp(int result, const std::string& titles);
};
