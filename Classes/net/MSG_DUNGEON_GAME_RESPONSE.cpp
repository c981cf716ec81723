/*
 * Decodes a dungeon match on a single reader: the base class consumes the match report first, and
 * the dungeon fields follow where it stopped.
 */
#include "net/MSG_DUNGEON_GAME_RESPONSE.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

void MSG_DUNGEON_GAME_RESPONSE::analyzeDung(FrameReader& reader) {
    MSG_GAMEINFO_RESPONSE_LIST::analyze(reader);
    iDungeonValue1 = reader.u8();
    iDungeonValue2 = reader.u8();
    // A drop is two u16 values, hence the least size of 4 bytes per entry.
    readList(reader, reader.u8(), 4, arrDrop, [&](MSG_DUNGEON_DROP& drop) {
        drop.iModelId = reader.u16();
        drop.iDropValue = reader.u16();
    });
    iDropNum = static_cast<uint8_t>(arrDrop.size());
    iDungeonTextLen = reader.u16();
    sDungeonText = reader.text(iDungeonTextLen);
}
