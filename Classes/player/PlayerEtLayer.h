#pragma once

#include <memory>
#include <vector>

#include "player/DevelopmentTab.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_TOOLINFO_RESPONSE;

// Tab 1 of the player development hub: one card raised a colour grade by
// evolution items of its position and, where the grade asks for one, a
// copy of the same player of its colour or a wildcard card. The server
// decides; on success the faces merge into the new one.
class PlayerEtLayer : public DevelopmentTab {
public:
    static constexpr int kTagSlot = 1000;
    static constexpr int kTagLevelCap = 1001, kTagLevelCapGain = 1002;
    static constexpr int kTagPotential = 1003, kTagPotentialGain = 1004;
    static constexpr int kTagSalary = 1005, kTagSalaryGain = 1006;
    static constexpr int kTagCost = 1007, kTagCostArrow = 1008;
    static constexpr int kTagFace = 2003, kTagPreview = 2004;
    static constexpr int kTagItemFrame = 2005, kTagMaterialFrame = 2006;
    static constexpr int kTagEvolve = 2007, kTagMaterialButton = 2008;
    static constexpr int kTagItems = 3001, kTagMaterial = 3002, kTagPlaceholder = 3003, kTagChoose = 3004;
    static constexpr int kTagItemCount = 3005, kTagMaterialCount = 3006, kTagOwned = 3007;
    static constexpr int kTagMenu = 2100;
    static constexpr int kTagFinder = 5000;
    static constexpr int kTagBlocker = 21000;
    static constexpr int kItemButtonBase = 10000000;  // + the item id
    static constexpr int kPurposeTarget = 1000, kPurposeMaterial = 2008;
    static constexpr int kRequestEvolve = 20003;
    static constexpr int kRequestItems = 22000;
    static constexpr int kRequestTeams = 41001;
    static constexpr int kRequestShare = 33001;
    static constexpr int kGuideStep = 5;
    static constexpr int kRefusalInTraining = 15;
    static constexpr int kWildcardModel = 10001;
    static constexpr int kFaceType = 3000, kMaterialFace = 3001;

    // The refusal texts of 20003, code n at n - 1.
    static const std::vector<const char*>& errorTable();
    // The evolution item of grade g for a card of primary position p.
    static int itemId(int grade, int position) { return 10000 + (grade - 1) * 5 + position; }

    static PlayerEtLayer* create();
    bool init() override;
    const char* describe() const override { return "PlayerEtLayer"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChosePlay(int index) override;
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) override;
    void closeDialog(int cancelled, int tag) override;

    // The picker's questions (mode 2000).
    void setSameNameTarget(const MSG_CARDINFO_RESPONSE* card) override;
    int getSameNameCard(bool pick) override;
    const MSG_TOOLINFO_RESPONSE* getToolById(int toolId) override;
    // The highest colour of the club's other copies of the target's player
    // below its colour, outside the line-up and unlocked; 0 when none.
    int getGetSameModelCard();

    void getToolList();
    void getCardList();
    void reSet();
    void showEtAnim();
    void EtAnimMid();
    void EtAnimEnd();
    void EtAnimOver();
    void upDateLineList();
    void showHelp();
    // Kept for the share flow: nothing calls them.
    void doShareBegin();
    void shareSuccess();

    // The hub presets a target: it is shown once the lists are loaded.
    void presetTarget(MSG_CARDINFO_RESPONSE* card);

    const MSG_CARDINFO_RESPONSE* target() const { return m_target.get(); }
    // The chosen material, looked up by its id in the card list; none when
    // none is chosen or the list no longer holds it.
    const MSG_CARDINFO_RESPONSE* material() const;
    bool materialReady() const { return bMaterialReady; }
    bool itemsReady() const { return bItemsReady; }

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void openTargetPicker();
    void openMaterialPicker();
    void submit();
    void evolved(int result, const std::string& titles);
    void showItems();
    void showMaterial();
    void showChosenMaterial(int count);
    engine::Node* frameLayer(int frameTag, int layerTag);
    const MSG_CARDINFO_RESPONSE* countingTarget() const;
    const MSG_TOOLINFO_RESPONSE* ownedItem() const;

    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_target;
    // While the picker counts for one of its cards; the tab's own target stays.
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_counting;
    // The material by its card id: the card list is dropped and replaced by
    // other code, so no pointer into it is kept.
    uint32_t iMaterialId = 0;
    int iItemGrade = 0;
    int iItemCount = 0;
    int iMaterialNeed = 0;
    int iPurpose = 0;
    bool bPreset = false;
    bool bMaterialReady = false;
    bool bItemsReady = false;
};
