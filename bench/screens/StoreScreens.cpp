#include "screens/ScreenBench.h"

// The bag's and the store's other tabs (their first tabs are what the
// router opens) and the store's diamond recharge.
namespace {

using screenbench::tapped;
using screenbench::via;

constexpr int kBag = 1000;
constexpr int kStore = 1003;

const bool kRegistered = [] {
    static const std::vector<screenbench::Screen> screens = {
        tapped("bag_skills", via(kBag), "10000/1001/1"),
        tapped("bag_pieces", via(kBag), "10000/1001/2"),
        tapped("store_skills", via(kStore), "9999999/1001/1"),
        tapped("store_items", via(kStore), "9999999/1001/2"),
        tapped("store_recharge", via(kStore), "9999999/1001/1004"),
    };
    for (const screenbench::Screen& s : screens) screenbench::registerScreen(s);
    return true;
}();

}  // namespace
