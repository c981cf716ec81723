#include "menu/MenuItem.h"

#include "label/LabelProtocol.h"
#include "label/LabelTTF.h"
#include "sprite/Sprite.h"

namespace engine {

namespace {

// Tags of the image children of a sprite item and the shown sub-item of a toggle.
constexpr int kNormalImageTag = 0x1;
constexpr int kSelectedImageTag = 0x2;
constexpr int kDisabledImageTag = 0x3;
constexpr int kCurrentItemTag = 0x7fff0001;

// Label items grow by this much while pressed.
constexpr float kPressedLabelZoom = 1.2f;

}  // namespace

// ---------------------------------------------------------------- MenuItem

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    return createInitialised<MenuItem>([&](MenuItem* i) { return i->initWithTarget(target, selector); });
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return createInitialised<MenuItem>([&](MenuItem* i) { return i->initWithCallback(callback); });
}

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    target_ = target;
    selector_ = selector;
    callback_ = nullptr;
    enabled_ = true;
    selected_ = false;
    return true;
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!initWithTarget(nullptr, nullptr)) return false;
    callback_ = callback;
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
    callback_ = nullptr;
}

void MenuItem::setCallback(const MenuCallback& callback) {
    callback_ = callback;
    target_ = nullptr;
    selector_ = nullptr;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // The callback may remove this item (or its whole screen).
    RefPtr<MenuItem> keep(this);
    if (callback_) {
        MenuCallback callback = callback_;
        callback(this);
    } else if (target_ != nullptr && selector_ != nullptr) {
        (target_->*selector_)(this);
    }
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    return Rect(getPositionX() - size.width * anchor.x, getPositionY() - size.height * anchor.y, size.width,
                size.height);
}

// ---------------------------------------------------------- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    return createInitialised<MenuItemSprite>(
        [&](MenuItemSprite* i) { return i->initWithNormalSprite(normal, selected, disabled, target, selector); });
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    MenuItemSprite* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    if (normal == nullptr || !initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    if (image != nullptr) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
    if (slot != nullptr) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalImageTag);
    if (normal_ != nullptr) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, kSelectedImageTag); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledImageTag); }

void MenuItemSprite::updateImagesVisibility() {
    const bool pressed = isSelected() && selectedImage_ != nullptr;
    const bool showDisabled = !isEnabled() && disabled_ != nullptr;
    if (normal_ != nullptr) normal_->setVisible(!pressed && !showDisabled);
    if (selectedImage_ != nullptr) selectedImage_->setVisible(pressed && !showDisabled);
    if (disabled_ != nullptr) disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ----------------------------------------------------------- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, std::string(), nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normal, selected, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    return createInitialised<MenuItemImage>(
        [&](MenuItemImage* i) { return i->initWithNormalImage(normal, selected, disabled, target, selector); });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const MenuCallback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback) {
    MenuItemImage* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    Node* normalImage = Sprite::create(normal);
    Node* selectedImage = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledImage = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalImage, selectedImage, disabledImage, target, selector);
}

// ----------------------------------------------------------- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, nullptr, nullptr); }

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    return createInitialised<MenuItemLabel>(
        [&](MenuItemLabel* i) { return i->initWithLabel(label, target, selector); });
}

MenuItemLabel* MenuItemLabel::create(Node* label, const MenuCallback& callback) {
    MenuItemLabel* item = create(label, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
    if (label == nullptr || !initWithTarget(target, selector)) return false;
    originalScale_ = 1;
    colorBackup_ = Color3B::WHITE;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label != nullptr) {
        addChild(label);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(0, 0);
        setContentSize(label->getContentSize());
    }
    if (label_ != nullptr) removeChild(label_, true);
    label_ = label;
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<LabelProtocol*>(label_)) {
        label->setString(text);
        setContentSize(label_->getContentSize());
    }
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    if (!zoomed_) {
        originalScale_ = getScale();
        zoomed_ = true;
    }
    setScale(originalScale_ * kPressedLabelZoom);
}

void MenuItemLabel::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    if (zoomed_) {
        setScale(originalScale_);
        zoomed_ = false;
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (isEnabled() != enabled && label_ != nullptr) {
        if (!enabled) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ------------------------------------------------------------ MenuItemFont

const char* const MenuItemFont::kDefaultFontName = "Arial";

MenuItemFont* MenuItemFont::create(const std::string& text) {
    return create(text, kDefaultFontName, kDefaultFontSize, nullptr, nullptr);
}

MenuItemFont* MenuItemFont::create(const std::string& text, Ref* target, SEL_MenuHandler selector) {
    return create(text, kDefaultFontName, kDefaultFontSize, target, selector);
}

MenuItemFont* MenuItemFont::create(const std::string& text, const MenuCallback& callback) {
    MenuItemFont* item = create(text, kDefaultFontName, kDefaultFontSize, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

MenuItemFont* MenuItemFont::create(const std::string& text, const std::string& fontName, float fontSize,
                                   Ref* target, SEL_MenuHandler selector) {
    return createInitialised<MenuItemFont>(
        [&](MenuItemFont* i) { return i->initWithString(text, fontName, fontSize, target, selector); });
}

bool MenuItemFont::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                  Ref* target, SEL_MenuHandler selector) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    return initWithLabel(LabelTTF::create(text, fontName, fontSize), target, selector);
}

void MenuItemFont::setFontSizeObj(float size) {
    fontSize_ = size;
    if (auto* label = dynamic_cast<LabelTTF*>(getLabel())) {
        label->setFontSize(size);
        setContentSize(label->getContentSize());
    }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    fontName_ = name;
    if (auto* label = dynamic_cast<LabelTTF*>(getLabel())) {
        label->setFontName(name);
        setContentSize(label->getContentSize());
    }
}

// ---------------------------------------------------------- MenuItemToggle

MenuItemToggle* MenuItemToggle::create(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items) {
    return createInitialised<MenuItemToggle>(
        [&](MenuItemToggle* i) { return i->initWithItems(target, selector, items); });
}

MenuItemToggle* MenuItemToggle::create(const MenuCallback& callback, const std::vector<MenuItem*>& items) {
    MenuItemToggle* item = create(nullptr, nullptr, items);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return create(nullptr, nullptr, item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

bool MenuItemToggle::initWithItems(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items) {
    if (!initWithTarget(target, selector)) return false;
    subItems_.clear();
    shown_ = false;
    for (MenuItem* item : items) addSubItem(item);
    selectedIndex_ = 0;
    if (!subItems_.empty()) setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item == nullptr) return;
    subItems_.emplace_back(item);
    if (!shown_) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    if (shown_ && index == selectedIndex_) return;
    if (Node* current = getChildByTag(kCurrentItemTag)) removeChild(current, false);
    selectedIndex_ = index;
    shown_ = true;
    MenuItem* item = subItems_[index].get();
    addChild(item, 0, kCurrentItemTag);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
}

MenuItem* MenuItemToggle::selectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    RefPtr<MenuItem> keep(this);
    if (!subItems_.empty()) setSelectedIndex(unsigned((selectedIndex_ + 1) % subItems_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (const RefPtr<MenuItem>& item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
