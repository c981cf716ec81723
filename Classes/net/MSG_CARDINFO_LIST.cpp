/*
 * Decodes a counted run of cards and, for trainers, the two tactics that follow it. The message id
 * goes down to each card's decode, since it decides the card's layout.
 */
#include "net/MSG_CARDINFO_LIST.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

void MSG_CARDINFO_LIST::analyze(FrameReader& reader) {
    readCards(reader, id);
}

void MSG_CARDINFO_LIST::readCards(FrameReader& reader, uint16_t msgId) {
    readList(reader, reader.u16(), MSG_CARDINFO_RESPONSE::kMinWireBytes, arrCard,
             [&](MSG_CARDINFO_RESPONSE& card) { card.decode(reader, msgId); });
    // Taken from the cards actually stored, not from the announced count.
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
    // Must follow readCards, because each card's decode resets iModel to 0.
    for (auto& card : arrCard) card.iModel = 1;
    iAttackTacticId = reader.u16();
    iAttackTacticLv = reader.u8();
    iAttackTacticOwner = reader.u32();
    iDefendTacticId = reader.u16();
    iDefendTacticLv = reader.u8();
    iDefendTacticOwner = reader.u32();
}
