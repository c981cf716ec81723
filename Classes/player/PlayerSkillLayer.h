#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "player/DevelopmentTab.h"
#include "player/SkillChooseDelegate.h"
#include "player/SkillTabOwner.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_TOOLINFO_LIST;
struct SkillDes;

// Tab 2 of the player development hub: the skills of one card raised with
// skill cards. Each "+" spends a card of the cached skill-card list at once
// (so every view sees the stock left) and is only sent on "确定"; "重置"
// undoes the presses, "洗点" resets every level to 1 for diamonds. The tab
// also opens skill-card synthesis and, through openSkillChoose, the skill
// replacement screen (nothing calls it yet).
class PlayerSkillLayer : public DevelopmentTab, public SkillChooseDelegate, public SkillTabOwner {
public:
    static constexpr int kTagCardButton = 1000;
    static constexpr int kTagMenu = 2005;
    static constexpr int kTagConfirm = 2011;
    static constexpr int kTagSynthesis = 2012;
    static constexpr int kTagUndo = 2013;
    static constexpr int kTagReset = 2014;
    static constexpr int kTagUndoPanel = 3003;
    static constexpr int kTagPotential = 2007;
    static constexpr int kTagCard = 2003;
    static constexpr int kTagMark = 4000, kTagHint = 4001;
    // Slot i is 20000 + i; in it the plate, the menu 2010 + i holding the
    // skill face 2020 + i and the "+" button (tag i), the count and level.
    static constexpr int kTagSlot = 20000;
    static constexpr int kTagPlate = 30000;
    static constexpr int kTagPreview = 3000;
    static constexpr int kTagSlotMenu = 2010;
    static constexpr int kTagSkillFace = 2020;
    static constexpr int kTagCount = 2008;
    static constexpr int kTagLevel = 2009;
    // The card picker, the synthesis and the replacement screens.
    static constexpr int kTagScreen = 2000;
    static constexpr int kTagResetDialog = 2015;

    static constexpr int kRequestLevelUp = 20005;
    static constexpr int kRequestReset = 20017;
    static constexpr int kRequestItems = 22000;
    static constexpr int kResetPrice = 100;
    static constexpr int kSlots = 3;

    // The refusal texts of 20005, code n at n - 1.
    static const std::vector<const char*>& errorTable();
    // 1 when the next raise of a skill at this level is an advance.
    static int getSkBtnShowType(SkillDes skill, int level);
    // The highest level the skill in slot 0-2 of a card so strengthened reaches.
    static int skillCap(const SkillDes& skill, int slot, int strengthening);

    static PlayerSkillLayer* create();
    bool init() override;
    const char* describe() const override { return "PlayerSkillLayer"; }
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void doMenu(engine::RefCounted* sender) override;
    void doAddMenu(engine::RefCounted* sender);
    void doChosePlay(int index) override;
    // Draws the card copy the hub placed; a card passed is taken over first.
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) override;
    void doChooseSkill(int skillId) override;
    void closeDialog(int cancelled, int tag) override;

    // The hub's preset: a card drawn once the skill-card list is there, or
    // synthesis opened then with that blueprint.
    void presetCard(std::unique_ptr<MSG_CARDINFO_RESPONSE> card);
    void presetSynthesis(int blueprintId);
    // Opens the replacement screen for a skill of the card; its success
    // lands in that slot.
    void openSkillChoose(int slot);

    void changeTopShow(int kind) override;
    void refreshTopInfo() override;
    void resetShow() override;
    engine::Node* hubNode() override;

    void getToolList();
    void getCardList();

    const MSG_CARDINFO_RESPONSE* card() const { return m_card.get(); }
    int replacementSlot() const { return iReplaceSlot; }

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    // The stock of the skill-card list as last confirmed. It belongs to the
    // list it was read from: written back only into that list, entry by entry.
    struct Snapshot {
        const MSG_TOOLINFO_LIST* list = nullptr;  // not owned; compared, never read
        std::vector<std::pair<uint32_t, uint16_t>> counts;
    };
    void takeSnapshot();
    void writeBackSnapshot();
    void runPending();
    void openPicker();
    void openSynthesis();
    void drawCard();
    void drawSlot(int slot);
    void updatePotential();
    int usedPotential() const;
    // The card needed for the next raise of slot i, and the stock of it.
    int neededCard(int slot) const;
    int stockOf(int toolId) const;
    void showUndo(bool shown);
    void confirmReset();
    void leveledUp(int result, const std::string& titles);
    void wasReset(int result, const std::string& titles);
    // The card's record in the cached lists, patched from the copy.
    void patchCachedCard(bool allCards);
    void showTitles(const std::string& titles);

    Snapshot m_snapshot;
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_card;
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_backup;
    int iPotential = 0;
    bool bChanged = false;
    bool bPresetPending = false;
    bool bSynthesisPending = false;
    int iDrawingId = -1;
    int iReplaceSlot = 0;
};
