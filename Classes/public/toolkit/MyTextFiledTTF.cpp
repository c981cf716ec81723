/*
 * Builds the game's text field, starting with empty text and an optional placeholder, and ends
 * editing when the keyboard hides.
 */
#include "public/toolkit/MyTextFiledTTF.h"

MyTextFiledTTF* MyTextFiledTTF::textFieldWithPlaceHolder(const char* placeholder, const engine::Size& box,
                                                         engine::TextHAlignment alignment,
                                                         const std::string& fontName, float fontSize) {
    MyTextFiledTTF* field = engine::createInitialised<MyTextFiledTTF>([&](MyTextFiledTTF* f) {
        return f->initWithPlaceHolder("", box, alignment, fontName, fontSize);
    });
    if (field != nullptr && placeholder != nullptr) field->setPlaceHolder(placeholder);
    return field;
}

void MyTextFiledTTF::keyboardWillHide(engine::KeyboardNotice& info) {
    TextField::keyboardWillHide(info);
    // Asked after the base class has handled the notice, so a field that no longer has the
    // keyboard is not closed again.
    if (hasKeyboard()) closeKeyboard();
}
