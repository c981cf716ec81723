/*
 * Decodes the card, club, team and item replies field by field from a FrameReader. Each read moves
 * the reader on, so the order of the statements is the wire format, and one read too many or too
 * few shifts all that follow. Outer records pass their message id through readCards to the card
 * decode, which picks the card's layout by it. List counts are taken from the filled vectors, and
 * values that are not sent are derived or reset after the reads.
 */
#include "net/records/CardRecords.h"

#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

namespace {

// These replies send exp as a u32; the others send it as text for parseDecimal.
bool expIsNumber(uint16_t msgId) {
    return msgId == 23000 || msgId == 41006 || msgId == 46007;
}

bool hasDivisionUse(uint16_t msgId) {
    return msgId == 20000 || msgId == 41006 || msgId == 55036;
}

// The sets overlap: 55036 carries iDivisionUse and both buff values, 20000 only the former, 55039
// only the latter.
bool hasBuffAdd(uint16_t msgId) {
    return msgId == 11001 || msgId == 11002 || msgId == 46007 || msgId == 55036 || msgId == 55039;
}

bool isCareerList(uint16_t msgId) {
    return msgId == 55036 || msgId == 55039;
}

}  // namespace

void MSG_CARDINFO_RESPONSE::decode(FrameReader& reader, uint16_t msgId) {
    const bool trainer = msgId == 23000;
    cardId = reader.u32();
    modelId = reader.u16();
    color = reader.u8();
    iLevel = reader.u16();
    exp = expIsNumber(msgId) ? static_cast<double>(reader.u32()) : parseDecimal(reader.textView8());
    bUsed = reader.u8();
    bLock = reader.u8();
    // A trainer card has a fixed size: 4+2+1+2+4+1+1 bytes up to bLock, then 3+6+3+1, so 28 in
    // all, above kMinWireBytes.
    if (trainer) {
        for (auto& level : sk) level = reader.u8();
        for (auto& tactic : arrTacticId) tactic = reader.u16();
        for (auto& level : arrTacticLv) level = reader.u8();
        iStrengthenNum = reader.u8();
    } else {
        readSkillsAndTags(reader, *this);
        iStrengthenNum = reader.u8();
        if (hasDivisionUse(msgId)) iDivisionUse = reader.u8();
        // Without these two reads the card keeps its defaults, 10000 and 0, as in a 20000 list.
        if (hasBuffAdd(msgId)) {
            iBuffAdd = reader.u16();
            iBuffAdd2 = reader.u16();
        }
    }
    iSkNum = countNonZero(skId, kSkillSlots);  // 0 for a trainer
    iModel = 0;
    // With bUsed 2, a card from 55036 gets iCareerUsed 2 and one from 11001 gets 0.
    iCareerUsed = isCareerList(msgId) ? bUsed : 0;
    // Model 3003 sets the flag on a player card; a trainer card with that number stays 0, so
    // getCareerCard passes over it.
    bCareerCard = (!trainer && isCareerCardModel(modelId)) ? 1 : 0;
    bShowInList = 1;
    bHasAddList = 0;
    bSelect = 0;
}

void MSG_CARDINFO_LIST::analyze(FrameReader& reader) {
    readCards(reader, id);
}

void MSG_CARDINFO_LIST::readCards(FrameReader& reader, uint16_t msgId) {
    readList(reader, reader.u16(), MSG_CARDINFO_RESPONSE::kMinWireBytes, arrCard,
             [&](MSG_CARDINFO_RESPONSE& card) { card.decode(reader, msgId); });
    // Taken from the vector, not from the count sent, so that an index below iNum has a card in
    // arrCard.
    iNum = static_cast<uint16_t>(arrCard.size());
}

MSG_CARDINFO_RESPONSE* MSG_CARDINFO_LIST::getCard(int index) {
    return elementAt(arrCard, index);
}

const MSG_CARDINFO_RESPONSE* MSG_CARDINFO_LIST::getCard(int index) const {
    return elementAt(arrCard, index);
}

MSG_CARDINFO_RESPONSE* MSG_CARDINFO_LIST::getCareerCard() {
    for (auto& card : arrCard) {
        if (card.bCareerCard != 0) return &card;
    }
    return nullptr;
}

