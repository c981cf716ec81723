#pragma once

#include <memory>
#include <string>
#include <vector>

#include "public/cards/CardListLayer.h"
#include "public/cards/CardWall.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "team/TeamCache.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
class WarehouseFrame;

// The card warehouse, tab "球员" of the line-up scene: every card of the
// club, fourteen to a page, with line-up badges and lock marks, the sort and
// filter chooser and a detail view on tap. Selling (21001) and locking
// (21002, always the whole new locked set) run through the shared
// multi-card chooser. It also takes the answer of a leave-save confirmed
// while it shows (42000, then the line-up re-read 11001), since the editor
// is off the tree then.
class CardStoreLayer : public CardListLayer, public PlayerExpSelectDelegate, public CCDialogDelegate {
public:
    static constexpr int kTagSort = 1001;
    static constexpr int kTagMenu = 1002;
    static constexpr int kTagCount = 1003;
    static constexpr int kTagSell = 1004;
    static constexpr int kTagLock = 1005;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = kTagPageCount;
    static constexpr int kTagCard = 10000;  // + card index
    static constexpr int kTagLockMark = 30000;
    static constexpr int kTagChooser = 9999;
    static constexpr int kTagSellConfirm = 2000;
    static constexpr int kPageWidth = CardWall::kPageWidth;
    static constexpr int kCardsPerPage = CardWall::kCardsPerPage;
    static constexpr int kCardsPerRow = CardWall::kCardsPerRow;
    static constexpr int kBuiltReach = CardWall::kBuiltReach;
    static constexpr int kRequestCards = 20000;
    static constexpr int kRequestTraining = TeamCache::kRequestTraining;
    static constexpr int kRequestSell = 21001;
    static constexpr int kRequestLock = 21002;
    static constexpr int kRequestSave = 42000;
    static constexpr int kRequestLineList = 11001;
    // Sale results with a reaction of their own.
    static constexpr int kSold = 0;
    static constexpr int kSellInCareerTraining = 8;

    static CardStoreLayer* create(WarehouseFrame* frame);
    bool init(WarehouseFrame* frame);
    const char* describe() const override { return "CardStoreLayer"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void getCardList();
    void showCard();
    void sortList();
    void doChoseExp() override;
    void doLockCard();
    void closeDialog(int button, int tag) override;
    void doChoseSort(int index) override;
    void doChoseSortArr() override;
    void doTouchSprite(engine::Node* cell) override;
    void doMenu(engine::RefCounted* sender);

    // The card indices listed, in display order.
    std::vector<int> listedIndices();
    // The first dialog text a sale of these cards asks to confirm.
    static std::string sellConfirmText(const MSG_CARDINFO_LIST& list, const std::vector<int>& chosen);
    // The text of a refused sale or line-up save.
    static std::string sellResultText(int result);
    static std::string saveResultText(int result);

    int pendingChooser = 0;
    // The locked cards when the lock chooser opened, in list order; as many
    // as the list holds.
    std::vector<int> lockedBefore;
    int warehouseError = 0;
    int builtPage = -1;
    int pageCount = 1;

private:
    MSG_CARDINFO_LIST* cardList() const;
    bool isListed(const MSG_CARDINFO_RESPONSE& card);
    void buildPage() override;
    // The sale or lock chooser too.
    bool isCovered() const override;
    void addCard(int index, int k);
    void removeCards();
    void markLock(int index, bool locked);
    void openChooser(int mode);
    void sell();
    void handleReply(std::unique_ptr<MSG_HEAD> reply);
    void refuse(const std::string& text, int result);
    void backToHub();

    WarehouseFrame* frame = nullptr;  // the line-up frame; not owned
    std::vector<int> order;
    // The sets the requests out carry, read again by their replies.
    std::vector<int> sentLock;
    bool entered = false;
};
