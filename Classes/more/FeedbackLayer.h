#pragma once

#include "node/ColorLayer.h"
#include "widgets/TextField.h"

namespace engine {
class RefCounted;
}

class MyTextFiledTTF;

// The feedback dialog over the more menu: a free text of about 140 bytes,
// sent with 30000. The panel rises while the keyboard is up.
class FeedbackLayer : public engine::ColorLayer, public engine::TextFieldListener {
public:
    static constexpr int kTagPanel = 1009;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagSend = 1006;
    static constexpr int kTagField = 1008;
    static constexpr int kRequest = 30000;
    static constexpr size_t kLimitBytes = 140;
    static constexpr float kRise = 150;
    static constexpr float kRiseSeconds = 0.1f;

    static FeedbackLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "FeedbackLayer"; }

    bool onTextFieldCloseKeyboard(engine::TextField* sender) override;
    bool onTextFieldInsert(engine::TextField* sender, const char* text, int length) override;

    void doMenu(engine::RefCounted* sender);

private:
    void movePanel(float dy);

    MyTextFiledTTF* m_field = nullptr;  // a child of the panel: the node tree owns it
    bool m_raised = false;
};
