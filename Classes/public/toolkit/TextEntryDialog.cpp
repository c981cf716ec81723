/*
 * Builds a modal dialog from a dimmed layer and a panel sprite that carries the menu, title, frame
 * and text field, then handles its touches and keyboard. A derived class calls initDialog and
 * receives button presses in doMenu. A tap on the field opens the keyboard and lifts the panel, a
 * tap elsewhere closes it, and the field's close callback lowers the panel again. m_raised pairs
 * each lift with one drop, which matters because the moves are relative.
 */
#include "public/toolkit/TextEntryDialog.h"

#include "actions/IntervalActions.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyTextFiledTTF.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

bool TextEntryDialog::initDialog(const char* title, const char* placeholder, float fontSize, const char* sendCaption) {
    if (!engine::ColorLayer::initWithColor(engine::Rgba(0, 0, 0, 190))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* panel = engine::Sprite::create("login_dialog_bg.png");
    // The panel is required because everything else is attached to it. The title, buttons, frame
    // and field are each left out if they cannot be made, and the dialog still opens, so m_field
    // may be null later.
    if (!panel) return false;
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 0, kTagPanel);
    const engine::Size size = panel->getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // Served before this dialog, which swallows every touch it sees.
    menu->setHandlerPriority(kPriorityDialogMenu);
    panel->addChild(menu, 2, kTagMenu);
    if (engine::TextLabel* label = engine::TextLabel::create(title, GameUtil::getTTF(), 48)) {
        label->setPosition(cx, 420);
        GameUtil::createStroke(label, engine::Rgb(0, 0, 0), false, 3);
        panel->addChild(label, 1);
    }
    // Both buttons share this handler; their tags, kTagClose and kTagSend, let doMenu tell them
    // apart.
    const engine::MenuHandler press = MENU_HANDLER(TextEntryDialog::doMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        close->setPosition(560, 470);
        menu->addChild(close, 0, kTagClose);
    }
    if (MyMenuItem* send = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
        send->setPosition(cx, 70);
        send->addString(sendCaption, 40);
        menu->addChild(send, 0, kTagSend);
    }
    if (engine::Sprite* frame = engine::Sprite::create("img_feedback.png")) {
        frame->setPosition(cx, cy + 10);
        panel->addChild(frame, 0);
    }
    m_field = MyTextFiledTTF::textFieldWithPlaceHolder(placeholder, engine::Size(540, 250), engine::TextHAlignment::Left,
                                                       "HelveticaNeue-Bold", fontSize);
    if (m_field) {
        m_field->setListener(this);
        m_field->setPosition(cx + 4, cy + 10);
        panel->addChild(m_field, 1, kTagField);
    }
    // These settings make the dialog modal: a claimed touch is swallowed, so views with a priority
    // value above -128 do not see it. The menu, at -130, is asked earlier, which keeps the buttons
    // working.
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void TextEntryDialog::onExit() {
    if (m_field) {
        // The listener is cleared before the keyboard closes, so closing does not call back into
        // this dialog and start a panel move while it leaves the screen. The field is also left
        // without a pointer to the dialog.
        m_field->setListener(nullptr);
        m_field->closeKeyboard();
    }
    engine::ColorLayer::onExit();
}

std::string TextEntryDialog::text() const { return m_field ? m_field->getString() : std::string(); }

// Claims every touch offered, wherever it lands; without that, onTouchEnded would not be called
// for it.
bool TextEntryDialog::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void TextEntryDialog::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!m_field) return;
    // In the field's own coordinates the test holds whether the panel is raised or not.
    const engine::Vec2 at = m_field->convertToNodeSpace(touch->getLocation());
    const engine::Size size = m_field->getContentSize();
    if (engine::Rect(0, 0, size.width, size.height).containsPoint(at)) {
        // Without the m_raised test a second tap on the field would lift the panel by another 150.
        // If the keyboard does not open, the panel stays down.
        if (m_field->openKeyboard() && !m_raised) {
            m_raised = true;
            movePanel(kRise);
        }
    } else if (m_field->hasKeyboard()) {
        m_field->closeKeyboard();
    }
}

bool TextEntryDialog::onTextFieldCloseKeyboard(engine::TextField*) {
    // Does nothing when the panel was not lifted, so a repeated close cannot push it below its
    // starting place.
    if (m_raised) {
        m_raised = false;
        movePanel(-kRise);
    }
    return false;
}

void TextEntryDialog::movePanel(float dy) {
    if (engine::Node* panel = getChildByTag(kTagPanel)) {
        panel->runAction(engine::MoveBy::create(kRiseSeconds, engine::Vec2(0, dy)));
    }
}
