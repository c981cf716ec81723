#pragma once

#include <array>
#include <string>

namespace engine {
class Node;
}

// The values of one session: every arrival at the login scene
// (GameApp::cleanCache) starts them again, by assigning a fresh
// SessionValues. A new session value is a new field here, with its start
// value as its initialiser.
struct SessionValues {
    int loginClubId = -1;
    int guideStep = 0;
    int lastChallengeTeam = -1;  // the challenge team being played, -1 the newest
    int entryTeam = -1;
    int careerModeFlag = 0;
    int mailCheckTime = 0;
    int homeInfoTime = 0;
    int roleInfoTime = 0;
    bool actNewSeen = false;  // the two activity-window flags
    bool actLimitedSeen = false;
    bool crossSeen = false;
    int energyRemain = 0;
    bool luaScreenRunning = false;
    bool loginExpiredInLua = false;
    int payAmount = 0;        // pending purchase amount
    int serverTimeSync = -1;  // absolute server time at the last 51048 reply
    int elapsedSync = -1;     // the reply's elapsed seconds
    int syncLocalTime = -1;   // local seconds when it arrived
    int elapsedOff = 0;       // the reply's off switch of the event counter; value-table id 12
    int iCareerRedraw = 0;
    int lastDungeonLevel = 0;
    int ladderCdTime = 0;
    bool payNotice = false;
    int scriptParam = 0;         // handed to the career script screens
    int careerGuideTrigger = 0;  // 1: the career hub shows its tutorial once
    int careerExpTime = 0;       // local seconds of the last career experience refresh
    // The local day (days since 1970) of today's first player evolution; the
    // role record carries no flag for it, so the client keeps it.
    int firstEvolutionDay = -1;
    std::array<int, 11> freeInts{};  // value-table ids 100-110
    // Career figures on stage: a figure takes a free slot when it enters
    // and clears it when it leaves. The figures are not owned here.
    std::array<int, 10> arrCareerItemUsed{};
    std::array<engine::Node*, 10> arrCareerItem{};
};
