// The league, the daily dungeon and the ranked ladder: a small world of
// computer clubs around the user's club, enough for every screen and refusal.
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "MatchSimulation.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr int kStarters = 5;
// guideAdvance lifts lower guide bytes to this step before adding one, so a first advance from 6
// answers 8.
constexpr uint8_t kFirstLessonStep = 7;  // the guide byte 6 stands for it

// The league.
constexpr uint8_t kLeagueLevel = 25;
constexpr int kLastRound = 14;
constexpr int kGroupClubs = 8;
constexpr uint32_t kLeagueMatchBase = 900000;  // + round: the club's league matches
constexpr uint32_t kLeagueClubBase = 960000;   // + number: the computer clubs of the group
constexpr uint16_t kRewardPrestige = 200;
constexpr uint32_t kNextMatchDelay = 3600;
// The count arrives as one byte, which could carry 255, so the limit is tested and not implied by
// the field.
constexpr int kMostPieces = 250;
// Sign-up answers.
constexpr int kLevelShort = 1;
constexpr int kAlreadySigned = 2;
constexpr int kNotSignUpTime = 3;
constexpr int kLineupShort = 4;
// Reward and exchange answers.
constexpr int kRewardInvalid = 1;
constexpr int kRewardClaimed = 2;
constexpr int kPrestigeShort = 1;
constexpr int kBadExchange = 2;
constexpr int kNotPlayed = 1;
// The exchange list, as the sample "LegExchange.plist" lists it: item id and
// price (the items of the sample item table).
struct Offer {
    uint32_t item;
    uint32_t cost;
};
// A request names an offer by its place in this list, counted from 1, so the order must match the
// client's table. Index 2 buys item 10110 for 100 prestige.
constexpr Offer kOffers[] = {{10144, 50}, {10110, 100}, {10101, 200}, {10145, 300}};

// The dungeon, as the sample "Dungeon.plist" has it.
constexpr int kDungeonLevelCount = 4;
// The cost, allowance and box tables run in parallel and are read at level - 1. Level 3 costs 10
// energy, may be won 3 times a day and drops item 10103.
constexpr uint8_t kDungeonCost[kDungeonLevelCount] = {6, 8, 10, 12};
constexpr uint8_t kDungeonAllowance[kDungeonLevelCount] = {5, 4, 3, 2};
constexpr uint32_t kDungeonBox[kDungeonLevelCount] = {10101, 10102, 10103, 10104};
// dungeonLevels sends the first 3 + i of these for the level at index i. The last of the four
// levels takes 6, so the list must stay at least that long or the count must shrink with it.
constexpr uint16_t kDungeonCards[] = {101, 102, 103, 104, 105, 151};
// Compared with the day number modulo 4, so the cards are listed on one day in four.
constexpr int kPlayerCardDay = 1;
constexpr uint8_t kDropItems = 1;
constexpr int kDungeonClosed = 1;
constexpr int kDungeonEnergyShort = 2;
constexpr int kDungeonTriesUsed = 4;
constexpr int kDungeonLineup = 5;

// The ladder.
constexpr uint8_t kLadderLevel = 20;
constexpr uint32_t kLadderStart = 50;
constexpr uint32_t kLadderRivals = 3;
constexpr uint32_t kLadderClubBase = 800000;  // + rank: the computer club there
constexpr uint32_t kBoxSeconds = 600;
constexpr uint32_t kBoxItemBase = 10100;  // + box id: what a box holds
constexpr size_t kLadderHistoryKept = 8;
// Challenge refusals. Each kind of request has its own numbering, which is why the claim refusals
// below start again at 1.
constexpr int kCooling = 1;
constexpr int kRanksChanged = 2;
constexpr int kClaimsUsed = 1;
constexpr int kBoxNotReady = 2;
constexpr int kBoxChanged = 3;
constexpr int kRankChanged = 4;

uint32_t now() { return uint32_t(std::time(nullptr)); }

// Seconds of cooldown after a challenge, by today's count with it.
uint32_t cooldownAfter(int challenges) {
    // The thresholds are tested from the highest down, so the first that fits decides. With this
    // challenge counted, the 5th of a day costs no wait, the 6th 120 seconds, the 9th 180 and the
    // 13th 600.
    if (challenges >= 13) return 600;
    if (challenges >= 11) return 300;
    if (challenges >= 9) return 180;
    if (challenges >= 6) return 120;
    return 0;
}

