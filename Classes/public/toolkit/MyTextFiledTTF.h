#pragma once

#include <string>

#include "widgets/TextField.h"

// The game's text input: the engine's text field, except that the keyboard
// closing by itself (its own hide button) also ends the editing, as a tap
// outside does; otherwise the field would keep taking keys it no longer
// shows. With a box width the typed text wraps, so one class serves single
// lines and the multi-line boxes alike.
class MyTextFiledTTF : public engine::TextField {
public:
    // A null placeholder leaves it empty. Null when the field cannot be made.
    static MyTextFiledTTF* textFieldWithPlaceHolder(const char* placeholder, const engine::Size& box,
                                                    engine::TextHAlignment alignment, const std::string& fontName,
                                                    float fontSize);
    const char* describe() const override { return "MyTextFiledTTF"; }

protected:
    void keyboardWillHide(engine::KeyboardNotice& info) override;
};
