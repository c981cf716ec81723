/*
 * Works out where cards stand on a paged wall, which of them stay built, and which carry the lock
 * mark. Views are found by cardTag plus list index, while positions and reach go by place in the
 * listed order.
 */
#include "public/cards/CardWall.h"

#include <cstdlib>

#include "net/records/CardRecords.h"
#include "node/Node.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"

namespace {

constexpr float kTopRowY = 260;
constexpr float kBottomRowY = 90;
constexpr float kCardStep = 115;
constexpr float kFirstCardX = 55;
constexpr float kLockDrop = 5;

}  // namespace

// Place 16 is third on page 1: 16 % 7 = 2 gives x = 2 * 115 + 800 + 55 = 1085, on the top row.
engine::Vec2 CardWall::placeOf(int k) {
    const int onPage = k % kCardsPerPage;
    return engine::Vec2(float(k % kCardsPerRow) * kCardStep + float(kPageWidth * (k / kCardsPerPage)) + kFirstCardX,
                        onPage < kCardsPerRow ? kTopRowY : kBottomRowY);
}

// The distance runs from the page's first place, so page 2 keeps places 1 to 55: itself, the whole
// next page and nearly all of the previous one.
bool CardWall::keeps(int k, int page) { return std::abs(k - kCardsPerPage * page) <= kBuiltReach; }

void CardWall::buildAround(engine::Node* content, const std::vector<int>& listed, int page, int cardTag,
                           const std::function<void(int index, int place)>& make, bool purge) {
    bool dropped = false;
    for (int k = 0; k < int(listed.size()); ++k) {
        const int index = listed[size_t(k)];
        const bool near = keeps(k, page);
        engine::Node* view = content->getChildByTag(cardTag + index);
        if (near && !view) make(index, k);
        if (!near && view) {
            content->removeChild(view, true);
            dropped = true;
        }
    }
    // The purge waits until the loop ends and runs only when a view went.
    if (dropped && purge) engine::TextureCache::getInstance()->purgeUnused();
}

void CardWall::markLock(engine::Node* view, bool locked, int tag, int z) {
    if (!view) return;
    view->removeChildByTag(tag);
    if (!locked) return;
    engine::Sprite* mark = engine::Sprite::create("mid_card_lock.png");
    if (!mark) return;
    mark->setFlipX(true);
    mark->setAnchorPoint(engine::Vec2(0, 1));
    mark->setPosition(0, view->getContentSize().height - kLockDrop);
    view->addChild(mark, z, tag);
}

void CardWall::showLockSet(MSG_CARDINFO_LIST& list, const std::vector<int>& locked, engine::Node* content, int cardTag,
                           int markTag, int z) {
    // Every lock is cleared first, so cards absent from the new set lose their mark.
    for (int i = 0; i < int(list.arrCard.size()); ++i) {
        list.arrCard[size_t(i)].bLock = 0;
        markLock(content->getChildByTag(cardTag + i), false, markTag, z);
    }
    for (int index : locked) {
        MSG_CARDINFO_RESPONSE* card = list.getCard(index);
        if (!card) continue;
        card->bLock = 1;
        markLock(content->getChildByTag(cardTag + index), true, markTag, z);
    }
}
