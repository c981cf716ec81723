#pragma once

#include "career/CareerLinePickOwner.h"
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "base/Retained.h"
#include "base/Types.h"
#include "career/CareerGuideOwner.h"
#include "home/RechargeOpener.h"
#include "node/Layer.h"
#include "public/cards/CareerHubDelegate.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class Menu;
class Node;
class Scene;
class ScrollView;
}  // namespace engine

class GameApp;
struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;

// The home screen of career mode, the counterpart of the normal home hub:
// the career player on his pedestal, his top bar (name, level, experience,
// lineup power, logo, money, grade and position), the four other slots of
// the career lineup, the career match button with its mode wheel and the
// bottom bar. On entering it loads, one request at a time, the career
// records GameApp lacks and refreshes experience, mail and the server clock
// when they are due. Every way out goes through the router (or a panel over
// the hub), so each return builds a new hub.
//
// Render thread only: entering, the reply pump (update), touches.
class HomeCareerScene : public engine::Layer,
                        public MyScrollTool,
                        public CareerHubDelegate,
                        public CareerLinePickOwner,
                        public RechargeOpener,
                        public CareerGuideOwner {
public:
    // ---- Tags other code and the tests rely on ----
    static constexpr int kTag = 9999999;  // the hub layer in its scene
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagWheel = 4000;
    static constexpr int kTagBar = 4100;
    static constexpr int kTagTopBar = 3000;
    static constexpr int kTagName = 3001;
    static constexpr int kTagLevel = 3002;
    static constexpr int kTagPower = 3003;
    static constexpr int kTagGold = 3004;
    static constexpr int kTagDiamonds = 3005;
    static constexpr int kTagExpBar = 3006;
    static constexpr int kTagFigure = 3007;
    static constexpr int kTagBadge = 3008;
    static constexpr int kTagPedestal = 3009;
    static constexpr int kTagMatchDot = 3010;
    static constexpr int kTagBadgeDot = 3100;   // on a button
    static constexpr int kTagBadgeWord = 3101;
    static constexpr int kTagSlotBase = 3200;  // + position 1-5
    static constexpr int kTagSlotCard = 3300;
    static constexpr int kTagSlotName = 3301;
    static constexpr int kTagSlotPower = 3302;
    static constexpr int kTagSlotPosition = 3303;
    static constexpr int kTagSlotDot = 3304;     // on the slot's card
    static constexpr int kTagCooldownBase = 3400;  // + index 0-3
    static constexpr int kTagCooldownText = 3411;  // on a cool-down bar
    static constexpr int kTagRedPoint = 3012;      // a red dot on a button
    static constexpr int kTagArrow = 10000;
    static constexpr int kTagRechargePanel = 10000;
    static constexpr int kTagGuideMessage = 654321;
    // Inside the top bar and on button 2001.
    static constexpr int kTagGradeBar = 1;
    static constexpr int kTagGradeLabel = 2;
    static constexpr int kTagPositionPlate = 3;
    static constexpr int kTagPositionLabel = 4;
    static constexpr int kTagGoldIcon = 5;
    static constexpr int kTagDiamondIcon = 6;
    static constexpr int kTagRechargeMenu = 1;  // on the diamond icon
    static constexpr int kTagLogo = 101;
    static constexpr int kTagVip = 102;
    // Captions.
    static constexpr int kTagCareerMatchCaption = 1106;
    static constexpr int kTagMatchCaption = 1107;
    static constexpr int kTagNormalModeCaption = 1111;
    // The match button's turn; the wheel does nothing while it runs.
    static constexpr int kTagTurnAction = 123;

    // Buttons (each the router code it opens, where it opens one).
    static constexpr int kStore = 1003, kEvent = 1004, kMore = 1005, kMail = 1008, kRecharge = 1016;
    static constexpr int kNormalMode = 1026, kSignIn = 1028, kPlayerInfo = 2001;
    static constexpr int kCareerMatch = 2101, kMatch = 2102, kOneOnOne = 2103, kTrainingMatch = 2104;
    static constexpr int kNational = 2105;
    static constexpr int kBag = 2201, kFoster = 2202, kCardLibrary = 2203, kWizard = 2300;
    static constexpr int kGuideButton = 10001;

    // Requests.
    static constexpr int kValidateRequest = 55030;
    static constexpr int kRoleRequest = 11000;
    static constexpr int kCareerPlayerRequest = 20018;
    static constexpr int kExpRequest = 55015;
    static constexpr int kAllCardsRequest = 20000;
    static constexpr int kCareerCardsRequest = 55036;
    static constexpr int kBuffRequest = 54000;
    static constexpr int kMailRequest = 32000;
    static constexpr int kServerTimeRequest = 51048;
    static constexpr int kSkillEndRequest = 55009;
    static constexpr int kTrainingEndRequest = 55012;
    static constexpr int kCooldowns = 4;  // three skill queues, then special training
    static constexpr int kTutorialStep9 = 9;
    static constexpr int kTutorialLevel = 20;

    static constexpr int kRefreshGate = 300;  // seconds between experience refreshes, and mail checks
    static constexpr int kZWaitLayer = 3;
    static constexpr int kZOverlay = 5;
    static constexpr int kZSlotPicker = 10;
    static constexpr float kWheelStep = 0.125f;
    static constexpr int kWheelButtons = 3;
    static constexpr float kButtonPitch = 90;
    // The script screens read which foster tab to open from here.
    static constexpr int kFosterTutorial = 0;
    static constexpr int kFosterSkills = 1;
    static constexpr int kFosterTraining = 3;
    // Who opened a recharge panel, as the panel records it.
    static constexpr int kRechargeOpenerKind = 3;

    static engine::Scene* scene();
    static HomeCareerScene* create();

    // While the career guide step is below 9 (GameApp::getBool(22)).
    static bool showHelping(GameApp* app);

    // The career lineup slot picker for a slot's position, in a mode, filled
    // in by the career screens at start-up. Unset: the hub logs and stays
    // blocked until changeLineBack.
    using SlotPickerFactory = std::function<engine::Node*(int position, int mode)>;
    static void setSlotPicker(SlotPickerFactory factory);

    HomeCareerScene();
    ~HomeCareerScene() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    const char* describe() const override { return "HomeCareerScene"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // MyScrollTool: the hub has no pages.
    void chgScrollPoint() override {}
    // CareerHubDelegate.
    void showChooseLine() override;
    void showCareerPlayer() override;
    // RechargeOpener.
    void updateMoney() override;
    int openerKind() const override { return kRechargeOpenerKind; }

    // The slot picker reports back: a card when one was chosen.
    void changeLineBack(MSG_CARDINFO_RESPONSE* card, int position) override;
    // Removes the return-to-team guide's button 10001 from the main menu.
    void hidCareerGuide() override;

    // ---- Buttons and the wheel ----
    void doMenu(engine::RefCounted* sender);
    void showGame();
    // The wheel has opened.
    void showGameEnd();

    // ---- Panels ----
    void showLineInfo();

    // ---- Cool-downs, badges, sign-in, tutorial and red dots ----
    void showCD();
    void showUnRead();
    void showActivityStatus();
    void showSignLayer();
    void showHelp();
    void showRedPoint();
    // The 1 s step of the cool-downs.
    void runningCD(float dt);
    // The report of an ended cool-down: 0 a skill queue (55009), 1 special training (55012).
    void sendCDEnd(int kind);

    // Whether the career tutorial runs now: guide step below 9, or step 9
    // from career level 20.
    bool tutorialActive() const;
    bool wheelOpen() const;
    engine::Node* wheelContent() const;
    engine::Node* barContent() const;
    engine::Menu* mainMenu() const { return m_menu; }

    // State the behaviour turns on (tests read it).
    bool blocked = false;
    int selectedSlot = 0;
    int ownPosition = 0;
    std::array<int, 5> lineCards{};  // by position 1-5: index into allCareerCardList, -1 none
    std::array<int, 5> bestCards{};
    int helpSubStep = -1;
    // The event badge's reasons, and the one shown (0 reward, 1 limited, 2 new).
    bool actReward = false;
    bool actLimited = false;
    bool actNew = false;
    int badgeKind = 0;
    // Cool-downs: display order, remaining seconds (-1 none), and what waits
    // to be reported.
    std::array<int, kCooldowns> cdOrder{{0, 1, 2, 3}};
    std::array<int, kCooldowns> cdRemaining{{-1, -1, -1, -1}};
    bool skillEnded = false;
    bool trainingEnded = false;
    bool reportInFlight = false;
    float barViewWidth = 0;
    float barWidth = 0;
    float wheelViewWidth = 0;
    float wheelWidth = 0;
    engine::Vec2 wheelStart;

private:
    // Load chain: the first step from `step` on that applies sends its
    // request and stops; its reply continues from the next step.
    void runChain(int step);
    bool expDue();
    bool mailDue();
    void showWaitLayer();
    void sendKeyOnly(int id);
    void sendWithWord(int id, uint32_t word);
    void handleReply(std::unique_ptr<MSG_HEAD> reply);
    void onExpRefresh(const MSG_HEAD& reply);
    void onServerTime(const MSG_HEAD& reply);
    // Button step 1: asks for the first missing record; false when none is.
    bool requestMissing();

    // Views.
    void buildStaticViews();
    void buildPanel();
    void buildTopBar();
    void buildGradeAndPosition();
    void buildMatchButton();
    void buildWheelButtons();
    void buildBottomBar();

    // Buttons.
    bool guideAllows(int tag) const;
    bool inCareer() const;
    void toast(const char* text);
    void jump(int code);
    void wheelTo(bool open);
    void pressFirstHit(engine::Node* content, const engine::Vec2& point);
    // The return-to-team guide over the hub.
    void openCareerGuide();
    // Cool-downs, badges, tutorial.
    void writeCooldown(int index);
    void reportEndedCooldowns();
    void onCooldownReport(const MSG_HEAD& reply);
    void startBadge();
    void runBadge();
    engine::Vec2 buttonPoint(int tag) const;
    void placeArrow(engine::Node* parent, const engine::Vec2& at, int z, bool upsideDown);

    static SlotPickerFactory& slotPickerRef();

    GameApp* app = nullptr;
    engine::Menu* m_menu = nullptr;         // children of the hub, not owned
    engine::ScrollView* m_wheel = nullptr;
    engine::ScrollView* m_bar = nullptr;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_wheelOffsetAtTouch;
    // The tutorial arrow this hub placed (tag 10000 is also the recharge panel's).
    engine::Retained<engine::Node> m_arrow;
    bool badgeRunning = false;
    bool routedAway = false;  // the router has the next scene: no more requests
};
