/*
 * Hands the router a callback for each screen number instead of a ready-made scene.
 */
#include "more/MoreScreens.h"

#include "more/MailScene.h"
#include "more/MoreScene.h"
#include "public/toolkit/JumpTable.h"

void registerMoreScreens() {
    JumpTable::setScene(1005, [] { return MoreScene::scene(); });
    JumpTable::setScene(1008, [] { return MailScene::scene(); });
}
