#pragma once

#include <memory>
#include <string>
#include <vector>

#include "public/cards/CardWall.h"
#include "public/toolkit/CCSortDelegate.h"
#include "trainer/TrainerTab.h"

// Tab 5 of the trainer hub: the wall of all the club's trainer cards,
// fourteen to a page on two rows, the head coach first, with the quality
// and colour filter, a detail view on tap, selling (23004) and locking
// (21003, always the whole new locked set).
class TrainerStoreLayer : public TrainerTab, public CCSortDelegate {
public:
    static constexpr int kTagSort = 1001;
    static constexpr int kTagMenu = 1002;
    static constexpr int kTagCount = 1003;
    static constexpr int kTagSell = 1004;
    static constexpr int kTagLock = 1005;
    static constexpr int kTagWall = 3001;
    static constexpr int kTagPageText = kTagPageCount;
    static constexpr int kTagCard = 10000;  // + list index
    static constexpr int kTagLockMark = 40000;
    static constexpr int kPageWidth = CardWall::kPageWidth;
    static constexpr int kCardsPerPage = CardWall::kCardsPerPage;
    static constexpr int kCardsPerRow = CardWall::kCardsPerRow;
    static constexpr int kBuiltReach = CardWall::kBuiltReach;
    static constexpr int kRequestSell = 23004;
    static constexpr int kRequestLock = 21003;

    // The refusal texts of 23004, code n at n - 1.
    static const std::vector<const char*>& errorTable();
    // The confirm a sale of these trainers asks.
    static std::string sellConfirmText(const MSG_CARDINFO_LIST* list, const std::vector<int>& chosen);

    static TrainerStoreLayer* create();
    bool init() override;
    const char* describe() const override { return "TrainerStoreLayer"; }
    void onEnter() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void doMenu(engine::RefCounted* sender) override;
    void doChoseSort(int index) override;
    void doChoseSortArr() override;
    void doTouchSprite(engine::Node* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void chgScrollPoint() override;
    void doChoseExp() override;
    void closeDialog(int cancelled, int tag) override;

    void showCard();
    void sortList();
    void doLock();
    // The list indices listed on the wall, in wall order.
    std::vector<int> listedIndices();
    const std::vector<int>& lockedBefore() const { return m_lockedBefore; }

protected:
    std::vector<int> awaitedIds() const override { return {kRequestTrainers, kRequestSell, kRequestLock}; }
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    void emptyWall();
    void addCard(int index, int k);
    void markLock(int index, bool locked);
    void openPicker(int mode);
    void sell();
    void updateCount(int listed);

    std::vector<int> m_order;  // list indices, ascending: the wall reads it from the end
    std::vector<int> m_lockedBefore;
    std::vector<int> m_sentLock;
    int iShownPage = -1;
};
