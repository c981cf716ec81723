#include "screens/ScreenBench.h"

// The player and trainer development tabs (the first, level-up and the
// trainer choice, are what the router opens), the level-up's card picker
// and its material picker.
namespace {

using screenbench::tapped;
using screenbench::via;

constexpr int kPlayerDevelopment = 1001;
constexpr int kTrainerDevelopment = 1018;
const char* const kTabs = "1111/1001/";
const char* const kLevelUpCard = "1111/1000/2100/2001";

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        tapped("player_evolution", via(kPlayerDevelopment), std::string(kTabs) + "1"),
        tapped("player_skills", via(kPlayerDevelopment), std::string(kTabs) + "2"),
        tapped("player_dismantling", via(kPlayerDevelopment), std::string(kTabs) + "3"),
        tapped("player_synthesis", via(kPlayerDevelopment), std::string(kTabs) + "4"),
        tapped("player_strengthening", via(kPlayerDevelopment), std::string(kTabs) + "5"),
        tapped("player_levelup_picker", via(kPlayerDevelopment), kLevelUpCard),
        // With the picker's first card chosen, its first material slot.
        tapped("player_material_picker",
               via(kPlayerDevelopment, {kLevelUpCard, "1111/1000/9999/3001/Layer/PlayerCardItem"}),
               "1111/1000/3001/Layer/Menu/2000"),
        tapped("trainer_levelup", via(kTrainerDevelopment), std::string(kTabs) + "1"),
        tapped("trainer_evolution", via(kTrainerDevelopment), std::string(kTabs) + "2"),
        tapped("trainer_strengthening", via(kTrainerDevelopment), std::string(kTabs) + "3"),
        tapped("trainer_tactics", via(kTrainerDevelopment), std::string(kTabs) + "4"),
        tapped("trainer_cards", via(kTrainerDevelopment), std::string(kTabs) + "5"),
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
