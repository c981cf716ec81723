#pragma once

#include <string>

// The values of the process that outlive a session: the launch step starts
// them (GameApp::launch assigns a fresh KeptValues), the return to the login
// scene keeps them. The game server's host and port and the stored ints 2, 8,
// 9, 13 and the stored flag are kept as well (they live with the network
// session and the value tables).
struct KeptValues {
    int serverId = 0;
    int partnerLoginId = 0;  // the chosen server entry's second u32
    bool newTeamFlag = false;
    bool accountPending = false;
    int energyTime = -1;
    bool energyDirty = false;  // set by the return to the foreground
    bool rechargeDone = false;
    std::string deviceAddress;
};
