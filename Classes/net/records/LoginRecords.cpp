/*
 * Decodes the login replies: the server list, then the results that bring user ids, keys, tokens
 * and clubs. Account, club list and partner logins stop at a non-zero result, while the session
 * reply is read in full whatever its result. Some keys have a fixed width and others follow a
 * length byte, so the two forms can't be exchanged.
 */
#include "net/records/LoginRecords.h"

#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

void MSG_SERVER_LIST::analyze(FrameReader& reader) {
    // The smallest server entry is 17 bytes: 13 of fixed fields and two u16 text lengths.
    readList(reader, reader.u16(), MSG_SERVER_INFO::kMinWireBytes, arrServer, [&](MSG_SERVER_INFO& server) {
        server.iServerId = reader.u16();
        server.sName = reader.text16();
        server.sAddress = reader.text16();
        server.iPort = reader.u16();
        server.iOpenTime = reader.u32();
        server.iLoginId = reader.u32();
        server.iState = reader.u8();
    });
    iNum = static_cast<uint16_t>(arrServer.size());
}

const MSG_SERVER_INFO* MSG_SERVER_LIST::getServer(int index) const {
    return elementAt(arrServer, index);
}

void MSG_LOGIN_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    if (iResult != 0) return;
    iUserId = reader.u32();
    iLoginTime = reader.u32();
    // The key has no length prefix: exactly kKeyBytes are asked for.
    sKey = reader.text(kKeyBytes);
}

void MSG_VALTOKEN::analyze(FrameReader& reader) {
    iResult = reader.u8();
    bHasTeam = reader.u8();
    iKeyLen = reader.u8();
    sKey = reader.text(iKeyLen);
}

void MSG_LOGINCLUBLIST::analyze(FrameReader& reader) {
    iResult = reader.u8();
    if (iResult != 0) return;
    iUserId = reader.u32();
    iLoginTime = reader.u32();
    sToken = reader.text(kTokenBytes);
    readList(reader, reader.u16(), MSG_LOGINCLUB_INFO::kMinWireBytes, arrClub, [&](MSG_LOGINCLUB_INFO& club) {
        club.iClubId = reader.u32();
        club.sName = reader.text8();
        club.iOrder = reader.u32();
    });
    iNum = static_cast<uint16_t>(arrClub.size());
}

void MSG_PELLOW_LOGIN_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    if (iResult != 0) return;
    iUserId = reader.u32();
    sText1 = reader.text8();
    sText2 = reader.text8();
    // The fixed-width key follows two texts with their own lengths, so both must be read first.
    sKey = reader.text(kKeyBytes);
    iValue = reader.u8();
}

void MSG_QUESTION_RESPONSE::analyze(FrameReader& reader) {
    // This also sets iStatus, which shares the storage. A status such as 255 is therefore passed
    // on as a text length too.
    iLen = reader.u16();
    sQuestion = reader.text(iLen);
}

void MSG_ALIPAY_SIGN::analyze(FrameReader& reader) {
    iSignLen = reader.u16();
    sSign = reader.text(iSignLen);
}
