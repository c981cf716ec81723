#include "net/MSG_DUNGEON_GAME_RESPONSE.h"

#include "net/FrameReader.h"

void MSG_DUNGEON_GAME_RESPONSE::analyzeDung(FrameReader& reader) {
    MSG_GAMEINFO_RESPONSE_LIST::analyze(reader);
    iDungeonValue1 = reader.u8();
    iDungeonValue2 = reader.u8();
    arrDrop.assign(reader.fitting(reader.u8(), 4), MSG_DUNGEON_DROP());
    for (auto& drop : arrDrop) {
        drop.iModelId = reader.u16();
        drop.iDropValue = reader.u16();
    }
    iDropNum = static_cast<uint8_t>(arrDrop.size());
    iDungeonTextLen = reader.u16();
    sDungeonText = reader.text(iDungeonTextLen);
}
