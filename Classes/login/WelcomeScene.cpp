/*
 * Shows a centred logo and then hands over to the login scene: scene() wraps the layer in a scene,
 * init() places the logo and arms a one-shot timer, and the timer's callback replaces the running
 * scene.
 */
#include "login/WelcomeScene.h"

#include "director/Director.h"
#include "login/LoginScene.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

engine::Scene* WelcomeScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (WelcomeScene* layer = WelcomeScene::create()) scene->addChild(layer);
    return scene;
}

WelcomeScene* WelcomeScene::create() {
    return engine::createAutoreleased<WelcomeScene>();
}

bool WelcomeScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* logo = engine::Sprite::create("android_logo.png")) {
        logo->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        addChild(logo);
    }
    // Armed outside the logo check, so a missing image still leads on to the login scene.
    scheduleOnce(&WelcomeScene::logoShown, kLogoSeconds);
    return true;
}

void WelcomeScene::logoShown(float) {
    goToLogin();
}

void WelcomeScene::goToLogin() {
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
}
