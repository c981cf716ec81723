/*
 * Builds the dialog at creation in one of two shapes, then leaves its removal to a timed action or
 * to a button press. The factories pass the caller's choice to initWithModel, which sets up the
 * touch handling and tries the toast or the message box. iShowMode is shared along this path: it
 * picks the buttons while the box is built and the answer when one is pressed. A toast never
 * reaches doMenu, because it has no menu.
 */
#include "public/toolkit/CCDialog.h"

#include "public/toolkit/JumpTable.h"

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr uint8_t kDimAlpha = 180;
constexpr float kToastWidth = 716;
constexpr float kToastHeight = 86;
// The toast times depend on each other: the opening takes 0.15 s, so the bar goes at 0.15 + 1.6 =
// 1.75 s, and the fade ends at 1.65 + 0.1 = 1.75 s. Changing one alone cuts the fade short or
// leaves an invisible toast in place.
constexpr float kToastShown = 1.6f;        // after the opening, until the bar goes
constexpr float kToastFadeDelay = 1.65f;   // the bar and text fade in the last 0.1 s
constexpr float kToastFade = 0.1f;

// Scale 0.5, to 1.2 in 0.1 s, to 1.0 in 0.05 s.
void openFrom(engine::Node* node) {
    node->setScale(0.5f);
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.05f, 1.0f)));
}

}  // namespace

CCDialog* CCDialog::creatWithModel(const std::string& text, int model) {
    return engine::createInitialised<CCDialog>([&](CCDialog* dialog) { return dialog->initWithModel(text, model); });
}

CCDialog* CCDialog::creatWithBtnLabel(const std::string& text, const char* cancelText, const char* okText) {
    return engine::createInitialised<CCDialog>([&](CCDialog* dialog) {
        // The captions must be set before initWithModel, which builds the buttons from them.
        if (cancelText != nullptr) dialog->sCancelText = cancelText;
        if (okText != nullptr) dialog->sOkText = okText;
        return dialog->initWithModel(text, DIALOG_SHOWMODE_CONFIRM);
    });
}

bool CCDialog::initWithModel(const std::string& text, int model) {
    // Stored before anything is built, because initMessageBox reads it to choose the buttons. It
    // stays at the toast model when a toast falls back to a message box, which then gets two
    // buttons that only close it.
    iShowMode = model;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (model == DIALOG_SHOWMODE_TOAST && initToast(text)) return true;
    // A toast that cannot be built still tells its text, as a message box.
    removeAllChildren(true);
    stopAllActions();
    return initMessageBox(text);
}

bool CCDialog::initToast(const std::string& text) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 0), kToastWidth, kToastHeight)) return false;
    engine::Sprite* bar = engine::Sprite::create("alert_bg.png");
    engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", 30);
    // Both parts are checked before either is added or toast_ is set, so a failed toast leaves the
    // flag false for the message box.
    if (bar == nullptr || label == nullptr) return false;
    toast_ = true;
    const Vec2 middle(kToastWidth / 2, kToastHeight / 2);
    bar->setPosition(middle);
    addChild(bar, 0, kTagToastBar);
    label->setPosition(middle);
    addChild(label, 0, kTagToastText);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The x value centres the bar: in a window 960 wide it is 480 - 358 = 122.
    setPosition(win.width / 2 - kToastWidth / 2, win.height / 2);
    setScale(0.5f);
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.05f, 1.0f),
                                       engine::Delay::create(kToastShown), engine::RemoveFromParent::create(true)));
    // The layer's own colour is already fully transparent, so the fade has to run on the bar and
    // the text.
    for (engine::Node* part : {static_cast<engine::Node*>(bar), static_cast<engine::Node*>(label)}) {
        part->runAction(engine::Sequence::create(engine::Delay::create(kToastFadeDelay),
                                                 engine::FadeOut::create(kToastFade)));
    }
    return true;
}

bool CCDialog::initMessageBox(const std::string& text) {
    // With the flag false, onTouchBegan claims touches for the box.
    toast_ = false;
    if (!initWithColor(engine::Rgba(0, 0, 0, kDimAlpha))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPosition(0, 0);
    setScale(1);

    engine::Sprite* background = engine::Sprite::create("dialog_bg.png");
    if (background == nullptr) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kTagBackground);
    // Everything below is placed by window points, as seen through the
    // background at its full size (the opening scales it afterwards).
    auto inBackground = [&](float x, float y) { return background->convertToNodeSpace(Vec2(x, y)); };

    if (engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", 40, engine::Size(500, 180),
                                                             engine::TextHAlignment::Left)) {
        label->setPosition(inBackground(win.width / 2, win.height / 2 + 50));
        background->addChild(label);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(inBackground(win.width / 2, win.height / 2 - 85));
        line->setScaleX(500);
        background->addChild(line);
    }

    engine::Menu* menu = engine::Menu::create();
    if (menu == nullptr) return false;
    menu->setHandlerPriority(kPriorityDialogMenu);
    // Placing the menu at the window's origin, as seen from the background, lets its buttons use
    // plain window coordinates. With a 960 by 640 window and a 600 by 400 background centred in
    // it, the menu sits at (-180, -120), so a button at x 630 lands at 450 inside the background.
    menu->setPosition(inBackground(0, 0));
    background->addChild(menu, 0, kTagMenu);

    const float buttonY = win.height / 2 - 145;
    auto button = [&](const std::string& caption, float x, int tag) {
        MyMenuItem* item = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(CCDialog::doMenu));
        if (item == nullptr) return;
        item->setPosition(x, buttonY);
        item->addString(caption);
        menu->addChild(item, 0, tag);
    };
    // These two models offer no choice, so they get one centred button; all others get two, 150 to
    // either side of the centre.
    if (iShowMode == DIALOG_SHOWMODE_WARN || iShowMode == DIALOG_SHOWMODE_SESSION) {
        button("确定", win.width / 2, kTagOk);
    } else {
        button(sOkText, win.width / 2 + 150, kTagOk);
        button(sCancelText, win.width / 2 - 150, kTagCancel);
    }
    openFrom(background);
    return true;
}

bool CCDialog::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // A message box is modal; a toast leaves the screen usable.
    return !toast_;
}

void CCDialog::doMenu(engine::RefCounted* sender) {
    // The delegate may drop its own reference to the dialog, or the screen.
    engine::Retained<CCDialog> keep(this);
    const auto* pressed = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node counts as the OK button.
    const int pressedTag = pressed ? pressed->getTag() : kTagOk;
    switch (iShowMode) {
        case DIALOG_SHOWMODE_CONFIRM:
            if (pDelegate != nullptr) pDelegate->closeDialog(pressedTag == kTagOk ? 0 : 1, getTag());
            break;
        case DIALOG_SHOWMODE_WARN:
            if (pDelegate != nullptr) pDelegate->closeDialog(0, kSourceWarn);
            break;
        case DIALOG_SHOWMODE_SESSION:
            endSession();
            break;
        default:
            break;
    }
    // Reached in every model, also after endSession has changed the scene; keep holds the dialog
    // alive until this call is done.
    removeFromParent(true);
}

void CCDialog::endSession() {
    engine::Director* director = engine::Director::getInstance();
    // A running script screen is left by popping its scene; otherwise the current scene is
    // replaced by the login screen.
    if (GameApp::getInstance()->luaScreenRunning) {
        director->popScene();
    } else {
        JumpTable::replaceWith(JumpTable::kLoginScreen);
    }
}
