#pragma once

#include <string>

#include "input/KeyboardInput.h"
#include "input/TouchHandler.h"
#include "label/TextLabel.h"
#include "node/Node.h"
#include "widgets/NineSliceSprite.h"

namespace engine {

class InputBox;

// The owner of an input box hears of its editing. Order of one editing:
// inputBoxEditingBegan when it opens; inputBoxTextChanged after each change
// the user types; when the user presses return, inputBoxEditingEnded then
// inputBoxReturned; when the editing ends otherwise (closed from code, the
// keyboard hidden), inputBoxEditingEnded only.
class InputBoxListener {
public:
    virtual ~InputBoxListener() = default;
    virtual void inputBoxEditingBegan(InputBox* /*box*/) {}
    virtual void inputBoxEditingEnded(InputBox* /*box*/) {}
    virtual void inputBoxTextChanged(InputBox* /*box*/, const std::string& /*text*/) {}
    virtual void inputBoxReturned(InputBox* box) = 0;
};

// A one-line text input over a nine-slice background. A tap inside the box
// (or openKeyboard from code) opens the keyboard for it; typed text then
// arrives through the keyboard input.
//
// Typed text is cut to the maximum length in characters (not bytes; 0 or
// less means no limit); in the numeric mode only the digits 0-9 are taken,
// as the device's number pad would give. setText from code is taken as
// given and tells no listener. A password box shows one bullet per
// character; getText still gives the text.
class InputBox : public Node, public KeyboardClient, public SingleTouchHandler {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
    enum class ReturnType { Default, Done, Send, Search, Go };

    static constexpr int kDefaultTouchPriority = 1;
    static constexpr const char* kPasswordBullet = "\u25CF";

    // `background` may be nullptr (a box with no picture); it is resized to the box.
    static InputBox* create(const Size& size, NineSliceSprite* background, NineSliceSprite* pressed = nullptr,
                           NineSliceSprite* disabled = nullptr);
    InputBox() = default;
    bool initWithBackground(const Size& size, NineSliceSprite* background);
    const char* describe() const override { return "InputBox"; }

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName) { setFont(fontName, fontSize_); }
    void setFontSize(float fontSize) { setFont(fontName_, fontSize); }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Rgb& color);
    const Rgb& getFontColor() const { return fontColor_; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Rgb& color);

    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }

    InputBoxListener* getListener() const { return listener_; }
    void setListener(InputBoxListener* listener) { listener_ = listener; }

    NineSliceSprite* getBackgroundSprite() const { return background_; }
    void setContentSize(const Size& size) override;

    // openKeyboard() opens the editing as a tap would (false when the
    // keyboard input refuses); closeKeyboard() ends it without a return.
    bool isEditing() const { return hasKeyboard(); }

    // --- touch ---------------------------------------------------------------
    // The box registers when it enters the stage (swallowing the touches it claims).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void retainHandler() override { retain(); }
    void releaseHandler() override { release(); }

    void onEnter() override;
    void onExit() override;

    // What the label shows now: the text (bullets for a password) or the placeholder.
    std::string getDisplayedText() const;

protected:
    bool canOpenKeyboard() override { return true; }
    bool canCloseKeyboard() override { return true; }
    void keyboardOpened() override;
    void keyboardClosed() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return text_; }
    void keyboardWillHide(KeyboardNotice& info) override;

private:
    bool hitTest(const Vec2& location) const;
    void refreshLabels();
    void registerTouch();
    void unregisterTouch();

    NineSliceSprite* background_ = nullptr;  // a child: the node tree owns it
    TextLabel* label_ = nullptr;            // a child
    TextLabel* placeholderLabel_ = nullptr; // a child
    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 20;
    Rgb fontColor_ = Rgb::WHITE;
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    InputFlag inputFlag_ = InputFlag::InitialCapsAllCharacters;
    ReturnType returnType_ = ReturnType::Default;
    InputBoxListener* listener_ = nullptr;  // not owned
    bool touchEnabled_ = true;
    bool touchRegistered_ = false;
    int touchPriority_ = kDefaultTouchPriority;
    bool returnPressed_ = false;
};

}  // namespace engine
