#include "screens/ScreenBench.h"

// The line-up editor's pickers, the card warehouse with its pickers and the
// card detail a warehouse card opens.
namespace {

using screenbench::tapped;
using screenbench::via;

constexpr int kLineup = 1002;
// The editor's slot buttons sit in its scroll view's page, whose container
// has no tag.
const char* const kSlots = "10000/1004/3001/Layer/9997/";
const char* const kWarehouseTab = "10000/1001/1";

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        // The starting point guard's slot: every card that may play there.
        tapped("lineup_player_picker", via(kLineup), std::string(kSlots) + "2001"),
        // The first bench slot.
        tapped("lineup_bench_picker", via(kLineup), std::string(kSlots) + "3000"),
        tapped("warehouse", via(kLineup), kWarehouseTab),
        tapped("card_detail", via(kLineup, {kWarehouseTab}), "10000/1000/3001/Layer/PlayerCardItem"),
        // The warehouse's sale and lock pickers: every card of the club.
        tapped("warehouse_sale_picker", via(kLineup, {kWarehouseTab}), "10000/1000/1002/1004"),
        tapped("warehouse_lock_picker", via(kLineup, {kWarehouseTab}), "10000/1000/1002/1005"),
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
