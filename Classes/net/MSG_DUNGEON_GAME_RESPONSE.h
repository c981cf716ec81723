#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/MSG_GAMEINFO_RESPONSE_LIST.h"

// One dropped thing of a dungeon match.
struct MSG_DUNGEON_DROP {
    uint16_t iModelId = 0;  // an item id (kinds 1, 4) or a model id (kinds 2, 3)
    uint16_t iDropValue = 0;
};

// A dungeon match (reply 45001): the report, then the dungeon and its drops.
struct MSG_DUNGEON_GAME_RESPONSE : MSG_GAMEINFO_RESPONSE_LIST {
    void analyze(FrameReader& reader) { analyzeDung(reader); }
    void analyzeDung(FrameReader& reader);

    uint8_t iDungeonValue1 = 0;  // the dungeon id
    uint8_t iDungeonValue2 = 0;  // drop kind: 1 items, 2 player cards, 3 trainer cards, 4 fragments
    uint8_t iDropNum = 0;        // always arrDrop.size()
    std::vector<MSG_DUNGEON_DROP> arrDrop;
    uint16_t iDungeonTextLen = 0;
    std::string sDungeonText;
};
