/*
 * Rebuilds both teams' box scores by walking the report's quarters in order and crediting each
 * possession to the cards on court at that moment. PossessionRules turns a record into court
 * indexes, and each team's position map turns those into cards. Substitutions are applied after a
 * record's counts, so a record is credited to the line-up that played it.
 */
#include "game/replay/GameDate.h"

#include "base/Log.h"
#include "net/records/MatchRecords.h"
#include "platform/MessageBox.h"
#include "game/replay/PossessionRules.h"

bool GameDate::isPlayable(const MSG_GAMEINFO_RESPONSE& record, int courtSize) {
    return PossessionRules(courtSize).isPlayable(record);
}

GameDate GameDate::tally(MSG_GAMEINFO_RESPONSE_LIST& report) {
    GameDate date;
    TeamGameDate& second = date.arrTeam[kSecondTeam];
    TeamGameDate& first = date.arrTeam[kFirstTeam];
    second = TeamGameDate::fromReport(report, false);
    first = TeamGameDate::fromReport(report, true);
    const PossessionRules rules = PossessionRules::forReport(report);
    const int court = rules.teamSize();
    const int periods = MSG_GAMEINFO_RESPONSE_LIST::periodCount(report.getMsId());

    for (int q = 0; q < periods && size_t(q) < report.arrMatter.size(); ++q) {
        for (MSG_GAMEINFO_RESPONSE& record : report.arrMatter[size_t(q)].arrGameInfo) {
            // Time is added before the playable test. With five a side, an 18-second record adds
            // 18 to each of five cards, 90 per team.
            for (TeamGameDate* team : {&second, &first})
                for (int pos = 1; pos <= court; ++pos) team->addStat(team->cardAt(pos), TeamGameDate::kSeconds, record.iTime);

            const PossessionRules::Possession p = rules.read(record);
            if (p.playable) {
                using Record = MSG_GAMEINFO_RESPONSE;
                const int attacker = p.attacker;
                const int passer = p.passer;
                TeamGameDate& t = date.arrTeam[PossessionRules::scoringSide(p)];
                TeamGameDate& o = date.arrTeam[1 - PossessionRules::scoringSide(p)];
                // Court indexes start at 0 and positions at 1; defenders are numbered after the
                // attackers. With a court of 5, attacker 2 is position 3 and defender 7 is also
                // position 3, of the other team.
                const int shooter = t.cardAt(attacker + 1);
                const int defender = o.cardAt(p.defender - court + 1);
                switch (p.result) {
                case Record::kResultMade:
                    t.addStat(shooter, TeamGameDate::kShots, 1);
                    t.addStat(shooter, TeamGameDate::kMade, 1);
                    t.addStat(shooter, TeamGameDate::kPoints, PossessionRules::points(p));
                    if (p.assist) t.addStat(t.cardAt(passer + 1), TeamGameDate::kAssists, 1);
                    break;
                case Record::kResultMissed: {
                    t.addStat(shooter, TeamGameDate::kShots, 1);
                    // The rebounder may be on either side: with a court of 5, 2 is the attackers'
                    // position 3 and 8 the defenders' position 4.
                    const int r = p.rebounder;
                    if (r == PossessionRules::kNobody) break;  // nobody to credit
                    if (r < court)
                        t.addStat(t.cardAt(r + 1), TeamGameDate::kRebounds, 1);
                    else
                        o.addStat(o.cardAt(r - court + 1), TeamGameDate::kRebounds, 1);
                    break;
                }
                case Record::kResultBlocked:
                    t.addStat(shooter, TeamGameDate::kShots, 1);
                    o.addStat(defender, TeamGameDate::kBlocks, 1);
                    break;
                case Record::kResultPasserStolen:
                    // The steal goes to the opponent at the passer's own position, not to
                    // p.defender: passer 2 credits the other team's position 3.
                    o.addStat(o.cardAt(passer + 1), TeamGameDate::kSteals, 1);
                    break;
                case Record::kResultAttackerStolen:
                    o.addStat(o.cardAt(attacker + 1), TeamGameDate::kSteals, 1);
                    break;
                default:
                    break;
                }
            } else {
                engine::logAt(engine::LogLevel::Debug, "战报第%d节有一条无法回放的记录,已跳过", q + 1);
            }

            // The message does not stop the tally; the loops below read at most kTurnSlots
            // entries.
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
