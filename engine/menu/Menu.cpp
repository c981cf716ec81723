/*
 * Follows one touch across the menu's items and passes the pressed look from item to item until
 * the touch ends. The gesture lives in state_ and selectedItem_: onTouchBegan sets them,
 * onTouchMoved changes the item, and the end, a cancel or onExit resets both. Item methods may run
 * code that releases the menu or the item, so the touch handlers hold references to them.
 */
#include "menu/Menu.h"

#include "director/Director.h"
#include "input/TouchDispatcher.h"

namespace engine {

Menu* Menu::create() { return create({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return create(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItem(MenuItem* item) {
    return create(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createInitialised<Menu>([&](Menu* menu) { return menu->initWithItems(items); });
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    handlerPriority_ = kDefaultHandlerPriority;
    enabled_ = true;
    state_ = State::Waiting;
    selectedItem_.reset();
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    // Later items get a higher z; null entries are skipped without using one up.
    int z = 0;
    for (MenuItem* item : items) {
        if (item != nullptr) addChild(item, z++);
    }
    return true;
}

void Menu::registerTouches() {
    TouchDispatcher::getInstance()->addSingleHandler(this, handlerPriority_, true);
}

void Menu::setHandlerPriority(int priority) {
    // The stored value is also what registerTouches passes the next time it runs.
    handlerPriority_ = priority;
    TouchDispatcher::getInstance()->setPriority(priority, this);
}

void Menu::onExit() {
    // Left in TrackingTouch, the menu would refuse every new touch after coming back.
    if (state_ == State::TrackingTouch) {
        state_ = State::Waiting;
        Retained<MenuItem> item = std::move(selectedItem_);
        if (item) item->unselected();
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Walks from the last child to the first. Hidden or disabled items are passed over, so a touch
    // can reach an item beneath them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        Rect area(Vec2(), item->getContentSize());
        if (area.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (state_ != State::Waiting || !isVisible() || !enabled_) return false;
    for (Node* n = getParent(); n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) return false;
    Retained<Menu> keep(this);
    state_ = State::TrackingTouch;
    selectedItem_.reset(item);
    item->selected();
    return true;
}

void Menu::select(MenuItem* item) {
    if (item == selectedItem_.get()) return;
    // selectedItem_ already names the new item when unselected() and selected() run, and
    // `previous` keeps the old one alive until then.
    Retained<MenuItem> previous = std::move(selectedItem_);
    selectedItem_.reset(item);
    if (previous) previous->unselected();
    if (item != nullptr) item->selected();
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch) return;
    Retained<Menu> keep(this);
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (state_ != State::TrackingTouch) return;
    Retained<Menu> keep(this);
    // Both fields are reset before activate(), so an action that removes the menu finds no touch
    // in progress and onExit does not unselect the item again.
    state_ = State::Waiting;
    Retained<MenuItem> item = std::move(selectedItem_);
    if (!item) return;
    item->unselected();
    // Its screen may have taken the item away while it was pressed.
    if (item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (state_ != State::TrackingTouch) return;
    Retained<Menu> keep(this);
    state_ = State::Waiting;
    Retained<MenuItem> item = std::move(selectedItem_);
    if (item) item->unselected();
}

}  // namespace engine
