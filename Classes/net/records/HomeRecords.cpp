/*
 * Decodes the news, unread counts, mail and activity replies into records that screens then query
 * by index. List counts are taken from the vectors after reading, so an index below iNum has an
 * entry. Text lengths of activities are kept beside the texts.
 */
#include "net/records/HomeRecords.h"

#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

void MSG_HOMEINFO_LIST::analyze(FrameReader& reader) {
    // An entry with three empty texts takes 15 bytes: 9 of fixed fields and three u16 lengths.
    readList(reader, reader.u16(), MSG_HOMEINFO_INFO::kMinWireBytes, arrInfo, [&](MSG_HOMEINFO_INFO& info) {
        info.iKind = reader.u8();
        info.iId = reader.u32();
        info.sClubName = reader.text16();
        info.iColor = reader.u8();
        info.sPlayerName = reader.text16();
        info.iValue1 = reader.u8();
        info.sText = reader.text16();
        info.iValue2 = reader.u16();
    });
    iNum = static_cast<uint16_t>(arrInfo.size());
    // A new list starts over at its first entry.
    iCursor = 0;
}

const MSG_HOMEINFO_INFO* MSG_HOMEINFO_LIST::getInfo(int index) const {
    return elementAt(arrInfo, index);
}

void MSG_UNREADMAIL_RESPONSE::analyze(FrameReader& reader) {
    // Six bytes with no count before them; their order on the wire is their index in arrUnread.
    for (auto& count : arrUnread) count = reader.u8();
}

void MSG_MAIL_LIST::analyze(FrameReader& reader) {
    readList(reader, reader.u8(), MSG_MAIL_INFO::kMinWireBytes, arrMail, [&](MSG_MAIL_INFO& mail) {
        mail.iMailId = reader.u32();
        mail.iValue1 = reader.u8();
        mail.iState = reader.u8();
        mail.iTime = reader.u32();
        mail.sText = reader.text8();
        mail.sTitle = reader.text8();
        mail.sContent = reader.text8();
        mail.iKind = reader.u8();
        mail.iGold = reader.u32();
        mail.iDiamond = reader.u32();
        // Both item slots are on the wire for every kind of mail, so they are read without looking
        // at iKind.
        mail.iItemId1 = reader.u32();
        mail.iItemNum1 = reader.u16();
        mail.iItemId2 = reader.u32();
        mail.iItemNum2 = reader.u16();
    });
    iNum = static_cast<uint8_t>(arrMail.size());
}

const MSG_MAIL_INFO* MSG_MAIL_LIST::getMail(int index) const {
    return elementAt(arrMail, index);
}

void MSG_ACTIVITY_INFO::analyze(FrameReader& reader) {
    readList(reader, reader.u8(), 8, arrItem, [&](MSG_ACTIVITY_INFOITEM& item) {
        item.iStatus = reader.u32();
        item.iBeGet = reader.u32();
    });
    iNum = static_cast<uint8_t>(arrItem.size());
    // Three length and text pairs follow the list; each length must be read before its text.
    iNameLen1 = reader.u16();
    sName1 = reader.text(iNameLen1);
    iNameLen2 = reader.u16();
    sName2 = reader.text(iNameLen2);
    iNameLen3 = reader.u16();
    sName3 = reader.text(iNameLen3);
}

// Returns a non-const entry so that a caller can use setBeGet on it.
MSG_ACTIVITY_INFOITEM* MSG_ACTIVITY_INFO::getInfoItem(int index) {
    return elementAt(arrItem, index);
}

// Gives the length as sent, which in a cut frame can differ from the size of the text.
int MSG_ACTIVITY_INFO::getNameLen(int n) const {
    switch (n) {
        case 1: return iNameLen1;
        case 2: return iNameLen2;
        case 3: return iNameLen3;
        default: return 0;
    }
}
