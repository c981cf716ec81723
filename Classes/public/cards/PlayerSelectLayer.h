#pragma once

#include <cstddef>
#include <vector>

#include "public/cards/CardListLayer.h"
#include "public/cards/PickerPage.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
class PlayerCardItem;
class PlayerSelectDelegate;
class PlayerSelectOwner;

// The full-screen list from which a development or lineup screen lets the
// user pick one card: four cards to a page in a fixed order, filtered by
// mode, with per-card hints. The choice goes back as an index into the
// list the owner gave, through its PlayerSelectDelegate.
//
// The owner adds the picker one window width to its right; the owner slides
// left to show it and back when it closes. The list is the owner's (GameApp's
// cache); the picker only points into it.
//
// A list longer than kMaxCards shows its first kMaxCards cards: the index
// tables hold no more, and the indices handed back stay those of the list.
class PlayerSelectLayer : public CardListLayer {
public:
    static constexpr int kMaxCards = 1000;
    static constexpr int kPageWidth = 800;
    static constexpr int kCardsPerPage = 4;

    // Modes (the lineup slot is 5000 + slot).
    static constexpr int kModeLevelUp = 1000;
    static constexpr int kModeEvolve = 2000;
    static constexpr int kModeEvolveMaterial = 3001;
    static constexpr int kModeSkills = 4000;
    static constexpr int kModeLineup = 5000;
    static constexpr int kModeTrainerLevelUp = 6000;
    static constexpr int kModeTrainerChoice = 6001;
    static constexpr int kModeTacticStudy = 6002;
    static constexpr int kModeTrainerEvolve = 6003;
    static constexpr int kModeTrainerEvolveMaterial = 6004;
    static constexpr int kModeTrainerStrengthen = 6005;
    static constexpr int kModeStrengthen = 7000;
    static constexpr int kModeTactics = 8000;

    // Child tags: card view = index + kTagCard; back face, hint or lineup
    // frame and mode-5000 arrow likewise.
    static constexpr int kTagCard = 10000;
    static constexpr int kTagCardBack = 30000;
    static constexpr int kTagHint = 40000;
    static constexpr int kTagArrow = 50000;
    static constexpr int kTagBackdrop = 1008;
    static constexpr int kTagMenu = 1002;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagSort = 1001;
    static constexpr int kTagTurn = 1003;
    static constexpr int kTagTurnSequence = 1004;
    static constexpr int kTagPageLabel = kTagPageCount;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagSlotCaption = 4001;
    static constexpr int kTagStudyCaption = 4002;
    static constexpr int kTagHelp = 654322;

    // `owner` serves the modes that ask the owner (1000, 2000, 4000, 6000-6003,
    // 6005, 8000; it may be none); `refCard` is the mode's reference card
    // (the evolution target in 3001 and 6004, the card now in the slot in
    // mode 5000 + slot). Null when initialisation fails.
    static PlayerSelectLayer* createWithInfo(MSG_CARDINFO_LIST* list, int mode, PlayerSelectOwner* owner,
                                             const MSG_CARDINFO_RESPONSE* refCard, int showTurn);

    bool init(MSG_CARDINFO_LIST* list, int mode, PlayerSelectOwner* owner, const MSG_CARDINFO_RESPONSE* refCard,
              int showTurn);
    virtual bool initWithInfo(MSG_CARDINFO_LIST* list);
    const char* describe() const override { return "PlayerSelectLayer"; }

    void onEnter() override;
    void onExit() override;

    void doTouchSprite(engine::Node* cell) override;
    void doChoseSort(int index) override;
    void doChoseSortArr() override;

    void doMenu(engine::RefCounted* sender);
    void sortList();
    void doTurnCard(float duration);

    // The list indices offered, in display order (what the pages show).
    std::vector<int> offeredIndices();
    int getMode() const { return mode; }
    int getSlot() const { return slot; }

    PlayerSelectDelegate* selectDelegate = nullptr;  // the owner; not owned

private:
    bool isTrainerMode() const;
    bool isOffered(int index);
    bool passesFilter(const MSG_CARDINFO_RESPONSE& card);
    bool passesMode(int index, const MSG_CARDINFO_RESPONSE& card);
    bool materialSelected(int index) const;
    int cardCount() const;
    MSG_CARDINFO_RESPONSE* cardAt(int index) const;
    void computeOrder();
    bool canEvolveNow(const MSG_CARDINFO_RESPONSE& card);
    bool hasStrengthenMaterial(const MSG_CARDINFO_RESPONSE& card, int index) const;
    bool canRaiseSkill(const MSG_CARDINFO_RESPONSE& card);
    bool hasNewTactic(const MSG_CARDINFO_RESPONSE& card) const;
    const char* hintFor(int index, const MSG_CARDINFO_RESPONSE& card);
    void buildPage() override;
    bool isLeaving() const override { return closing; }
    void addCardView(int index, int k);
    void addLineupBadge(PlayerCardItem* view, const MSG_CARDINFO_RESPONSE& card);
    void removeCard(int index);
    void calcSalary();
    void showHelp();
    void close(float wait, bool chose, int index);

    MSG_CARDINFO_LIST* cardList = nullptr;  // not owned
    int mode = 0;
    int slot = 0;
    const MSG_CARDINFO_RESPONSE* refCard = nullptr;  // not owned
    PlayerSelectOwner* ownerRef = nullptr;           // not owned
    int showTurn = 0;
    int rowY = 165;
    int order[kMaxCards] = {};
    int canNow[kMaxCards] = {};
    int power[kMaxCards] = {};
    int builtPage = -1;
    int guideCard = -1;
    bool entered = false;
    bool filterActive = false;
    PickerPage pageCards{kTagCardBack - kTagCard, 1.0f, kTagTurnSequence};
    bool closing = false;
    int salaryUsed = 0;
    int salaryCap = 0;
};
