#pragma once

#include "node/ColorLayer.h"

struct MSG_TOOLINFO_RESPONSE;

// The small pop-up that explains one item when it is tapped in a bag, store
// or reward list: a frame in the item's quality, its picture, the owned
// count, the name in the quality's colour and the description. A touch that
// begins outside the frame closes it; every touch is swallowed.
class SkillDetailLayer : public engine::ColorLayer {
public:
    static constexpr int kTagBackground = 1000;

    // An owned item (id and count). The caller adds it on top.
    static SkillDetailLayer* createWithCard(const MSG_TOOLINFO_RESPONSE& item);
    // A player fragment by item id: the player's small card under the
    // fragment mark, without a count or opening animation.
    static SkillDetailLayer* createWithPlayerCard(int toolId);
    // For scripts: the item with a count of 0.
    static SkillDetailLayer* createByLua(int toolId);

    bool init(const MSG_TOOLINFO_RESPONSE& item, bool fragmentOnly);
    const char* describe() const override { return "SkillDetailLayer"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
};
