#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modes/BallSprite.h"
#include "modes/PauseDelegate.h"
#include "modes/ScoreDelegate.h"
#include "modes/SignleGamePollingUi.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"

namespace engine {
class CharMapLabel;
class Scene;
}  // namespace engine
class b2Body;
class b2World;
class CCMutableData;
class MyContactListener;
class SignPlayerSprite;
struct MSG_BASKET_RESPONSE;
struct MSG_HEAD;

// The 60-second shooting game of the training mode. Each tap in the upper
// part of the screen sends the shooter under it to throw a ball straight up,
// peaking just above the tap; two rows of baskets cross the screen, their
// kinds from the server's target table. A ball that drops through a net
// wins coins, five seconds or a gift. When the clock runs out the game
// reports every throw (40001) and shows the server's verdict; the pause
// menu can instead hand the game over to auto-training (40002).
//
// The world is stepped once a frame in the per-frame update; bodies are made
// and destroyed only outside the step (timers, actions, the update after it).
// The replies are polled in the visit step, so they are taken while the
// game is paused.
//
// As a result backdrop (sceneWithScore) the game stands idle under the result
// of an auto-training started from the entry.
class SignleGameScene : public engine::Layer, public PauseDelegate, public ScoreDelegate, public CCDialogDelegate {
public:
    static constexpr float kPixelsPerMetre = 96;
    static constexpr float kGravity = -20;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 1;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTimeBonus = 5;
    static constexpr int kWaves = 40;
    static constexpr float kWaveSeconds = 3.333f;
    static constexpr int kTargetsPerRow = 40;
    // Balls one result can report (its count is a byte).
    static constexpr int kMaxReportedBalls = 255;
    static constexpr int kScoreDigits = 6;
    static constexpr int kCoinStep = 5;  // each coin's worth on the score

    static constexpr int kRequestTable = 40000;
    static constexpr int kRequestResult = 40001;
    static constexpr int kRequestAuto = 40002;

    // Tags: the game in its scene; on the game; the score label in its panel.
    static constexpr int kTagGame = 10000;
    static constexpr int kTagWaitLayer = SignleGamePollingUi::kTagWaitLayer;
    static constexpr int kTagMenu = 3000;
    static constexpr int kTagPause = 1000;
    static constexpr int kTagBag = 2000;
    static constexpr int kTagPauseLayer = 4000;
    static constexpr int kTagScorePanel = 10002;
    static constexpr int kTagScore = 10000;
    static constexpr int kTagClock = 10001;
    static constexpr int kTagShooter = 2001;
    static constexpr int kTagResult = 5000;
    static constexpr int kTagJolt = 123;
    static constexpr int kZOverlay = 4;
    static constexpr int kZTitles = 10;

    // A game on the target table queued by the entry (40000), if any.
    static engine::Scene* scene();
    // A game on this table (null: a game without baskets).
    static engine::Scene* sceneWithTable(std::unique_ptr<MSG_BASKET_RESPONSE> table);
    // The idle backdrop of an auto-training's result: on entering, the coins
    // are credited and the result shown; titles when the text holds any.
    static engine::Scene* sceneWithScore(int coins, int titleLength, const std::string& titleText);
    static SignleGameScene* create();
    static SignleGameScene* createWithTable(std::unique_ptr<MSG_BASKET_RESPONSE> table);
    static SignleGameScene* createWithScore(int coins);
    const char* describe() const override { return "SignleGameScene"; }
    SignleGameScene();
    ~SignleGameScene() override;

    void onEnter() override;
    void visit() override;
    void update(float dt) override;
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // The clock's text: "%02d:" minutes and "%02d" seconds.
    static std::string getTimeBySec(int seconds);
    // The score as the label shows it: left-padded with ':' to six places.
    static std::string scoreText(int score);
    // The result request of a game: the seconds granted, then the first 255
    // balls' three bytes in list order (seconds and count their low 8 bits).
    static std::unique_ptr<CCMutableData> resultRequest(int secondsGranted,
                                                        const std::vector<BallSprite::Report>& balls);

    void cacheAnim();
    void addDunk(float dt);
    void addBall();
    void timeMeter(float dt);
    void checkLastBall();
    void sendResult();
    void sendByAuto();
    void doMenu(engine::RefCounted* sender);

    // The interfaces it keeps.
    void doPauseMenu(int buttonTag) override;
    void addScore(int kind, const engine::Vec2& point) override;
    void addTime(int kind, const engine::Vec2& point) override;
    void addGift() override;
    void closeDialog(int value, int tag) override;
    void addScoreByAddTime();

    int getSecondsLeft() const { return iSecondsLeft; }
    int getSecondsGranted() const { return iSecondsGranted; }
    int getScore() const { return iScore; }
    int getWaves() const { return iWave; }
    bool isEnded() const { return bEnded; }
    std::size_t getFinishedCount() const { return vFinished.size(); }
    b2World* getWorld() const { return pWorld.get(); }

private:
    bool initGame(std::unique_ptr<MSG_BASKET_RESPONSE> table, bool live, int presetScore);
    void buildDisplays();
    void buildWorld();
    void showClock();
    void showScore();
    // The sprite of every body follows it; `advance` also runs the rules of
    // the live game (falling, finished balls, baskets that leave).
    void followBodies(bool advance);
    void listBall(BallSprite& ball);
    void endGame();
    void onResult(std::unique_ptr<MSG_HEAD> reply);
    void showResult(int coins);
    void showTitles(const std::string& text);
    void showWait();
    SignPlayerSprite* shooter() const;

    SignleGamePollingUi pollingUi{*this};
    std::unique_ptr<MSG_BASKET_RESPONSE> pTable;
    // The listener outlives the world (declared first, destroyed last).
    std::unique_ptr<MyContactListener> pListener;
    std::unique_ptr<b2World> pWorld;
    float fTapX = 0;
    float fTapY = 0;
    bool bShotPending = false;
    bool bLive = false;    // a game, not a result backdrop
    bool bEnded = false;   // the clock ran out or auto-training was asked for
    bool bCredited = false;
    int iWave = 0;
    int iSecondsLeft = kGameSeconds;
    int iSecondsGranted = kGameSeconds;
    int iScore = 0;
    // The finished balls' bytes, kept as they were when each was counted:
    // a ball's sprite may be gone by the time the result is sent.
    std::vector<BallSprite::Report> vFinished;
};
