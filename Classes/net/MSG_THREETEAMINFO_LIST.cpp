#include "net/MSG_THREETEAMINFO_LIST.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

void MSG_THREETEAMINFO_RESPONSE::decode(FrameReader& reader, uint16_t msgId) {
    TeamId = reader.u32();
    Teamcolor = reader.u8();
    size_t cards = reader.fitting(reader.u8(), MSG_CARDINFO_RESPONSE::kMinWireBytes);
    arrCard.assign(cards, MSG_CARDINFO_RESPONSE());
    for (auto& card : arrCard) card.decode(reader, msgId);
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
    if (index < 0 || static_cast<size_t>(index) >= arrCard.size()) return nullptr;
    return &arrCard[static_cast<size_t>(index)];
}

void MSG_THREETEAMINFO_LIST::analyze(FrameReader& reader) {
    size_t teams = reader.fitting(reader.u8(), MSG_THREETEAMINFO_RESPONSE::kMinWireBytes);
    arrTeam.assign(teams, MSG_THREETEAMINFO_RESPONSE());
    for (auto& team : arrTeam) team.decode(reader, id);
    iNum = static_cast<uint8_t>(arrTeam.size());
}

MSG_THREETEAMINFO_RESPONSE* MSG_THREETEAMINFO_LIST::getTeam(int index) {
    if (index < 0 || static_cast<size_t>(index) >= arrTeam.size()) return nullptr;
    return &arrTeam[static_cast<size_t>(index)];
}
