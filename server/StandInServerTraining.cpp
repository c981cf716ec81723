// Team training (54000 the club's training list, 54002 a player trained with
// material cards, 54001 a team advanced) and titles (63000 the club's titles,
// 63001 one equipped or taken off). The teams, caps and colours are those of
// the sample tables (scripts/make-sample-data.sh): regular-season teams 1-3,
// team t holding the models t01-t05 and t51-t55, three team levels.
#include <algorithm>
#include <sstream>

#include "DecimalWord.h"
#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

using TrainingTeam = Scenario::TrainingTeam;

// Team level L caps its players at kCaps[L - 1]; a player in stage s takes
// material of colour kColours[s - 1] or better.
constexpr uint32_t kCaps[] = {10, 20, 30};
constexpr uint8_t kColours[] = {1, 2, 3};
// Counted from kCaps, so a further cap raises the top level by itself. kColours needs an entry for
// each level too, as stageOf's result indexes it.
constexpr uint32_t kTopTeamLevel = sizeof kCaps / sizeof kCaps[0];
constexpr uint32_t kFirstTeam = 1, kLastTeam = 3;
constexpr uint32_t kWildcardBase = 11000;
constexpr uint32_t kPlayersPerHalf = 5, kSecondHalf = 50;
// 54002's refusals.
constexpr int kColourTooLow = 1, kAtCap = 2, kNoPlayer = 3, kNotMaterial = 4, kTooMany = 7, kLocked = 10,
              kInLineup = 11;
// 54001's.
constexpr int kNoTeam = 1, kBelowCap = 2, kBadTeamId = 3, kTopLevel = 4;
// 63001's.
constexpr int kNoTitle = 1, kNotWon = 2, kNotOwn = 3, kShortOfDiamonds = 5;
constexpr int32_t kChangePrice = 50;
// A title's bag id: the club id times this plus its place, so it names one club.
constexpr uint32_t kBagIdsPerClub = 100;
// With at most 99 titles a place stays below 100, so dividing a bag id by 100 gives back the club
// and the remainder gives the place.
constexpr uint32_t kMostTitles = kBagIdsPerClub - 1;
constexpr size_t kMostProgress = 200;

// The stand-in's team of a model (0 none).
uint32_t teamOfModel(uint32_t model) {
    // Model 203 splits into team 2 and rest 3, and 254 into team 2 and rest 54, both valid. Model
    // 206 falls between the two halves and gives 0.
    const uint32_t team = model / 100, rest = model % 100;
    if (team < kFirstTeam || team > kLastTeam) return 0;
    const bool first = rest >= 1 && rest <= kPlayersPerHalf;
    const bool second = rest > kSecondHalf && rest <= kSecondHalf + kPlayersPerHalf;
    return first || second ? team : 0;
}

// The counterpart of teamOfModel: team 2 gives 201 to 205 and then 251 to 255.
std::vector<uint32_t> modelsOf(uint32_t team) {
    std::vector<uint32_t> models;
    for (uint32_t half : {0u, kSecondHalf})
        for (uint32_t p = 1; p <= kPlayersPerHalf; ++p) models.push_back(team * 100 + half + p);
    return models;
}

// The pointer leads into the vector itself, so callers can change the entry through it, but adding
// a team may invalidate it.
TrainingTeam* entryOf(std::vector<TrainingTeam>& training, uint32_t team) {
    for (TrainingTeam& t : training)
        if (t.team == team) return &t;
    return nullptr;
}

// A team without an entry and a player missing from its entry both read as level 0, so untrained
// players need no stored record.
uint32_t levelOf(const TrainingTeam* team, uint32_t model) {
    if (!team) return 0;
    for (const auto& [m, level] : team->players)
        if (m == model) return level;
    return 0;
}

// The stage whose colour a player's material needs (the client's rule).
uint32_t stageOf(uint32_t playerLevel, uint32_t teamLevel) {
    // The first cap that reaches the player's level decides the stage. A player at level 10 is in
    // stage 1 while the team is at level 1, but in stage 2 once the team has advanced, since the
    // next step leads past the cap of 10.
    for (uint32_t e = 1; e <= kTopTeamLevel; ++e) {
        if (kCaps[e - 1] >= playerLevel) return (e < teamLevel && playerLevel == kCaps[e - 1]) ? e + 1 : e;
    }
    // A level above the last cap falls back to stage 1, which keeps the result a valid index into
    // kColours.
    return 1;
}

