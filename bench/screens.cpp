/*
 * Registers the open, idle and drag benchmarks for a list of screens, each a name and the code the
 * jump table builds its scene from. Registration happens while kRegistered is initialized, so
 * nothing has to call it.
 */
#include "screens/ScreenBench.h"

// Every screen the router opens.
namespace {

using screenbench::routed;

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        routed("home_hub", 1026),           routed("challenge_map", 1007), routed("lineup", 1002),
        routed("bag", 1000),                routed("store", 1003),         routed("player_development", 1001),
        routed("trainer_development", 1018), routed("club_profile", 1010), routed("league", 1015),
        routed("dungeon", 1017),            routed("ladder", 1014),        routed("career_hub", 1025),
        routed("career_cards", 2203),       routed("career_information", 2001),
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
