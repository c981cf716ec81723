/*
 * Maps two router codes to lambdas, so each bag scene is built when its lambda runs, not here.
 */
#include "bag/BagScreens.h"

#include "bag/PackageScene.h"
#include "public/toolkit/JumpTable.h"

namespace {
constexpr int kBag = 1000;
constexpr int kCareerBag = 2201;
}  // namespace

void registerBagScreens() {
    JumpTable::setScene(kBag, [] { return PackageScene::scene(); });
    JumpTable::setScene(kCareerBag, [] { return PackageScene::sceneCareer(); });
}
