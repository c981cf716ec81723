#pragma once

#include "base/Retained.h"
#include "game/replay/MatchReplay.h"
#include "public/tables/TacticsInfo.h"

namespace engine {
class Scene;
}

// The full-court replay scene: it takes the report from the pre-match screen
// that opened it and plays it possession by possession, four quarters, then
// opens the result layer over itself.
//
// What follows each possession is the record's (ReplayCourt, MatchReplay). A possession
// nothing ends (no ball reaches the shooter, a kind the replay has no play
// for, a record whose players cannot be indexed) is ended by a watchdog
// after its scripted length plus a margin, so a replay always reaches the
// result with the report's score.
class GameScene : public MatchReplay {
public:
    static constexpr int kTagHome = 1000;
    static constexpr int kTagFirstWinDialog = 654321;
    static constexpr int kZMessage = 2005;
    static constexpr int kQuarters = 4;

    // `sender`: the intro that opened the match. Callers replace the running
    // scene with the result; null when the intro had no match report to hand
    // over.
    static engine::Scene* scene(MatchIntro* sender);
    GameScene();
    ~GameScene() override;
    const char* describe() const override { return "GameScene"; }

    bool initWithSender(MatchIntro* sender) override;

    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void playNormalTactics() override;
    void playQuickAttack() override;
    void playAttack2() override;
    int checkTurnPlayer() override;

    void showGameInfo() override;

    // A new player of the second team (`host`) or the first, and his scale
    // on court: the armature replay draws its own figures.
    virtual PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, int direction, bool host);
    virtual float playerScale() const { return 0.85f; }
    // The substitution overlay this scene opens.
    TurnLayer* createTurnLayer(const TurnInfo& info) override;
    bool tracesMusic() const override { return tracesPlay(); }

    void play();
    void chgGameInfo() override;
    // The period buttons, and the way home.
    void doMenu(engine::RefCounted* sender) override;
    static void removeSelf(engine::Node* node);

protected:
    void skippedBasket(MSG_GAMEINFO_RESPONSE& record) override;
    int periodCount() const override { return kQuarters; }
    int periodSeconds() const override;
    void showResult() override;

private:
    void setUpCourt();
    void setUpTacticPanel();
    void showBadges();
    void giveHolderTheBall();
    void placeScripts(int count, const int* scriptOf);

    // The teams' trainer tactics, read once: [0] the second team, [1] the first.
    TacticsInfo attackTactic_[2];
    TacticsInfo defendTactic_[2];
};
