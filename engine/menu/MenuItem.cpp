/*
 * Gives menu items one action each, either a target with a method or a callback, and changes their
 * look as they are pressed or disabled. SpriteMenuItem switches between image children, which
 * ImageMenuItem loads by name; LabelMenuItem zooms and recolours a label, which TextMenuItem
 * creates; ToggleMenuItem shows one of several sub-items. Each init path goes through
 * initWithTarget, which resets the action and the flags. An item copies its content size from a
 * child, and Menu tests touches against that size, so it has to be refreshed when the child
 * changes.
 */
#include "menu/MenuItem.h"

#include "label/TextHolder.h"
#include "label/TextLabel.h"
#include "sprite/Sprite.h"

namespace engine {

namespace {

// Tags of the image children of a sprite item and the shown sub-item of a toggle.
constexpr int kNormalImageTag = 0x1;
constexpr int kSelectedImageTag = 0x2;
constexpr int kDisabledImageTag = 0x3;
// setSelectedIndex removes whatever child carries this tag, so no other child of a toggle may use
// it.
constexpr int kCurrentItemTag = 0x7fff0001;

// Label items grow by this much while pressed.
constexpr float kPressedLabelZoom = 1.2f;

}  // namespace

// ---------------------------------------------------------------- MenuItem

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(RefCounted* target, MenuHandler method) {
    return createInitialised<MenuItem>([&](MenuItem* i) { return i->initWithTarget(target, method); });
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return createInitialised<MenuItem>([&](MenuItem* i) { return i->initWithCallback(callback); });
}

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

// Returns the item to enabled and unselected and drops an earlier callback, so subclasses call it
// before they set up what depends on those flags.
bool MenuItem::initWithTarget(RefCounted* target, MenuHandler method) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    target_ = target;
    method_ = method;
    callback_ = nullptr;
    enabled_ = true;
    selected_ = false;
    return true;
}

// The callback is stored last because initWithTarget clears it.
bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!initWithTarget(nullptr, nullptr)) return false;
    callback_ = callback;
    return true;
}

// Only one kind of action is kept. activate() looks at callback_ first, so an old callback left
// here would hide the new target.
void MenuItem::setTarget(RefCounted* target, MenuHandler method) {
    target_ = target;
    method_ = method;
    callback_ = nullptr;
}

void MenuItem::setCallback(const MenuCallback& callback) {
    callback_ = callback;
    target_ = nullptr;
    method_ = nullptr;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // The callback may remove this item (or its whole screen).
    Retained<MenuItem> keep(this);
    if (callback_) {
        // The copy stays valid if the callback replaces this item's callback while it is running.
        MenuCallback callback = callback_;
        callback(this);
    } else if (target_ != nullptr && method_ != nullptr) {
        (target_->*method_)(this);
    }
}

// The base class only records the flag; subclasses add the visible change.
void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// The item's box in its parent's coordinates, without scale. A 100 x 40 item at (200, 100) with
// anchor (0.5, 0.5) gives origin (150, 80).
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    return Rect(getPositionX() - size.width * anchor.x, getPositionY() - size.height * anchor.y, size.width,
                size.height);
}

// ---------------------------------------------------------- SpriteMenuItem

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, RefCounted* target, MenuHandler method) {
    return create(normal, selected, nullptr, target, method);
}

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, Node* disabled, RefCounted* target,
                                       MenuHandler method) {
    return createInitialised<SpriteMenuItem>(
        [&](SpriteMenuItem* i) { return i->initWithNormalSprite(normal, selected, disabled, target, method); });
}

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    SpriteMenuItem* item = create(normal, selected, disabled, nullptr, nullptr);
    // Set after creation, since initialising clears the callback; the item is null when
    // initialising failed, for example without a normal image.
    if (item != nullptr) item->setCallback(callback);
    return item;
}

bool SpriteMenuItem::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, RefCounted* target,
                                          MenuHandler method) {
    // Only the normal image is required. The flags must be reset before the images are set,
    // because each setter reads them to choose what is visible.
    if (normal == nullptr || !initWithTarget(target, method)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the child held in `slot` and puts the new one at the item's origin. A null image just
// empties the slot.
void SpriteMenuItem::replaceImage(Node*& slot, Node* image, int tag) {
    // Without this return, setting the same image again would add it a second time and then remove
    // it.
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

void SpriteMenuItem::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalImageTag);
    // Only the normal image decides the size, so a larger selected or disabled image does not
    // widen the touch area. Clearing the normal image leaves the last size in place.
    if (normal_ != nullptr) setContentSize(normal_->getContentSize());
}

void SpriteMenuItem::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, kSelectedImageTag); }

