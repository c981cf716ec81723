#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menu/MenuItem.h"
#include "node/Layer.h"

namespace engine {
class Menu;
class ScrollView;
class ScrollViewListener;
class Sprite;
}  // namespace engine
class CCMutableData;
struct MSG_HEAD;
struct MSG_TOOLINFO_LIST;
struct ToolInfo;

// What the screens the skills tab opens over itself share (skill
// replacement, skill-card synthesis and its two pickers): touches at the
// tab frame's priority without swallowing and the reply poll while the
// screen is on stage, requests sent under the screen's own wait layer, and
// the paged list, item icon and count label they lay out.
class SkillScreenLayer : public engine::Layer {
public:
    static constexpr int kRequestItems = 22000;

    void onEnter() override;
    void onExit() override;

    // One button of a screen's menu: tag, image, caption and place from the centre.
    struct Button {
        int tag;
        const char* image;
        const char* caption;
        engine::Vec2 at;
        bool shown = true;
    };

protected:
    // A request begun with its id and the session key.
    static std::unique_ptr<CCMutableData> newRequest(int id);
    // This screen's wait layer, unless one is up.
    void showWait(int z);
    // Sends it with the length head under this screen's wait layer (one
    // already up is kept).
    void send(std::unique_ptr<CCMutableData> request, int waitZ);
    // Asks for an item list (22000) of that type: 0 items, 1 skill cards.
    void requestItems(int type, int waitZ);
    // An item-list reply taken by the poll becomes `slot`, whatever was
    // cached there; false when the reply is none.
    static bool storeItems(std::unique_ptr<MSG_HEAD>& reply, std::unique_ptr<MSG_TOOLINFO_LIST>& slot);

    void addButtons(engine::Menu* menu, const std::vector<Button>& buttons, engine::MenuHandler handler);
    // A horizontal paged view registered at the tab frame's priority.
    static engine::ScrollView* pagedView(const engine::Size& page, engine::ScrollViewListener* listener);
    // An item's picture, or the fallback when it has none that loads.
    static engine::Sprite* itemIcon(const ToolInfo& tool, const char* fallback);
    // The count in a list cell's lower right corner.
    static void addCount(engine::Node* cell, int count, int tag);

    engine::Vec2 centre;
};
