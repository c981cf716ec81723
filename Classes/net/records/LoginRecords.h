#pragma once

// Replies of the login phase: server list, account login, session, club
// list, partner login, security question and payment signature. A result
// byte of 0 is success; fields sent only on success stay 0 or empty
// otherwise. Keys and tokens are secrets: never log them.

#include <cstdint>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

struct MSG_SERVER_INFO {
    static constexpr size_t kMinWireBytes = 17;

    uint16_t iServerId = 0;
    std::string sName;
    std::string sAddress;
    uint16_t iPort = 0;
    uint32_t iOpenTime = 0;  // seconds since 1970
    uint32_t iLoginId = 0;   // the partner login id
    uint8_t iState = 0;      // 4 open, 5 maintenance, 6 not yet open
};

// 60000, 60005.
struct MSG_SERVER_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    const MSG_SERVER_INFO* getServer(int index) const;

    uint16_t iNum = 0;  // always arrServer.size()
    std::vector<MSG_SERVER_INFO> arrServer;
};

// 60001, 60002, 60003.
struct MSG_LOGIN_RESPONSE : MSG_BASE {
    static constexpr size_t kKeyBytes = 32;
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iUserId = 0;
    uint32_t iLoginTime = 0;
    std::string sKey;  // 32 characters
};

// 10000: the session. GameApp keeps it; its key goes with every request.
struct MSG_VALTOKEN : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;   // 0 valid, 1 expired, 2 invalid
    uint8_t bHasTeam = 0;  // 0 no club yet
    uint8_t iKeyLen = 0;
    std::string sKey;
};

struct MSG_LOGINCLUB_INFO {
    static constexpr size_t kMinWireBytes = 9;

    uint32_t iClubId = 0;
    std::string sName;
    uint32_t iOrder = 0;
};

// 10006, 62021.
struct MSG_LOGINCLUBLIST : MSG_BASE {
    static constexpr size_t kTokenBytes = 32;
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iUserId = 0;
    uint32_t iLoginTime = 0;
    std::string sToken;  // 32 characters
    uint16_t iNum = 0;   // always arrClub.size()
    std::vector<MSG_LOGINCLUB_INFO> arrClub;
};

// 62007 (read by scripts).
struct MSG_PELLOW_LOGIN_RESPONSE : MSG_BASE {
    static constexpr size_t kKeyBytes = 32;
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iUserId = 0;
    std::string sText1;
    std::string sText2;
    std::string sKey;  // 32 characters
    uint8_t iValue = 0;
};

// 60006: the security question. Its u16 is the question's length, which the
// screens read as the account's status (255 no such account, 0 no question).
struct MSG_QUESTION_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    union {
        uint16_t iLen = 0;
        uint16_t iStatus;
    };
    std::string sQuestion;
};

// 62003 (read by scripts): the order signature.
struct MSG_ALIPAY_SIGN : MSG_BASE {
    void analyze(FrameReader& reader);

    uint16_t iSignLen = 0;
    std::string sSign;
};
