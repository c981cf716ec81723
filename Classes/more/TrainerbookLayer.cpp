/*
 * Builds the coach book out of the static trainer table instead of a server reply. init lets the
 * base class set itself up, then initHandBook sorts the table keys into m_order, makes a card
 * record for each and passes it to addCard, and sets the page count last.
 */
#include "more/TrainerbookLayer.h"

#include <string>

#include "net/records/CardRecords.h"
#include "platform/Value.h"
#include "public/tables/PlayerAttributeUtils.h"

namespace {
constexpr int kTrainerMiddleFace = 3004;
constexpr int kTrainerTable = 10;
}  // namespace

TrainerbookLayer* TrainerbookLayer::create() { return engine::createAutoreleased<TrainerbookLayer>(); }

bool TrainerbookLayer::init() {
    if (!CardBookLayer::init()) return false;
    initHandBook();
    return true;
}

void TrainerbookLayer::initHandBook() {
    const engine::Value* table = PlayerAttributeUtils::sharePlist(kTrainerTable);
    const engine::Value& trainers = table ? *table : engine::Value::null();
    // A missing or unusable table gives n = 0: no card is added and the page count becomes 0.
    const int n = trainers.isDictionary() ? int(trainers.count()) : 0;
    auto entry = [&trainers](int key) -> const engine::Value& { return trainers.objectForKey(std::to_string(key)); };

    m_order.clear();
    for (int key = 1; key <= n; ++key) m_order.push_back(key);
    // A stable bubble sort: equal qualities keep their numeric order, and a
    // key without an entry stays where it is.
    for (int pass = 0; pass + 1 < n; ++pass) {
        for (int i = 0; i + 1 < n; ++i) {
            const engine::Value& left = entry(m_order[size_t(i)]);
            const engine::Value& right = entry(m_order[size_t(i + 1)]);
            if (!left.isDictionary() || !right.isDictionary()) continue;
            // Only a strictly lower quality moves right: keys 1, 2, 3 with qualities 1, 3, 3 end
            // up as 2, 3, 1.
            if (left.objectForKey("quality").intValue() < right.objectForKey("quality").intValue()) {
                std::swap(m_order[size_t(i)], m_order[size_t(i + 1)]);
            }
        }
    }

    int slot = 0;
    for (int key : m_order) {
        const engine::Value& trainer = entry(key);
        if (!trainer.isDictionary()) break;
        MSG_CARDINFO_RESPONSE card;
        card.modelId = static_cast<uint16_t>(trainer.objectForKey("id").intValue());
        // The card colour is the table's quality plus one, so quality 3 becomes colour 4.
        card.color = static_cast<uint8_t>(trainer.objectForKey("quality").intValue() + 1);
        card.iLevel = 1;
        card.iModel = 1;
        for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) card.sk[i] = 1;
        addCard(slot++, card, kTrainerMiddleFace);
    }
    // Rounds up, so a partly filled last page still counts.
    setPageCount((n + kCardsPerPage - 1) / kCardsPerPage);
}
