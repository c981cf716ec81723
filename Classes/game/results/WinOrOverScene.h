#pragma once

#include <memory>

#include "game/results/WinOrOverPollingUi.h"
#include "net/records/MSG_HEAD.h"
#include "node/ColorLayer.h"
#include "public/toolkit/CCDialogDelegate.h"

namespace engine {
class Node;
class ProgressNode;
class RefCounted;
class Scene;
class Sprite;
}  // namespace engine

class GameApp;
struct MSG_GAMEINFO_RESPONSE_LIST;
struct MSG_DUNGEON_GAME_RESPONSE;

// The result layer over a finished match (mode 1001) or the shooting game
// (mode 1000): win or loss, stars, the experience and coins earned, the
// rewards, and the buttons that lead on. Opening it writes the match's
// consequences into the cached role record and team list; nothing is sent
// until a button asks (play again and the diamond refill, whose network side
// lives in WinOrOverAgain.cpp).
//
// While on stage it claims every touch at kPriorityBlocker, so the match
// beneath stays still; its buttons and the pop-ups it opens come first.
class WinOrOverScene : public engine::ColorLayer, public CCDialogDelegate {
public:
    static constexpr int kModeMiniGame = 1000;
    static constexpr int kModeMatch = 1001;

    // Match kinds (the report's bPvp) with a layout or an exit of their own.
    static constexpr int kKindChallenge = 0;
    static constexpr int kKindRanked = 1;
    static constexpr int kKindDungeon = 2;
    static constexpr int kKindLeague = 3;
    static constexpr int kKindScriptPop = 7;
    static constexpr int kKindScriptFlag = 9;
    static constexpr int kKindScriptInt = 10;
    static constexpr int kKindScriptPop2 = 11;

    // Children found by tag: the panel on the layer; the rest on the panel.
    static constexpr int kTagPanel = 1000;
    static constexpr int kTagFirstBox = 1000;  // reward boxes 1000-1002
    static constexpr int kTagMenu = 3001;
    static constexpr int kTagLevel = 2005;
    static constexpr int kTagExpBar = 2007;
    static constexpr int kTagArrow = 654322;
    // Buttons.
    static constexpr int kTagBoxScore = 2000;
    static constexpr int kTagLeave = 3000;
    static constexpr int kTagCard = 4000;
    static constexpr int kTagChip = 5000;
    static constexpr int kTagAgain = 6000;
    static constexpr int kTagDropCard = 7000;  // dungeon drops, 7000 + entry

    // Requests of the play-again side.
    static constexpr int kRequestAgain = 41000;
    static constexpr int kRequestAgainGuide = 12000;  // + the guide step, during the guide
    static constexpr int kRequestRefill = 50004;
    static constexpr int kTeamNumberBase = 1000000;
    static constexpr int kRefillPricePerBuy = 50;

    // `score`: first team's points x 10000 + second team's for a match, the
    // coins won for the shooting game. `report`: the match report (a
    // MSG_GAMEINFO_RESPONSE_LIST, a MSG_DUNGEON_GAME_RESPONSE for a dungeon),
    // kept by the match scene, which outlives this layer; null for the
    // shooting game. Null when the layer cannot be built.
    static WinOrOverScene* createWinOrOver(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report);
    // The plain dimmed variant (alpha 122).
    static WinOrOverScene* create();
    static engine::Scene* scene();

    WinOrOverScene();
    ~WinOrOverScene() override;

    bool init() override;
    bool initWithInfo(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report);
    const char* describe() const override { return "WinOrOverScene"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Also polls the replies of the play-again side while its wait layer is up.
    void draw() override;

    // Stars: the count a result earns (0 for a loss or a draw).
    static int starsForMargin(int margin);
    static int starsForCoins(int coins);

    // Animation callbacks.
    void showStar(engine::Node* node);
    void showShake();
    void starSound();
    void showStarAnim(engine::Node* node);
    void updateExpProgress(int expTotal, int level);
    void expProgressLvUp(engine::ProgressNode* bar, int rest);
    void showHelp();

    void doMenu(engine::RefCounted* sender);
    void doShow(engine::RefCounted* sender);

    // Play again (button 6000, and the end of a successful refill).
    void matchAgain();
    // The failure dialogs (0, -1000) and the refill dialog's diamond choice (0, 999).
    void closeDialog(int flag, int value) override;
    // The network failure while a request is out.
    void showNetworkFailure();

    int iMode = 0;
    int iScore = 0;  // as created
    GameApp* pApp = nullptr;
    int iHelpStep = 0;
    int iTeamNo = -1;
    bool bAgainDone = false;
    int iCloseAction = 0;
    int iChipItemId = 0;
    // The match scene's report; not owned.
    MSG_GAMEINFO_RESPONSE_LIST* pReport = nullptr;

private:
    void claimTouches();
    void buildMiniGame(int coins);
    void buildChallenge(int margin);
    void buildDungeon(int margin);
    void buildScore(int first, int second);

    engine::Sprite* addPanel(const char* picture);
    void addResult(engine::Sprite* panel, bool won);
    void addStarRow(engine::Sprite* panel, int stars, float particleDelay);
    void addRows(engine::Sprite* panel, float levelX);
    void addButtons(engine::Sprite* panel, const char* picture, int layout);
    void addBoxes(engine::Sprite* panel);
    void addChallengeRewards(engine::Sprite* panel);
    void addTitles(const std::string& text);
    void updateTeamProgress(int stars);
    void chargeDungeon();
    void updateRole();

    void getDropList(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* panel);
    void getGoldBox(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* panel);
    void getPlayerCard(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* panel, bool withCount);
    void getTrainer(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* panel);
    void getJoker(const MSG_DUNGEON_GAME_RESPONSE& report, engine::Sprite* panel);

    void leave();
    void handleAgainReply(std::unique_ptr<MSG_HEAD> reply);
    void handleRefillReply(std::unique_ptr<MSG_HEAD> reply);
    void showFailure(const std::string& text, int closeAction);
    void goHome();
    void sendAgain();
    void sendRefill();
    int againTeam() const;

    engine::Sprite* panel() const;
    engine::Node* menuOf(engine::Node* panel);

    // The report's values with the zero awards filled in from the role.
    int iExpTotal = 0;
    int iMoneyTotal = 0;
    int iAgainTeam = 0;
    WinOrOverPollingUi ui;
};
