/*
 * Decodes match reports: both teams, away first, then the periods with their possessions, the
 * awards and a closing text. The message id chooses the layout, and 41003 and 41008 are the short
 * three-a-side form with two periods. Surplus players, substitutions and award entries are read
 * but not kept, so that the following fields stay aligned. Doubtful possessions are kept and
 * flagged during decoding; isValid() gathers those flags afterwards.
 */
#include "net/records/MatchRecords.h"

#include "base/Log.h"
#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

namespace {

// One-based on the wire, zero-based in the record; 0 wraps to 255 (nobody).
uint8_t zeroBased(uint8_t wire) {
    // Wire 1 becomes 0 and wire 10 becomes 9.
    return static_cast<uint8_t>(wire - 1);
}

bool within(uint8_t value, uint8_t low, uint8_t high) {
    return value >= low && value <= high;
}

bool withinOrNobody(uint8_t value, uint8_t low, uint8_t high) {
    return value == MSG_GAMEINFO_RESPONSE::kNobody || within(value, low, high);
}

// Positions 1-10 of a team: the court first, then the bench.
constexpr uint8_t kLastPosition = 10;

// Checks one substitution in the one-based positions of the wire. With five on court, offPos must
// be 1-5, onPos 6-10 and onPosTo 0-5; with three, offPos is 1-3, onPos 4-10 and onPosTo may be
// anything.
bool turnIsValid(const MSG_TURNINFO& turn, uint8_t court) {
    // Three-a-side substitutions are always swaps: the rotation byte is unused.
    const bool rotationUsable = court == 3 || turn.onPosTo == 0 || within(turn.onPosTo, 1, court);
    return within(turn.offPos, 1, court) && within(turn.onPos, court + 1, kLastPosition) && rotationUsable;
}

// A u8 count of substitutions: keeps the first three, reads the rest.
uint8_t readTurns(FrameReader& reader, MSG_TURNINFO (&turns)[MSG_GAMEINFO_RESPONSE::kTurnSlots], uint8_t court,
                  uint8_t& sent) {
    // With 5 sent, sent becomes 5 and the return value 3, and all 15 bytes are consumed. Without
    // reading the surplus two, the next field would start inside them.
    uint8_t count = reader.u8();
    sent = count;
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i) {
        MSG_TURNINFO turn;
        turn.offPos = reader.u8();
        turn.onPos = reader.u8();
        turn.onPosTo = reader.u8();
        turn.bValid = turnIsValid(turn, court);
        if (kept < MSG_GAMEINFO_RESPONSE::kTurnSlots) turns[kept++] = turn;
    }
    return kept;
}

// Decides both the period count and the court size, as well as which team fields are on the wire.
bool isShortVariant(uint16_t msgId) {
    return msgId == 41003 || msgId == 41008;
}

// The team's players: keeps the box score's ten, reads and drops the rest.
void readTeamCards(FrameReader& reader, uint8_t count, std::vector<MSG_GAMECARD_INFO>& cards) {
    const size_t slots = MSG_GAMEINFO_RESPONSE_LIST::kTeamCardSlots;
    const size_t kept = count < slots ? count : slots;
    // For 12 players, readList keeps ten and the loop below decodes two into a throwaway card.
    // Cards vary in length because of their texts, so surplus ones must be decoded to find their
    // end.
    readList(reader, kept, MSG_GAMECARD_INFO::kMinWireBytes, cards,
             [&](MSG_GAMECARD_INFO& card) { card.decode(reader); });
    MSG_GAMECARD_INFO dropped;
    // Checking remaining() ends the loop early when the count promises more than the frame holds.
    for (size_t i = kept; i < count && reader.remaining() > 0; ++i) dropped.decode(reader);
}

}  // namespace

