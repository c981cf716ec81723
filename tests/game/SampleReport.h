#pragma once

#include <string>
#include <vector>

#include "../records/MatchFixtures.h"
#include "FrameBuilder.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"

// The sample match the desktop host's replay mode plays by default
// (tests/data/match), and the tactic it plays with: made by
// tests/game/tools/MakeMatchReport.cpp, checked against the shipped files by
// the replay test.
namespace samplereport {

constexpr uint16_t kMsgId = 43001;
constexpr uint8_t kTactic = 7;

// Where a tactic's roles stand and how long its legs run: role i (of two
// teams of `team`) starts at (left + step x (i mod team), bottom + row x
// (i / team) + 10 x (i mod team)) and walks three legs up and to the left.
struct TacticShape {
    int team = 5;
    int left = 200;
    int step = 60;
    int row = 30;
    int bottom = 150;
    double leg = 1.5;
    // The attackers' last way point at this x, when set.
    int attackersLastX = -1;
};

// The half court's shape: three a side, further apart.
inline TacticShape halfCourt() {
    TacticShape shape;
    shape.team = 3;
    shape.left = 300;
    shape.step = 80;
    shape.row = 40;
    return shape;
}

// Every role passes in segments 1 and 2 and runs three legs of `shape.leg`
// seconds (1.5 s for the sample).
inline std::string tacticXml(const TacticShape& shape = TacticShape()) {
    using engine::Value;
    auto array = [](const std::vector<Value>& values) { return Value(Value::Array(values.begin(), values.end())); };
    std::vector<Value> roles;
    for (int i = 0; i < 2 * shape.team; ++i) {
        const int x = shape.left + shape.step * (i % shape.team);
        const int y = shape.bottom + shape.row * (i / shape.team) + 10 * (i % shape.team);
        const int lastX = shape.attackersLastX >= 0 && i < shape.team ? shape.attackersLastX : x - 120;
        roles.push_back(array({array({Value(0), Value(100), Value(0), Value(100), Value(0)}), array({}),
                               array({Value(x), Value(y), Value(x - 40), Value(y + 20), Value(x - 80), Value(y + 40),
                                      Value(lastX), Value(y + 60)})}));
    }
    Value::Dictionary root;
    root["Times"] = array({Value(shape.leg), Value(shape.leg), Value(shape.leg)});
    root["Player"] = array(roles);
    return engine::PlistReader::toXml(Value(root));
}

// How a possession ends; the sides follow from it as the scene alternates them.
enum class Ending { Made, OffensiveRebound, DefensiveRebound, Blocked, StealFromPasser, StealFromAttacker, QuickMade };

inline std::vector<WirePossession> quarter(int q, int count) {
    static const uint8_t kModes[] = {0, 1, 2, 10, 11, 20, 21, 22, 23, 24, 26, 27, 28, 29};
    static const Ending kEndings[] = {Ending::Made,          Ending::OffensiveRebound, Ending::DefensiveRebound,
                                      Ending::QuickMade,     Ending::Blocked,          Ending::StealFromPasser,
                                      Ending::Made,          Ending::StealFromAttacker, Ending::DefensiveRebound};
    std::vector<WirePossession> out;
    uint8_t side = q % 2 == 0 ? 1 : 0;
    bool afterChange = false;  // a quick attack needs players on court and a side change behind it
    for (int i = 0; i < count; ++i) {
        const Ending ending = kEndings[size_t(i + q) % (sizeof kEndings / sizeof kEndings[0])];
        WirePossession p;
        p.time = uint16_t(14 + (i * 5 + q) % 11);
        p.side = side;
        p.arg1 = kTactic;
        p.arg2 = kModes[size_t(i * 3 + q) % sizeof kModes];
        p.players[0] = uint8_t(1 + (i + q) % 5);
        p.players[1] = (i % 3 == 0) ? 0 : uint8_t(1 + (i + q + 2) % 5);
        if (p.players[1] == p.players[0]) p.players[1] = 0;
        p.players[2] = uint8_t(6 + (i + 2 * q) % 5);
        p.players[3] = i % 4 == 1 ? uint8_t(6 + (i + 2 * q + 1) % 5) : 0;
        p.extra = 0;
        switch (ending) {
        case Ending::Made: p.result = 0; break;
        case Ending::QuickMade:
            p.result = 0;
            if (afterChange && i > 0) p.playType = 1;
            break;
        case Ending::OffensiveRebound: p.result = 1; p.extra = uint8_t(1 + (i + 1) % 5); break;
        case Ending::DefensiveRebound: p.result = 1; p.extra = uint8_t(6 + (i + 3) % 5); break;
        case Ending::Blocked: p.result = 2; break;
        case Ending::StealFromPasser: p.result = 3; break;
        case Ending::StealFromAttacker:
            // The pass to the attacker is the assist's: there must be one.
            p.result = 4;
            p.players[1] = uint8_t(1 + p.players[0] % 5);
            break;
        }
        if (i == 6) p.home = {{2, 7, 0}};
        if (i == 6 && q == 1) p.away = {{1, 6, 3}};
        out.push_back(p);
        if (ending == Ending::OffensiveRebound && i + 1 < count) {
            // The same team goes again from the rebound: a second attack.
            WirePossession again = p;
            again.playType = 2;
            again.result = 0;
            again.extra = 0;
            again.arg2 = 29;
            again.players[0] = p.extra;
            again.players[1] = 0;
            again.home.clear();
            again.away.clear();
            out.push_back(again);
            ++i;
            side = uint8_t(1 - side);
            afterChange = false;
            continue;
        }
        side = uint8_t(1 - side);
        afterChange = ending != Ending::Made && ending != Ending::QuickMade;
    }
    return out;
}

inline FrameBuilder report() {
    FrameBuilder b(kMsgId);
    writeTeams(b, kMsgId, 10, 10);
    for (int q = 0; q < 4; ++q) {
        const std::vector<WirePossession> list = quarter(q, 12);
        b.u8(uint32_t(list.size()));
        for (const WirePossession& p : list) writePossession(b, p);
    }
    b.u32(7001).u32(7002).u32(7003).u32(7004).u32(7005).text16("[5,6]");
    return b;
}

}  // namespace samplereport
