#pragma once

#include <memory>
#include <string>
#include <vector>

#include "public/cards/CardListLayer.h"
#include "public/cards/PickerPage.h"
#include "public/toolkit/CCDialogDelegate.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
class CareerLinePickOwner;
class GameApp;
class PlayerCardItem;

// The paged card list of the career lineup slot picker: the career cards
// that can play the slot, strongest first, four to a page, with a flip to
// the card backs. In hub mode "确定" saves the pick into the slot (55014)
// and tells the hub; in wizard mode it hands the card id to the wizard and
// sends nothing. The list is GameApp's career card list; the picker only
// points in and patches the saved slot in place.
class CareerChooseLineLayer : public CardListLayer, public CCDialogDelegate {
public:
    static constexpr int kRequestCareerCards = 55036;
    static constexpr int kRequestSaveSlot = 55014;
    static constexpr int kPageWidth = 800;
    static constexpr int kCardsPerPage = 4;

    static constexpr int kTagMenu = 1000;
    static constexpr int kTagConfirm = 1001;
    static constexpr int kTagSort = 1002;
    static constexpr int kTagTurn = 1003;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagHighlight = 3000;
    static constexpr int kTagPageLabel = kTagPageCount;
    static constexpr int kTagFace = 10000;
    static constexpr int kTagBack = 30000;
    static constexpr int kTagFrame = 40000;
    static constexpr int kTagArrow = 50000;
    static constexpr int kTagTurnSequence = 2000;

    // Null for a slot outside 1-5.
    static CareerChooseLineLayer* createWithPos(int slot, int mode);
    bool initWithPos(int slot, int mode);
    const char* describe() const override { return "CareerChooseLineLayer"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void doTouchSprite(engine::Node* cell) override;
    void doChoseSort(int index) override;
    void doChoseSortArr() override;
    void closeDialog(int button, int tag) override;

    void sortList();
    void showList();
    void doTurnCard(float seconds);
    void doMenu(engine::RefCounted* sender);
    void doChangeLine();
    void closeOK();

    // The list indices offered, strongest first (what the pages show).
    std::vector<int> candidates();
    int chosenIndex() const { return iChooseIndex; }
    int currentIndex() const { return iCurrentIndex; }
    bool flipRunning() const { return pageFaces.isTurning(); }
    int flipState() const { return pageFaces.turnState(); }
    int pageCount() const { return iPageNum; }

    // Whether a career card may fill a slot (1-5): not donated, no team
    // wildcard, not in the lineup of either mode, and one of its positions
    // the slot or its substitute (slot + 5).
    static bool canPlaySlot(const MSG_CARDINFO_RESPONSE& card, int slot);

private:
    int cardCount() const;
    MSG_CARDINFO_RESPONSE* cardAt(int index) const;
    CareerLinePickOwner* owner() const;
    void requestList();
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void onSaved(int result);
    void buildPage() override;
    bool isLeaving() const override { return leaving; }
    void addCard(int index, int k);
    void removeCard(int index);
    void toast(const std::string& text);
    void message(const std::string& text);
    void slideAway();

    GameApp* app = nullptr;
    int builtPage = -1;
    int slot = 1;
    int mode = 0;
    MSG_CARDINFO_LIST* cardList = nullptr;  // GameApp's; not owned
    int iChooseIndex = -1;
    int iCurrentIndex = -1;
    int iErrorCode = 0;
    std::vector<int> order;  // sized to the list
    PickerPage pageFaces{kTagBack - kTagFace, 0.55f, kTagTurnSequence};
    bool filterActive = false;
    bool leaving = false;
};