// A team is finished when all ten of its models stand at the highest cap, 30, whatever level the
// team itself has.
bool finished(const TrainingTeam* team) {
    if (!team) return false;
    for (uint32_t model : modelsOf(team->team))
        if (levelOf(team, model) < kCaps[kTopTeamLevel - 1]) return false;
    return true;
}

void writeList(FrameBuilder& reply, const std::vector<TrainingTeam>& training) {
    ListInFrame list(reply, 4, 0);
    for (const TrainingTeam& t : training) {
        FrameBuilder record(0);
        record.u32(t.team).u32(t.level).u8(finished(&t) ? 1 : 0).u32(uint32_t(t.players.size()));
        for (const auto& [model, level] : t.players) record.u32(model).u32(level);
        // The list ends at the first record that add refuses; the teams after it are left out.
        if (!list.add(record)) break;
    }
    list.writeTo(reply);
}

}  // namespace

bool StandInServer::allTrained(const ClubState& club) {
    for (uint32_t team = kFirstTeam; team <= kLastTeam; ++team) {
        const TrainingTeam* entry = nullptr;
        for (const TrainingTeam& t : club.club.training)
            if (t.team == team) entry = &t;
        // A team that was never trained has no entry, and finished answers false for the null
        // pointer, so it counts against the club.
        if (!finished(entry)) return false;
    }
    return true;
}

// Searches the clubs of all accounts first and the rivals last. The result points into the
// server's own state, and is null when neither holds the id.
const StandInServer::ClubState* StandInServer::clubById(uint32_t clubId) const {
    for (const Account& a : m_accounts)
        for (const ClubState& c : a.clubs)
            if (c.club.id == clubId) return &c;
    // The rivals' training and titles show on their profiles too.
    if (const Rival* rival = rivalOf(clubId)) return &rival->state;
    return nullptr;
}

StandInServer::Bytes StandInServer::trainingTeams(FrameReader& payload, const Session* session) {
    const uint32_t other = payload.u32();
    const ClubState* own = teamOf(*session);
    if (!own) return {};
    // Id 0 stands for the asking club itself; another id is looked up and may find nothing.
    const ClubState* club = other == 0 ? own : clubById(other);
    FrameBuilder reply(kTrainingTeams);
    // A club the server does not know shows no training.
    writeList(reply, club ? club->club.training : std::vector<TrainingTeam>());
    return reply.frame();
}

StandInServer::Bytes StandInServer::trainPlayer(FrameReader& payload, const Session* session) {
    const uint32_t model = payload.u32();
    // No count is sent: the ids run to the end of the payload, and a tail shorter than four bytes
    // is left unread.
    std::vector<uint32_t> ids;
    while (payload.remaining() >= 4 && !payload.cut()) ids.push_back(payload.u32());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const uint32_t teamId = teamOfModel(model);
    if (teamId == 0) return resultReply(kTrainPlayer, kNoPlayer);
    TrainingTeam* team = entryOf(club->club.training, teamId);
    // A team without an entry is treated as level 1. The entry itself is created further down,
    // once the cards have passed the checks.
    const uint32_t teamLevel = team ? team->level : 1;
    const uint32_t level = levelOf(team, model);
    // The clamp keeps the index within kCaps; a team at level 2 caps its players at 20.
    const uint32_t cap = kCaps[std::min(teamLevel, kTopTeamLevel) - 1];
    if (level >= cap) return resultReply(kTrainPlayer, kAtCap);
    if (ids.empty()) return resultReply(kTrainPlayer, kNotMaterial);
    // Each card is worth one level, so a player at 7 under a cap of 10 takes at most three. The
    // unsigned difference can't wrap, because level is below cap here.
    if (ids.size() > cap - level) return resultReply(kTrainPlayer, kTooMany);
    // The colour is settled once from the starting level and holds for all cards of the request.
    const uint8_t colour = kColours[stageOf(level, teamLevel) - 1];
    // This loop just checks. No card is removed before all have passed, so a refusal costs the
    // club nothing.
    for (size_t k = 0; k < ids.size(); ++k) {
        const int index = cardIndex(*club, ids[k]);
        // An id sent twice would count one card as two levels, so it is refused like an id the
        // club doesn't hold.
        if (index < 0 || std::count(ids.begin(), ids.end(), ids[k]) > 1) return resultReply(kTrainPlayer, kNotMaterial);
        const Card& card = club->cards[size_t(index)];
        // Material is a card of the same model or the team's wildcard, 11002 for team 2.
        if (card.model != model && card.model != kWildcardBase + teamId) return resultReply(kTrainPlayer, kNotMaterial);
        if (card.colour < colour) return resultReply(kTrainPlayer, kColourTooLow);
        if (card.locked) return resultReply(kTrainPlayer, kLocked);
        if (positionOf(*club, size_t(index)) != 0) return resultReply(kTrainPlayer, kInLineup);
    }
    removeCards(*club, ids);
    if (!team) {
        club->club.training.push_back({teamId, 1, {}});
        // Adding an entry can move the vector's elements, so the pointer is taken from the vector
        // after the push.
        team = &club->club.training.back();
    }
    const uint32_t now = level + uint32_t(ids.size());
    auto player = std::find_if(team->players.begin(), team->players.end(), [model](const auto& p) { return p.first == model; });
    if (player == team->players.end()) {
        team->players.push_back({model, now});
    } else {
        player->second = now;
    }
    changed();
    FrameBuilder reply(kTrainPlayer);
    // After the result byte come the player's new level, whether this team is now finished and
    // whether all teams are.
    reply.u8(0).u32(now).u8(finished(team) ? 1 : 0).u8(allTrained(*club) ? 1 : 0).text16("[]");
    return reply.frame();
}

