#pragma once

// Replies of the home screen and mail: news, unread counts, activities, mail.

#include <cstdint>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

struct MSG_HOMEINFO_INFO {
    static constexpr size_t kMinWireBytes = 15;

    uint8_t iKind = 0;
    uint32_t iId = 0;
    std::string sClubName;
    uint8_t iColor = 0;
    std::string sPlayerName;
    uint8_t iValue1 = 0;
    std::string sText;
    uint16_t iValue2 = 0;
};

// 33000, kept by GameApp.
struct MSG_HOMEINFO_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    const MSG_HOMEINFO_INFO* getInfo(int index) const;

    uint16_t iNum = 0;  // always arrInfo.size()
    std::vector<MSG_HOMEINFO_INFO> arrInfo;
    uint16_t iCursor = 0;  // advanced by the home screen only
};

// 32000, kept by GameApp (the home screen may also make a blank one): unread
// mail, mail reward, activity reward, cross-server, claimable achievements,
// second activity reward.
struct MSG_UNREADMAIL_RESPONSE : MSG_BASE {
    static constexpr int kCounts = 6;
    void analyze(FrameReader& reader);

    uint8_t arrUnread[kCounts] = {};
};

struct MSG_MAIL_INFO {
    static constexpr size_t kMinWireBytes = 34;

    uint32_t iMailId = 0;
    uint8_t iValue1 = 0;
    uint8_t iState = 0;  // 0 new, 1 read, 2 claimed
    uint32_t iTime = 0;  // seconds since 1970
    std::string sText;
    std::string sTitle;
    std::string sContent;
    uint8_t iKind = 0;  // 0 plain, 1 with rewards
    uint32_t iGold = 0;
    uint32_t iDiamond = 0;
    uint32_t iItemId1 = 0;
    uint16_t iItemNum1 = 0;
    uint32_t iItemId2 = 0;
    uint16_t iItemNum2 = 0;
};

// 32001.
struct MSG_MAIL_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    const MSG_MAIL_INFO* getMail(int index) const;

    uint8_t iNum = 0;  // always arrMail.size()
    std::vector<MSG_MAIL_INFO> arrMail;
};

// One activity's bits: which rewards are reachable and which are claimed.
// Bit n is taken modulo 32.
struct MSG_ACTIVITY_INFOITEM {
    bool getStatus(int n) const { return (iStatus & bit(n)) != 0; }
    bool getBeGet(int n) const { return (iBeGet & bit(n)) != 0; }
    // Marks reward n claimed; marking it twice changes nothing.
    void setBeGet(int n) { iBeGet |= bit(n); }

    static uint32_t bit(int n) { return 1u << (static_cast<uint32_t>(n) & 31u); }

    uint32_t iStatus = 0;
    uint32_t iBeGet = 0;
};

// 51000, 52000, kept by GameApp.
struct MSG_ACTIVITY_INFO : MSG_BASE {
    void analyze(FrameReader& reader);

    MSG_ACTIVITY_INFOITEM* getInfoItem(int index);
    // The length of text n (1, 2 or 3); 0 for any other n.
    int getNameLen(int n) const;

    uint8_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_ACTIVITY_INFOITEM> arrItem;
    uint16_t iNameLen1 = 0;
    std::string sName1;
    uint16_t iNameLen2 = 0;
    std::string sName2;
    uint16_t iNameLen3 = 0;
    std::string sName3;
};