void MSG_TRAINER_LIST::analyzeTrainer(FrameReader& reader) {
    readCards(reader, id);
    // Must follow readCards, as decode sets iModel to 0 for each card.
    for (auto& card : arrCard) card.iModel = 1;
    iAttackTacticId = reader.u16();
    iAttackTacticLv = reader.u8();
    iAttackTacticOwner = reader.u32();
    iDefendTacticId = reader.u16();
    iDefendTacticLv = reader.u8();
    iDefendTacticOwner = reader.u32();
}

// An empty reply is only the head and the zero card id; nothing more is read,
// whatever the frame's length.
void MSG_CAREERPLAYER_INFO::readPlayer(FrameReader& reader) {
    cardId = reader.u32();
    // Leaves the reader just behind these four bytes, where the 55039 view goes on with
    // iCareerValue1.
    if (cardId == 0) return;
    modelId = reader.u16();
    color = reader.u8();
    iLevel = reader.u16();
    exp = parseDecimal(reader.textView8());
    bUsed = reader.u8();
    iPlayerValue1 = reader.u8();
    readSkillsAndTags(reader, *this);
    iStrengthenNum = reader.u8();
    iDivisionUse = reader.u8();
    readLookAndName(reader);
}

void MSG_CAREERPLAYER_INFO::readLookAndName(FrameReader& reader) {
    iFreeatt = reader.u16();
    iFreedef = reader.u16();
    iFreeass = reader.u16();
    iLookLen = reader.u16();
    sLook = reader.text(iLookLen);
    iNameLen = reader.u8();
    sName = reader.text(iNameLen);
}

void MSG_ROLEINFO_RESPONSE::analyze(FrameReader& reader) {
    iNameLen = reader.u8();
    sName = reader.text(iNameLen);
    iRoleValue1 = reader.u32();
    iLevel = reader.u8();
    iEnergy = reader.u8();
    iDiamond = reader.i32();
    iMoney = reader.i32();
    iRoleValue2 = reader.u32();
    iChongzhi = reader.i32();
    iLoginDays = reader.u16();
    iRoleValue3 = reader.u8();
    iRoleValue4 = reader.u8();
    iRoleValue5 = reader.u16();
    iRoleValue6 = reader.u16();
    iRoleValue7 = reader.u16();
    iRoleValue8 = reader.u16();
    iRoleValue9 = reader.u8();
    iRoleValue10 = reader.u16();
    iRoleValue11 = reader.u8();
    iMonthCardDays = reader.u8();
    bMonthCard = reader.u8();
    iAutoCount = reader.u8();
    iRoleValue12 = reader.u32();
    iRoleValue13 = reader.u32();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
    iRoleValue14 = reader.u16();
    iRoleValue15 = reader.u16();
    iRoleValue16 = reader.u32();
    iRoleValue17 = reader.u16();
    iRoleValue18 = reader.u8();
    iThreeGameTimes = reader.u8();
    iHaveBuyTimes = reader.u8();
    iHaveBuyVip = reader.u8();
    iRoleValue19 = reader.u8();
    // These two take no bytes in this reply; reading them would shift iRoleValue22 and all after
    // it. The other club's view does send them.
    iRoleValue20 = 0;
    iRoleValue21 = 0;
    iRoleValue22 = reader.u32();
    iCareerAddNum = reader.u32();
    iNowChallenge = reader.u8();
    iChampionRingGet1 = reader.u8();
    iChampionRingGet2 = reader.u8();
    iChampionRingGet3 = reader.u8();
    iChampionRingGet4 = reader.u8();
    iSkillUpTime1 = reader.u32();
    iSkillUpTime2 = reader.u32();
    iSkillUpTime3 = reader.u32();
    iStrengthTime = reader.u32();
    iCareerDoubleTime = reader.u32();
    iCareerTagRefreshNum = reader.u32();
    iCareerTagUp = reader.u8();
    iCareerTagMatchNum = reader.u32();
    iCareerTagNextTime = reader.u32();
    iCareerModel = reader.u8();
    // The three iLen fields count the entries kept, at most 4, 3 and 11, so they can bound a loop
    // over their arrays.
    iLen1 = readCapped<&FrameReader::u32>(reader, arrStrengthaPlayer);
    iLen2 = readCapped<&FrameReader::u8>(reader, arrChallengeMap);
    iCareerHelpStep = reader.u8();
    iLen3 = readCapped<&FrameReader::u8>(reader, arrRedList);
    iVip = 0;
}

