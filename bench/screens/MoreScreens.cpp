#include "screens/ScreenBench.h"

// The more menu and what its buttons open, and the hub's mail.
namespace {

using screenbench::tapped;
using screenbench::via;

constexpr int kHomeHub = 1026;
constexpr int kMore = 1005;

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        tapped("more_menu", via(kHomeHub), "9999999/8989/1/1005"),
        // The stand-in answers neither the mail list (32001) nor the
        // rankings (31000) yet: these two open on their empty lists and the
        // network warning.
        tapped("mail", via(kHomeHub), "9999999/9999/1008"),
        tapped("rankings", via(kMore), "9999999/1000/1001/1004"),
        tapped("handbooks", via(kMore), "9999999/1000/1001/1005"),
        tapped("settings", via(kMore), "9999999/1000/1001/1006"),
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
