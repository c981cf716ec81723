#include "home/HomeScreens.h"

#include "home/HomePageScene.h"
#include "public/toolkit/JumpTable.h"

// Codes -123 and 1027 (outside career mode) and the script return all name
// the hub's registration, so one factory serves them.
void registerHomeScreens() {
    JumpTable::setScene(JumpTable::kHomeHub, [] { return HomePageScene::scene(); });
}
