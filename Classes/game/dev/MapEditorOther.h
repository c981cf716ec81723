#pragma once

#include <memory>

#include "game/dev/EditorRecorder.h"
#include "game/replay/GameClass.h"
#include "game/replay/PossessionScripts.h"
#include "net/records/MatchRecords.h"

namespace engine {
class Scene;
}

// The tactics bench on the match base: the leg times and the ten roles'
// scripts recorded as in the recorder, possessions replayed with them
// (random ones, or a real report fetched from the server), tactic files
// loaded into the markers, and the scripts printed to standard output as
// the "Player" entries of a tactic file. A development tool; the close
// button leads to the home hub.
class MapEditorOther : public GameClass {
public:
    static constexpr int kTagLayer = 10000;
    // The buttons; "进攻" has a menu of its own, as its tag meets "读取战术".
    static constexpr int kTagMenu = 1;
    static constexpr int kTagShotMenu = 2;
    static constexpr int kTagQuarter = 1010;
    static constexpr int kTagScore = 1011;
    static constexpr int kTagClock = 1012;
    static constexpr int kQuarterSeconds = 720;
    static constexpr int kReportId = 41000;
    enum Button {
        kClose = 1000, kShow = 1001, kReset = 1002, kCrossover = 1003, kBehindBack = 1004, kDelayUp = 1005,
        kDelayDown = 1006, kSetDelay = 1008, kAttack = 6000, kPass = 2000, kBouncePass = 3000, kPrint = 5000,
        kLoad = 6000, kFetch = 7000, kSkipQuarter = 8000, kFinish = 4000
    };

    static engine::Scene* scene();
    static MapEditorOther* create();
    bool init() override;
    const char* describe() const override { return "MapEditorOther"; }

    void doMenu(engine::RefCounted* item);
    // "进攻": the shot code that ends a script, after its segment.
    void doEnd(engine::RefCounted* item);

    // The match base's steps, on the bench's own possessions.
    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void chgAttackTeamByOther() override;
    void chgAttackTeam(engine::Node* caller, engine::Node* shooter) override;
    void attackAgain() override;
    void playNormalTactics() override;
    void playQuickAttack() override;
    void playAttack2() override;
    int checkMeter() override;
    bool isQuarterStarted() const override { return bStarted; }
    int getAttackSide() const override { return iAttackSide; }
    int getQuarter() const override { return iQuarter; }
    void setBallHolder(int index) override { iBallHolder = index; }
    // A possession is under way: its players run their scripts until one of
    // the end callbacks ends it.
    bool isPossessionLive() const { return bLive; }

    // End of a quarter: the quarter's remaining made records counted (server
    // mode), the clock back to 720, the players and the ball removed.
    void chgMeter();
    // The leg times and the ten scripts as tactic-file text.
    void printTactics() const;
    // A possession of kind 0 drawn from the seeded random source.
    static MSG_GAMEINFO_RESPONSE randomPossession();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void draw() override;

    const EditorRecorder& recorder() const { return recorder_; }

    int iClock = kQuarterSeconds;
    int iClockStart = kQuarterSeconds;
    int iSecondScore = 0;
    int iFirstScore = 0;
    bool bServerMode = false;
    int iAttackSide = 0;
    bool bStarted = false;
    int iQuarter = 0;
    int iPossession = 0;
    bool bRunning = false;
    bool bInbound = true;
    int iBallHolder = 0;

private:
    void addButtons();
    void fetchReport();
    // Gives the players their scripts for this possession: scriptOf[j] for
    // player j (-1: none), or, without a table, marker (j + 5 * side) mod 10
    // of a normal possession, which also makes the players at a quarter's
    // first possession and starts them all.
    void placeScripts(const int* scriptOf);
    PossessionScripts possessionScripts();
    void giveHolderTheBall();
    // The common part of the end callbacks: false when no possession is live.
    bool endPossession();
    void refreshLabels();
    void timeMeter(float dt);
    void addPoints(const MSG_GAMEINFO_RESPONSE& record);
    int quarterCount() const;

    bool bLive = false;

    EditorRecorder recorder_{this, -3, false};
    MSG_GAMEINFO_RESPONSE random_;  // the random mode's possession; pCurrent points here
};
