#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/records/CardRecords.h"
#include "player/DevelopmentTab.h"
#include "player/RefreshCostPanel.h"
#include "player/RecipesSelectDelegate.h"

struct MSG_SYNT_REFRESH_RESPONSE;

// Tab 4 of the player development hub: five cards become one new player.
// A refresh asks the server for a preview (the day's first is free, then
// gold or 100 diamonds), shown beside a comparison with the best of the
// five; the commit consumes them and costs nothing more. The day's recipes
// hand four matching cards back through recipesQuickSelect.
class PlayerSyntLayer : public DevelopmentTab, public RecipesSelectDelegate {
public:
    static constexpr int kTagMenu = 3000;
    static constexpr int kTagRecipes = 2001;
    static constexpr int kTagCommit = 2002;
    static constexpr int kTagFirstSlot = 2003;  // 2003-2007
    static constexpr int kSlots = 5;
    static constexpr int kTagRefresh = 2010;
    static constexpr int kTagGold = 2011;
    static constexpr int kTagDiamond = 2012;
    static constexpr int kTagPreview = 2013;
    static constexpr int kTagFirstFace = 2020;  // 2020-2024
    static constexpr int kTagPanel = 2100;      // the open picker or the recipes
    static constexpr int kTagFrame = 4000;
    static constexpr int kTagCostLabel = 1201;
    static constexpr int kTagFreeLabel = 1202;
    static constexpr int kTagGoldCaption = 1204;
    static constexpr int kTagMark = 1205;
    static constexpr int kTagDiamondCaption = 1206;
    static constexpr int kTagSeparator = 1207;
    static constexpr int kTagRefreshIcon = 1210;
    static constexpr int kTagPriceIcon = 1211;
    static constexpr int kTagPriceText = 1212;
    static constexpr int kTagCompare = 1301;
    // The recipes slide the tab out of view; this keeps touches off it meanwhile.
    static constexpr int kTagBlocker = 2200;

    static constexpr int kRequestFirstFree = 20010;
    static constexpr int kRequestRefresh = 20008;
    static constexpr int kRequestCommit = 20009;
    static constexpr int kRequestGuide = 12006;
    static constexpr int kGuideStep = 11;
    static constexpr int kGuideLevel = 49;  // the guide runs above it
    static constexpr int kTitleType = 6;
    static constexpr float kGreySeconds = 2.0f;
    static constexpr int kPreviewFace = 3000, kMaterialFace = 3001;

    // What the preview is against the best material.
    enum Compare { kBetter = 0, kWorse = 1, kEqual = 2 };
    // What closing a dialog does: commit on confirmation, or leave for the
    // home hub after a refusal (2 for the line-up ones).
    enum DialogAction { kActionCommit = 0, kActionHome = 1, kActionHomeLineup = 2 };

    // One refusal: its text (the funds one takes the chosen currency's),
    // whether it is a toast and the dialog action a message sets.
    struct Refusal {
        int code;
        const char* text;
        bool toast;
        int action;
    };
    static const std::vector<Refusal>& refreshRefusals();
    static const std::vector<Refusal>& commitRefusals();
    // The row of a code; unknown codes take the funds row (code 0 in the tables).
    static Refusal refusalOf(const std::vector<Refusal>& table, int code, bool gold);

    static const char* helpText();

    static PlayerSyntLayer* create();
    bool init() override;
    const char* describe() const override { return "PlayerSyntLayer"; }
    void onEnter() override;

    void doMenu(engine::RefCounted* sender) override;
    void doChoseExp() override;
    void closeDialog(int cancelled, int tag) override;
    void recipesQuickSelect(const int* rows, int row) override;
    void chgRefresh(float dt = 0);

    // The rules, as the tab applies them.
    static int getTypeCompare(int type, int model);
    static int typeRankOf(const MSG_CARDINFO_RESPONSE& card);
    // The index into `chosen` of the best material: quality, tag count,
    // type rank, colour; the earliest of equals. -1 for an empty list.
    static int findBestCard(const std::vector<const MSG_CARDINFO_RESPONSE*>& chosen);
    static int compareCard(const MSG_CARDINFO_RESPONSE& preview, const MSG_CARDINFO_RESPONSE& best);
    static int tagSum(const MSG_CARDINFO_RESPONSE& card);
    // The slot a chosen card i of `count` goes to (2002 + count - i).
    static int slotOf(int i, int count) { return kTagCommit + count - i; }

    int refreshGoldPrice() const { return m_cost.goldPrice(); }
    bool freeRefresh() const { return bFreeRefresh; }
    bool goldChosen() const { return m_cost.payWithGold(); }
    bool recipesOpen() const { return bRecipesOpen; }
    int comparison() const { return iCompare; }
    int dialogAction() const { return iDialogAction; }
    int placedCount() const { return iPlacedNum; }
    const MSG_CARDINFO_RESPONSE* bestMaterial() const { return m_best.get(); }
    const MSG_CARDINFO_RESPONSE* preview() const { return m_preview.get(); }

protected:
    std::vector<int> awaitedIds() const override;
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;
    void update(float dt) override;

private:
    void getFirstLogin();
    void getCardList();
    void openMaterialPicker();
    void openRecipes();
    void initRefresh(bool free);
    void refreshCard();
    void commitSynt();
    void initCompare();
    void showPreview(const MSG_SYNT_REFRESH_RESPONSE& reply);
    void refreshed(std::unique_ptr<MSG_HEAD> reply);
    void committed(std::unique_ptr<MSG_HEAD> reply);
    void refused(const std::vector<Refusal>& table, int code);
    void guideAdvanced(std::unique_ptr<MSG_HEAD> reply);
    void showTitles(const std::string& titles);
    void openDetail(const MSG_CARDINFO_RESPONSE& card);
    void setGrey(bool grey);
    // The chosen cards still in allCardList, in selection order.
    std::vector<const MSG_CARDINFO_RESPONSE*> chosenCards() const;
    engine::Node* menuChild(int tag) const;
    engine::Vec2 refreshAt() const;

    int iPlacedNum = 0;
    int arrPlacedIndex[kSlots] = {-1, -1, -1, -1, -1};
    bool bFreeRefresh = false;
    bool bRecipesOpen = false;
    bool bSentGold = true;  // the currency of the refresh under way
    bool bSentFree = false;
    int iDialogAction = kActionCommit;
    int iCompare = kEqual;
    static const RefreshCostPanel::Tags kCostTags;
    RefreshCostPanel m_cost;
    // Copies: the card list may be dropped or replaced while they are shown.
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_best;
    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_preview;
};
