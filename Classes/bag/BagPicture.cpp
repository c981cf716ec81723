/*
 * Picks the pictures the bag draws entries with: item pictures resolve to a file name that falls
 * back to a stock one, while a fragment becomes a card node built from a previewed player.
 */
#include "bag/BagPicture.h"

#include "net/records/CardRecords.h"
#include "platform/FileUtils.h"
#include "public/cards/ModelCard.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

bool BagPicture::isFragmentType(int type) {
    return type == 8 || type == 14 || type == 15 || type == 27 || type == 28;
}

std::string BagPicture::fileOr(const std::string& file, const char* fallback) {
    return engine::FileUtils::getInstance()->isFileExist(file) ? file : std::string(fallback);
}

// Ids count from 10000, so 10023 gives ET23.png, or ET1.png when that file is absent.
std::string BagPicture::itemFile(int toolId) {
    return fileOr(textformat::formatted("ET%d.png", toolId - 10000), kFallbackItem);
}

engine::Node* BagPicture::fragmentCard(const ToolInfo& info) {
    const MSG_CARDINFO_RESPONSE card = ModelCard::preview(info.effects);
    PlayerCardItem* face = PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDSML);
    if (!face) return nullptr;
    // A missing mark picture still returns the card, only unmarked.
    if (engine::Sprite* mark = engine::Sprite::create(kFragmentMark)) {
        const engine::Size& size = face->getContentSize();
        mark->setPosition(size.width / 2, size.height / 2);
        face->addChild(mark, 1, kTagFragmentMark);
    }
    return face;
}
