#pragma once

#include <string>

#include "public/toolkit/TextEntryDialog.h"

class PlayerEvaluationDelegate;

// The review input dialog over the wall: a text of at most 70 characters as
// the servers count them (140 GB2312 bytes, a Chinese character two), handed
// to the wall on submit.
class EvaluationInputLayer : public TextEntryDialog {
public:
    static constexpr int kTagSubmit = kTagSend;
    static constexpr int kTagToast = 1234568;
    static constexpr int kLimitChars = 70;

    static EvaluationInputLayer* create();

    bool init() override;
    const char* describe() const override { return "EvaluationInputLayer"; }

    bool onTextFieldInsert(engine::TextField* sender, const char* text, int length) override;
    void doMenu(engine::RefCounted* sender) override;

    // The bytes a text takes as the servers count it: GB2312, or its UTF-8
    // bytes when it holds a character GB2312 lacks.
    static int measuredLength(const std::string& text);

    PlayerEvaluationDelegate* pDelegate = nullptr;  // the wall; not owned

private:
    void toast(const std::string& text);
};