void SpriteMenuItem::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledImageTag); }

// Shows at most one image. The disabled image wins over the selected one, and the normal image
// stands in when the one for the current state is missing: a pressed item without a selected image
// keeps showing its normal one.
void SpriteMenuItem::updateImagesVisibility() {
    const bool pressed = isSelected() && selectedImage_ != nullptr;
    const bool showDisabled = !isEnabled() && disabled_ != nullptr;
    if (normal_ != nullptr) normal_->setVisible(!pressed && !showDisabled);
    if (selectedImage_ != nullptr) selectedImage_->setVisible(pressed && !showDisabled);
    if (disabled_ != nullptr) disabled_->setVisible(showDisabled);
}

void SpriteMenuItem::selected() {
    // The flag has to change first, as updateImagesVisibility reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void SpriteMenuItem::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void SpriteMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ----------------------------------------------------------- ImageMenuItem

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, std::string(), nullptr, nullptr);
}

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected, RefCounted* target,
                                     MenuHandler method) {
    return create(normal, selected, std::string(), target, method);
}

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, RefCounted* target, MenuHandler method) {
    return createInitialised<ImageMenuItem>(
        [&](ImageMenuItem* i) { return i->initWithNormalImage(normal, selected, disabled, target, method); });
}

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                     const MenuCallback& callback) {
    return create(normal, selected, std::string(), callback);
}

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback) {
    ImageMenuItem* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

bool ImageMenuItem::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, RefCounted* target, MenuHandler method) {
    // The normal name is loaded even when empty, and a null result makes initWithNormalSprite
    // fail. An empty selected or disabled name leaves that slot unset.
    Node* normalImage = Sprite::create(normal);
    Node* selectedImage = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledImage = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalImage, selectedImage, disabledImage, target, method);
}

// ----------------------------------------------------------- LabelMenuItem

LabelMenuItem* LabelMenuItem::create(Node* label) { return create(label, nullptr, nullptr); }

LabelMenuItem* LabelMenuItem::create(Node* label, RefCounted* target, MenuHandler method) {
    return createInitialised<LabelMenuItem>(
        [&](LabelMenuItem* i) { return i->initWithLabel(label, target, method); });
}

