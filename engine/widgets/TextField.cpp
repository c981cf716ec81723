/*
 * Keeps typed text apart from what the label displays: inputText_ holds the text, and refresh()
 * hands either it or the placeholder to the base label. insertText and deleteBackward consult the
 * listener and then change the text through setString, which itself asks nobody.
 */
#include "widgets/TextField.h"

#include "widgets/Utf8Text.h"

namespace engine {

TextField* TextField::create(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    return createInitialised<TextField>([&](TextField* field) {
        return field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize);
    });
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    return createInitialised<TextField>(
        [&](TextField* field) { return field->initWithPlaceHolder(placeholder, fontName, fontSize); });
}

bool TextField::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    placeholder_ = placeholder;
    if (!initWithString(placeholder, fontName, fontSize, dimensions, alignment)) return false;
    refresh();
    return true;
}

bool TextField::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize) {
    placeholder_ = placeholder;
    if (!initWithString(placeholder, fontName, fontSize)) return false;
    refresh();
    return true;
}

// The qualified call changes only the display. The override would store the placeholder as typed
// text and call refresh() again without end.
void TextField::refresh() { TextLabel::setString(inputText_.empty() ? placeholder_ : inputText_); }

void TextField::setString(const std::string& text) {
    inputText_ = text;
    refresh();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

int TextField::getCharCount() const { return static_cast<int>(splitCodePoints(inputText_).size()); }

bool TextField::openKeyboard() { return KeyboardClient::openKeyboard(); }

bool TextField::closeKeyboard() { return KeyboardClient::closeKeyboard(); }

bool TextField::canOpenKeyboard() {
    // The listener answers true to refuse, hence the negation; without a listener the answer is
    // yes.
    return listener_ == nullptr || !listener_->onTextFieldOpenKeyboard(this);
}

bool TextField::canCloseKeyboard() {
    return listener_ == nullptr || !listener_->onTextFieldCloseKeyboard(this);
}

void TextField::insertText(const std::string& text) {
    const std::size_t newline = text.find('\n');
    // Without a newline this takes the whole chunk. From "ab\ncd" it takes "ab", then the return
    // key is handled and "cd" is not used.
    const std::string typed = text.substr(0, newline);
    if (!typed.empty()) {
        const bool refused =
            listener_ != nullptr && listener_->onTextFieldInsert(this, typed.c_str(), static_cast<int>(typed.size()));
        if (!refused) setString(inputText_ + typed);
    }
    if (newline == std::string::npos) return;
    if (listener_ != nullptr && listener_->onTextFieldInsert(this, "\n", 1)) return;
    closeKeyboard();
}

void TextField::deleteBackward() {
    if (inputText_.empty()) return;
    const std::string kept = dropLastCodePoint(inputText_);
    // kept is a prefix, so the rest is the whole last character: for "aé" in UTF-8, kept has one
    // byte and deleted two. The listener's length counts bytes.
    const std::string deleted = inputText_.substr(kept.size());
    if (listener_ != nullptr &&
        listener_->onTextFieldDelete(this, deleted.c_str(), static_cast<int>(deleted.size()))) {
        return;
    }
    setString(kept);
}

}  // namespace engine
