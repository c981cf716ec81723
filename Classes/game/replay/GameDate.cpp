#include "game/replay/GameDate.h"

#include "base/Log.h"
#include "net/records/MatchRecords.h"
#include "platform/MessageBox.h"

namespace {

constexpr uint8_t kNobody = MSG_GAMEINFO_RESPONSE::kNobody;
constexpr int kThreePointMode = 29;

enum Result { kMade = 0, kMissed, kBlocked, kPassToPasserStolen, kPassToAttackerStolen };

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

bool withinOrNobody(int value, int low, int high) {
    return value == kNobody || within(value, low, high);
}

}  // namespace

bool GameDate::isPlayable(const MSG_GAMEINFO_RESPONSE& record, int courtSize) {
    const int last = 2 * courtSize - 1;
    return record.iAttackSide <= 1 && within(record.arrPlayer[0], 0, courtSize - 1) &&
           withinOrNobody(record.arrPlayer[1], 0, courtSize - 1) &&
           within(record.arrPlayer[2], courtSize, last) && withinOrNobody(record.arrPlayer[3], courtSize, last) &&
           withinOrNobody(record.iExtraPlayer, 0, last);
}

GameDate GameDate::tally(MSG_GAMEINFO_RESPONSE_LIST& report) {
    GameDate date;
    TeamGameDate& second = date.arrTeam[kSecondTeam];
    TeamGameDate& first = date.arrTeam[kFirstTeam];
    second = TeamGameDate::fromReport(report, false);
    first = TeamGameDate::fromReport(report, true);
    const int court = MSG_GAMEINFO_RESPONSE_LIST::courtSize(report.getMsId());
    const int periods = MSG_GAMEINFO_RESPONSE_LIST::periodCount(report.getMsId());

    for (int q = 0; q < periods && size_t(q) < report.arrMatter.size(); ++q) {
        for (MSG_GAMEINFO_RESPONSE& record : report.arrMatter[size_t(q)].arrGameInfo) {
            for (TeamGameDate* team : {&second, &first})
                for (int p = 1; p <= court; ++p) team->addStat(team->cardAt(p), TeamGameDate::kSeconds, record.iTime);

            if (isPlayable(record, court)) {
                uint8_t& passer = record.arrPlayer[1];
                const uint8_t attacker = record.arrPlayer[0];
                if (passer == kNobody) {
                    record.iClientFlag = 0;
                    passer = attacker;
                } else {
                    record.iClientFlag = attacker != passer ? 1 : 0;
                }
                if (record.iResult == kMissed && record.iPlayType == 1) record.iExtraPlayer = record.arrPlayer[2];

                TeamGameDate& t = date.arrTeam[record.iAttackSide];
                TeamGameDate& o = date.arrTeam[1 - record.iAttackSide];
                const int shooter = t.cardAt(attacker + 1);
                const int defender = o.cardAt(record.arrPlayer[2] - court + 1);
                switch (record.iResult) {
                case kMade:
                    t.addStat(shooter, TeamGameDate::kShots, 1);
                    t.addStat(shooter, TeamGameDate::kMade, 1);
                    t.addStat(shooter, TeamGameDate::kPoints, record.iPlayArg2 == kThreePointMode ? 3 : 2);
                    if (record.iClientFlag == 1) t.addStat(t.cardAt(passer + 1), TeamGameDate::kAssists, 1);
                    break;
                case kMissed: {
                    t.addStat(shooter, TeamGameDate::kShots, 1);
                    const int r = record.iExtraPlayer;
                    if (r == kNobody) break;  // nobody to credit
                    if (r < court)
                        t.addStat(t.cardAt(r + 1), TeamGameDate::kRebounds, 1);
                    else
                        o.addStat(o.cardAt(r - court + 1), TeamGameDate::kRebounds, 1);
                    break;
                }
                case kBlocked:
                    t.addStat(shooter, TeamGameDate::kShots, 1);
                    o.addStat(defender, TeamGameDate::kBlocks, 1);
                    break;
                case kPassToPasserStolen:
                    o.addStat(o.cardAt(passer + 1), TeamGameDate::kSteals, 1);
                    break;
                case kPassToAttackerStolen:
                    o.addStat(o.cardAt(attacker + 1), TeamGameDate::kSteals, 1);
                    break;
                default:
                    break;
                }
            } else {
                engine::log("战报第%d节有一条无法回放的记录,已跳过", q + 1);
            }

            if (record.iAwayTurnSent > MSG_GAMEINFO_RESPONSE::kTurnSlots) {
                engine::MessageBox::show("客队换人人数超过3", "错误");
            }
            for (int i = 0; i < record.iHomeTurnNum && i < MSG_GAMEINFO_RESPONSE::kTurnSlots; ++i)
                if (record.arrHomeTurn[i].bValid) second.applyTurn(record.arrHomeTurn[i], court);
            for (int i = 0; i < record.iAwayTurnNum && i < MSG_GAMEINFO_RESPONSE::kTurnSlots; ++i)
                if (record.arrAwayTurn[i].bValid) first.applyTurn(record.arrAwayTurn[i], court);
        }
    }
    return date;
}
