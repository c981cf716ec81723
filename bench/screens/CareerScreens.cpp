#include "screens/ScreenBench.h"

// The career hub's other screens: the information's statistics and VIP
// tabs, the lineup slot picker and the training lobby (the card library and
// the information are what the router opens).
namespace {

using screenbench::tapped;
using screenbench::via;

constexpr int kCareerHub = 1025;
constexpr int kCareerInformation = 2001;

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        tapped("career_statistics", via(kCareerInformation), "10000/1001/1"),
        tapped("career_vip", via(kCareerInformation), "10000/1001/2"),
        // Slot 1's card detail, then its change button ("换人").
        tapped("career_slot_picker", via(kCareerHub, {"9999999/3201"}), "9999999/PlayerCardDetailListLayerNew/3000/1"),
        // The mode wheel's training match.
        tapped("career_training_lobby", via(kCareerHub, {"9999999/2000/2102"}), "9999999/4000/1/2104"),
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
