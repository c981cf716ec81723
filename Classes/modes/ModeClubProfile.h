#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Node;
}

// Another club's profile, opened from the league's and the ladder's club
// tiles. The club screens fill the factory at start-up; until then a tap
// only logs.
class ModeClubProfile {
public:
    using ProfileFactory = std::function<engine::Node*(uint32_t id)>;
    static void setClubProfileFactory(ProfileFactory factory);

    // Adds the profile of the club on the screen at z; false when there is
    // no factory or it made nothing.
    static bool open(engine::Node* screen, uint32_t clubId, int z);
};
