#include "career/HomeCareerScene.h"

#include "app/GameApp.h"
#include "node/Scene.h"

engine::Scene* HomeCareerScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (HomeCareerScene* hub = create()) scene->addChild(hub, 0, kTag);
    return scene;
}

HomeCareerScene* HomeCareerScene::create() { return engine::createAutoreleased<HomeCareerScene>(); }

bool HomeCareerScene::init() {
    if (!engine::Layer::init()) return false;
    // Every screen the router opens from here on is the career variant.
    GameApp::getInstance()->careerModeFlag = 1;
    return true;
}
