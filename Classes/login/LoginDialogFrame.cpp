/*
 * Builds the panel, menu and close button that a login dialog fills with its own content, and
 * takes such a dialog down again. The nodes belong to the tree; the returned pointers are just for
 * adding to them.
 */
#include "login/LoginDialogFrame.h"

#include "director/Director.h"
#include "menu/Menu.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

namespace logindialog {

Frame addFrame(engine::Node* dialog, int menuPriority, int menuZ, int closeTag, engine::MenuHandler press) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* panel = engine::Sprite::create("login_dialog_bg.png");
    // Without the background picture an empty sprite takes its place, so the dialog's buttons
    // still have a parent.
    if (!panel) panel = engine::Sprite::create();
    if (!panel) return {};
    panel->setPosition(win.width / 2, win.height / 2);
    dialog->addChild(panel, 0, kTagPanel);
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return {};
    menu->setPosition(0, 0);
    menu->setTouchPriority(menuPriority);
    panel->addChild(menu, menuZ, kTagMenu);
    if (MyMenuItem* button = MyMenuItem::createWithFileName("btn_close.png", dialog, press)) {
        button->setPosition(560, 470);
        menu->addChild(button, 0, closeTag);
    }
    return {panel, menu};
}

void close(engine::Node* dialog) {
    // Removing the holder takes the dialog with it; removing the dialog alone would leave the
    // holder on the screen.
    if (auto* holder = dynamic_cast<LoadingLayer*>(dialog->getParent())) {
        holder->removeFromParent(true);
    } else {
        dialog->removeFromParent(true);
    }
}

}  // namespace logindialog
