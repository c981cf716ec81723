// The more menu's requests: the four rankings (31000), the mailbox with
// its read report and reward claims (32001-32003), and the handbook record
// (21000). The rankings are made from the clubs this server knows: every
// account's clubs with a team and the scenario's rivals.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DecimalWord.h"
#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// The ranking types.
constexpr uint8_t kClubStrength = 0;
constexpr uint8_t kStarPlayers = 1;
constexpr uint8_t kTrainingScores = 2;
constexpr uint8_t kCareerPlayers = 3;
// Refusals of a claim.
constexpr int kAlreadyClaimed = 1;
constexpr int kNotClaimable = 2;
// What a club's strength counts a played card for: its level times its colour.
constexpr uint32_t kStrengthPerLevel = 10;
// The fields before a mail's title and content.
constexpr size_t kMailNumbers = 10;
constexpr uint8_t kMostMailKind = 0xFF;

// One row of a ranking as 31000 carries it.
struct RankRow {
    uint16_t rank = 0;
    std::string name;
    uint8_t level = 0;
    uint32_t value = 0;
    uint32_t id = 0;  // a club id, or a player model id
    uint16_t colour = 0;
    uint16_t skills[3] = {};
    uint8_t skillLevels[3] = {};
    std::vector<uint8_t> tags;
    uint8_t strength = 0;
    std::string look;
    std::string careerName;
    uint32_t careerRole = 0;
    uint32_t trainerModel = 0;
    uint8_t trainerLevel = 0;
    uint32_t title = 0;
    uint8_t position = 0;
};

FrameBuilder rankRecord(const RankRow& row) {
    FrameBuilder out(StandInServer::kRanking);
    out.u16(row.rank).text8(row.name).u8(row.level).u32(row.value).u32(row.id).u16(row.colour);
    for (uint16_t skill : row.skills) out.u16(skill);
    for (uint8_t level : row.skillLevels) out.u8(level);
    out.u8(uint32_t(row.tags.size()));
    for (uint8_t tag : row.tags) out.u8(tag);
    // The two u16 and the three career values are not kept by this server.
    out.u8(row.strength).u16(0).u16(0).u32(0).u32(0).u32(0);
    out.text8(row.look).text8(row.careerName).u32(row.careerRole);
    out.u32(row.trainerModel).u8(row.trainerLevel).u32(row.title).u8(row.position);
    return out;
}

uint8_t byteLevel(uint32_t level) {
    return uint8_t(std::min<uint32_t>(level, 0xFF));
}

// The head coach's model and level, and the title worn, on a row.
void addClubFields(RankRow& row, const StandInServer::ClubState& club) {
    for (const Scenario::Trainer& t : club.trainers) {
        if (t.role != 1) continue;
        row.trainerModel = t.model;
        row.trainerLevel = byteLevel(t.level);
        break;
    }
    row.title = club.club.wornTitle;
}

