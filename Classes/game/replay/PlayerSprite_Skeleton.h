#pragma once

#include <string>

#include "game/replay/PlayerSprite.h"

namespace engine {
class Armature;
}

// The on-court player drawn as a skeletal armature in his team's kit, with
// his skin tone and head, instead of a card face. He plays a possession as
// the card-faced player does; what differs is the drawing: the squash, tilt
// and hop motions become armature animations chosen by index, with timings
// fitted to them, and the ball is hidden while he holds it. A kit number of
// -1 draws him as a card face (the substitution overlay's cards).
class PlayerSprite_Skeleton : public PlayerSprite {
public:
    static constexpr int kNoKit = -1;
    static constexpr float kFigureWidth = 76;
    static constexpr float kFigureHeight = 119;
    static constexpr float kArmatureX = 35;
    static constexpr const char* kArmatureName = "wanchengban0000001";
    static constexpr const char* kArmatureImage = "wanchengban0.png";
    static constexpr const char* kArmatureSheet = "wanchengban0.plist";
    static constexpr const char* kArmatureConfig = "wanchengban.ExportJson";
    // What the armature is asked to play (the art's animations by index).
    enum Animation {
        kAnimMove = 0, kAnimRunWithBall = 1, kAnimJumpShot = 2, kAnimFadeAway = 3, kAnimLayup = 4,
        kAnimCrossover = 5, kAnimShortMove = 8, kAnimShortDribble = 9, kAnimFloater = 10, kAnimDunk = 11,
        kAnimWindmill = 12, kAnimBlock = 13, kAnimEuroStep = 14, kAnimReverseDunk = 15, kAnimPass = 16,
        kAnimSteal = 17, kAnimContest = 18, kAnimBehindBack = 19, kAnimRebound = 20, kAnimReady = 22,
        kAnimReach = 23, kAnimHighHand = 25
    };
    static constexpr int kKeepAnimation = -1;

    // Full court (5 a side) and half court, as the card-faced creators, with
    // the side's kit number.
    static PlayerSprite_Skeleton* createWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host, int teamKit);
    static PlayerSprite_Skeleton* createThreeWithMsg(const MSG_GAMECARD_INFO& card, int direction, bool host,
                                                     int teamKit);
    bool initWithMsg(const MSG_GAMECARD_INFO& card, bool host);
    const char* describe() const override { return "PlayerSprite_Skeleton"; }

    // The dressed armature of this card (mirrored for direction 1, scaled by
    // build); null while no armature file set can be made.
    engine::Armature* createCardWithArmature(const MSG_GAMECARD_INFO& card);
    // The card face, as the card-faced player's with the big-card career
    // figure and the shirt of the card's model.
    engine::Node* createCard(const MSG_GAMECARD_INFO& card);
    // After a substitution: the new card's armature replaces the figure.
    void doTurnPlayerOther(const MSG_GAMECARD_INFO& card);

    // The figure (tag 70000) when it is an armature, else null.
    engine::Armature* armature() const;
    // A play request on the figure with the engine's defaults; nothing on a
    // card face.
    void playAnimation(int index);
    void doHighHand();
    void doReboundJump(engine::Node* figure);
    // Re-sorts the player by his height on screen.
    void doChgOrderNormal();
    // End of a possession on `game`'s court: every figure's end-of-leg turn
    // is forgotten and his depth follows his height again.
    static void settleCourt(GameClass& game);
    // The end of his last leg: an attacker without the ball stands ready,
    // and a player far out on the court turns to face the play.
    void doMoveEnd();

    // The timing and placement tables of the armature player.
    static float getActionTime(int code);
    engine::Vec2 getLocationByState(int state) const override;

    // The card-faced player's actions, drawn by the armature: the held ball
    // is hidden when an action or a move starts and shown again when it
    // leaves the hands, and each asks for its animation.
    void doAction(int code) override;
    void doMove(int code, const engine::Vec2& point, float secondsPerPoint) override;
    void startMoveOther(MSG_GAMEINFO_RESPONSE* record) override;
    void doNormalMove() override;
    void moveByPointOther() override;
    float doPassByTime(int code, PlayerSprite* target, const engine::Vec2& point, float seconds) override;
    void doSendBallPass() override;
    void doShoot() override;
    void doRebound() override;
    void doGetRebound(engine::Node* ball) override;
    void doCloseOver() override;
    void doSteal() override;
    void dunkChgOrder() override;
    // A card face flips to the new card; an armature is re-dressed.
    void doTurnPlayer(const MSG_GAMECARD_INFO& card) override;
    // Where the ball leaves the hands for a shot of this code, in the
    // shooter's coordinates (`ball`: the ball's own position, for codes
    // without a release point of their own).
    static engine::Vec2 releasePoint(int code, int direction, bool turnedAtEnd, const engine::Vec2& ball);
    // The ball's flight to a rebounder: 0.003 s a point, at least 0.55 s,
    // and on the half court at most 0.65 s.
    static float reboundFlightTime(float distance, bool halfCourt);
    // The depth of a dunker on his way up (window height `windowHeight`).
    static int dunkOrder(int code, float windowHeight);
    // The depth of a player standing at height y.
    static int normalOrder(float y, float windowHeight);
    // The animation a shot or dribble action starts (kKeepAnimation: none).
    static int actionAnimation(int code);
    // The animation of a move: code 2001/2002 by the ball, 2005 (a script
    // leg) also by the possession kind, the leg's length and its index.
    static int moveAnimation(int code, bool withBall, bool quickAttack, float seconds, int leg, bool attacker);

    int iTeamKit = kNoKit;
    bool bTurnedAtEnd = false;

protected:
    void performAction(int code) override;
    ActionTimes actionTimes() const override { return &PlayerSprite_Skeleton::getActionTime; }
    float turnSeconds() const override { return 0; }
    ShotFlight shotFlight(int code) const override;
    void placeReleasedBall(int code, engine::Node* ball) override;

private:
    bool initWithKit(const MSG_GAMECARD_INFO& card, int direction, bool host, bool halfCourt, int teamKit);
    void addFigure(engine::Node* figure);
    void hideHeldBall();
    void showLooseBall();
    bool attacks() const;
    // The armature's shot, dunk and contest motions.
    void playShot(int code);
    void playDunk(int code);
    void playContest();
    // The instant half turn of the running logic.
    void turnAround(float degrees);
};