StandInServer::Bytes StandInServer::advanceTeam(FrameReader& payload, const Session* session) {
    // Read as signed, so that zero and negative ids can be refused before the value is used as
    // unsigned.
    const int32_t teamId = payload.i32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut() || teamId <= 0) return resultReply(kAdvanceTeam, kBadTeamId);
    // The team's first model is mapped back to a team: 2 gives 201, which gives 2 again. An id
    // outside the table, even one whose product wraps, fails the comparison.
    if (teamOfModel(uint32_t(teamId) * 100 + 1) != uint32_t(teamId)) return resultReply(kAdvanceTeam, kNoTeam);
    TrainingTeam* team = entryOf(club->club.training, uint32_t(teamId));
    const uint32_t level = team ? team->level : 1;
    if (level >= kTopTeamLevel) return resultReply(kAdvanceTeam, kTopLevel);
    for (uint32_t model : modelsOf(uint32_t(teamId)))
        if (levelOf(team, model) < kCaps[level - 1]) return resultReply(kAdvanceTeam, kBelowCap);
    // The pointer can't be null here: without an entry each player reads as level 0, which the
    // loop above has refused as below the cap.
    team->level = level + 1;
    changed();
    return FrameBuilder(kAdvanceTeam).u8(0).u32(team->level).frame();
}

