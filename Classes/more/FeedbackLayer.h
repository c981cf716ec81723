#pragma once

#include <cstddef>

#include "public/toolkit/TextEntryDialog.h"

// The feedback dialog over the more menu: a free text of about 140 bytes,
// sent with 30000. The panel rises while the keyboard is up.
class FeedbackLayer : public TextEntryDialog {
public:
    static constexpr int kRequest = 30000;
    static constexpr size_t kLimitBytes = 140;

    static FeedbackLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* describe() const override { return "FeedbackLayer"; }

    bool onTextFieldInsert(engine::TextField* sender, const char* text, int length) override;

    void doMenu(engine::RefCounted* sender) override;
};
