/*
 * Lays out five switches from a table and ties each one to a stored setting. While the screen is
 * built, each switch is set from its key in the settings store; a press comes back through doMenu,
 * which changes the setting first and flips the button last. Sound and music changes go through
 * SoundUtil, while the other keys are written here.
 */
#include "more/SettingScene.h"

#include "app/HostServices.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "more/MoreScene.h"
#include "more/MoreSceneFrame.h"
#include "node/Scene.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"

namespace {

constexpr const char* kMessageKey = "bMessage";
constexpr const char* kAnimKey = "kAnim";
constexpr const char* kEffectsKey = "bEffShow";
constexpr float kSwitchOffset = 130;

}  // namespace

engine::Scene* SettingScene::scene() { return MoreSceneFrame::sceneWith(SettingScene::create(), -1); }

SettingScene* SettingScene::create() { return engine::createAutoreleased<SettingScene>(); }

bool SettingScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    MoreSceneFrame::addBackdrop(this);
    engine::Node* panel = MoreSceneFrame::addPanel(this, kTagPanel);
    engine::Node* holder = panel ? panel : this;
    // The menu sits at the holder's origin, so with a panel a screen point has to be converted;
    // without one the holder is the layer and the point passes unchanged.
    auto local = [panel](const engine::Vec2& at) { return panel ? panel->convertToNodeSpace(at) : at; };

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    holder->addChild(menu, 1, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(SettingScene::doMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        close->setPosition(local(engine::Vec2(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245)));
        menu->addChild(close, 0, kTagClose);
    }
    if (MyMenuItem* tab = MyMenuItem::createTabBtn(this, press)) {
        tab->setAnchorPoint(engine::Vec2(0.5f, 1));
        tab->setPosition(local(engine::Vec2(tab->getContentSize().width / 2, win.height / 2 + 275)));
        tab->addString("设置");
        tab->iNowStates = 1;
        tab->chgMbTexture();
        // Disabled because it only names the screen: there is no other tab to change to.
        tab->setEnabled(false);
        menu->addChild(tab, 0, kTagTab);
    }

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    const struct {
        const char* caption;
        float x, y;
        int tag;
        MyMenuItem* (*make)(engine::RefCounted*, engine::MenuHandler);
        const char* key;
    } rows[] = {
        {"音效:", 197, 405, kTagAudio, &MyMenuItem::createToggle, SoundUtil::kAudioKey},
        {"音乐:", 197, 260, kTagMusic, &MyMenuItem::createToggle, SoundUtil::kMusicKey},
        {"通知:", 197, 115, kTagMessage, &MyMenuItem::createToggle, kMessageKey},
        {"动画:", 607, 405, kTagAnim, &MyMenuItem::createToggle1, kAnimKey},
        {"特效:", 607, 260, kTagEffects, &MyMenuItem::createToggle3, kEffectsKey},
    };
    for (const auto& row : rows) {
        const engine::Vec2 at = GameUtil::getPointByMid(row.x, row.y);
        if (engine::TextLabel* label = engine::TextLabel::create(row.caption, "Arial-BoldMT", 36)) {
            label->setColor(engine::Rgb(197, 227, 255));
            // Captions are anchored at their right edge, so those of one column end on the same x
            // whatever their length, and the switch follows 130 further right.
            label->setAnchorPoint(engine::Vec2(1, 0.5f));
            label->setPosition(at);
            addChild(label, 1);
        }
        MyMenuItem* toggle = row.make(this, press);
        if (!toggle) continue;
        toggle->setPosition(local(engine::Vec2(at.x + kSwitchOffset, at.y)));
        // A key that was never written reads as false and leaves the switch as it was made; a
        // stored true flips it once.
        if (settings->getBoolForKey(row.key, false)) toggle->chgStates(false);
        menu->addChild(toggle, 0, row.tag);
    }

    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool SettingScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SettingScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<MyMenuItem*>(sender);
    if (!item) return;
    // The button plays the click itself once the press is handled.
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    switch (item->getTag()) {
    // Returns instead of breaking, so the flip at the end is not run for the close button, whose
    // scene is being replaced.
    case kTagClose: engine::Director::getInstance()->replaceScene(MoreScene::scene()); return;
    case kTagAudio: sound->chgAudioStates(); break;
    case kTagMusic:
        if (sound->chgMusicStates()) {
            sound->playBgMusic(SoundUtil::kMenuMusic);
        } else {
            sound->stopBgMusic();
        }
        break;
    case kTagMessage:
        settings->setBoolForKey(kMessageKey, !settings->getBoolForKey(kMessageKey, false));
        // The new value is saved before doServices is called, so anything that reads the key from
        // there on finds it.
        settings->flush();
        HostServices::getInstance()->doServices();
        break;
    // The skeletal match view is not offered: the setting stays off
    // whatever the switch shows.
    case kTagAnim: settings->setBoolForKey(kAnimKey, false); break;
    // With no stored value the key counts as false, so the first press writes true.
    case kTagEffects: settings->setBoolForKey(kEffectsKey, !settings->getBoolForKey(kEffectsKey, false)); break;
    // Other tags leave before the flip below, so only an item with a setting changes its look.
    default: return;
    }
    item->chgStates(true);
}
