#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Types.h"
#include "sprite/Sprite.h"

struct MSG_GAMECARD_INFO;
struct MSG_GAMEINFO_RESPONSE;
class EditorSprite;
class GameClass;

// One player on court: a card face that runs the active list of its script
// as one timed sequence per possession. Movement, depth sorting, turning and
// the card flip live here; the single actions (shots, passes, steals...)
// are called from the sequence by name.
class PlayerSprite : public engine::Sprite {
public:
    static constexpr int kTagFace = 70000;
    static constexpr int kTagNewFace = 70001;
    static constexpr int kTagBall = 1000;
    static constexpr int kTagSteps = 123456;
    static constexpr int kTagBadge = 1000000;
    static constexpr int kTagSparkle = 654321;
    static constexpr int kTagMove = 2005;
    static constexpr int kTagTurn = 2006;
    static constexpr int kTeamPlayerBase = 100000;

    // Hold states of the ball (iBallState).
    enum BallState { kNoBall = 0, kReleased = 1, kDribbling = 2, kHeldLow = 3, kHeldHigh = 4, kHeldSide = 5 };

    // What one step of a possession's sequence calls before its wait (Wait:
    // nothing, only the wait).
    enum class StepCall {
        Wait, MoveByPoint, AddActionStep, PassByOrder, MoveToSendPoint, AddBasket, SendBallPass, Steal, ActionByOrder
    };
    struct TimedStep {
        StepCall call;
        float wait;
    };
    // Where a pass lands for the builder: the screen way point `leg` of the
    // script of the player with that tag; false when there is none.
    using TargetPoint = std::function<bool(int playerTag, int leg, engine::Vec2& point)>;

    // Full court (5 a side, dunks end 180 below the rim) and half court.
    static PlayerSprite* createWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host);
    static PlayerSprite* createThreeWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host);
    // A player from a picture (the action test scene, the tactics editor).
    static PlayerSprite* spriteWithFile(const std::string& file);
    bool initWithMsg(const MSG_GAMECARD_INFO& card, bool host);
    const char* describe() const override { return "PlayerSprite"; }

    // A new card face: the quality frame with the portrait (or the career
    // figure) on it; null when the frame picture is missing.
    engine::Node* createCard(const MSG_GAMECARD_INFO& card);

    // The length the step list reserves for an action code (0 for codes
    // that take none).
    static float getActionTime(int code);

    // The length each action code takes, as getActionTime answers it.
    using ActionTimes = float (*)(int code);
    // The timed steps of a script's active list; shortens script.fTimes in
    // place so that every leg ends exactly on its duration. `actionTimes`
    // spaces the actions (a player drawn otherwise times them otherwise).
    static std::vector<TimedStep> buildStepList(EditorSprite& script, const TargetPoint& targetPoint,
                                                ActionTimes actionTimes = &PlayerSprite::getActionTime);

    // The scene this player plays in; set by the scene right after creation.
    void setGame(GameClass* game) { pGame = game; }
    void setScript(EditorSprite* script) { pScript = script; }
    EditorSprite* getScript() const { return pScript; }

    virtual void startMoveOther(MSG_GAMEINFO_RESPONSE* record);
    virtual void doNormalMove();
    virtual void doTurnPlayer(const MSG_GAMECARD_INFO& card);
    virtual engine::Vec2 getLocationByState(int state) const;
    engine::Vec2 getShootPoint() const;
    virtual void doMove(int code, const engine::Vec2& point, float secondsPerPoint);
    void doMove(int code, const engine::Vec2& point);
    // Seconds per point of a move code (2001, 2002, 2005); 0 for the others.
    static float getMoveSpeed(int code);

    // The tactics editor's direct playback of the script's file codes.
    void startMove();
    void moveByPoint();
    void doActionByOrder();
    void doPassByOrder();

    // Steps of the possession's sequence.
    virtual void moveByPointOther();
    void moveToSendPoint();
    void addBasket();
    void addActionStep();
    void doActionByOrderOther();
    void doPassByOrderOther();
    virtual void doSendBallPass();
    virtual void doSteal();

    // The single actions. Only the ball carrier acts, apart from the
    // contest (3030). A possession reports its end to the scene from here:
    // chgAttackTeam at the end of every shot motion (the scene acts on made
    // baskets only), reboundCaught once a rebound is caught,
    // chgAttackTeamByOther after a block or a steal. Who has the ball and
    // who attacks next is the scene's, from the record.
    virtual void doAction(int code);
    void doAction();
    void doActionByNShoot1();
    // A pass of kind 100, 101 or 102 that lands at `point` (scene space)
    // after `seconds`; answers the flight time.
    virtual float doPassByTime(int code, PlayerSprite* target, const engine::Vec2& point, float seconds);
    float doPass(int code, PlayerSprite* target, const engine::Vec2& point);
    float doPass(int code, PlayerSprite* target);
    // Catch: the ball becomes this player's at the hold point of iBallState.
    void addBasket(engine::Node* ball);
    virtual void doRebound();
    virtual void doGetRebound(engine::Node* ball);
    virtual void doCloseOver();
    void checkAttackBefore();
    bool addSkillEffect(int trigger, int ignored = 0);
    void doReset();
    void blowFly();
    void blowFlyPower();
    void doSteal(PlayerSprite* /*victim*/) {}
    void playerTurn() {}

    // The release of a shot; nothing without a ball.
    virtual void doShoot();
    virtual void dunkChgOrder();
    void addPhantom();
    void cushion();

    // The ball this player holds, or null.
    engine::Node* heldBall() const { return getChildByTag(kTagBall); }
    // Index of this player in attacking-index space (0-4 attackers).
    int attackIndex() const;

    void draw() override;

    // The calls of the single actions this player was asked for, in order
    // ("doSteal", "doActionByOrderOther 3029", ...).
    const std::vector<std::string>& recordedCalls() const { return calls_; }

    int iActionCode = 0;
    int iBallState = kNoBall;
    bool bStandDunk = false;
    int iNowDirection = 1;
    int iCourt = 0;
    int iTeamSize = 5;
    int iDunkHeight = 180;
    EditorSprite* pScript = nullptr;  // a scene child; the scene keeps it
    int iLeg = 0;
    int iStep = 0;
    int iDelayIdx = 0;
    int iTargetIdx = 0;
    MSG_GAMEINFO_RESPONSE* pRecord = nullptr;  // points into the scene's report
    bool bDrift = false;
    bool bTurned = false;
    GameClass* pGame = nullptr;
    bool bHost = false;
    bool bFaceSwapped = false;

