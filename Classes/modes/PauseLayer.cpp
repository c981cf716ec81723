/*
 * Builds a dimming layer with two buttons that share one handler. doMenu tells them apart by tag,
 * takes the layer off its parent and passes the tag to pDelegate, which may be null but must
 * otherwise outlive the layer.
 */
#include "modes/PauseLayer.h"

#include "director/Director.h"
#include "menu/Menu.h"
#include "modes/PauseDelegate.h"
#include "public/toolkit/MyMenuItem.h"

namespace {

constexpr int kCaptionSize = 30;
constexpr float kButtonInset = 135;
constexpr float kButtonY = 65;

}  // namespace

PauseLayer* PauseLayer::create() { return engine::createAutoreleased<PauseLayer>(); }

bool PauseLayer::init() {
    if (!initWithColor(engine::Rgba(3, 20, 34, 200))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const float W = engine::Director::getInstance()->getWinSize().width;
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    // Each button stands 135 in from its own edge: on a screen 960 wide, at x 135 and 825.
    const struct {
        const char* caption;
        int tag;
        float x;
    } buttons[] = {{"自动训练", kTagAuto, kButtonInset}, {"继续", kTagGoOn, W - kButtonInset}};
    for (const auto& b : buttons) {
        // A button whose picture cannot be loaded is left out and the layer still opens.
        if (MyMenuItem* item = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(PauseLayer::doMenu))) {
            item->addString(b.caption, kCaptionSize);
            item->setPosition(b.x, kButtonY);
            menu->addChild(item, 0, b.tag);
        }
    }
    return true;
}

bool PauseLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PauseLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    // The delegate may hold the last reference to this layer's parent; keep
    // ourselves until we are done.
    engine::Retained<PauseLayer> keep(this);
    // Read before the removal, so the delegate is called with the menu already gone from the
    // screen.
    PauseDelegate* delegate = pDelegate;
    removeFromParent(true);
    if (delegate) delegate->doPauseMenu(tag);
}
