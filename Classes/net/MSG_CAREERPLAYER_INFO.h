#pragma once

#include <cstdint>
#include <string>

#include "net/MSG_BASE.h"

class FrameReader;

// The club's career player (reply 20018), kept by GameApp; also nested in
// the club views. A card id of 0 means there is none: nothing else is sent.
struct MSG_CAREERPLAYER_INFO : MSG_BASE {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;

    void analyze(FrameReader& reader) { readPlayer(reader); }
    // The whole player, from cardId to sName.
    void readPlayer(FrameReader& reader);
    // Only the free points, the look and the name (another server's club).
    void readLookAndName(FrameReader& reader);

    bool isEmpty() const { return cardId == 0; }

    uint32_t cardId = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint16_t iLevel = 0;
    double exp = 0;
    uint8_t bUsed = 0;
    uint8_t iPlayerValue1 = 0;
    int32_t iSkNum = 0;
    uint16_t skId[kSkillSlots] = {};
    uint8_t sk[kSkillSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId
    uint8_t tagId[kTagSlots] = {};
    uint8_t iStrengthenNum = 0;
    uint8_t iDivisionUse = 0;
    uint16_t iFreeatt = 0;
    uint16_t iFreedef = 0;
    uint16_t iFreeass = 0;
    uint16_t iLookLen = 0;
    std::string sLook;  // "{n,n,...}": 13 numbers
    uint8_t iNameLen = 0;
    std::string sName;
};
