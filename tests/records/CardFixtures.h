/*
 * Makes cards with known values and writes them into a reply under construction, so that a test
 * can compare a decoded record field by field. writeCard takes one WireCard and picks by message
 * id which fields go out and in what order; nothing in the bytes marks a field that was left out.
 * The card makers fill fields for several layouts at once, so a card may hold a value that a given
 * reply does not carry.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameBuilder.h"

// A card as the server sends it; writeCard lays it out as reply `msgId` does.
struct WireCard {
    uint32_t cardId = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint16_t iLevel = 0;
    std::string expText;   // replies that send the experience as text
    uint32_t expValue = 0; // 23000, 41006, 46007
    uint8_t bUsed = 0;
    uint8_t bLock = 0;
    uint16_t skId[3] = {};
    uint8_t sk[3] = {};
    std::vector<uint8_t> tags;
    uint8_t strengthen = 0;
    uint8_t division = 0;
    uint16_t buff = 0;
    uint16_t buff2 = 0;
    uint16_t tacticId[3] = {};
    uint8_t tacticLv[3] = {};
};

// Appends a single card; the caller writes the card count before the first one.
inline void writeCard(FrameBuilder& b, uint16_t msgId, const WireCard& c) {
    const bool numberExp = msgId == 23000 || msgId == 41006 || msgId == 46007;
    b.u32(c.cardId).u16(c.modelId).u8(c.color).u16(c.iLevel);
    if (numberExp) {
        b.u32(c.expValue);
    } else {
        b.text8(c.expText);
    }
    b.u8(c.bUsed).u8(c.bLock);
    // Trainers send skill levels and tactics but no skill ids, tags, division or buffs, hence the
    // early return.
    if (msgId == 23000) {
        for (uint8_t level : c.sk) b.u8(level);
        for (uint16_t tactic : c.tacticId) b.u16(tactic);
        for (uint8_t level : c.tacticLv) b.u8(level);
        b.u8(c.strengthen);
        return;
    }
    for (uint16_t skill : c.skId) b.u16(skill);
    for (uint8_t level : c.sk) b.u8(level);
    b.u8(static_cast<uint32_t>(c.tags.size()));
    for (uint8_t tag : c.tags) b.u8(tag);
    b.u8(c.strengthen);
    // Division and buffs are chosen separately: 20000 sends just the division, 11001 just the
    // buffs, 55036 both in this order.
    if (msgId == 20000 || msgId == 41006 || msgId == 55036) b.u8(c.division);
    if (msgId == 11001 || msgId == 11002 || msgId == 46007 || msgId == 55036 || msgId == 55039) {
        b.u16(c.buff).u16(c.buff2);
    }
}

// Two cards with a distinct value in every field: a player card and the
// career player's own card.
inline WireCard playerCard() {
    WireCard c;
    c.cardId = 0x01020304;
    c.modelId = 1201;
    c.color = 5;
    c.iLevel = 71;
    c.expText = "1234.5";
    c.expValue = 98765;
    c.bUsed = 3;
    c.bLock = 1;
    c.skId[0] = 0;
    c.skId[1] = 17;
    c.skId[2] = 0;
    c.sk[0] = 4;
    c.sk[1] = 6;
    c.sk[2] = 8;
    c.tags = {11, 12, 13, 14, 15, 16};  // six sent, four kept
    c.strengthen = 9;
    c.division = 2;
    c.buff = 10450;
    c.buff2 = 7;
    return c;
}

inline WireCard careerCard() {
    WireCard c;
    c.cardId = 0x0A0B0C0D;
    c.modelId = 3003;
    c.color = 6;
    c.iLevel = 12;
    c.expText = "88";
    c.expValue = 88;
    c.bUsed = 4;
    c.skId[0] = 301;
    c.skId[1] = 302;
    c.skId[2] = 303;
    c.sk[0] = 1;
    c.sk[1] = 2;
    c.sk[2] = 3;
    c.tags = {21, 22};
    c.strengthen = 3;
    c.division = 1;
    c.buff = 10020;
    c.buff2 = 2;
    return c;
}

inline WireCard trainerCard(uint32_t id) {
    WireCard c;
    c.cardId = id;
    c.modelId = 3001;  // a trainer model never counts as the career card
    c.color = 7;
    c.iLevel = 30;
    // Differs from card to card, 4602 for id 102, so a mixed-up trainer shows in its experience.
    c.expValue = 4500 + id;
    c.bUsed = 8;
    c.bLock = 1;
    c.sk[0] = 2;
    c.sk[1] = 3;
    c.sk[2] = 4;
    c.tacticId[0] = 501;
    c.tacticId[1] = 502;
    c.tacticId[2] = 0;
    c.tacticLv[0] = 5;
    c.tacticLv[1] = 6;
    c.strengthen = 9;
    return c;
}