void MSG_GAMEINFO_RESPONSE::decode(FrameReader& frame, int courtSize) {
    // Read through a local copy: the byte fields stored below could alias the
    // caller's reader, which would then be reloaded after every field.
    FrameReader reader = frame;
    const uint8_t court = static_cast<uint8_t>(courtSize);
    iTime = reader.u16();
    iAttackSide = reader.u8();
    iPlayType = reader.u8();
    iPlayArg1 = reader.u8();
    iPlayArg2 = reader.u8();
    // From here on players are zero-based, while the substitutions below keep their one-based
    // positions.
    for (auto& player : arrPlayer) player = zeroBased(reader.u8());
    iResult = reader.u8();
    iExtraPlayer = zeroBased(reader.u8());
    iAwayTurnNum = readTurns(reader, arrAwayTurn, court, iAwayTurnSent);
    if (iAwayTurnNum != 0) engine::logAt(engine::LogLevel::Debug, "战报客队换人数量第%d", iAwayTurnNum);
    iHomeTurnNum = readTurns(reader, arrHomeTurn, court, iHomeTurnSent);
    if (iHomeTurnNum != 0) engine::logAt(engine::LogLevel::Debug, "战报主队换人数量第%d", iHomeTurnNum);
    // Not part of the wire data; it is reset with each decode.
    iClientFlag = 0;
    // Hands the new position back to the caller. Without it the next possession would be read from
    // the same bytes again.
    frame = reader;

    // Only the kept substitutions are checked, not the surplus ones.
    bool turnsValid = true;
    for (uint8_t i = 0; i < iAwayTurnNum; ++i) turnsValid = turnsValid && arrAwayTurn[i].bValid;
    for (uint8_t i = 0; i < iHomeTurnNum; ++i) turnsValid = turnsValid && arrHomeTurn[i].bValid;
    // Slots 0 and 1 of arrPlayer must lie in the first half of the player numbers, slots 2 and 3
    // in the second. With five on court the halves are 0-4 and 5-9, with three 0-2 and 3-5. Slots
    // 0 and 2 must name a player; slots 1 and 3 and iExtraPlayer may be nobody.
    const uint8_t lastAttacker = court - 1;
    const uint8_t lastPlayer = 2 * court - 1;
    bValid = iAttackSide <= 1 && within(arrPlayer[0], 0, lastAttacker) &&
             withinOrNobody(arrPlayer[1], 0, lastAttacker) && within(arrPlayer[2], court, lastPlayer) &&
             withinOrNobody(arrPlayer[3], court, lastPlayer) &&
             withinOrNobody(iExtraPlayer, 0, lastPlayer) && turnsValid;
}

void MSG_GAMECARD_INFO::decode(FrameReader& reader) {
    cardId = reader.u32();
    modelId = reader.u16();
    color = reader.u8();
    iLevel = reader.u8();
    readSkillsAndTags(reader, *this);
    iStrengthenNum = reader.u8();
    iGameValue1 = reader.u16();
    iGameValue2 = reader.u16();
    // The name has a one-byte length but the look a two-byte one.
    iNameLen = reader.u8();
    sName = reader.text(iNameLen);
    iLookLen = reader.u16();
    sLook = reader.text(iLookLen);
    iGameValue3 = reader.u16();
    iGameValue4 = reader.u16();
    iGameValue5 = reader.u16();
}

int MSG_GAMEINFO_RESPONSE_LIST::periodCount(uint16_t msgId) {
    return isShortVariant(msgId) ? 2 : 4;
}

int MSG_GAMEINFO_RESPONSE_LIST::courtSize(uint16_t msgId) {
    return isShortVariant(msgId) ? 3 : 5;
}

void MSG_GAMEINFO_RESPONSE_LIST::analyze(FrameReader& reader) {
    const bool shortVariant = isShortVariant(id);
    // 48004 has six extra bytes in front of the common layout; they are skipped unread.
    if (id == 48004) {
        reader.skip(2);
        reader.skip(4);
    }

    iAwayNameLen = reader.u8();
    sAwayName = reader.text(iAwayNameLen);
    iAwayLevel = reader.u8();
    iAwayPower = reader.u32();
    iAwayLogo = reader.u8();
    // The short form has no tactics here and no team values after the player count, so both checks
    // must match the wire.
    if (!shortVariant) {
        iAwayAttackTactic = reader.u16();
        iAwayAttackArg = reader.u8();
        iAwayDefendTactic = reader.u16();
        iAwayDefendArg = reader.u8();
    }
    uint8_t awayCount = reader.u8();
    if (!shortVariant) {
        iAwayValue1 = reader.u32();
        iAwayValue2 = reader.u32();
        iAwayValue3 = reader.u32();
    }
    engine::logAt(engine::LogLevel::Debug, "客队球员数量%d", awayCount);
    readTeamCards(reader, awayCount, arrAwayCard);
    // The number of players kept, which can be lower than awayCount.
    iAwayNum = static_cast<uint8_t>(arrAwayCard.size());

    // The home team repeats the away team's layout exactly; a change to one block is needed in the
    // other too.
    iHomeNameLen = reader.u8();
    sHomeName = reader.text(iHomeNameLen);
    iHomeLevel = reader.u8();
    iHomePower = reader.u32();
    iHomeLogo = reader.u8();
    if (!shortVariant) {
        iHomeAttackTactic = reader.u16();
        iHomeAttackArg = reader.u8();
        iHomeDefendTactic = reader.u16();
        iHomeDefendArg = reader.u8();
    }
    uint8_t homeCount = reader.u8();
    if (!shortVariant) {
        iHomeValue1 = reader.u32();
        iHomeValue2 = reader.u32();
        iHomeValue3 = reader.u32();
    }
    engine::logAt(engine::LogLevel::Debug, "主队球员数量%d", homeCount);
    readTeamCards(reader, homeCount, arrHomeCard);
    iHomeNum = static_cast<uint8_t>(arrHomeCard.size());

    // The number of periods isn't sent but follows from the id. Each period then starts with its
    // own u8 possession count, and a period without possessions keeps its place in arrMatter.
    arrMatter.assign(static_cast<size_t>(periodCount(id)), MSG_GAMEINFO_RESPONSE_MATTER());
    for (auto& period : arrMatter) {
        readList(reader, reader.u8(), MSG_GAMEINFO_RESPONSE::kMinWireBytes, period.arrGameInfo,
                 [&](MSG_GAMEINFO_RESPONSE& possession) { possession.decode(reader, courtSize(id)); });
        period.iNum = static_cast<uint8_t>(period.arrGameInfo.size());
        engine::logAt(engine::LogLevel::Debug, "*第x节战报有%d条战报", period.iNum);
    }

    // The awards must be consumed before the text, and their size depends on the id.
    readAwards(reader);
    // Only these two ids send a length here; for the others iTextLen is used as it already stands.
    if (id == 41000 || id == 43001) iTextLen = reader.u16();
    sText = reader.text(iTextLen);
    bPvp = 0;
}

