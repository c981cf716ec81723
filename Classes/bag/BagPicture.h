#pragma once

#include <string>

namespace engine {
class Node;
}
struct ToolInfo;

// The pictures the bag draws an entry with, in its grid, its panel and the
// quantity dialog: an item's "ET%d.png" (the plain one when its own is not
// shipped), a skill card's own picture, and a fragment as the small card of
// the player it makes under the fragment mark.
class BagPicture {
public:
    BagPicture() = delete;

    static constexpr const char* kFallbackItem = "ET1.png";
    static constexpr const char* kFallbackSkill = "1.png";
    static constexpr const char* kFragmentMark = "player_chip.png";
    static constexpr int kTagFragmentMark = 1006;

    // Fragment types: pieces that combine into a player of the item's model.
    static bool isFragmentType(int type);
    // "ET<id - 10000>.png", or the fallback when that file is not shipped.
    static std::string itemFile(int toolId);
    // `file` when shipped, else `fallback`.
    static std::string fileOr(const std::string& file, const char* fallback);
    // The small card of the fragment's player (model `effects`) with the
    // fragment mark centred on it; null when the card cannot be drawn.
    static engine::Node* fragmentCard(const ToolInfo& info);
};