std::string leagueClubName(int number) { return "联赛" + std::to_string(number) + "队"; }
std::string ladderClubName(uint32_t rank) { return "排位" + std::to_string(rank) + "号"; }
// Boxes are numbered 1 to 3 and never 0, because a stored 0 means the club holds no box. Rank 50
// gives 50 % 3 + 1 = 3.
uint32_t ladderBoxOf(uint32_t rank) { return rank % 3 + 1; }

// The season open for sign-up: the first while it opens, else the next.
uint16_t openSeason(const Scenario::League& league) {
    // In season 4 this names season 5; season 1 in its first stage names itself. leagueSignUp
    // compares the client's season with this result.
    return league.season == 1 && league.stage == 1 ? 1 : uint16_t(league.season + 1);
}

// The report and the awards after it; a ladder challenge also carries the
// titles earned (none here).
void writeReport(FrameBuilder& reply, const MatchSimulation& match, const Scenario::Role& role, bool withTitles) {
    // The match report must come first, then the awards. The numbers are the role's current
    // totals, so callers change the role before they write the report.
    match.write(reply);
    reply.u32(role.experience).u32(uint32_t(role.coins)).u32(0).u32(0).u32(0);
    if (withTitles) reply.text16("");
}

}  // namespace

// Brings the daily counters up to the current day when a request needs them, as no timer does it.
// Handlers of the dungeon and the ladder call it before they read wins, claims or the rank. The
// ladder's rank, box and cooldown end carry over to the new day.
void StandInServer::settleModes(ClubState& club) {
    // Whole days since the epoch, so the counters start afresh at midnight UTC and not at local
    // midnight.
    const uint32_t today = now() / kSecondsPerDay;
    if (club.modesDay != today) {
        club.modesDay = today;
        std::fill(std::begin(club.dungeonWins), std::end(club.dungeonWins), uint8_t(0));
        club.ladderChallenges = 0;
        club.ladderClaims = 0;
    }
    // Rank 0 marks a club that has not entered the ladder. It starts at rank 50 with box 3, and a
    // ready time of 0 lets it claim that box at once. The rank stays at 1 or more afterwards,
    // which ladderList relies on when it subtracts.
    if (club.ladderRank == 0) {
        club.ladderRank = kLadderStart;
        club.ladderBox = ladderBoxOf(kLadderStart);
        club.ladderBoxReady = 0;
    }
}

StandInServer::Bytes StandInServer::guideAdvance(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    uint8_t& guide = club->club.role.guide;
    // The maximum is taken before the step: 3 becomes 8, and 9 becomes 10.
    guide = uint8_t(std::max(guide, kFirstLessonStep) + 1);
    changed();
    return FrameBuilder(kGuideAdvance).u8(guide).frame();
}

// ---- The league ----

StandInServer::Bytes StandInServer::leagueState(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const Scenario::League& l = club->league;
    // The last match is shown to a club that has joined, during stage 3, and after at least one
    // round.
    const bool playing = l.joined == 1 && l.stage == 3;
    FrameBuilder reply(kLeagueState);
    reply.u16(l.season).u8(l.stage).u8(l.joined).u8(l.signedUp).u16(1).u8(l.tier).u8(l.round);
    const bool hasLast = playing && l.round > 0;
    // The match id is the base plus the round, 900005 for round 5. leagueReplay subtracts the same
    // base to get the round back.
    reply.u8(hasLast ? 1 : 0).u32(hasLast ? kLeagueMatchBase + l.round : 0);
    reply.u32(club->club.id).text16(hasLast ? club->club.name : "").u16(0);
    reply.u32(kLeagueClubBase + 1).text16(hasLast ? leagueClubName(1) : "").u16(0);
    // Counted from the moment of the request, so the next match is an hour ahead each time the
    // screen is asked for.
    reply.u32(now() + kNextMatchDelay);
    reply.u32(club->club.id).text16(club->club.name).u8(club->logo);
    reply.u32(kLeagueClubBase + 2).text16(leagueClubName(2)).u8(2);
    // The reward belongs to the season before this one, and leagueReward expects the same number
    // back as its id. Season 1 has none before it and sends 0.
    reply.u8(l.reward).u32(l.season > 1 ? l.season - 1u : 0).u16(l.season > 1 ? l.season - 1u : 0);
    reply.u8(l.tier).u8(1).u16(kRewardPrestige);
    reply.u32(l.prestige).u32(club->leagueSignTime);
    return reply.frame();
}

