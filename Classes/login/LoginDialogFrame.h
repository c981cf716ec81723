#pragma once

#include "menu/MenuItem.h"

namespace engine {
class Menu;
class Node;
class Sprite;
}  // namespace engine

// The frame the login screen's dialogs share: the panel centred on the
// window, its menu and the close button at the panel's top right.
namespace logindialog {

constexpr int kTagPanel = 2000;
constexpr int kTagMenu = 2001;

struct Frame {
    engine::Sprite* panel = nullptr;
    engine::Menu* menu = nullptr;
};

// Adds the panel to `dialog` and the menu (served at `menuPriority`, drawn at
// `menuZ`) with the close button under `closeTag`, which calls `press` on
// `dialog`. Both null when a node cannot be made.
Frame addFrame(engine::Node* dialog, int menuPriority, int menuZ, int closeTag, engine::MenuHandler press);

// Removes a dialog, with the plain wait layer the login screen may have
// opened it in.
void close(engine::Node* dialog);

}  // namespace logindialog
