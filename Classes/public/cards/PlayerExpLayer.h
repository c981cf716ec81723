#pragma once

#include <vector>

#include "base/Retained.h"
#include "public/cards/CardListLayer.h"
#include "public/toolkit/CCDialogDelegate.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
class PlayerCardItem;
class PlayerExpOwner;
class PlayerExpSelectDelegate;

// The full-screen list from which a screen lets the user pick several
// cards: level-up and strengthen materials, the five of a synthesis, cards
// to dismantle or sell, the locked set, team-training material. It shows
// running totals while the user toggles cards and refuses choices past the
// mode's limit; the chosen list indices go back through the owner's
// PlayerExpSelectDelegate.
//
// The owner creates it, sets mode, expDelegate, showTurn (and teamId in
// mode 12, upAnimOwner where it plays the level-up effect), places it one
// window width to its right, calls initWithInfo and adds it.
//
// A list longer than kMaxCards shows its first kMaxCards cards; the indices
// handed back stay those of the owner's list.
class PlayerExpLayer : public CardListLayer, public CCDialogDelegate {
public:
    static constexpr int kMaxCards = 1000;
    static constexpr int kPageWidth = 830;
    static constexpr int kCardsPerPage = 4;

    enum Mode {
        kModeLevelUp = 0, kModeResolve, kModeHeadCoach, kModeAssistant, kModeTrainerLevelUp, kModeTrainerSale,
        kModeSynthesis, kModeLock, kModeTrainerLock, kModeStrengthen, kModeSale, kModeTrainerStrengthen,
        kModeTeamTraining, kModeCareerSale, kModeCareerLock
    };

    static constexpr int kTagBackdrop = 1008;
    static constexpr int kTagMenu = 1003;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagConfirm = 1001;
    static constexpr int kTagUpgrade = 1012;
    static constexpr int kTagSort = 1002;
    static constexpr int kTagTurn = 1010;
    static constexpr int kTagTurnSequence = 1011;
    static constexpr int kTagPoints = 1004;
    static constexpr int kTagCap = 1005;
    static constexpr int kTagGold = 1006;
    static constexpr int kTagSelectAll = 1007;
    static constexpr int kTagSelectAllCheck = 123;
    static constexpr int kTagSelectAllCaption = 1009;
    static constexpr int kTagHelp = 654322;
    static constexpr int kTagPageLabel = kTagPageCount;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagCard = 10000;
    static constexpr int kTagConfirmDialog = 2000;

    static PlayerExpLayer* create();
    // Mode 0 without the turn button (no screen uses it).
    static PlayerExpLayer* createWithInfo(MSG_CARDINFO_LIST* list, const MSG_CARDINFO_RESPONSE* target);
    // What a warehouse does to sell or lock: a picker over the whole list
    // in `mode`, reporting to `delegate`, one window width to the owner's
    // right, added to it at z under `tag`. Null, and nothing added, when
    // the picker cannot start.
    static PlayerExpLayer* openFor(engine::Node* owner, PlayerExpSelectDelegate* delegate, MSG_CARDINFO_LIST* list,
                                   int mode, int showTurn, int z, int tag);

    bool init() override;
    virtual bool initWithInfo(MSG_CARDINFO_LIST* list, const MSG_CARDINFO_RESPONSE* target);
    const char* describe() const override { return "PlayerExpLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void doTouchSprite(engine::Node* cell) override;
    void doChoseSort(int index) override;
    void doChoseSortArr() override;
    void closeDialog(int button, int tag) override;

    void doMenu(engine::RefCounted* sender);
    // The owner's report of the team-training request (54002).
    void delegateCallBack(int result);
    void sortList();
    void removeSelf();

    // The list indices offered, in display order.
    std::vector<int> offeredIndices();
    // The running totals as shown (value labels 1004 and 1006).
    int getPoints() const { return iPoints; }
    int getGold() const { return iGold; }
    int getCap() const { return iCap; }

    int mode = kModeLevelUp;
    int showTurn = 0;
    int teamId = 0;
    PlayerExpSelectDelegate* expDelegate = nullptr;  // the owner; not owned
    PlayerExpOwner* upAnimOwner = nullptr;           // not owned

private:
    bool isTrainerList() const;
    int cardCount() const;
    MSG_CARDINFO_RESPONSE* cardAt(int index) const;
    bool isOffered(int index);
    bool passesMode(const MSG_CARDINFO_RESPONSE& card);
    bool showsReversed() const;
    void computeOrder();
    int viewType() const;
    void buildHeader();
    void buildPage() override;
    void chgLabInfo();
    bool checkSelectAll(const engine::Vec2& location);
    int selectedCount() const;
    std::vector<int> collectSelected() const;
    void close();
    void doTurnCard(float duration);
    void showHelp();
    void setSelectAllShown(bool shown);
    void toast(const std::string& text, int model, int z);
    // The card's view if made (null: not yet shown, so not ticked).
    PlayerCardItem* viewAt(int index) const;
    // The card's view, made now if it was not yet.
    PlayerCardItem* viewFor(int index);

    std::vector<engine::Retained<PlayerCardItem>> cardViews;
    MSG_CARDINFO_LIST* cardList = nullptr;            // not owned
    const MSG_CARDINFO_RESPONSE* targetCard = nullptr;  // not owned
    int order[kMaxCards] = {};
    int builtPage = -1;
    int guideTaken = 0;
    int errorCode = 0;
    bool filterActive = false;
    std::vector<engine::Retained<PlayerCardItem>> pageCards;
    int turned = 0;
    bool turning = false;
    bool upAnimDone = true;
    bool entered = false;
    bool closing = false;
    bool pointsOver = false;
    int iPoints = 0;
    int iGold = 0;
    int iCap = 0;
};
