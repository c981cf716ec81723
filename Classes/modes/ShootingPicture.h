#pragma once

#include <string>

namespace engine {
class Sprite;
}

// The shooting game's pictures come from its frame sheets; a name the sheets
// do not hold is looked for as a file, and a sprite the game cannot do
// without (a ball, a basket, the bag) is still made, empty, when neither is
// there, so that a game with missing art still plays.
class ShootingPicture {
public:
    // The frame, else the file; null when neither exists.
    static engine::Sprite* create(const std::string& name);
    // Initialises `sprite` with the frame, else the file, else empty; false
    // only when the sprite cannot be initialised at all.
    static bool init(engine::Sprite& sprite, const std::string& name);
};
