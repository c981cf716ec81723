#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Retained.h"
#include "node/Node.h"

namespace engine {

// The button callback: a member function of the target taking the sender.
using MenuHandler = void (RefCounted::*)(RefCounted*);
#define MENU_HANDLER(_METHOD) static_cast<engine::MenuHandler>(&_METHOD)
using MenuCallback = std::function<void(RefCounted* sender)>;

// Something a menu lets the user press. The menu calls selected() when a
// touch lands on it, unselected() when the touch leaves it or ends, and
// activate() when the touch ends on it; activate() calls the callback with
// the item as sender. All four are virtual so game buttons add their press
// feedback and sounds. The target is not retained: it is the screen that
// owns the menu.
//
// A plain MenuItem shows nothing: given a content size it is an invisible
// pressable area.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(RefCounted* target, MenuHandler method);
    static MenuItem* create(const MenuCallback& callback);

    MenuItem();
    bool init() override { return initWithTarget(nullptr, nullptr); }
    bool initWithTarget(RefCounted* target, MenuHandler method);
    bool initWithCallback(const MenuCallback& callback);
    const char* describe() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The item's area in its parent's space (position, anchor and content
    // size; scale not applied).
    Rect rect() const;

    void setTarget(RefCounted* target, MenuHandler method);
    void setCallback(const MenuCallback& callback);

private:
    RefCounted* target_ = nullptr;  // not owned
    MenuHandler method_ = nullptr;
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn by image nodes: the normal image, and optionally the image
// shown while pressed and the one shown while disabled (the normal image
// stands in for a missing one). The content size is the normal image's.
class SpriteMenuItem : public MenuItem {
public:
    static SpriteMenuItem* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static SpriteMenuItem* create(Node* normal, Node* selected, RefCounted* target, MenuHandler method);
    static SpriteMenuItem* create(Node* normal, Node* selected, Node* disabled, RefCounted* target,
                                  MenuHandler method);
    static SpriteMenuItem* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    // False without a normal image.
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, RefCounted* target, MenuHandler method);
    const char* describe() const override { return "SpriteMenuItem"; }

    Node* getNormalImage() const { return normal_; }
    void setNormalImage(Node* image);
    Node* getSelectedImage() const { return selectedImage_; }
    void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return disabled_; }
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    // Children of the item: the item's child list holds them.
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// SpriteMenuItem of image files. Yields nullptr when the normal image does
// not load; a missing selected or disabled image is left out.
class ImageMenuItem : public SpriteMenuItem {
public:
    static ImageMenuItem* create(const std::string& normal, const std::string& selected);
    static ImageMenuItem* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled);
    static ImageMenuItem* create(const std::string& normal, const std::string& selected, RefCounted* target,
                                 MenuHandler method);
    static ImageMenuItem* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, RefCounted* target, MenuHandler method);
    static ImageMenuItem* create(const std::string& normal, const std::string& selected,
                                 const MenuCallback& callback);
    static ImageMenuItem* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const MenuCallback& callback);

    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             RefCounted* target, MenuHandler method);
    const char* describe() const override { return "ImageMenuItem"; }
};

// An item showing a label node (any node; text changes need a label). While
// pressed it shows at 1.2 times its scale; disabled, it takes the disabled
// colour.
class LabelMenuItem : public MenuItem {
public:
    static LabelMenuItem* create(Node* label);
    static LabelMenuItem* create(Node* label, RefCounted* target, MenuHandler method);
    static LabelMenuItem* create(Node* label, const MenuCallback& callback);

    bool initWithLabel(Node* label, RefCounted* target, MenuHandler method);
    const char* describe() const override { return "LabelMenuItem"; }

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // Changes the label's text when it is a label; the item takes its size.
    void setString(const std::string& text);
    const Rgb& getDisabledColor() const { return disabledColor_; }
    void setDisabledColor(const Rgb& color) { disabledColor_ = color; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    Node* label_ = nullptr;  // a child of the item
    Rgb disabledColor_ = Rgb(126, 126, 126);
    Rgb colorBackup_ = Rgb::WHITE;
    float originalScale_ = 1;
    bool zoomed_ = false;
};

// A LabelMenuItem of a text label made from text.
class TextMenuItem : public LabelMenuItem {
public:
    static constexpr float kDefaultFontSize = 32;
    static const char* const kDefaultFontName;  // "Arial"

    static TextMenuItem* create(const std::string& text);
    static TextMenuItem* create(const std::string& text, RefCounted* target, MenuHandler method);
    static TextMenuItem* create(const std::string& text, const MenuCallback& callback);
    static TextMenuItem* create(const std::string& text, const std::string& fontName, float fontSize, RefCounted* target,
                                MenuHandler method);

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, RefCounted* target,
                        MenuHandler method);
    const char* describe() const override { return "TextMenuItem"; }

    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    const std::string& fontName() const { return fontName_; }

private:
    float fontSize_ = kDefaultFontSize;
    std::string fontName_ = kDefaultFontName;
};

// An item that shows one of its sub-items and steps to the next one each
// time it is activated (before its callback runs, so the callback reads the
// new index).
class ToggleMenuItem : public MenuItem {
public:
    static ToggleMenuItem* create(RefCounted* target, MenuHandler method, const std::vector<MenuItem*>& items);
    static ToggleMenuItem* create(const MenuCallback& callback, const std::vector<MenuItem*>& items);
    static ToggleMenuItem* create(MenuItem* item);

    bool initWithItems(RefCounted* target, MenuHandler method, const std::vector<MenuItem*>& items);
    const char* describe() const override { return "ToggleMenuItem"; }

    void addSubItem(MenuItem* item);
    const std::vector<Retained<MenuItem>>& getSubItems() const { return subItems_; }
    unsigned getSelectedIndex() const { return selectedIndex_; }
    // Ignored when out of range.
    void setSelectedIndex(unsigned index);
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<Retained<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    bool shown_ = false;
};

}  // namespace engine
