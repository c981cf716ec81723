#pragma once

#include <initializer_list>
#include <vector>

#include "base/Retained.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"

namespace engine {

// A layer of menu items taking single touches at its handler priority
// (kDefaultHandlerPriority unless set) and swallowing the touches it claims.
//
// It claims a touch only when the menu is enabled and visible, every
// ancestor is visible, and the touch lands on an enabled, visible item (the
// topmost one where items overlap). The item is selected on the touch's
// start; moving onto another item unselects the first and selects the
// other, moving off every item unselects; the end of the touch unselects
// the item under it and activates it. Items removed from the menu while
// pressed are unselected but never activated.
//
// Like every layer it fills the window; its default position is the window
// centre, so items placed at (0, 0) sit at the centre until the menu is
// moved (screens usually put it at the origin).
class Menu : public Layer {
public:
    static constexpr int kDefaultHandlerPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* create(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);
    const char* describe() const override { return "Menu"; }

    void registerTouches() override;
    void onExit() override;

    // Moves the menu's handler to another priority; it keeps its place among
    // equal priorities. setTouchPriority does the same.
    void setHandlerPriority(int priority);
    int getHandlerPriority() const { return handlerPriority_; }
    void setTouchPriority(int priority) override { setHandlerPriority(priority); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The item being pressed, if any.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

private:
    enum class State { Waiting, TrackingTouch };

    MenuItem* itemForTouch(Touch* touch);
    void select(MenuItem* item);

    int handlerPriority_ = kDefaultHandlerPriority;
    bool enabled_ = true;
    State state_ = State::Waiting;
    Retained<MenuItem> selectedItem_;
};

}  // namespace engine
