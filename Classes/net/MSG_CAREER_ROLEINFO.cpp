/*
 * Fills the career view in wire order; the card list is given this reply's id because the layout
 * of a card depends on it.
 */
#include "net/MSG_CAREER_ROLEINFO.h"

#include "net/FrameReader.h"

void MSG_CAREER_ROLEINFO::analyze(FrameReader& reader) {
    careerInfo->readPlayer(reader);
    iCareerValue1 = reader.u8();
    cardList->readCards(reader, id);
    iCareerValue2 = reader.u32();
    iCareerValue3 = reader.u8();
    iCareerValue4 = reader.u8();
}