StandInServer::Bytes StandInServer::titleList(FrameReader& payload, const Session* session) {
    const uint32_t other = payload.u32();
    const ClubState* own = teamOf(*session);
    if (!own) return {};
    const ClubState* club = other == 0 ? own : clubById(other);
    FrameBuilder reply(kTitleList);
    // An unknown club is answered with no title changes and no titles, not with a refusal.
    if (!club) return reply.u16(0).u8(0).frame();
    const std::vector<Scenario::Title>& titles = club->club.titles;
    reply.u16(club->club.titleChanges);
    ListInFrame list(reply, 1, 0);
    for (size_t k = 0; k < titles.size(); ++k) {
        FrameBuilder record(kTitleList);
        // Club 12's third title gets bag id 1203; wearTitle takes the number apart again, so the
        // order of the titles must not change in between.
        record.u32(club->club.id * kBagIdsPerClub + uint32_t(k + 1)).u32(titles[k].id).u8(titles[k].won ? 1 : 0);
        if (!list.add(record.text32(titles[k].progress))) break;
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::wearTitle(FrameReader& payload, const Session* session) {
    const uint32_t bag = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut()) return resultReply(kWearTitle, kNoTitle);
    // Bag id 0 takes the worn title off. That is free and does not count as a change.
    if (bag == 0) {
        club->club.wornTitle = 0;
        changed();
        return resultReply(kWearTitle, 0);
    }
    const uint32_t owner = bag / kBagIdsPerClub, place = bag % kBagIdsPerClub;
    if (owner != club->club.id) {
        const ClubState* other = clubById(owner);
        // Another club's title and a title that doesn't exist get different refusals, so the place
        // is checked against the other club's list.
        const bool held = other && place >= 1 && place <= other->club.titles.size();
        return resultReply(kWearTitle, held ? kNotOwn : kNoTitle);
    }
    if (place < 1 || place > club->club.titles.size()) return resultReply(kWearTitle, kNoTitle);
    const Scenario::Title& title = club->club.titles[place - 1];
    if (!title.won) return resultReply(kWearTitle, kNotWon);
    Scenario::Role& role = club->club.role;
    // The first change is free, each later one costs.
    if (club->club.titleChanges > 0) {
        if (role.diamonds < kChangePrice) return resultReply(kWearTitle, kShortOfDiamonds);
        role.diamonds -= kChangePrice;
    }
    // Counted after the price has been settled, so the first change still sees 0 and costs
    // nothing.
    ++club->club.titleChanges;
    club->club.wornTitle = title.id;
    changed();
    return resultReply(kWearTitle, 0);
}

// ---- The lines a scenario and a snapshot keep them in ----

bool Scenario::readTrainingFact(const std::string& kind, const std::string& rest, Club& club) {
    // The words are split at white space, so a title's progress can be a single word at most.
    std::istringstream words(rest);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    uint64_t a = 0, b = 0;
    if (kind == "training") {
        if (w.size() < 2 || !decimalWord(w[0], 0xFFFFFFFF, a) || a == 0 || !decimalWord(w[1], kTopTeamLevel, b) || b == 0)
            return false;
        for (const TrainingTeam& t : club.training)
            if (t.team == a) return false;
        // Built apart from the club and added after the last word has been read, so a line with a
        // bad word adds nothing.
        TrainingTeam team{uint32_t(a), uint32_t(b), {}};
        for (size_t k = 2; k < w.size(); ++k) {
            // Each further word is model:level, as in "1 2 101:15 151:20" for team 1 at level 2.
            const size_t colon = w[k].find(':');
            uint64_t model = 0, level = 0;
            if (colon == std::string::npos || !decimalWord(w[k].substr(0, colon), 0xFFFFFFFF, model) ||
                !decimalWord(w[k].substr(colon + 1), kCaps[kTopTeamLevel - 1], level))
                return false;
            team.players.push_back({uint32_t(model), uint32_t(level)});
        }
        club.training.push_back(std::move(team));
        return true;
    }
    if (kind == "title") {
        // The limit is tested before adding, so the last title accepted takes place 99 and its bag
        // id still fits.
        if (w.size() < 2 || w.size() > 3 || club.titles.size() >= kMostTitles || !decimalWord(w[0], 0xFFFFFFFF, a) ||
            !decimalWord(w[1], 1, b))
            return false;
        for (const Title& t : club.titles)
            if (t.id == a) return false;  // one entry a title
        const std::string progress = w.size() == 3 ? w[2] : "";
        if (progress.size() > kMostProgress) return false;
        club.titles.push_back({uint32_t(a), b == 1, progress});
        return true;
    }
    if (kind == "titles") {
        // The bound of 0xFFFF matches the 16-bit counter the value is stored in.
        if (w.size() != 2 || !decimalWord(w[0], 0xFFFF, a) || !decimalWord(w[1], 0xFFFFFFFF, b)) return false;
        club.titleChanges = uint16_t(a);
        club.wornTitle = uint32_t(b);
        return true;
    }
    return false;
}

// Writes the lines that readTrainingFact reads back. Titles go out in their stored order, because
// a title's place is part of its bag id.
std::vector<std::pair<std::string, std::string>> Scenario::trainingFacts(const Club& club) {
    std::vector<std::pair<std::string, std::string>> facts;
    for (const TrainingTeam& t : club.training) {
        std::string rest = std::to_string(t.team) + " " + std::to_string(t.level);
        for (const auto& [model, level] : t.players) rest += " " + std::to_string(model) + ":" + std::to_string(level);
        facts.push_back({"training", rest});
    }
    for (const Title& t : club.titles) {
        // An empty progress is left out along with its blank; the reader takes a missing third
        // word as empty.
        facts.push_back({"title", std::to_string(t.id) + (t.won ? " 1" : " 0") + (t.progress.empty() ? "" : " " + t.progress)});
    }
    if (club.titleChanges != 0 || club.wornTitle != 0)
        facts.push_back({"titles", std::to_string(club.titleChanges) + " " + std::to_string(club.wornTitle)});
    return facts;
}