StandInServer::Bytes StandInServer::leagueSignUp(FrameReader& payload, const Session* session) {
    const uint16_t season = uint16_t(payload.u16());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    Scenario::League& l = club->league;
    // Success and refusals share one layout, a code and an empty text.
    const auto answer = [](int code) { return FrameBuilder(kLeagueSignUp).u8(uint32_t(code)).text16("").frame(); };
    if (club->club.role.level < kLeagueLevel) return answer(kLevelShort);
    if (l.signedUp) return answer(kAlreadySigned);
    // Sign-up is open in the first stage of season 1 and in stage 3 of any season. The season
    // asked for must then be the one openSeason names, so a stale screen is refused.
    const bool signUpOpen = (l.season == 1 && l.stage == 1) || l.stage == 3;
    if (payload.cut() || !signUpOpen || season != openSeason(l)) return answer(kNotSignUpTime);
    if (playedCards(*club).size() < size_t(kStarters)) return answer(kLineupShort);
    l.signedUp = 1;
    club->leagueSignTime = now();
    changed();
    return answer(0);
}

StandInServer::Bytes StandInServer::leagueReward(FrameReader& payload, const Session* session) {
    const uint32_t id = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    Scenario::League& l = club->league;
    // The league is captured by reference, so the prestige is read when the answer is built. The
    // successful claim therefore reports the total with the 200 already added.
    const auto answer = [&l](int code) { return FrameBuilder(kLeagueReward).u8(uint32_t(code)).u32(l.prestige).frame(); };
    if (l.reward == 2) return answer(kRewardClaimed);
    // A reward of 1 is waiting and 2 is taken. In season 3 the id must be 2; the test for season 2
    // or later comes before the subtraction, so season 1 has nothing to claim.
    if (payload.cut() || l.reward != 1 || l.season < 2 || id != l.season - 1u) return answer(kRewardInvalid);
    l.reward = 2;
    l.prestige += kRewardPrestige;
    changed();
    return answer(0);
}

