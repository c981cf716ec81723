/*
 * Fills the book once, during init: it gathers model numbers in display order, adds a card for
 * each and derives the page count from the total. Two of the ranges depend on the player table.
 */
#include "more/LegendbookLayer.h"

#include <vector>

#include "net/records/CardRecords.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {
constexpr int kMiddleFace = 3002;
constexpr int kPlayerTable = 1;
}  // namespace

LegendbookLayer* LegendbookLayer::create() { return engine::createAutoreleased<LegendbookLayer>(); }

bool LegendbookLayer::init() {
    if (!CardBookLayer::init()) return false;
    initHandBook();
    return true;
}

void LegendbookLayer::initHandBook() {
    const engine::Value* table = PlayerAttributeUtils::sharePlist(kPlayerTable);
    // A missing table gives the null value, which is no dictionary, so the later ranges stay out.
    const engine::Value& marker = table ? table->objectForKey("1001") : engine::Value::null();
    // The later legends ship with a table that has their first entry.
    const bool later = marker.isDictionary() && marker.count() > 0;
    std::vector<int> models;
    for (int m = 339; m <= 366; ++m) models.push_back(m);
    if (later) {
        for (int m = 1001; m <= 1005; ++m) models.push_back(m);
    }
    models.push_back(615);
    if (later) {
        for (int m = 5001; m <= 5021; ++m) models.push_back(m);
    }
    // Without the later ranges this is 28 + 1 = 29 cards, with them 28 + 5 + 1 + 21 = 55.
    iCards = int(models.size());
    for (int n = 0; n < iCards; ++n) addCard(n, playerCard(models[size_t(n)]), kMiddleFace);
    // Rounds up so that a partly filled last page still counts.
    setPageCount((iCards + kCardsPerPage - 1) / kCardsPerPage);
}
