#pragma once

#include "node/ColorLayer.h"
#include "widgets/TextField.h"

namespace engine {
class RefCounted;
}

class MyTextFiledTTF;

// The free-text dialogs (feedback, a player review): a dimmed window with
// the dialog panel, its title, a close and a send button, and a text field
// that raises the panel while the keyboard is up. A dialog says what its
// buttons do (doMenu) and what text it takes (onTextFieldInsert).
class TextEntryDialog : public engine::ColorLayer, public engine::TextFieldListener {
public:
    static constexpr int kTagPanel = 1009;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagSend = 1006;
    static constexpr int kTagField = 1008;
    static constexpr float kRise = 150;
    static constexpr float kRiseSeconds = 0.1f;

    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool onTextFieldCloseKeyboard(engine::TextField* sender) override;

    virtual void doMenu(engine::RefCounted* sender) = 0;
    // What the field holds.
    std::string text() const;

protected:
    // Builds the dialog; false without the panel picture.
    bool initDialog(const char* title, const char* placeholder, float fontSize, const char* sendCaption);

    MyTextFiledTTF* m_field = nullptr;  // a child of the panel: the node tree owns it

private:
    void movePanel(float dy);

    bool m_raised = false;
};
