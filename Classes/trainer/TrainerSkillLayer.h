#pragma once

#include <memory>
#include <vector>

#include "trainer/TrainerTab.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_TRAINER_LIST;
struct TrainerSkillInfo;

// Tab 4 of the trainer hub: one trainer's tactics as tiles, the innate ones
// of its model first, then its three learned slots. Raises are collected
// with their gold and sent together (23003); a learned tactic can be
// forgotten for diamonds (23008); "学习" opens tactic learning over the tab.
class TrainerSkillLayer : public TrainerTab {
public:
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagFrameButton = 1001;
    static constexpr int kTagConfirm = 1002;
    static constexpr int kTagLearn = 1003;
    static constexpr int kTagDelete = 1010;  // + the tactic's index in the trainer's list
    static constexpr int kTagCardFace = 2003;
    static constexpr int kTagOverlay = 2000;  // the trainer picker or tactic learning
    static constexpr int kTagLevel = 2009;    // on a tile
    static constexpr int kTagTileMenu = 2010;
    static constexpr int kTagCost = 2012;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagDot = 4000;  // + page
    static constexpr int kTagTile = 20000;  // + tile
    static constexpr int kTagFrame = 30000;
    static constexpr int kTagCostArrow = 50000;
    static constexpr int kMaxTiles = 6;
    static constexpr int kDeleteCost = 100;
    static constexpr int kTitleDiscount = 13;
    static constexpr int kRequestRaise = 23003;
    static constexpr int kRequestForget = 23008;

    // Refusal texts, code n at n - 1.
    static const std::vector<const char*>& raiseErrors();
    static const std::vector<const char*>& forgetErrors();

    // How a trainer's tiles are laid out: the tile count and the learnable
    // tiles (0-based, first and count). No tile for a colour 5 or 6 trainer
    // with another innate count than 2 or 3.
    struct Layout {
        int tiles = 0;
        int firstLearnable = 0;
        int learnable = 0;
    };
    static Layout layoutFor(int colour, int innate);
    // How many of a trainer's first tactics cannot be forgotten (6 for a
    // model of a quality that forgets nothing).
    static int protectedTactics(int modelId);

    static TrainerSkillLayer* create();
    bool init() override;
    const char* describe() const override { return "TrainerSkillLayer"; }
    void onEnter() override;

    void doChosePlay(int index) override;
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) override;
    void closeDialog(int cancelled, int tag) override;
    void chgScrollPoint() override;

    void getTacticBychoseCard();
    void setInfoByChoseCard();
    void doAddMenu(engine::RefCounted* sender);
    void doMenu(engine::RefCounted* sender) override;

    MSG_CARDINFO_RESPONSE* chosen() { return m_target.get(); }
    int pendingCost() const { return iPendingCost; }
    int pendingLevel(int tile) const { return tile >= 0 && tile < kMaxTiles ? arrPending[tile] : 0; }
    bool changed() const { return bChanged; }

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    int tileOf(const TrainerSkillInfo& info, int index) const;
    int raiseCost(int level, int quality) const;
    void sendRaise();
    void sendForget();
    void raised(int result, const std::string& titles);
    void forgot(int result);
    // Shows the trainer again: from the cached list when it is still there,
    // else the tab's own record.
    void showAgain();
    int forgottenSlot() const;

    int iDeleteTag = 0;
    int arrPending[kMaxTiles] = {};
    int arrRequest[kMaxTiles] = {};
    int iPendingCost = 0;
    int iDeleteCost = kDeleteCost;
    bool bChanged = false;
    int iForgetSlot = 0;
};