void MSG_CAREER_ROLEINFO::analyze(FrameReader& reader) {
    careerInfo->readPlayer(reader);
    iCareerValue1 = reader.u8();
    // The nested list is decoded with this record's id, as the layout belongs to the outer reply:
    // for 55039, exp as text and buff values but no iDivisionUse.
    cardList->readCards(reader, id);
    iCareerValue2 = reader.u32();
    iCareerValue3 = reader.u8();
    iCareerValue4 = reader.u8();
}

void MSG_ROLEINFOWITHCARD_RESPONSE::analyze(FrameReader& reader) {
    MSG_ROLEINFO_RESPONSE& role = *roleInfo;
    role.iNameLen = reader.u8();
    role.sName = reader.text(role.iNameLen);
    role.iRoleValue1 = reader.u32();
    role.iLevel = reader.u8();
    role.iEnergy = reader.u8();
    role.iDiamond = reader.i32();
    role.iMoney = reader.i32();
    role.iRoleValue2 = reader.u32();
    role.iRoleValue4 = reader.u8();
    iClubValue = reader.u32();
    role.iRoleValue13 = reader.u32();
    role.iRoleValue18 = reader.u8();
    role.iRoleValue20 = reader.u32();
    role.iRoleValue21 = reader.u8();
    role.iRoleValue22 = 0;
    cardList->readCards(reader, id);
    for (const auto& card : cardList->arrCard) {
        // With several career cards the last one wins, unlike getCareerCard, which returns the
        // first. For 46007 this value is final; otherwise the u32 read below replaces it.
        if (card.bCareerCard != 0) role.iRoleValue22 = card.cardId;
    }
    if (id == 46007) {
        bHasCareer = reader.u8();
        if (bHasCareer != 0) {
            // Created only when the flag is set, so careerInfo is null otherwise. Since
            // readLookAndName reads no card id, cardId stays 0 and isEmpty() is true even for this
            // player.
            careerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
            careerInfo->readLookAndName(reader);
        }
    } else {
        role.iRoleValue22 = reader.u32();
    }
}

void MSG_THREETEAMINFO_RESPONSE::decode(FrameReader& reader, uint16_t msgId) {
    TeamId = reader.u32();
    Teamcolor = reader.u8();
    // A team without cards or tasks takes 4+1+1 bytes up to the card count, 1 for the task count
    // and 4+4+2+2+4+2 for the rest: 25, its kMinWireBytes.
    readList(reader, reader.u8(), MSG_CARDINFO_RESPONSE::kMinWireBytes, arrCard,
             [&](MSG_CARDINFO_RESPONSE& card) { card.decode(reader, msgId); });
    iCardNum = static_cast<uint8_t>(arrCard.size());
    iTaskNum = readCapped<&FrameReader::u16>(reader, TaskId);
    MoneyNum = reader.u32();
    iAwardId1 = reader.u32();
    iAwardMinNum = reader.u16();
    iAwardMaxNum = reader.u16();
    iAwardId2 = reader.u32();
    iAwardNum = reader.u16();
}

MSG_CARDINFO_RESPONSE* MSG_THREETEAMINFO_RESPONSE::getCard(int index) {
    return elementAt(arrCard, index);
}

void MSG_THREETEAMINFO_LIST::analyze(FrameReader& reader) {
    readList(reader, reader.u8(), MSG_THREETEAMINFO_RESPONSE::kMinWireBytes, arrTeam,
             [&](MSG_THREETEAMINFO_RESPONSE& team) { team.decode(reader, id); });
    iNum = static_cast<uint8_t>(arrTeam.size());
}

MSG_THREETEAMINFO_RESPONSE* MSG_THREETEAMINFO_LIST::getTeam(int index) {
    return elementAt(arrTeam, index);
}

void MSG_TOOLINFO_LIST::analyze(FrameReader& reader) {
    const bool withBag = id == 55034;
    // A stack is 4+4+2 = 10 bytes with bagId and 6 without; these minimums must stay in step with
    // the reads below.
    readList(reader, reader.u16(), withBag ? 10 : 6, arrTool, [&](MSG_TOOLINFO_RESPONSE& tool) {
        tool.bagId = withBag ? reader.u32() : 0;
        tool.toolId = reader.u32();
        tool.toolNum = reader.u16();
    });
    iNum = static_cast<uint16_t>(arrTool.size());
    arrSortIndex.resize(arrTool.size());
    for (size_t i = 0; i < arrSortIndex.size(); ++i) arrSortIndex[i] = static_cast<int32_t>(i);
}

MSG_TOOLINFO_RESPONSE* MSG_TOOLINFO_LIST::getTool(int index) {
    return elementAt(arrTool, index);
}