LabelMenuItem* LabelMenuItem::create(Node* label, const MenuCallback& callback) {
    LabelMenuItem* item = create(label, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

bool LabelMenuItem::initWithLabel(Node* label, RefCounted* target, MenuHandler method) {
    if (label == nullptr || !initWithTarget(target, method)) return false;
    // These defaults apply until the first press saves the real scale and the first disabling
    // saves the real colour.
    originalScale_ = 1;
    colorBackup_ = Rgb::WHITE;
    setLabel(label);
    return true;
}

// The item takes over the new label's size. A null label removes the old one but leaves the size
// unchanged.
void LabelMenuItem::setLabel(Node* label) {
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

void LabelMenuItem::setString(const std::string& text) {
    // Any node can serve as the label, so the text interface is found by a cross-cast; a missing
    // label or one without text is left alone.
    if (auto* label = dynamic_cast<TextHolder*>(label_)) {
        label->setString(text);
        // The new text may have changed the label's size, and the touch area has to follow it.
        setContentSize(label_->getContentSize());
    }
}

void LabelMenuItem::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // Saves the scale only on the first of repeated calls. Otherwise a second selected() at scale
    // 1 would save 1.2 and zoom to 1.44.
    if (!zoomed_) {
        originalScale_ = getScale();
        zoomed_ = true;
    }
    setScale(originalScale_ * kPressedLabelZoom);
}

void LabelMenuItem::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    // Without a zoom in effect the scale is left alone, so a stray call cannot overwrite one set
    // elsewhere.
    if (zoomed_) {
        setScale(originalScale_);
        zoomed_ = false;
    }
}

void LabelMenuItem::setEnabled(bool enabled) {
    // isEnabled() still gives the old state here, as the base is updated last. Acting only on a
    // change matters: disabling twice would save the disabled colour as the backup and lose the
    // original.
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

// ------------------------------------------------------------ TextMenuItem

const char* const TextMenuItem::kDefaultFontName = "Arial";

TextMenuItem* TextMenuItem::create(const std::string& text) {
    return create(text, kDefaultFontName, kDefaultFontSize, nullptr, nullptr);
}

TextMenuItem* TextMenuItem::create(const std::string& text, RefCounted* target, MenuHandler method) {
    return create(text, kDefaultFontName, kDefaultFontSize, target, method);
}

TextMenuItem* TextMenuItem::create(const std::string& text, const MenuCallback& callback) {
    TextMenuItem* item = create(text, kDefaultFontName, kDefaultFontSize, nullptr, nullptr);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

TextMenuItem* TextMenuItem::create(const std::string& text, const std::string& fontName, float fontSize,
                                   RefCounted* target, MenuHandler method) {
    return createInitialised<TextMenuItem>(
        [&](TextMenuItem* i) { return i->initWithString(text, fontName, fontSize, target, method); });
}

bool TextMenuItem::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                  RefCounted* target, MenuHandler method) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    // TextLabel refuses a negative font size; initWithLabel then gets no label and fails too.
    return initWithLabel(TextLabel::create(text, fontName, fontSize), target, method);
}

void TextMenuItem::setFontSize(float size) {
    fontSize_ = size;
    // setLabel may have put another kind of node here, in which case only the stored size changes.
    if (auto* label = dynamic_cast<TextLabel*>(getLabel())) {
        label->setFontSize(size);
        setContentSize(label->getContentSize());
    }
}

void TextMenuItem::setFontName(const std::string& name) {
    fontName_ = name;
    if (auto* label = dynamic_cast<TextLabel*>(getLabel())) {
        // The label metric does not depend on the font name, so the size read back next is
        // unchanged for the same text.
        label->setFontName(name);
        setContentSize(label->getContentSize());
    }
}

// ---------------------------------------------------------- ToggleMenuItem

ToggleMenuItem* ToggleMenuItem::create(RefCounted* target, MenuHandler method, const std::vector<MenuItem*>& items) {
    return createInitialised<ToggleMenuItem>(
        [&](ToggleMenuItem* i) { return i->initWithItems(target, method, items); });
}

ToggleMenuItem* ToggleMenuItem::create(const MenuCallback& callback, const std::vector<MenuItem*>& items) {
    ToggleMenuItem* item = create(nullptr, nullptr, items);
    if (item != nullptr) item->setCallback(callback);
    return item;
}

ToggleMenuItem* ToggleMenuItem::create(MenuItem* item) {
    // A null item gives an empty toggle, which shows nothing until addSubItem is called.
    return create(nullptr, nullptr, item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

bool ToggleMenuItem::initWithItems(RefCounted* target, MenuHandler method, const std::vector<MenuItem*>& items) {
    if (!initWithTarget(target, method)) return false;
    subItems_.clear();
    // Makes the first addSubItem below show its item, even though the index may already be 0.
    shown_ = false;
    for (MenuItem* item : items) addSubItem(item);
    selectedIndex_ = 0;
    // The first addSubItem has already shown item 0, so this call returns early.
    if (!subItems_.empty()) setSelectedIndex(0);
    return true;
}

void ToggleMenuItem::addSubItem(MenuItem* item) {
    if (item == nullptr) return;
    // The list holds its own reference, because a sub-item that is not shown is not a child of the
    // toggle.
    subItems_.emplace_back(item);
    if (!shown_) setSelectedIndex(0);
}

void ToggleMenuItem::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    // The index alone is not enough: it is 0 before anything is shown, and the first item must
    // still be added then.
    if (shown_ && index == selectedIndex_) return;
    // Passes false, unlike the image and label swaps above, because the sub-item stays in
    // subItems_ and may be shown again.
    if (Node* current = getChildByTag(kCurrentItemTag)) removeChild(current, false);
    selectedIndex_ = index;
    shown_ = true;
    MenuItem* item = subItems_[index].get();
    addChild(item, 0, kCurrentItemTag);
    const Size& size = item->getContentSize();
    setContentSize(size);
    // Menu items are anchored at their centre, so an 80 x 30 sub-item placed at (40, 15) covers
    // the toggle exactly.
    item->setPosition(size.width / 2, size.height / 2);
}

// Null for an empty toggle, where index 0 is already out of range.
MenuItem* ToggleMenuItem::selectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void ToggleMenuItem::activate() {
    if (!isEnabled()) return;
    Retained<MenuItem> keep(this);
    // Steps on before the action runs, so the action sees the new choice. With three items, index
    // 2 goes to (2 + 1) % 3 = 0; with one item the index stays and the action still runs.
    if (!subItems_.empty()) setSelectedIndex(unsigned((selectedIndex_ + 1) % subItems_.size()));
    // Runs the toggle's own action; the actions of the sub-items are not called.
    MenuItem::activate();
}

void ToggleMenuItem::selected() {
    MenuItem::selected();
    // Passes the press on, so that the shown sub-item changes its own look.
    if (MenuItem* item = selectedItem()) item->selected();
}

void ToggleMenuItem::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void ToggleMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Covers the hidden sub-items too, so that one shown later already matches the toggle.
    for (const Retained<MenuItem>& item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
