/*
 * Decodes both forms of the item list with one loop, the message id telling them apart.
 */
#include "net/MSG_TOOLINFO_LIST.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

void MSG_TOOLINFO_LIST::analyze(FrameReader& reader) {
    const bool withBag = id == 55034;
    // An entry is 6 bytes, a u32 toolId and a u16 toolNum; 55034 puts a u32 bagId in front, which
    // makes 10.
    readList(reader, reader.u16(), withBag ? 10 : 6, arrTool, [&](MSG_TOOLINFO_RESPONSE& tool) {
        tool.bagId = withBag ? reader.u32() : 0;
        tool.toolId = reader.u32();
        tool.toolNum = reader.u16();
    });
    iNum = static_cast<uint16_t>(arrTool.size());
}

MSG_TOOLINFO_RESPONSE* MSG_TOOLINFO_LIST::getTool(int index) {
    return elementAt(arrTool, index);
}
