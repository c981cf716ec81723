#pragma once

#include <string>

#include "node/ColorLayer.h"
#include "widgets/TextField.h"

class MyTextFiledTTF;
class PlayerEvaluationDelegate;

// The review input dialog over the wall: a text of at most 70 characters as
// the servers count them (140 GB2312 bytes, a Chinese character two), handed
// to the wall on submit. The panel rises while the keyboard is up.
class EvaluationInputLayer : public engine::ColorLayer, public engine::TextFieldListener {
public:
    static constexpr int kTagPanel = 1009;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagSubmit = 1006;
    static constexpr int kTagField = 1008;
    static constexpr int kTagToast = 1234568;
    static constexpr int kLimitChars = 70;
    static constexpr float kRise = 150;
    static constexpr float kRiseSeconds = 0.1f;

    static EvaluationInputLayer* create();

    bool init() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "EvaluationInputLayer"; }

    bool onTextFieldCloseKeyboard(engine::TextField* sender) override;
    bool onTextFieldInsert(engine::TextField* sender, const char* text, int length) override;

    void doMenu(engine::RefCounted* sender);
    std::string text() const;

    // The bytes a text takes as the servers count it: GB2312, or its UTF-8
    // bytes when it holds a character GB2312 lacks.
    static int measuredLength(const std::string& text);

    PlayerEvaluationDelegate* pDelegate = nullptr;  // the wall; not owned

private:
    void movePanel(float dy);
    void toast(const std::string& text);

    MyTextFiledTTF* m_field = nullptr;  // a child of the panel: the node tree owns it
    bool m_raised = false;
};
