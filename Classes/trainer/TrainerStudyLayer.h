#pragma once

#include <memory>
#include <vector>

#include "trainer/TrainerTab.h"

struct MSG_CARDINFO_RESPONSE;

// Tactic learning, slid in over the tactics tab: another trainer card (the
// material, consumed by the server) teaches the tab's trainer (the target)
// one of its tactics the target lacks (23007). The target is the tab's own
// record; a learned tactic is written into it and the tab shown again.
class TrainerStudyLayer : public TrainerTab {
public:
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBack = 1001;
    static constexpr int kTagConfirm = 1002;
    static constexpr int kTagMaterialButton = 1003;
    static constexpr int kTagOffer = 1010;  // + offered tactic
    static constexpr int kTagLeftCard = 2000;
    static constexpr int kTagRightFrame = 2001;
    static constexpr int kTagRightCard = 2002;
    static constexpr int kTagPreview = 2003;
    static constexpr int kTagMaterialCard = 2004;
    static constexpr int kTagName = 3000;
    static constexpr int kTagCost = 3001;
    static constexpr int kTagPicker = 3002;
    static constexpr int kTagMaterialNode = 3003;
    static constexpr int kTagMarker = 3004;
    static constexpr int kTagOfferFrame = 3010;  // + offered tactic
    static constexpr int kOffers = 6;
    static constexpr int kRequestStudy = 23007;

    // Refusal texts of 23007, code n at n - 1.
    static const std::vector<const char*>& errorTable();
    // The tactic byte 23007 sends for the material's tactic `index` (0-based
    // in its list): index + 1, one more from 3 on for a model of quality 2 or
    // 3, whose list has no third innate key.
    static int tacticByte(int materialModel, int index);

    static TrainerStudyLayer* createByInfo(MSG_CARDINFO_RESPONSE* target);
    bool init() override;
    const char* describe() const override { return "TrainerStudyLayer"; }
    void onEnter() override;

    void doChosePlay(int index) override;
    // The material picker reports by index only.
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE*) override {}
    void closeDialog(int cancelled, int tag) override;
    const MSG_CARDINFO_RESPONSE* getTargetCard() const override { return pTarget; }

    void chgSelectCardInfo();
    void chgSelectTactics(int button);
    void AddTactic(int materialIndex);
    void showEtAnim();
    void EtAnimMid();
    void EtAnimEnd();
    void EtAnimOver();
    void reSet();
    // The list behind an invisible blocker, not the wait figure.
    void getCardList();
    void doMenu(engine::RefCounted* sender) override;
    void removeSelf();

    const MSG_CARDINFO_RESPONSE* material() const { return m_material.get(); }
    int chosenTactic() const { return iChosenTactic; }

    PlayerSelectDelegate* owner = nullptr;  // the tactics tab; not owned

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void openPicker();
    void submit();
    void subStudy();
    void learned(int result, const std::string& titles);
    void addBlocker(engine::Node* on);
    void addPreview(engine::Node* card, int materialIndex, bool pulsing);
    int targetTacticCount() const;

    MSG_CARDINFO_RESPONSE* pTarget = nullptr;  // the tab's record
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_material;
    int iChosenTactic = -1;
    int iStudyCost = 0;
    int arrOffered[kOffers] = {};
    int iPendingButton = 0;
};
