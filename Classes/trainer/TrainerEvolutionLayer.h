#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trainer/TrainerTab.h"

// Tab 2 of the trainer hub: one trainer's colour grade raised by one,
// consuming a trainer of the same name and colour or a wildcard where the
// grade asks for one. The target is a copy; the material is held by its
// card id, since the reloads replace the list it came from.
class TrainerEvolutionLayer : public TrainerTab {
public:
    static constexpr int kTagTargetButton = 1000;
    static constexpr int kTagCap = 1001, kTagCapGain = 1002;
    static constexpr int kTagTactic = 1003, kTagTacticGain = 1004;
    static constexpr int kTagSlots = 1005, kTagSlotsGain = 1006;
    static constexpr int kTagGold = 1007;
    static constexpr int kTagPickerLayer = 2000;  // the single-card picker
    static constexpr int kTagPreview = 2004;
    static constexpr int kTagMaterialFrame = 2006;
    static constexpr int kTagEvolve = 2007;
    static constexpr int kTagMaterialButton = 2008;
    static constexpr int kTagMaterialLayer = 3002;
    static constexpr int kTagChooseGlow = 3003, kTagChooseText = 3004;
    static constexpr int kTagAnimBlock = 21001;  // blocks touches while the evolution plays
    static constexpr int kTagMenu = 2100;
    static constexpr int kRequestEvolve = 23005;
    static constexpr int kWildcard = 10001;

    // The refusal texts of 23005, code n at n - 1.
    static const std::vector<const char*>& errorTable();

    static TrainerEvolutionLayer* create();
    bool init() override;
    const char* describe() const override { return "TrainerEvolutionLayer"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChosePlay(int index) override;
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) override;
    void closeDialog(int cancelled, int tag) override;
    void setSameNameTarget(const MSG_CARDINFO_RESPONSE* card) override;
    int getSameNameCard(bool pick) override;
    int getGetSameModelCard() const;

    void showEtAnim();
    void reSet();

    bool ready() const { return bReady; }
    uint32_t materialId() const { return iMaterialId; }

protected:
    std::vector<int> awaitedIds() const override { return {kRequestTrainers, kRequestEvolve}; }
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    const MSG_CARDINFO_RESPONSE* heldMaterial() const;
    bool isCandidate(const MSG_CARDINFO_RESPONSE& card) const;
    void chooseTarget(int index);
    void chooseMaterial(int index);
    engine::Node* emptyMaterialFrame();
    void showMaterial(const MSG_CARDINFO_RESPONSE& card, int count);
    void submit();
    void EtAnimMid();
    void EtAnimEnd();
    void EtAnimOver();

    bool bReady = false;
    uint32_t iMaterialId = 0;
    int iMaterialNeed = 0;
    int iPickerRole = 0;
    bool bPreset = false;
};
