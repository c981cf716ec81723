#pragma once

#include "base/Types.h"

// The material choice of skill-card synthesis, held by the synthesis screen
// and written by its two pickers: the skill cards in the three slots and the
// blueprint.
class ToolChooseDelegate {
public:
    static constexpr int kSlots = 3;
    static constexpr int kModeCleared = -1;
    static constexpr int kModeChosen = 1;

    virtual ~ToolChooseDelegate() = default;
    // The blueprint was cleared (-1) or chosen (1, its id already stored).
    virtual void doChooseTools(int /*mode*/) {}
    // The skill-card panel took a card for slot 0-2; `at` is where its icon
    // starts, in window coordinates. The owner fills the slot.
    virtual void setOneChoseShow(int /*slot*/, int /*itemId*/, const engine::Vec2& /*at*/) {}

    int iChoseNum = 0;
    int arrToolId[kSlots] = {-1, -1, -1};
    int iDrawingId = -1;
};
