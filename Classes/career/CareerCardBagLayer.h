#pragma once

#include <memory>
#include <string>
#include <vector>

#include "public/cards/CardListLayer.h"
#include "public/cards/CardWall.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
class CareerCardBagOwner;
class GameApp;

// The career card library's content: every career card in a paged grid
// (lineup cards first), a filter, the card detail on a tap, selling (55037)
// and locking (55038) through the material picker. The list is GameApp's
// career card list: a sale drops and fetches it again, a lock patches it.
class CareerCardBagLayer : public CardListLayer, public PlayerExpSelectDelegate, public CCDialogDelegate {
public:
    static constexpr int kRequestCareerCards = 55036;
    static constexpr int kRequestSell = 55037;
    static constexpr int kRequestLock = 55038;
    static constexpr int kPageWidth = CardWall::kPageWidth;
    static constexpr int kCellsPerPage = CardWall::kCardsPerPage;
    static constexpr int kCellsPerRow = CardWall::kCardsPerRow;
    static constexpr int kWindow = CardWall::kBuiltReach;

    static constexpr int kTagMenu = 2000;
    static constexpr int kTagSell = 2001;
    static constexpr int kTagLock = 2002;
    static constexpr int kTagSort = 1001;
    static constexpr int kTagCount = 1003;
    static constexpr int kTagPicker = 9999;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = kTagPageCount;
    static constexpr int kTagCell = 10000;
    static constexpr int kTagLockIcon = 30000;
    static constexpr int kPickerSale = 2001;
    static constexpr int kPickerLock = 2002;

    static CareerCardBagLayer* create();
    bool init() override;
    const char* describe() const override { return "CareerCardBagLayer"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void doChoseSort(int index) override;
    void doChoseSortArr() override;
    void doTouchSprite(engine::Node* cell) override;
    void doChoseExp() override;
    void closeDialog(int button, int tag) override;

    void getCardList();
    void showCard();
    void sortList();
    void doMenu(engine::RefCounted* sender);
    void doLockCard();

    // The list indices in screen order (the sorted table read from its end,
    // through the filter).
    std::vector<int> visibleIndices();
    int keptSaleError() const { return iSaleError; }

    // The sale's confirmation for the chosen cards: the first warning that
    // applies, else the plain question.
    static std::string saleWarning(const std::vector<const MSG_CARDINFO_RESPONSE*>& chosen);

private:
    int cardCount() const;
    MSG_CARDINFO_RESPONSE* cardAt(int index) const;
    CareerCardBagOwner* frame() const;
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void onSold(int result, uint32_t gold, const std::string& titles);
    void onLocked(int result);
    void openPicker(int kind);
    void buildPage() override;
    // The sale or lock picker too.
    bool isCovered() const override;
    void addCell(int index, int place);
    void toast(const std::string& text);
    void message(const std::string& text);
    std::vector<uint32_t> chosenIds() const;

    GameApp* app = nullptr;
    std::vector<int> order;        // sized to the list
    std::vector<int> lockedAtOpen;  // the locked cards when the lock picker opened
    int pickerKind = 0;
    int builtPage = -1;
    int iSaleError = 0;
    bool filterActive = false;
};
