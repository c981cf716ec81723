// The line-up editor: every card of the club (20000), the save of both
// line-ups (42000, 12003 during the guide's lesson) and the daily upload
// (46002). Its training teams (54000) are team training's.
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint8_t kStarterSlots = 5;
constexpr uint8_t kPlayedSlots = 10;
constexpr uint8_t kCampFirst = 11;
constexpr uint8_t kCampSubstitute = 14;
// What the lesson's save gives, as the client credits it after the re-read.
constexpr int32_t kLessonDiamonds = 100;
// Save results the editor shows.
constexpr int kSaved = 0;
constexpr int kGap = 1;
constexpr int kTwice = 4;
constexpr int kCampGap = 9;
constexpr int kNotOwn = 14;
// The career player while he is in career mode (the card list shows him at
// his career position, so the editor sends him back in its line-up).
constexpr int kCareerIn5v5 = 16;
constexpr int kCareerIn3v3 = 17;
// The upload answer: uploads left after this one plus one, 0 when none are left.
constexpr uint8_t kNoUploadsLeft = 0;

}  // namespace

uint8_t StandInServer::positionOf(const ClubState& club, size_t card) {
    // Cards added after the first save stand nowhere.
    if (!club.positions.empty()) return card < club.positions.size() ? club.positions[card] : 0;
    return card < kPlayedSlots ? uint8_t(card + 1) : 0;
}

std::vector<size_t> StandInServer::playedCards(const ClubState& club) {
    std::vector<size_t> played;
    for (size_t i = 0; i < club.cards.size(); ++i) {
        const uint8_t p = positionOf(club, i);
        if (p >= 1 && p <= kPlayedSlots) played.push_back(i);
    }
    std::sort(played.begin(), played.end(),
              [&club](size_t a, size_t b) { return positionOf(club, a) < positionOf(club, b); });
    return played;
}

StandInServer::Bytes StandInServer::allCards(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kAllCards);
    ListInFrame list(reply, 2, 0);
    // The career player's own card last, kept whatever the frame cannot hold.
    if (club->career.hasPlayer()) {
        FrameBuilder own(kAllCards);
        writeCareerCard(own, *club);
        list.endWith(own);
    }
    for (size_t i = 0; i < club->cards.size(); ++i) {
        FrameBuilder record(kAllCards);
        writeCard(record, club->cards[i], positionOf(*club, i), true);
        record.u8(0);  // not given away
        if (!list.add(record)) break;
    }
    list.writeTo(reply);
    return reply.frame();
}

int StandInServer::lineupRefusal(const ClubState& club, const std::vector<uint32_t>& ids) {
    std::vector<uint32_t> seen;
    for (size_t p = 0; p < ids.size(); ++p) {
        const uint32_t id = ids[p];
        if (id == 0) continue;
        if (club.career.hasPlayer() && club.career.inCareer && id == careerPlayerId(club))
            return p < kPlayedSlots ? kCareerIn5v5 : kCareerIn3v3;
        if (cardIndex(club, id) < 0) return kNotOwn;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) return kTwice;
        seen.push_back(id);
    }
    for (uint8_t p = 0; p < kStarterSlots; ++p) {
        if (ids[p] == 0) return kGap;
    }
    // The bench fills from 6 without gaps.
    for (size_t p = kStarterSlots; p + 1 < kPlayedSlots; ++p) {
        if (ids[p] == 0 && ids[p + 1] != 0) return kGap;
    }
    // The camp is empty or has its three starters.
    const bool anyCamp = std::any_of(ids.begin() + kCampFirst - 1, ids.end(), [](uint32_t id) { return id != 0; });
    for (uint8_t p = kCampFirst - 1; anyCamp && p < kCampSubstitute - 1; ++p) {
        if (ids[p] == 0) return kCampGap;
    }
    return kSaved;
}

StandInServer::Bytes StandInServer::saveLineup(FrameReader& payload, const Session* session, bool guide) {
    std::vector<uint32_t> ids(kLineupSlots);
    for (uint32_t& id : ids) id = uint32_t(payload.i32());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut()) return resultReply(kLineupSave, kGap);
    const int refusal = lineupRefusal(*club, ids);
    if (refusal != kSaved) return resultReply(kLineupSave, refusal);
    club->positions.assign(club->cards.size(), 0);
    for (size_t p = 0; p < ids.size(); ++p) {
        if (ids[p] != 0) club->positions[size_t(cardIndex(*club, ids[p]))] = uint8_t(p + 1);
    }
    if (guide) club->club.role.diamonds += kLessonDiamonds;
    changed();
    return resultReply(kLineupSave, kSaved);
}

StandInServer::Bytes StandInServer::lineupSave(FrameReader& payload, const Session* session) {
    return saveLineup(payload, session, false);
}

StandInServer::Bytes StandInServer::guideLineupSave(FrameReader& payload, const Session* session) {
    return saveLineup(payload, session, true);
}

StandInServer::Bytes StandInServer::lineupUpload(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const uint32_t today = uint32_t(std::time(nullptr)) / kSecondsPerDay;
    if (club->uploadDay != today) {
        club->uploadDay = today;
        club->uploads = 0;
    }
    if (club->uploads >= kUploadsPerDay) return FrameBuilder(kLineupUpload).u8(kNoUploadsLeft).frame();
    ++club->uploads;
    changed();
    return FrameBuilder(kLineupUpload).u8(uint32_t(kUploadsPerDay - club->uploads + 1)).frame();
}
