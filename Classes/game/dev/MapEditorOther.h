#pragma once

#include <memory>

#include "game/dev/EditorRecorder.h"
#include "game/replay/ReplayCourt.h"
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
class MapEditorOther : public ReplayCourt {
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
        kClose = 1000, kShow = 1001, kReset = 1002, kCrossover = EditorRecorder::kCrossover,
        kBehindBack = EditorRecorder::kBehindBack, kDelayUp = EditorRecorder::kDelayUp,
        kDelayDown = EditorRecorder::kDelayDown, kSetDelay = EditorRecorder::kSetDelay, kAttack = 6000, kPass = 2000,
        kBouncePass = 3000, kPrint = 5000, kLoad = 6000, kFetch = 7000, kSkipQuarter = 8000,
        kFinish = EditorRecorder::kFinish
    };

    static engine::Scene* scene();
    static MapEditorOther* create();
    bool init() override;
    const char* describe() const override { return "MapEditorOther"; }

    void doMenu(engine::RefCounted* item);
    // "进攻": the shot code that ends a script, after its segment.
    void doEnd(engine::RefCounted* item);

    // The match base's steps, on the bench's own possessions; their ends
    // are the replay courts' (ReplayCourt).
    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void playNormalTactics() override;
    void playQuickAttack() override;
    void playAttack2() override;

    // End of a quarter: the quarter's remaining made records counted (server
    // mode), the clock back to 720, the players and the ball removed.
    void chgMeter() override;
    void chgGameInfo() override { refreshLabels(); }
    // The leg times and the ten scripts as tactic-file text.
    void printTactics() const;
    // A possession of kind 0 drawn from the seeded random source.
    static MSG_GAMEINFO_RESPONSE randomPossession();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void draw() override;

    const EditorRecorder& recorder() const { return recorder_; }

    int iClock = kQuarterSeconds;
    int iClockStart = kQuarterSeconds;
    bool bServerMode = false;
    bool bRunning = false;

protected:
    // Random possessions never run out: only the button ends their quarter.
    bool countsPossessions() const override { return bServerMode; }
    int quarterRecords() const override;
    bool tracesPlay() const override { return false; }
    bool floatsPoints() const override { return false; }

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
    void refreshLabels();
    void timeMeter(float dt);

    EditorRecorder recorder_{this, -3, false};
    MSG_GAMEINFO_RESPONSE random_;  // the random mode's possession; pCurrent points here
};
