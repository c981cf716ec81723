#include "net/MSG_CAREERPLAYER_INFO.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

// An empty reply is only the head and the zero card id; nothing more is read,
// whatever the frame's length.
void MSG_CAREERPLAYER_INFO::readPlayer(FrameReader& reader) {
    cardId = reader.u32();
    if (cardId == 0) return;
    modelId = reader.u16();
    color = reader.u8();
    iLevel = reader.u16();
    exp = parseDecimal(reader.text8());
    bUsed = reader.u8();
    iPlayerValue1 = reader.u8();
    readSkillsAndTags(reader, *this);
    iStrengthenNum = reader.u8();
    iDivisionUse = reader.u8();
    readLookAndName(reader);
}

void MSG_CAREERPLAYER_INFO::readLookAndName(FrameReader& reader) {
    iFreeatt = reader.u16();
    iFreedef = reader.u16();
    iFreeass = reader.u16();
    iLookLen = reader.u16();
    sLook = reader.text(iLookLen);
    iNameLen = reader.u8();
    sName = reader.text(iNameLen);
}
