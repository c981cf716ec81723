/*
 * Builds a tap target that carries its kind and id as fields.
 */
#include "modes/LegTapArea.h"

#include <climits>

LegTapArea* LegTapArea::create(Kind kind, uint32_t id, float width, float height) {
    LegTapArea* area = engine::createAutoreleased<LegTapArea>();
    if (!area) return nullptr;
    area->kind = kind;
    area->id = id;
    area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    area->setContentSize(engine::Size(width, height));
    const long long base = kind == Kind::Club ? kClubTagBase : kMatchTagBase;
    // Summed as long long, so a match id above 2146483647 stays untagged instead of overflowing
    // int.
    if (base + id <= INT_MAX) area->setTag(static_cast<int>(base + id));
    return area;
}
