#pragma once

#include <cstdint>

#include "node/Node.h"

// A tappable place on a league page: a club (its profile) or a match (its
// replay). The kind and id are kept here, so a tap never has to read them
// back from a tag, where a large club id would pass for a match.
class LegTapArea : public engine::Node {
public:
    enum class Kind { Club, Match };
    static constexpr int kClubTagBase = 40000;
    static constexpr int kMatchTagBase = 1000000;

    // Centred at its position, w x h; tagged base + id where that fits an int.
    static LegTapArea* create(Kind kind, uint32_t id, float width, float height);
    const char* describe() const override { return "LegTapArea"; }

    Kind kind = Kind::Club;
    uint32_t id = 0;
};
