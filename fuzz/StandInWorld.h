#pragma once

#include <cstdint>

// The small world the stand-in fuzzer serves: one account whose club has a
// team (challenges, chests, items, refills), one whose club has none yet
// (first team creation), a club of another server and a national player.
namespace standin_fuzz {

inline const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 旁观队\n"
    "role 3 500 12 60 1000 9\n"
    "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
    "stars 3 3 3 3 3 3 3 3 3 3 0\n"
    "item 10144 3\n"
    "mail 1 0 1797724800 0 0 0 0 0 0 0 欢迎|欢迎加入\n"
    "mail 2 0 1797811200 1 100 20 10144 2 10101 1 礼包|奖励\n"
    "account player-2 partner-token-2 100002\n"
    "club 6001 1 0 新球会\n"
    "taken 飞龙队\n"
    "banned 敏感\n"
    "remote 7001 8800 远方球会\n"
    "role 21 45000 0 0 0 6\n"
    "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
    "national 3001 5 456 215 43 61 12 7 38 11 15 4 3 2150 430 610 120 70 远方球员\n"
    "seed 7\n";

struct Login {
    const char* user;
    const char* token;
    uint32_t club;
};

inline const Login kLogins[2] = {{"player-1", "partner-token-1", 5001}, {"player-2", "partner-token-2", 6001}};

}  // namespace standin_fuzz
