#pragma once

#include <memory>

#include "base/Retained.h"
#include "game/replay/ReplayCourt.h"
#include "game/replay/PossessionScripts.h"
#include "game/replay/ReplayLayout.h"
#include "game/replay/TeamGameDate.h"
#include "public/tables/TacticsInfo.h"

namespace engine {
class Scene;
}
class EditorSprite;
class GameClock;
class MatchIntro;
class TurnLayer;
struct TurnInfo;

// The full-court replay scene: it takes the report from the pre-match screen
// that opened it and plays it possession by possession, four quarters, then
// opens the result layer over itself.
//
// What follows each possession is the record's (ReplayCourt). A possession
// nothing ends (no ball reaches the shooter, a kind the replay has no play
// for, a record whose players cannot be indexed) is ended by a watchdog
// after its scripted length plus a margin, so a replay always reaches the
// result with the report's score.
class GameScene : public ReplayCourt, public ReplayLayout {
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
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void playNormalTactics() override;
    void playQuickAttack() override;
    void playAttack2() override;
    int checkTurnPlayer() override;

    const TeamGameDate* getTeamDate(bool first) const override { return first ? &firstTeam : &secondTeam; }
    void showGameInfo() override;

    // A new player of the second team (`host`) or the first, and his scale
    // on court: the armature replay draws its own figures.
    virtual PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, int direction, bool host);
    virtual float playerScale() const { return 0.85f; }
    // The substitution overlay this scene opens.
    virtual TurnLayer* createTurnLayer(const TurnInfo& info);
    bool tracesMusic() const override { return tracesPlay(); }

    void play();
    void chgMeter() override;
    void chgGameInfo() override;
    void doMenu(engine::RefCounted* sender);
    static void removeSelf(engine::Node* node);

    const GameClock* getClock() const { return clock_.get(); }

    TeamGameDate secondTeam;
    TeamGameDate firstTeam;
    bool bSkip = false;

protected:
    void skippedBasket(MSG_GAMEINFO_RESPONSE& record) override;

private:
    void setUpCourt();
    void setUpTacticPanel();
    EditorSprite* script(int index) const;
    void showBadges();
    void giveHolderTheBall();
    PossessionScripts possessionScripts();
    void placeScripts(int count, const int* scriptOf);
    bool recordAvailable() const;
    void showResult();

    bool bTacticLoaded = false;
    // The teams' trainer tactics, read once: [0] the second team, [1] the first.
    TacticsInfo attackTactic_[2];
    TacticsInfo defendTactic_[2];
    std::unique_ptr<GameClock> clock_;
};
