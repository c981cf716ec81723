#pragma once

#include <memory>
#include <string>
#include <vector>

#include "public/tables/PlayerAttributeUtils.h"
#include "trainer/TrainerTab.h"

// Tab 3 of the trainer hub: high-grade trainer cards consumed for strengthen
// points, up to +10, each point raising the level and tactic caps by 3 and
// every second one lighting a position bonus. The tab keeps its own copy of
// the target up to date after a success.
class TrainerStrengthenLayer : public TrainerTab {
public:
    static constexpr int kTagGold = 1002;
    static constexpr int kTagNow = 1003, kTagPoints = 1004;
    static constexpr int kTagCap = 1011, kTagCapGain = 1012;
    static constexpr int kTagTacticCap = 1013, kTagTacticGain = 1014;
    static constexpr int kTagFirstStepCaption = 4001;
    static constexpr int kRequestStrengthen = 23006;
    static constexpr int kMaxStrengthen = 10;
    static constexpr int kSteps = 5;
    // The name and value labels of steps 2, 4, 6, 8, 10.
    static const int kStepName[kSteps];
    static const int kStepValue[kSteps];

    // The refusal texts of 23006, code n at n - 1.
    static const std::vector<const char*>& errorTable();

    static TrainerStrengthenLayer* create();
    bool init() override;
    const char* describe() const override { return "TrainerStrengthenLayer"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChoseExp() override;
    void subUpInfo() override;

protected:
    std::vector<int> awaitedIds() const override { return {kRequestTrainers, kRequestStrengthen}; }
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void showTarget() override;
    // The points and gold of the chosen materials (the shared rule, no
    // surcharge for a trainer).
    PlayerAttributeUtils::StrengthenCost chosenCost() const;
    void chgSelectCard();
    void chgSelectCardInfo();
    void chgSelectExpInfo(int points, int gold);
    void submit();
    void strengthened(int result, const std::string& titles);
};
