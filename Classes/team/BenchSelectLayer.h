#pragma once

#include <string>
#include <vector>

#include "public/cards/CardListLayer.h"
#include "public/cards/PickerPage.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
class BenchSelectDelegate;
class PlayerCardItem;

// The multi-card picker of the line-up editor: the bench (up to five
// cards), the camp starters (three) or the camp substitute (one, a new tick
// replaces the old). Four cards to a page; the top bar shows the line-up's
// figures as they would become. The ticked cards go back through the
// owner's BenchSelectDelegate data; the owner places them.
//
// The owner sets the delegate, calls initWithInfo and adds the picker one
// window width to its right; the picker slides the owner left on entering
// and back when it leaves. The list is GameApp's; the picker only points in.
class BenchSelectLayer : public CardListLayer {
public:
    static constexpr int kModeBench = 0;
    static constexpr int kModeCamp = 1;
    static constexpr int kModeCampSubstitute = 2;
    static constexpr int kMaxCards = 1000;
    static constexpr int kPageWidth = 800;
    static constexpr int kCardsPerPage = 4;

    static constexpr int kTagMenu = 1003;
    static constexpr int kTagCancel = 1000;
    static constexpr int kTagConfirm = 1001;
    static constexpr int kTagSort = 1002;
    static constexpr int kTagTurn = 1004;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = kTagPageCount;
    static constexpr int kTagTurnSequence = 1005;
    static constexpr int kTagCard = 10000;
    static constexpr int kTagCardBack = 30000;
    static constexpr int kTagFrame = 40000;
    static constexpr int kTagTick = 1001;

    static BenchSelectLayer* create();
    bool initWithInfo(MSG_CARDINFO_LIST* list, int mode);
    const char* describe() const override { return "BenchSelectLayer"; }

    void onEnter() override;
    void onExit() override;

    void doTouchSprite(engine::Node* cell) override;
    void doChoseSort(int index) override;
    void doChoseSortArr() override;

    void doMenu(engine::RefCounted* sender);
    void sortList();
    void calcSalary();
    void chgLabInfo();
    void doTurnCard(float seconds);
    void captionSort(const std::string& caption);

    // The card indices shown, in display order.
    std::vector<int> shownIndices();
    int getMode() const { return mode; }

    BenchSelectDelegate* pDelegate = nullptr;  // the owner; not owned
    int power = 0;
    int salary = 0;
    int salaryCap = 0;

private:
    int cardCount() const;
    MSG_CARDINFO_RESPONSE* cardAt(int index) const;
    bool inModeSlots(int position) const;
    bool isShown(const MSG_CARDINFO_RESPONSE& card);
    int valueOf(const MSG_CARDINFO_RESPONSE& card) const;
    bool isChosen(int index) const;
    void untick(int index);
    void tick(int index);
    void showTick(int index, bool ticked);
    void buildPage() override;
    bool isLeaving() const override { return closing; }
    void addCard(int index, int k);
    void removeCard(int index);
    void leave(bool confirmed);

    MSG_CARDINFO_LIST* cardList = nullptr;  // not owned
    int mode = kModeBench;
    std::vector<int> order;
    std::vector<int> attributeSum;
    int builtPage = -1;
    bool filterActive = false;
    bool entered = false;
    bool closing = false;
    PickerPage pageCards{kTagCardBack - kTagCard, 0.55f, kTagTurnSequence};
};
