#pragma once

#include <cstdint>

// What the club dialog tells its opener: the id of the chosen club.
class CCLoginClubListDelegate {
public:
    virtual ~CCLoginClubListDelegate() = default;
    virtual void doChoseLoginClub(uint32_t clubId) = 0;
};
