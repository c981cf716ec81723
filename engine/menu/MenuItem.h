#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "node/Node.h"

namespace engine {

// The button callback: a member function of the target taking the sender.
using SEL_MenuHandler = void (Ref::*)(Ref*);
#define menu_selector(_SELECTOR) static_cast<engine::SEL_MenuHandler>(&_SELECTOR)
using MenuCallback = std::function<void(Ref* sender)>;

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
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(const MenuCallback& callback);

    MenuItem();
    bool init() override { return initWithTarget(nullptr, nullptr); }
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(const MenuCallback& callback);
    const char* getDescription() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The item's area in its parent's space (position, anchor and content
    // size; scale not applied).
    Rect rect() const;

    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const MenuCallback& callback);

private:
    Ref* target_ = nullptr;  // not owned
    SEL_MenuHandler selector_ = nullptr;
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn by image nodes: the normal image, and optionally the image
// shown while pressed and the one shown while disabled (the normal image
// stands in for a missing one). The content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    // False without a normal image.
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);
    const char* getDescription() const override { return "MenuItemSprite"; }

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

// MenuItemSprite of image files. Yields nullptr when the normal image does
// not load; a missing selected or disabled image is left out.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const MenuCallback& callback);

    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             Ref* target, SEL_MenuHandler selector);
    const char* getDescription() const override { return "MenuItemImage"; }
};

// An item showing a label node (any node; text changes need a label). While
// pressed it shows at 1.2 times its scale; disabled, it takes the disabled
// colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label, const MenuCallback& callback);

    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);
    const char* getDescription() const override { return "MenuItemLabel"; }

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // Changes the label's text when it is a label; the item takes its size.
    void setString(const std::string& text);
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    Node* label_ = nullptr;  // a child of the item
    Color3B disabledColor_ = Color3B(126, 126, 126);
    Color3B colorBackup_ = Color3B::WHITE;
    float originalScale_ = 1;
    bool zoomed_ = false;
};

// A MenuItemLabel of a TTF label made from text.
class MenuItemFont : public MenuItemLabel {
public:
    static constexpr float kDefaultFontSize = 32;
    static const char* const kDefaultFontName;  // "Arial"

    static MenuItemFont* create(const std::string& text);
    static MenuItemFont* create(const std::string& text, Ref* target, SEL_MenuHandler selector);
    static MenuItemFont* create(const std::string& text, const MenuCallback& callback);
    static MenuItemFont* create(const std::string& text, const std::string& fontName, float fontSize, Ref* target,
                                SEL_MenuHandler selector);

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, Ref* target,
                        SEL_MenuHandler selector);
    const char* getDescription() const override { return "MenuItemFont"; }

    void setFontSizeObj(float size);
    float fontSizeObj() const { return fontSize_; }
    void setFontNameObj(const std::string& name);
    const std::string& fontNameObj() const { return fontName_; }

private:
    float fontSize_ = kDefaultFontSize;
    std::string fontName_ = kDefaultFontName;
};

// An item that shows one of its sub-items and steps to the next one each
// time it is activated (before its callback runs, so the callback reads the
// new index).
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(const MenuCallback& callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);

    bool initWithItems(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);
    const char* getDescription() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }
    unsigned getSelectedIndex() const { return selectedIndex_; }
    // Ignored when out of range.
    void setSelectedIndex(unsigned index);
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    bool shown_ = false;
};

}  // namespace engine