StandInServer::Bytes StandInServer::leagueRanking(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kLeagueRanking);
    const int round = club->league.round;
    for (int place = 1; place <= kGroupClubs; ++place) {
        const bool own = place == 1;
        // The table is made up from the round alone. After round 5, place 1 has 5 wins, place 3
        // has 3 wins and 2 losses, and place 8 is held at 0 wins.
        const int won = std::max(0, round - place + 1);
        // The user's club stands first, so the computer clubs here are numbers 2 to 8.
        reply.u8(uint32_t(place)).u32(own ? club->club.id : kLeagueClubBase + uint32_t(place));
        reply.text16(own ? club->club.name : leagueClubName(place));
        reply.u8(uint32_t(won)).u8(uint32_t(round - won)).u8(own ? uint32_t(round) : 0);
        // A signed value sent in an unsigned field: place 1 gives 30, while place 8 gives -40,
        // which travels as 65496.
        reply.u16(uint32_t(uint16_t(int16_t(10 * (kGroupClubs / 2 - place)))));
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::leagueResults(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    const int round = club->league.round;
    FrameBuilder reply(kLeagueResults);
    for (int i = 0; i < kGroupClubs / 2; ++i) {
        const bool own = i == 0;
        // The first pairing is the user's club against computer club 2, and it alone can carry a
        // match id. The other pairings are 3 and 4, 5 and 6, 7 and 8, with id 0.
        reply.u32(own && round > 0 ? kLeagueMatchBase + uint32_t(round) : 0);
        reply.u32(own ? club->club.id : kLeagueClubBase + uint32_t(2 * i + 1));
        reply.text16(own ? club->club.name : leagueClubName(2 * i + 1)).u16(80);
        reply.u32(kLeagueClubBase + uint32_t(2 * i + 2)).text16(leagueClubName(2 * i + 2)).u16(70);
    }
    for (int i = 0; i < kGroupClubs / 2; ++i) {
        reply.u32(kLeagueClubBase + uint32_t(2 * i + 1)).text16(leagueClubName(2 * i + 1)).u8(1);
        reply.u32(kLeagueClubBase + uint32_t(2 * i + 2)).text16(leagueClubName(2 * i + 2)).u8(2);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::leagueHistory(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    // A club that has not joined gets an empty history, whatever round the league is in.
    const int played = club->league.joined ? club->league.round : 0;
    FrameBuilder reply(kLeagueHistory);
    reply.u8(uint32_t(played));
    for (int r = 1; r <= played; ++r) {
        reply.u32(kLeagueMatchBase + uint32_t(r)).u32(club->club.id).text16(club->club.name).u16(80);
        // Round 1 meets club 2, round 7 club 8, round 8 club 1. leagueReplay works out the rival
        // by the same formula, so the two must change together.
        reply.u32(kLeagueClubBase + uint32_t(r % kGroupClubs + 1)).text16(leagueClubName(r % kGroupClubs + 1)).u16(70);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::leagueReplay(FrameReader& payload, const Session* session) {
    const uint32_t match = payload.u32();
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    // An id below the base wraps to a huge number here, but the test below refuses such ids before
    // the round is used.
    const uint32_t round = match - kLeagueMatchBase;
    // A match of a round still to come has no report yet.
    if (payload.cut() || match <= kLeagueMatchBase || round > club->league.round || !club->league.joined) {
        return resultReply(kLeagueReplay, kNotPlayed);
    }
    const uint32_t rival = round % kGroupClubs + 1;
    // The seed depends on the server's seed and the match id alone, so asking again does not draw
    // new luck. The product may pass 32 bits, and unsigned arithmetic simply wraps.
    const MatchSimulation played(clubTeam(*club),
                                 computerTeam(leagueClubName(int(rival)), rival, (kLeagueClubBase + rival) * 10),
                                 m_seed ^ (match * 7919u));
    FrameBuilder reply(kLeagueReplay);
    writeReport(reply, played, club->club.role, false);
    return reply.frame();
}

StandInServer::Bytes StandInServer::leagueExchange(FrameReader& payload, const Session* session) {
    const uint16_t index = uint16_t(payload.u16());
    const uint8_t count = uint8_t(payload.u8());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    Scenario::League& l = club->league;
    const size_t offers = sizeof kOffers / sizeof kOffers[0];
    // The index must be proved to lie within 1 to 4 before kOffers is read at index - 1.
    if (payload.cut() || index < 1 || index > offers || count < 1 || count > kMostPieces) {
        return FrameBuilder(kLeagueExchange).u8(kBadExchange).u32(l.prestige).frame();
    }
    const Offer& offer = kOffers[index - 1];
    const uint64_t price = uint64_t(offer.cost) * count;
    // Tested before the subtraction, since the prestige is unsigned and would wrap to a huge
    // balance.
    if (price > l.prestige) return resultReply(kLeagueExchange, kPrestigeShort);
    l.prestige -= uint32_t(price);
    club->items[offer.item] += count;
    changed();
    return FrameBuilder(kLeagueExchange).u8(0).u32(l.prestige).frame();
}

// ---- The dungeon ----

StandInServer::Bytes StandInServer::dungeonLevels(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleModes(*club);
    // Day 20001 leaves 1 when divided by 4 and is a card day; day 20002 is not.
    const bool cardDay = club->modesDay % 4 == kPlayerCardDay;
    FrameBuilder reply(kDungeonLevels);
    reply.u8(kDungeonLevelCount);
    for (int i = 0; i < kDungeonLevelCount; ++i) {
        // The wins still open today, not the tries made. The minimum keeps the result at 0 should
        // the wins exceed the allowance.
        reply.u8(uint32_t(kDungeonAllowance[i] - std::min(kDungeonAllowance[i], club->dungeonWins[i])));
        const size_t cards = cardDay ? size_t(3 + i) : 0;
        reply.u8(uint32_t(cards));
        for (size_t c = 0; c < cards; ++c) reply.u16(kDungeonCards[c]);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::dungeonMatch(FrameReader& payload, const Session* session) {
    const uint8_t level = uint8_t(payload.u8());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    // Both are settled before the tests below, or yesterday's wins would still count against
    // today's allowance and the energy would be judged by an old value.
    settleModes(*club);
    settleEnergy(*club);
    // Level 0 or 5 must stop here, because level - 1 indexes the dungeon tables from now on.
    if (payload.cut() || level < 1 || level > kDungeonLevelCount) return resultReply(kDungeonMatch, kDungeonClosed);
    const size_t i = size_t(level - 1);
    Scenario::Role& role = club->club.role;
    if (role.energy < kDungeonCost[i]) return resultReply(kDungeonMatch, kDungeonEnergyShort);
    if (club->dungeonWins[i] >= kDungeonAllowance[i]) return resultReply(kDungeonMatch, kDungeonTriesUsed);
    if (playedCards(*club).size() < size_t(kStarters)) return resultReply(kDungeonMatch, kDungeonLineup);

    MatchSimulation::Team keeper = computerTeam("副本" + std::to_string(level) + "关", level, (kFirstClubId + 500 + level) * 10);
    // The keepers shoot better with the level, from 40 at level 1 to 55 at level 4.
    keeper.shooting = 35 + 5 * level;
    // The count of matches played is part of the seed and rises right after, so another try at the
    // same level is drawn with a different seed.
    const MatchSimulation match(clubTeam(*club), keeper, m_seed ^ (level * 7919u) ^ (club->matches * 104729u));
    ++club->matches;
    changed();
    // A lost challenge costs nothing; a won one its energy and a try, and drops its box.
    const bool won = match.firstScore() > match.secondScore();
    if (won) {
        // Cannot go below zero, as the energy was tested against the same cost above.
        role.energy = uint8_t(role.energy - kDungeonCost[i]);
        ++club->dungeonWins[i];
        ++club->items[kDungeonBox[i]];
    }
    FrameBuilder reply(kDungeonMatch);
    writeReport(reply, match, role, false);
    reply.u8(level).u8(kDropItems);
    if (won) {
        // One dropped item: its id and a count of 1. The drop list must agree with what was added
        // to the club's items.
        reply.u8(1).u16(kDungeonBox[i]).u16(1);
    } else {
        reply.u8(0);
    }
    reply.text16("");
    return reply.frame();
}

// ---- The ladder ----

StandInServer::Bytes StandInServer::ladderList(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kLadderList);
    // Below level 20 the list is a bare count of 0, and the ladder state is left unsettled.
    if (club->club.role.level < kLadderLevel) return reply.u8(0).frame();
    settleModes(*club);
    const uint32_t rank = club->ladderRank;
    // Near the top there are fewer places above: rank 3 lists two rivals and rank 1 none.
    const uint32_t rivals = std::min(kLadderRivals, rank - 1);
    const uint32_t t = now();
    reply.u8(1 + rivals);
    // Seconds until the box opens, or 0 when it is ready or there is no box. The difference is
    // taken only when the ready time lies ahead, so it cannot wrap.
    const uint32_t left = club->ladderBox && club->ladderBoxReady > t ? club->ladderBoxReady - t : 0;
    reply.u32(rank).u32(club->club.id).u32(1000).u8(club->logo).text16(club->club.name);
    reply.u32(club->ladderBox).u8(0).u16(std::min<uint32_t>(left, 0xFFFF)).u8(0);
    for (uint32_t k = 1; k <= rivals; ++k) {
        const uint32_t r = rank - k;
        reply.u32(r).u32(kLadderClubBase + r).u32(1000 + 10 * k).u8(uint32_t(r % 10 + 1)).text16(ladderClubName(r));
        // The box shown beside a rival is the one ladderChallenge hands over for beating him, as
        // both ask ladderBoxOf for his rank.
        reply.u32(ladderBoxOf(r)).u8(0).u16(0).u8(r % 5 == 0 ? 1 : 0);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::ladderChallenge(FrameReader& payload, const Session* session) {
    const uint32_t target = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleModes(*club);
    const uint32_t t = now();
    // The cooldown end is a point in time that the daily reset leaves alone, so a wait begun
    // before midnight still holds after it.
    if (club->ladderCooldownEnd > t) return resultReply(kLadderChallenge, kCooling);
    const uint32_t rank = club->ladderRank;
    // From rank 50 the targets 47, 48 and 49 are accepted. Ranks at or below the club's own are
    // refused first, which keeps rank - target from wrapping.
    if (payload.cut() || target == 0 || target >= rank || rank - target > kLadderRivals) {
        return resultReply(kLadderChallenge, kRanksChanged);
    }
    // Kept in the history record, because the match count it uses has moved on by the time
    // ladderReplay needs it.
    const uint32_t seed = m_seed ^ (target * 7919u) ^ (club->matches * 104729u);
    const MatchSimulation match(clubTeam(*club), computerTeam(ladderClubName(target), target, (kLadderClubBase + target) * 10),
                                seed);
    ++club->matches;
    ++club->ladderChallenges;
    // The challenge is counted first, so the sixth of the day already brings its 120 seconds. Won
    // or lost makes no difference.
    club->ladderCooldownEnd = t + cooldownAfter(club->ladderChallenges);
    const bool won = match.firstScore() > match.secondScore();
    ClubState::LadderMatch record;
    // The counter is shared with the dungeon and has just been raised, so ids are distinct and
    // start at 1 but may have gaps in the ladder's history.
    record.id = club->matches;
    record.rival = ladderClubName(target);
    record.ownScore = uint16_t(match.firstScore());
    record.rivalScore = uint16_t(match.secondScore());
    record.time = t;
    record.seed = seed;
    record.rivalRank = target;
    // A win takes the rival's place and its box, which opens after a while.
    if (won) {
        record.moved = uint8_t(rank - target);
        club->ladderRank = target;
        // Replaces whatever box the club held, and its waiting time with it, even one that was
        // ready and unclaimed.
        club->ladderBox = ladderBoxOf(target);
        club->ladderBoxReady = t + kBoxSeconds;
    }
    // Newest first, so cutting the list to eight drops the oldest match, which can then no longer
    // be replayed.
    club->ladderHistory.insert(club->ladderHistory.begin(), record);
    if (club->ladderHistory.size() > kLadderHistoryKept) club->ladderHistory.resize(kLadderHistoryKept);
    changed();
    FrameBuilder reply(kLadderChallenge);
    writeReport(reply, match, club->club.role, true);
    return reply.frame();
}

StandInServer::Bytes StandInServer::ladderClaim(FrameReader& payload, const Session* session) {
    const uint32_t rank = payload.u32();
    const uint32_t box = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleModes(*club);
    if (club->ladderClaims >= kLadderClaimsPerDay) return resultReply(kLadderClaim, kClaimsUsed);
    // The client sends the rank and box it saw. If a win has changed either since, the claim is
    // refused and not paid out for another box.
    if (payload.cut() || rank != club->ladderRank) return resultReply(kLadderClaim, kRankChanged);
    // The test for 0 is needed because a claimed box is stored as 0; a request for box 0 would
    // otherwise match it and pay out again.
    if (box == 0 || box != club->ladderBox) return resultReply(kLadderClaim, kBoxChanged);
    if (club->ladderBoxReady > now()) return resultReply(kLadderClaim, kBoxNotReady);
    ++club->items[kBoxItemBase + box];
    ++club->ladderClaims;
    // The club stays without a box until its next ladder win; settleModes does not hand out a new
    // one, as the rank is already set.
    club->ladderBox = 0;
    changed();
    return resultReply(kLadderClaim, 0);
}

StandInServer::Bytes StandInServer::ladderHistory(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kLadderHistory);
    reply.u8(uint32_t(club->ladderHistory.size()));
    for (const ClubState::LadderMatch& m : club->ladderHistory) {
        reply.u32(m.id).text16(club->club.name).u16(m.ownScore).text16(m.rival).u16(m.rivalScore);
        reply.u32(m.time).u8(m.moved);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::ladderReplay(FrameReader& payload, const Session* session) {
    const uint32_t id = payload.u32();
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    for (const ClubState::LadderMatch& m : club->ladderHistory) {
        // A payload cut short skips all the records and ends in the same answer as an unknown id.
        if (payload.cut() || m.id != id) continue;
        // The same seed plays the same match again.
        const MatchSimulation match(clubTeam(*club),
                                    computerTeam(m.rival, m.rivalRank, (kLadderClubBase + m.rivalRank) * 10), m.seed);
        FrameBuilder reply(kLadderReplay);
        writeReport(reply, match, club->club.role, false);
        return reply.frame();
    }
    return resultReply(kLadderReplay, kNotPlayed);
}