void MSG_GAMEINFO_RESPONSE_LIST::readAwards(FrameReader& reader) {
    if (id == 41003) {
        iExtraFlag = reader.u8();
        iAward2 = reader.u32();
        iAward3 = reader.u32();
        iExtraKind = reader.u8();
        iAward6 = reader.u32();
        reader.bytes(arrExtra, sizeof(arrExtra));
        // Reads the new task ids into NewTaskId and keeps their number.
        iNewTaskNum = readCapped<&FrameReader::u16>(reader, NewTaskId);
    } else if (id == 41008) {
        readAwardEntries(reader);
    } else {
        iAward1 = reader.u32();
        iAward2 = reader.u32();
        iAward3 = reader.u32();
        iAward4 = reader.u32();
        iAward5 = reader.u32();
    }
}

// The award entries of 41008. Only three are kept; the rest of the list is
// still read (each by its kind) so that the stars byte after it is the right
// one.
void MSG_GAMEINFO_RESPONSE_LIST::readAwardEntries(FrameReader& reader) {
    // Cleared because kind 0 entries are added up in it.
    iAward2 = 0;
    uint8_t count = reader.u8();
    // For 41008 this field holds the number of kept award entries, not of tasks: 5 sent gives 3.
    iNewTaskNum = count < kAwardEntrySlots ? count : kAwardEntrySlots;
    // An empty list ends the awards at once, with no stars byte read.
    if (count == 0) return;
    for (uint8_t i = 0; i < count; ++i) {
        const bool kept = i < kAwardEntrySlots;
        uint8_t kind = reader.u8();
        // Kinds above 2 consist of the kind byte alone. Reading the two u32s for them would
        // swallow the following entries.
        if (kind > 2) {
            if (kept) iExtraKind = kind;
            continue;
        }
        uint32_t first = reader.u32();
        uint32_t second = reader.u32();
        // This check comes after the reads, so a surplus entry still moves the reader on.
        if (!kept) continue;
        // Each kept entry overwrites this, so the last kept kind remains.
        iExtraKind = kind;
        if (kind == 0) {
            // Kind 0 uses only its second number; two entries with 100 and 50 give 150.
            iAward2 += second;
        } else if (kind == 1 && iAward3 == 0) {
            // The first kind 1 entry goes to iAward3 and the next to iAward6. For (501, 2) then
            // (502, 1), iAward3 is 501 with number 2 and iAward6 is 502 with number 1.
            iAward3 = first;
            arrAwardNum[0] = second;
        } else if (kind == 1) {
            iAward6 = first;
            arrAwardNum[1] = second;
        } else {
            iAward4 = first;
            arrAwardNum[2] = second;
        }
    }
    iExtraFlag = reader.u8();
}

// True only if no possession was flagged by decode(); a match without possessions counts as valid
// too. analyze() doesn't call it, so a caller has to ask.
bool MSG_GAMEINFO_RESPONSE_LIST::isValid() const {
    for (const auto& period : arrMatter) {
        for (const auto& possession : period.arrGameInfo) {
            if (!possession.bValid) return false;
        }
    }
    return true;
}

void MSG_DUNGEON_GAME_RESPONSE::analyzeDung(FrameReader& reader) {
    // The common match report comes first, and the dungeon fields start where it stops reading.
    MSG_GAMEINFO_RESPONSE_LIST::analyze(reader);
    iDungeonValue1 = reader.u8();
    iDungeonValue2 = reader.u8();
    // A drop is two u16s, hence 4 bytes.
    readList(reader, reader.u8(), 4, arrDrop, [&](MSG_DUNGEON_DROP& drop) {
        drop.iModelId = reader.u16();
        drop.iDropValue = reader.u16();
    });
    iDropNum = static_cast<uint8_t>(arrDrop.size());
    iDungeonTextLen = reader.u16();
    sDungeonText = reader.text(iDungeonTextLen);
}
