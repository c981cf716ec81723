#pragma once

#include <string>

#include "node/Node.h"

// The stand-in the standard polling UI adds for a dialog: a plain node that
// carries the dialog's text and model (1000 OK, 3000 session over) until the
// real dialog class takes its place.
class PollingDialog : public engine::Node {
public:
    static constexpr int kModelWarn = 1000;
    static constexpr int kModelSession = 3000;

    static PollingDialog* create(const std::string& text, int model);
    bool init(const std::string& text, int model);
    const char* describe() const override { return "PollingDialog"; }

    const std::string& getText() const { return m_text; }
    int getModel() const { return m_model; }

private:
    std::string m_text;
    int m_model = 0;
};