int32_t credited(int32_t held, uint32_t added) {
    const int64_t sum = int64_t(held) + int64_t(added);
    return int32_t(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool Scenario::Mail::operator==(const Mail& o) const {
    return id == o.id && state == o.state && time == o.time && kind == o.kind && gold == o.gold &&
           diamonds == o.diamonds && std::equal(items, items + 2, o.items) && std::equal(counts, counts + 2, o.counts) &&
           title == o.title && content == o.content;
}

bool Scenario::readMailFact(const std::string& rest, Club& club) {
    std::istringstream words(rest);
    const uint64_t limits[kMailNumbers] = {0xFFFFFFFF, Mail::kClaimed, 0xFFFFFFFF, kMostMailKind, 0xFFFFFFFF,
                                           0xFFFFFFFF, 0xFFFFFFFF,     0xFFFF,     0xFFFFFFFF,    0xFFFF};
    uint64_t v[kMailNumbers] = {};
    for (size_t i = 0; i < kMailNumbers; ++i) {
        std::string word;
        if (!(words >> word) || !decimalWord(word, limits[i], v[i])) return false;
    }
    std::string texts;
    std::getline(words, texts);
    texts.erase(0, std::min(texts.find_first_not_of(" \t"), texts.size()));
    const size_t bar = texts.find('|');
    if (bar == std::string::npos) return false;
    Mail mail;
    mail.id = uint32_t(v[0]);
    mail.state = uint8_t(v[1]);
    mail.time = uint32_t(v[2]);
    mail.kind = uint8_t(v[3]);
    mail.gold = uint32_t(v[4]);
    mail.diamonds = uint32_t(v[5]);
    mail.items[0] = uint32_t(v[6]);
    mail.counts[0] = uint16_t(v[7]);
    mail.items[1] = uint32_t(v[8]);
    mail.counts[1] = uint16_t(v[9]);
    mail.title = texts.substr(0, bar);
    mail.content = texts.substr(bar + 1);
    // Both go out as u8-counted texts.
    if (mail.title.size() > 0xFF || mail.content.size() > 0xFF) return false;
    for (const Mail& m : club.mails) {
        if (m.id == mail.id) return false;
    }
    club.mails.push_back(std::move(mail));
    return true;
}

std::string Scenario::mailWords(const Mail& m) {
    std::string words;
    for (uint32_t n : {m.id, uint32_t(m.state), m.time, uint32_t(m.kind), m.gold, m.diamonds, m.items[0],
                       uint32_t(m.counts[0]), m.items[1], uint32_t(m.counts[1])}) {
        words += std::to_string(n) + " ";
    }
    return words + m.title + "|" + m.content;
}

StandInServer::Bytes StandInServer::ranking(FrameReader& payload, const Session* session) {
    const uint8_t type = payload.u8();
    const ClubState* own = teamOf(*session);
    if (!own) return {};
    FrameBuilder reply(kRanking);
    ListInFrame list(reply, 2, 0);
    if (payload.cut() || type >= kRankingTypes) {
        list.writeTo(reply);
        return reply.frame();
    }
    // The clubs ranked, in the order ties keep: the accounts' clubs, then the rivals.
    std::vector<const ClubState*> clubs;
    for (const Account& account : m_accounts) {
        for (const ClubState& club : account.clubs) {
            if (club.club.hasTeam) clubs.push_back(&club);
        }
    }
    for (const Rival& rival : m_rivals) clubs.push_back(&rival.state);
    const auto strengthOf = [this](const ClubState& club) {
        if (const Rival* rival = rivalOf(club.club.id)) return rival->strength;
        uint32_t strength = 0;
        for (size_t i : playedCards(club)) strength += uint32_t(club.cards[i].level) * club.cards[i].colour * kStrengthPerLevel;
        return strength;
    };
    // Each row with the club it belongs to; the best first.
    std::vector<std::pair<RankRow, const ClubState*>> rows;
    for (const ClubState* club : clubs) {
        if (type == kStarPlayers) {
            for (size_t i = 0; i < club->cards.size(); ++i) {
                const Card& card = club->cards[i];
                RankRow row;
                row.name = club->club.name;
                row.level = byteLevel(card.level);
                row.value = card.level;
                row.id = card.model;
                row.colour = card.colour;
                std::copy(card.skills, card.skills + 3, row.skills);
                std::copy(card.skillLevels, card.skillLevels + 3, row.skillLevels);
                row.tags = card.tags;
                row.strength = card.strength;
                row.position = positionOf(*club, i);
                addClubFields(row, *club);
                rows.push_back({std::move(row), club});
            }
            continue;
        }
        if (type == kCareerPlayers && !club->career.hasPlayer()) continue;
        RankRow row;
        row.name = club->club.name;
        row.level = club->club.role.level;
        row.id = club->club.id;
        addClubFields(row, *club);
        if (type == kClubStrength) row.value = strengthOf(*club);
        if (type == kTrainingScores) row.value = club->shotBest;
        if (type == kCareerPlayers) {
            const Scenario::Career& career = club->career;
            row.level = byteLevel(career.level);
            row.value = career.level;
            row.id = career.model;
            row.colour = career.colour;
            std::copy(career.skillLevels, career.skillLevels + 3, row.skillLevels);
            row.strength = career.strength;
            row.look = career.look;
            row.careerName = career.name;
            row.careerRole = careerPlayerId(*club);
        }
        rows.push_back({std::move(row), club});
    }
    const auto better = [type](const std::pair<RankRow, const ClubState*>& a, const std::pair<RankRow, const ClubState*>& b) {
        if (type == kStarPlayers && a.first.colour != b.first.colour) return a.first.colour > b.first.colour;
        if (a.first.value != b.first.value) return a.first.value > b.first.value;
        return type == kStarPlayers && a.first.strength > b.first.strength;
    };
    std::stable_sort(rows.begin(), rows.end(), better);
    // The user's own row ends the list: his club's best, or a row without
    // an entry ("--" on the screen) when he has none in this ranking.
    RankRow mine;
    mine.name = own->club.name;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].first.rank = uint16_t(std::min<size_t>(i + 1, 0xFFFF));
        if (rows[i].second == own && mine.id == 0) mine = rows[i].first;
    }
    if (!list.endWith(rankRecord(mine))) return {};
    for (const auto& row : rows) {
        if (!list.add(rankRecord(row.first))) break;
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::mailList(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kMailList);
    // A byte counts the mails: at most 255, and no more than the frame holds.
    ListInFrame list(reply, 1, 0);
    for (const Scenario::Mail& m : club->club.mails) {
        FrameBuilder record(kMailList);
        record.u32(m.id).u8(0).u8(m.state).u32(m.time).text8("").text8(m.title).text8(m.content).u8(m.kind);
        record.u32(m.gold).u32(m.diamonds).u32(m.items[0]).u16(m.counts[0]).u32(m.items[1]).u16(m.counts[1]);
        if (!list.add(record)) break;
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::readMails(FrameReader& payload, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    // The ids of the plain mails the screen listed; any other id is passed over.
    while (payload.remaining() >= 4) {
        const uint32_t id = payload.u32();
        for (Scenario::Mail& m : club->club.mails) {
            if (m.id != id || m.kind != Scenario::Mail::kPlain || m.state != Scenario::Mail::kNew) continue;
            m.state = Scenario::Mail::kRead;
            changed();
        }
    }
    return resultReply(kReadMails, 0);
}

StandInServer::Bytes StandInServer::claimMail(FrameReader& payload, const Session* session) {
    const uint32_t id = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    auto mail = std::find_if(club->club.mails.begin(), club->club.mails.end(),
                             [id](const Scenario::Mail& m) { return m.id == id; });
    if (payload.cut() || mail == club->club.mails.end() || mail->kind != Scenario::Mail::kRewards)
        return resultReply(kClaimMail, kNotClaimable);
    if (mail->state == Scenario::Mail::kClaimed) return resultReply(kClaimMail, kAlreadyClaimed);
    Scenario::Role& role = club->club.role;
    role.coins = credited(role.coins, mail->gold);
    role.diamonds = credited(role.diamonds, mail->diamonds);
    for (size_t k = 0; k < 2; ++k) {
        if (mail->items[k] == 0 || mail->counts[k] == 0) continue;
        uint32_t& held = club->items[mail->items[k]];
        held = uint32_t(std::min<uint64_t>(uint64_t(held) + mail->counts[k], 0xFFFFFFFF));
    }
    mail->state = Scenario::Mail::kClaimed;
    changed();
    return resultReply(kClaimMail, 0);
}

StandInServer::Bytes StandInServer::handbook(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    // The models the club holds (its cards, the career player and his
    // cards, the trainers), lowest first, as many as the record's 50 bytes take.
    std::set<uint32_t> models;
    for (const Card& card : club->cards) models.insert(card.model);
    if (club->career.hasPlayer()) models.insert(club->career.model);
    for (const Scenario::CareerCard& card : club->career.cards) models.insert(card.model);
    for (const Trainer& trainer : club->trainers) models.insert(trainer.model);
    models.erase(0);
    FrameBuilder reply(kHandbook);
    size_t written = 0;
    for (auto it = models.begin(); it != models.end() && written < kHandbookModels; ++it, ++written) reply.u16(*it);
    for (; written < kHandbookModels; ++written) reply.u16(0);
    return reply.frame();
}
