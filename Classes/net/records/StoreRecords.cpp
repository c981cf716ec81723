/*
 * Reads the ranking, store and draw-pool replies field by field in wire order, so the order of the
 * reads is the format and must not be changed. Lists go through readList, and their iNum is taken
 * from the elements actually read, not from the count sent.
 */
#include "net/records/StoreRecords.h"

#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

void MSG_RANKING_LIST::analyze(FrameReader& reader) {
    // The minimum of 57 is the fixed fields plus one length byte for each of the three texts, with
    // no tags.
    readList(reader, reader.u16(), MSG_RANKING_ITEM::kMinWireBytes, arrItem, [&](MSG_RANKING_ITEM& item) {
        item.iRank = reader.u16();
        item.sName = reader.text8();
        item.iLevel = reader.u8();
        item.iValue = reader.u32();
        item.iId = reader.u32();
        item.iColor = reader.u16();
        readSkillsAndTags(reader, item);
        item.iStrengthenNum = reader.u8();
        item.iValue1 = reader.u16();
        item.iValue2 = reader.u16();
        item.iCareerValue1 = reader.u32();
        item.iCareerValue2 = reader.u32();
        item.iCareerValue3 = reader.u32();
        item.sLook = reader.text8();
        item.sCareerName = reader.text8();
        item.iCareerRoleId = reader.u32();
        item.iTrainerModelId = reader.u32();
        item.iTrainerLevel = reader.u8();
        item.iTitleId = reader.u32();
        item.bUsed = reader.u8();
    });
    iNum = static_cast<uint16_t>(arrItem.size());
}

const MSG_RANKING_ITEM* MSG_RANKING_LIST::getItem(int index) const {
    return elementAt(arrItem, index);
}

void MSG_STORE_LIST::analyze(FrameReader& reader) {
    // 15 is the exact item size: 4 + 4 + 4 + 2 + 1.
    readList(reader, reader.u8(), 15, arrItem, [&](MSG_STORE_ITEM& item) {
        item.articleId = reader.u32();
        item.saleTime = reader.u32();
        item.discountTime = reader.u32();
        item.stockNum = reader.u16();
        item.discount = reader.u8();
    });
    iNum = static_cast<uint8_t>(arrItem.size());
}

// The pointer goes stale when analyze refills arrItem.
MSG_STORE_ITEM* MSG_STORE_LIST::getItemByID(uint32_t articleId) {
    for (auto& item : arrItem) {
        if (item.articleId == articleId) return &item;
    }
    return nullptr;
}

void MSG_RANDOM_LIST::analyze(FrameReader& reader) {
    // With 12 ids sent, 10 are kept and two read past, so iValue1 still starts at its own byte.
    iNum = readCapped<&FrameReader::u16>(reader, arrId);
    iValue1 = reader.u8();
    reader.bytes(arrValue, sizeof(arrValue));
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}
