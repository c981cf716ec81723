#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "home/RechargeOpener.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class Menu;
class Node;
class Scene;
class ScrollView;
class Sprite;
class TextLabel;
}

class GameApp;
struct MSG_HEAD;
struct MSG_HOMEINFO_INFO;

// The home hub of the normal mode: the screen the user lands on after login
// and the one nearly every screen returns to. It owns no server data: it
// asks for the first cached record that is missing (role, career player,
// line-up, trainers), one request per reply, then draws the role panel, the
// lineup pages with the coach page, the menu bar, the mode wheel, the news
// ticker and the badges from the cache. Every way out replaces the scene, so
// each return builds a new hub.
//
// Render thread only: entering, the reply pump (update), touches and the
// two timers.
class HomePageScene : public engine::Layer,
                      public MyScrollTool,
                      public CCDialogDelegate,
                      public RechargeOpener {
public:
    // ---- Tags other code relies on ----
    static constexpr int kTag = 9999999;          // the hub inside its scene
    static constexpr int kTagTopMenu = 9999;
    static constexpr int kTagMenuBar = 8989;
    static constexpr int kTagWheel = 8988;
    static constexpr int kTagPages = 3001;
    static constexpr int kTagTicker = 8888;
    static constexpr int kTagTickerLine = 4000;
    static constexpr int kTagRolePanel = 2099;
    static constexpr int kTagPageTitle = 2001;
    static constexpr int kTagPower = 2004;
    static constexpr int kTagLevel = 2005;
    static constexpr int kTagClubName = 2006;
    static constexpr int kTagExpBar = 2007;
    static constexpr int kTagDiamonds = 2008;
    static constexpr int kTagGold = 2009;
    static constexpr int kTagPositionStrip = 2010;
    static constexpr int kTagCoachStrip = 2011;
    static constexpr int kTagCrossRemind = 2012;
    static constexpr int kTagCrossRemindOther = 2013;
    static constexpr int kTagBadge = 2100;
    static constexpr int kTagBadgeCaption = 2101;
    static constexpr int kTagArrow = 10000;
    static constexpr int kTagGuideMessage = 654321;
    static constexpr int kTagRechargePanel = 10000;
    static constexpr int kTagContent = 1;  // the content node inside each scroll view
    static constexpr int kTagLogo = 101;   // the club logo inside button 1010 (its picture is 1)
    static constexpr int kTagVip = 102;    // the VIP badge inside button 1010
    static constexpr int kTagTitle = 3;    // the title picture inside the role panel

    // Button tags (each is the router code it opens, where it opens one).
    static constexpr int kBag = 1000, kFoster = 1001, kLineup = 1002, kStore = 1003, kEvent = 1004, kMore = 1005;
    static constexpr int kTraining = 1006, kChallenge = 1007, kMail = 1008, kEvent2 = 1009, kClubLogo = 1010;
    static constexpr int kMatch = 1013, kLadder = 1014, kLeague = 1015, kDiamondButton = 1016, kDungeon = 1017;
    static constexpr int kCoach = 1018, kDivision = 1019, kCross = 1020, kLegendary = 1021, kRob = 1022;
    static constexpr int kTitleButton = 1023, kCamp = 1024;
    static constexpr int kTask1 = 2310, kTask2 = 2320, kTask3 = 2330;
    static constexpr int kMatchCaption = 1113;
    // The match button's turn; a toggle is refused while it runs.
    static constexpr int kTagTurnAction = 123;

    // Card views on the lineup pages.
    static constexpr int kTagFirstCard = 10000;
    static constexpr int kTagFirstTrainer = 10100;
    static constexpr int kTagAttackPanel = 20000;
    static constexpr int kTagDefencePanel = 20001;
    static constexpr int kTagFirstMarker = 5000;

    static constexpr int kPageWidth = 875;
    static constexpr int kLineSlots = 10;
    static constexpr float kWheelStep = 0.125f;
    static constexpr int kRefreshGate = 300;  // seconds between mail and news checks

    // Requests.
    static constexpr int kCareerCdRequest = 55030;
    static constexpr int kRoleRequest = 11000;
    static constexpr int kCareerPlayerRequest = 20018;
    static constexpr int kLineupRequest = 11001;
    static constexpr int kTrainerRequest = 23000;
    static constexpr int kMailRequest = 32000;
    static constexpr int kServerTimeRequest = 51048;
    static constexpr int kNewsRequest = 33000;
    static constexpr int kEnergyBuyRequest = 50004;
    static constexpr int kGuideRequest = 12006;

    static engine::Scene* scene();
    static HomePageScene* create();

    // ---- Hooks the screens of other subsystems fill at start-up ----
    // The diamond recharge panel (button 1016), told its opener; the hub tags
    // it kTagRechargePanel and adds it at z 5. Unset: the button opens nothing.
    using RechargeFactory = std::function<engine::Node*(RechargeOpener* opener)>;
    static void setRechargePanel(RechargeFactory factory);
    // The panel's factory, for the career hub as well (empty when unset).
    static const RechargeFactory& rechargePanel() { return rechargeFactoryRef(); }
    // The club profile opened on a tab (button 1023 asks for tab 2, titles).
    using ProfileFactory = std::function<engine::Scene*(int tab)>;
    static void setProfileScene(ProfileFactory factory);

    // ---- The guide services other screens use ----
    // May the stored guide step run at the club's current level?
    static bool showHelping(GameApp* app);
    // Sends the guide advance (12006) with a wait layer on the node; the
    // node's screen handles the reply.
    static void setHelp(engine::Node* node);

    HomePageScene();
    ~HomePageScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* describe() const override { return "HomePageScene"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // MyScrollTool: the hub has no page dots; a card tap opens its detail.
    void chgScrollPoint() override {}
    void doTouchSprite(engine::Node* cell) override;
    // CCDialogDelegate: the energy refill's diamond purchase, and the OK of
    // the purchase's error message.
    void closeDialog(int button, int source) override;
    // RechargeOpener.
    void updateMoney() override;

    // ---- Requests ----
    void updateCareerCD();
    void getRoleInfo();
    void getCareerPlayerInfo();
    void getCardList();
    void getTrainerList();
    void getMailInfo();
    void getServerTime();
    void getHomeInfo();
    bool valMail();
    bool valHomeInfo();
    void SendStartGame();
    void updateEnergy(float dt = 0);

    // ---- Buttons and guide ----
    void doMenu(engine::RefCounted* sender);
    void showHelp();
    void showHelpStep();
    void showGameEnd();

    // ---- Wheel, ticker, badges ----
    void showGame();
    void itemGameCallback();
    void setVisableFalse(engine::Node* node);
    void showNotice(float dt = 0);
    void showUnRead();
    void showActivityStatus();
    void actTagActionCallback();

    // ---- Panels ----
    void showRoleInfo();
    void showLineup();
    void showTrainer();

    // State the behaviour turns on (tests read it).
    int shownCards = 0;
    int lineSlots[kLineSlots] = {};
    GameApp* app = nullptr;
    bool enteredOnce = false;
    int buyEnergyError = 0;
    int noticeIndex = 0;
    int helpPhase = 0;
    bool actReward = false;
    bool actLimited = false;
    bool actNew = false;
    int actKind = 0;
    int wheelSlots = 5;
    float wheelViewWidth = 0;
    float wheelWidth = 0;
    engine::Vec2 wheelStart;
    int barPitch = 90;
    float barViewWidth = 0;
    float barWidth = 0;

    bool wheelOpen() const;
    engine::Node* wheelContent() const;
    engine::Node* barContent() const;
    engine::Node* pagesContent() const;
    engine::Menu* topMenu() const;

    // The ticker's text for a news item, as the row of coloured pieces it
    // shows (the item's source value is normalised in place, as the ticker
    // does).
    struct Piece {
        std::string text;
        engine::Rgb color;
    };
    static std::vector<Piece> newsRow(MSG_HOMEINFO_INFO& item);
    // The strength icons of one tactic value: each icon's number.
    static std::vector<int> strengthIcons(int value);

private:
    // Load chain.
    void sendKeyOnly(int id);
    void showWaitLayer(int z = kZWaitLayer);
    void removeWaitLayer();
    void loadFirstMissing();
    void tailStep(bool withMail, bool fromReply);
    void handleReply(std::unique_ptr<MSG_HEAD> reply);
    void onRoleInfo(std::unique_ptr<MSG_HEAD> reply);
    void onServerTime(std::unique_ptr<MSG_HEAD> reply);
    void onGuideAdvance(std::unique_ptr<MSG_HEAD> reply);
    void onEnergyBought(std::unique_ptr<MSG_HEAD> reply);
    bool recordsMissing();

    // Views.
    void buildStaticViews();
    void buildModeButtons();
    void buildMenuBar();
    void buildMatchButton();
    void addCrossButton();
    void showPageState();
    void addMarkers(int tactic, bool attack);
    void buildTacticPanel(int tag, int tacticId, int level, float x, float y);

    // Buttons.
    bool guideAllows(int tag) const;
    void toast(const char* text, int z = 5);
    void jump(int code);
    engine::Node* findButton(int tag) const;
    engine::Vec2 arrowTarget(int tag, bool inWheel) const;

    void wheelTo(bool open);
    void runBadgeCycle(engine::Node* button);
    void nextActKind();

    static constexpr int kZWaitLayer = 3;
    static RechargeFactory& rechargeFactoryRef();
    static ProfileFactory& profileFactoryRef();

    engine::ScrollView* m_wheel = nullptr;   // children of the hub, not owned
    engine::ScrollView* m_bar = nullptr;
    engine::ScrollView* m_ticker = nullptr;
    engine::Menu* m_topMenu = nullptr;
    engine::Vec2 m_touchStart;
    bool m_pagesTouch = false;
};
