#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modes/CCAllPlayerDelegate.h"
#include "modes/CCTeamSpriteDelegate.h"
#include "modes/MainGamePollingUi.h"
#include "net/records/HomeRecords.h"
#include "node/Layer.h"
#include "platform/Value.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/CCSortDelegate.h"
#include "public/toolkit/DialogListener.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class Scene;
class TextLabel;
}
class CCMutableData;
class MyMenuItem;
class PrizeSprite;
class TeamSprite;

// The challenge map: 300 computer clubs in ten tiers of 30, one tier at a
// time on a strip of 33 pages (30 club cards and 3 star chests). From here
// the user asks for a club's match, claims chests, refills energy with
// diamonds and runs automatic matches against clubs beaten with three stars.
// The server decides every outcome; the map keeps the club progress and the
// chest records of GameApp in step with what it was told.
class MainGameScene : public engine::Layer,
                      public MyScrollTool,
                      public CCSortDelegate,
                      public CCDialogDelegate,
                      public CCAllPlayerDelegate,
                      public CCTeamSpriteDelegate {
public:
    static constexpr int kPages = 33;
    static constexpr int kClubsPerTier = 30;
    static constexpr int kTiers = 10;
    static constexpr int kClubs = 300;
    static constexpr int kTeamIdBase = 1000000;

    static constexpr int kRequestTeamList = 41001;
    static constexpr int kRequestActivity = 52000;
    static constexpr int kRequestMatch = 41000;
    static constexpr int kRequestGuideMatch = 12000;  // + the guide step
    static constexpr int kRequestClaim = 52001;
    static constexpr int kRequestRefill = 50004;
    static constexpr int kRequestAutoMatch = 41002;
    static constexpr int kRequestBuyAuto = 11006;

    // Tags of the screen.
    static constexpr int kTagStrip = 3001;
    static constexpr int kTagMenu = 1005;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagChallenge = 1001;
    static constexpr int kTagPageLabel = 1002;
    static constexpr int kTagDifficulty = 1004;
    static constexpr int kTagAutoCount = 1011;
    static constexpr int kTagClaim = 1012;
    static constexpr int kTagLeftArrow = 1013;
    static constexpr int kTagRightArrow = 1014;
    static constexpr int kTagAutoPlus = 1015;
    static constexpr int kTagAutoCountButton = 1016;
    static constexpr int kTagBuyPrompt = 1017;
    static constexpr int kTagBuyAutoLayer = 9998;
    static constexpr int kTagFirstChest = 15000;
    static constexpr int kTagFirstTeam = 10000;
    static constexpr int kTagGuideArrow = 654322;
    static constexpr int kTagPower = 1020;

    static engine::Scene* scene();
    static MainGameScene* create();
    bool init() override;
    const char* describe() const override { return "MainGameScene"; }
    ~MainGameScene() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The per-frame reply poll.
    void update(float dt) override;

    // The interfaces it keeps, in their order.
    void doTouchSprite(engine::Node* cell) override;
    void doChoseSort(int difficulty) override;
    void closeDialog(int value, int tag) override;
    void beginAllPlayer(int count) override;
    void addDrink() override;
    void showAllPlayer() override;

    void getTeamList();
    void getAchieveStatus();
    void getGameList();
    void setSortModel();
    void sortList();
    void getPrize();
    void updateEnergy(float dt);
    void setAutoCountShow();
    void showBuyAutoCountLayer();
    void doMenu(engine::RefCounted* sender);

    // Paging.
    static int getPageByTeamIndex(int index);
    static int getTeamIndexByPage(int page);
    // The strip offset that centres a page, for a strip `width` wide.
    static int offsetForPage(int page, int width);
    void doScroll();
    void doScrollEnd(float dt);
    void changeBtnShow();
    void doScrollOne(float dt);
    void doHidScrollBtn(float dt);
    void setBtnVisible();
    void showHelp();

    // What closing an error dialog does before the map goes home: nothing,
    // drop the club and chest records, or drop the role record. The hub
    // then fetches what was dropped.
    enum class ErrorReaction { None, DropClubRecords, DropRoleRecord };
    // The reaction a refusal code of 41000, 41002 or 52001 calls for.
    static ErrorReaction reactionForCode(int code);

    // The chest pages of the strip, in chest order: the segment chests of
    // clubs 1-10 and 11-20, then the tier's full chest.
    static constexpr int kChestPages[] = {10, 21, 32};
    static constexpr int kFullChest = 2;
    // The chest on a page (0-2), or -1 for a club page.
    static int chestOnPage(int page);

    // What the map shows and waits for, as a test or a caller sees it.
    struct Shown {
        int difficulty = 0;
        int page = 0;
        int teamIndex = 0;  // club index of the centred page, -1 on a chest page
        bool detailsOpen = false;
        bool matchStarted = false;
        bool matchPending = false;
        bool autoPending = false;
        int guideSub = 0;  // 1 once the guided card's panel was opened
        ErrorReaction reaction = ErrorReaction::None;
    };
    Shown shown() const;

private:
    friend class MainGamePollingUi;

    void buildScreen();
    engine::Node* strip() const;
    void captionDifficulty();
    void takeEntries();
    void showToast(const char* text, int z);
    void send(std::unique_ptr<CCMutableData> request, int waitZ);
    std::unique_ptr<CCMutableData> newRequest(int id);
    void goHome();
    void openEnergyRefill();
    void challenge();
    void claimChest();
    void startRefill();
    void centreOffset(int page, bool animated);
    void setPageLabel();
    int openedCount() const;
    int centredTeam() const;
    void onMatchReply(std::unique_ptr<MSG_HEAD> reply);
    void onAutoMatchReply(std::unique_ptr<MSG_HEAD> reply);
    void onBuyAutoReply(std::unique_ptr<MSG_HEAD> reply);
    void onClaimReply(std::unique_ptr<MSG_HEAD> reply);
    void onRefillReply(std::unique_ptr<MSG_HEAD> reply);
    void showTitles(const std::string& text);

    void refuse(ErrorReaction reaction, const std::string& text);
    void applyErrorReaction();
    void buyAutoMatches();
    // A lost connection while a match was asked for: true when the map said
    // so itself (the match may have been played on the server).
    bool reportMatchLost(engine::Node* screen, int z);
    PrizeSprite* centredChest() const;
    void hideStripFocus();

    ErrorReaction errorReaction = ErrorReaction::None;
    int iDifficulty = 0;
    int iPrePage = 0;
    int iTeamIndex = 0;  // club index of the centred page, -1 on a chest page
    bool bDetailsOpen = false;
    bool bMatchStarted = false;
    bool bMatchPending = false;
    bool bAutoPending = false;
    bool bArrowScrolling = false;
    int iArrowDirection = 0;
    int iGuideSub = 0;
    int iAutoCap = 0;
    int iBuyCount = 0;
    int iAutoMatchCount = 0;  // matches asked for by the pending 41002
    int iAutoTeam = 0;        // the club the pending 41002 plays

    // The dialogs' listeners: the error dialogs, the "buy more?" prompt and
    // the quantity dialog. The energy refill dialog answers closeDialog.
    DialogListener errorListener{[this](int) { applyErrorReaction(); }};
    DialogListener buyPromptListener{[this](int button) {
        if (button == 0) showBuyAutoCountLayer();
        else applyErrorReaction();
    }};
    DialogListener buyAutoListener{[this](int) { buyAutoMatches(); }};

    // What the layer built and updates (children, not owned).
    engine::TextLabel* pageLabel = nullptr;
    engine::TextLabel* autoCountLabel = nullptr;
    MyMenuItem* difficultyButton = nullptr;
    engine::Node* challengeButton = nullptr;
    engine::Node* claimButton = nullptr;
    engine::Node* autoPlusButton = nullptr;
    engine::Node* leftArrow = nullptr;
    engine::Node* rightArrow = nullptr;
    // The tier on the strip: its cards by club index and its chests.
    std::vector<TeamSprite*> cards;
    PrizeSprite* chests[3] = {nullptr, nullptr, nullptr};

    MainGamePollingUi pollingUi{*this};
    // Entries 0 and 7 of the cached activity record, copied: a successful
    // claim writes its bit here and copies both back into the cache.
    MSG_ACTIVITY_INFOITEM entry0;
    MSG_ACTIVITY_INFOITEM entry7;
    bool hasEntry0 = false;
    bool hasEntry7 = false;
    engine::Value chestList;  // the chest dictionaries of "Achievement.plist"
    int matchTeam = 0;         // the club the pending match request plays
};
