#pragma once

// What the review input dialog hands the wall when the user submits a text.
class PlayerEvaluationDelegate {
public:
    virtual ~PlayerEvaluationDelegate() = default;
    // The text is the dialog's: copy it to keep it.
    virtual void doEvaluation(const char* /*text*/) {}
};