protected:
    // How a released shot travels; the armature player changes a few of
    // these to fit his animations.
    struct ShotFlight {
        float blockDelay = 0.05f;   // from the release to the blocker's reaction
        float layupLead = 60;       // the first control point's x beyond the start, towards the direction
        float layupRimLead = 0;     // the second control point's x beyond the target, towards the direction
        bool dunkDropsIn = false;   // a dunk that is not missed drops through the rim at once
        float halfCourtRimGap = 10; // on the half court, the ball's depth behind the rim line as it drops
    };
    virtual ShotFlight shotFlight(int /*code*/) const { return {}; }
    // The ball of a shot of `code` just handed to the scene (scene space).
    virtual void placeReleasedBall(int code, engine::Node* ball);
    // What an action code does once doAction has stopped the last one and
    // run the skill checks of the shots.
    virtual void performAction(int code);
    // The table that spaces this player's actions in his possession steps.
    virtual ActionTimes actionTimes() const { return &PlayerSprite::getActionTime; }
    // How long the running logic's turns take.
    virtual float turnSeconds() const;

    void record(const std::string& call);
    float readyShoot(int code);
    void endOfShot();
    void showSkillCascadeForDefence(bool block);
    // The ball moved from its holder (or wherever it is) to the scene at its
    // world position, above everyone; null when there is no scene or ball.
    engine::Node* looseBall(engine::Node* ball, int z);
    engine::Node* findBall() const;
    void floatText(const char* text);

    // The portrait on a card frame (the stock one when the player's is
    // missing), mirrored for a player facing the other way; for the second
    // team, the club kit picture `clothes_<kit>.png` over it when it exists.
    void addPortrait(engine::Sprite* frame, int resid, int kit, bool mirrored) const;

private:
    bool initWith(const MSG_GAMECARD_INFO& card, int direction, bool host, bool halfCourt);
    bool isDefending() const;
    bool holdsBall() const;
    // The shots and their parts.
    void playShot(int code);
    void playDunk(int code, float gather);
    void playSwing(float after);
    // The first of the triggers whose skill shows; 0 when none did.
    int showFirstSkill(std::initializer_list<int> triggers);
    void chgOrder();
    void checkTurnOn();
    engine::Action* turnAction() const;

    std::vector<std::string> calls_;
    engine::Node* oldFace_ = nullptr;  // a child during a flip; the node owns it
};
