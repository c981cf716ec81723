/*
 * Decodes teams that hold their own cards by handing one reader down from list to team to card.
 * The reply id travels along because the cards need it to choose their layout.
 */
#include "net/MSG_THREETEAMINFO_LIST.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

void MSG_THREETEAMINFO_RESPONSE::decode(FrameReader& reader, uint16_t msgId) {
    // With no cards and no tasks, the reads below add up to the 25 bytes of kMinWireBytes: 18 in
    // u32 and u16 award and money fields, 4 for the team id, and one each for colour and the two
    // counts. Change both together.
    TeamId = reader.u32();
    Teamcolor = reader.u8();
    readList(reader, reader.u8(), MSG_CARDINFO_RESPONSE::kMinWireBytes, arrCard,
             [&](MSG_CARDINFO_RESPONSE& card) { card.decode(reader, msgId); });
    iCardNum = static_cast<uint8_t>(arrCard.size());
    iTaskNum = readCapped(reader, TaskId, &FrameReader::u16);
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
