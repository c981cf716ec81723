/*
 * Keeps one process-wide record of the boxes shown, plus the current sink, behind a single mutex.
 * show() records first and then delivers, so the record is complete whatever the sink does.
 */
#include "platform/MessageBox.h"

#include <mutex>

#include "base/Log.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<MessageBox::Call> calls;
    MessageBox::Sink sink;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    // A copy taken under the lock stays valid if another thread replaces the sink meanwhile; the
    // old sink may thus still receive this one call.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().calls.push_back(Call{text, title});
        sink = state().sink;
    }
    // Outside the lock: a sink may show another box.
    if (sink) {
        sink(text, title);
    } else {
        log("message box [%s] %s", title.c_str(), text.c_str());
    }
}

std::vector<MessageBox::Call> MessageBox::calls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().calls;
}

MessageBox::Sink MessageBox::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    Sink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

void MessageBox::reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().calls.clear();
    state().sink = Sink();
}

}  // namespace engine
