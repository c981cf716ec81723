#pragma once

#include <memory>
#include <string>

#include "base/Types.h"
#include "menu/MenuItem.h"

namespace engine {
class Layer;
class Menu;
class Node;
class RefCounted;
class ScrollView;
class ScrollViewListener;
class Sprite;
class TextLabel;
}  // namespace engine
class CCDialog;
class CCDialogDelegate;
class CCMutableData;

// What the club profile's pages (team training, its panel, titles,
// achievements) share: the request with its session key, the wait layer,
// the toasts and message dialogs, and placing labels and pictures.
class TeamPageSupport {
public:
    TeamPageSupport() = delete;

    static constexpr int kZWait = 3;
    static constexpr int kZToast = 5;
    static constexpr int kZMessage = 4;

    // A request begun with its id and the session key.
    static std::unique_ptr<CCMutableData> request(int id);
    // Adds the length head and sends; the wait layer goes on `waitOn` at
    // that z first (unless it already has one).
    static void send(std::unique_ptr<CCMutableData> request, engine::Node* waitOn, int z = kZWait);
    // A request of a club's records: the club id, 0 for the own club (-1).
    static void sendForClub(int id, int clubId, engine::Node* waitOn);
    static bool waiting(const engine::Node* node);
    static void showWait(engine::Node* node, int z = kZWait);

    static void toast(engine::Node* node, const std::string& text, int z = kZToast);
    // A message dialog (model 1000); `delegate` (may be null) hears its closing.
    static CCDialog* message(engine::Node* node, const std::string& text, CCDialogDelegate* delegate,
                             int z = kZMessage);
    // Replaces the running scene with the home hub (which fetches again
    // what a screen dropped).
    static void goHome();

    // A label at the point of the parent, anchored at (ax, 0.5).
    static engine::TextLabel* label(engine::Node* parent, const std::string& text, const char* font, float size,
                                    const engine::Vec2& at, float ax = 0.5f,
                                    const engine::Rgb& color = engine::Rgb{255, 255, 255}, int z = 1,
                                    int tag = -1);
    // A label in the game's font with a 2 px outline.
    static engine::TextLabel* stroked(engine::Node* parent, const std::string& text, float size,
                                      const engine::Vec2& at, const engine::Rgb& stroke = engine::Rgb{0, 0, 0},
                                      int z = 1);
    // A picture at the point of the parent; null when it cannot be made.
    static engine::Sprite* sprite(engine::Node* parent, const std::string& file, const engine::Vec2& at, int z = 0,
                                  int tag = -1);
    // Timed sparkles on the parent that fade out and remove themselves.
    static void sparkle(engine::Node* parent, const std::string& file, const engine::Vec2& at, float scale,
                        float duration, int z = 2);
    // The window's centre.
    static engine::Vec2 centre();

    // A list page's touches: one by one at the list priority, not
    // swallowed. Called while the layer is made, so it registers as it
    // enters, before its lists: at the same priority a list sees a touch
    // first and has ended its drag when the layer snaps it.
    static void takeTouches(engine::Layer* layer);
    // A scroll view of that size with its lower left corner at `at`, at the
    // list priority, added to the parent under the tag.
    static engine::ScrollView* scrollView(engine::Node* parent, const engine::Size& size, const engine::Vec2& at,
                                          bool horizontal, engine::ScrollViewListener* listener, int tag);
    // The menu of the two page arrows ("btn_left_bg.png", "btn_right_bg.png"),
    // each with its highlight under lightTag.
    static engine::Menu* arrowMenu(engine::Node* parent, int menuTag, int leftTag, int rightTag, int lightTag,
                                   const engine::Vec2& left, const engine::Vec2& right, engine::RefCounted* target,
                                   engine::MenuHandler handler);
    // The selection mark on a category tab, its lower left corner at the tab's.
    static void markTab(engine::Node* tab, const std::string& file, int tag);
};
