#pragma once

#include <string>

#include "input/IMEDispatcher.h"
#include "label/LabelTTF.h"

namespace engine {

class TextFieldTTF;

// Lets the field's owner refuse what is about to happen. Every callback
// answers true to refuse; the defaults accept.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* /*sender*/) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* /*sender*/) { return false; }
    // `text` is what is about to be inserted; "\n" is the return key.
    virtual bool onTextFieldInsertText(TextFieldTTF* /*sender*/, const char* /*text*/, int /*length*/) {
        return false;
    }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* /*sender*/, const char* /*deleted*/, int /*length*/) {
        return false;
    }
};

// A label that takes typed text through the input method. getString is the
// typed text; the label shows the placeholder while that is empty. Typed
// text arrives in chunks: the part before a "\n" is inserted (unless the
// delegate refuses it) and the "\n" itself, unless refused, ends the editing
// (the field detaches).
class TextFieldTTF : public LabelTTF, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    TextFieldTTF() = default;
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    const char* getDescription() const override { return "TextFieldTTF"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return inputText_; }
    // What the label shows now: the text or the placeholder.
    const std::string& getDisplayedString() const { return LabelTTF::getString(); }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color3B& color) { placeholderColor_ = color; }
    const Color3B& getColorSpaceHolder() const { return placeholderColor_; }
    // Characters typed (not bytes).
    int getCharCount() const;

    TextFieldDelegate* getDelegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    bool attachWithIME() override;
    bool detachWithIME() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return inputText_; }

private:
    void refresh();

    std::string inputText_;
    std::string placeholder_;
    Color3B placeholderColor_ = Color3B(127, 127, 127);
    TextFieldDelegate* delegate_ = nullptr;  // not owned
};

}  // namespace engine
