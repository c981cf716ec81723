#pragma once

#include <string>

#include "input/KeyboardInput.h"
#include "label/TextLabel.h"

namespace engine {

class TextField;

// Lets the field's owner refuse what is about to happen. Every callback
// answers true to refuse; the defaults accept.
class TextFieldListener {
public:
    virtual ~TextFieldListener() = default;
    virtual bool onTextFieldOpenKeyboard(TextField* /*sender*/) { return false; }
    virtual bool onTextFieldCloseKeyboard(TextField* /*sender*/) { return false; }
    // `text` is what is about to be inserted; "\n" is the return key.
    virtual bool onTextFieldInsert(TextField* /*sender*/, const char* /*text*/, int /*length*/) {
        return false;
    }
    virtual bool onTextFieldDelete(TextField* /*sender*/, const char* /*deleted*/, int /*length*/) {
        return false;
    }
};

// A label that takes typed text through the keyboard input. getString is the
// typed text; the label shows the placeholder while that is empty. Typed
// text arrives in chunks: the part before a "\n" is inserted (unless the
// listener refuses it) and the "\n" itself, unless refused, ends the editing
// (the field detaches).
class TextField : public TextLabel, public KeyboardClient {
public:
    static TextField* create(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextField* create(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    TextField() = default;
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    const char* describe() const override { return "TextField"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return inputText_; }
    // What the label shows now: the text or the placeholder.
    const std::string& getDisplayedString() const { return TextLabel::getString(); }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Rgb& color) { placeholderColor_ = color; }
    const Rgb& getPlaceHolderColor() const { return placeholderColor_; }
    // Characters typed (not bytes).
    int getCharCount() const;

    TextFieldListener* getListener() const { return listener_; }
    void setListener(TextFieldListener* listener) { listener_ = listener; }

    bool openKeyboard() override;
    bool closeKeyboard() override;

protected:
    bool canOpenKeyboard() override;
    bool canCloseKeyboard() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return inputText_; }

private:
    void refresh();

    std::string inputText_;
    std::string placeholder_;
    Rgb placeholderColor_ = Rgb(127, 127, 127);
    TextFieldListener* listener_ = nullptr;  // not owned
};

}  // namespace engine
