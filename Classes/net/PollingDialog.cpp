/*
 * Builds a plain node that only stores its text and model, once the base node has initialised.
 */
#include "net/PollingDialog.h"

PollingDialog* PollingDialog::create(const std::string& text, int model) {
    return engine::createAutoreleased<PollingDialog>(text, model);
}

bool PollingDialog::init(const std::string& text, int model) {
    if (!Node::init()) return false;
    m_text = text;
    m_model = model;
    return true;
}
