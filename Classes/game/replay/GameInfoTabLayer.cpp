/*
 * Builds the box-score dialog and swaps its single page as tabs are pressed. The factory stores
 * the match data first and then runs init, which lays out the background and menu and opens tab 0
 * through chgTab. Every later press arrives in doMenu, which either removes the dialog or hands
 * the button's tag to chgTab as a tab index. The report pointer is only passed on to the player
 * pages.
 */
#include "game/replay/GameInfoTabLayer.h"

#include "director/Director.h"
#include "game/replay/GameInfoLayer.h"
#include "menu/Menu.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

GameInfoTabLayer* GameInfoTabLayer::createWithGameDate(GameDate date, int three,
                                                       const MSG_GAMEINFO_RESPONSE_LIST* report) {
    // The fields must be set before init runs, because init ends in chgTab(0), which already
    // builds a page from gameDate and bThree.
    return engine::createInitialised<GameInfoTabLayer>([&](GameInfoTabLayer* layer) {
        layer->gameDate = date;
        layer->bThree = three;
        layer->pReport = report;
        return layer->init();
    });
}

bool GameInfoTabLayer::init() {
    if (!Layer::init()) return false;
    iCurTab = -1;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Only the background is loaded as a 16-bit texture; the default goes back to RGBA8888 at once
    // so that textures loaded later keep full colour and alpha.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* picture = engine::Sprite::create("player_bg.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (picture) {
        picture->setAnchorPoint(engine::Vec2(0.5f, 1));
        picture->setPosition(win.width / 2, win.height / 2 + 270);
        addChild(picture);
    }

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(GameInfoTabLayer::doMenu))) {
        close->setPosition(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245);
        close->setTag(kTagClose);
        menu->addChild(close);
    }
    const char* const captions[kTabs] = {"统计", "本队", "对手"};
    for (int k = 0; k < kTabs; ++k) {
        MyMenuItem* tab = MyMenuItem::createTabBtn(this, MENU_HANDLER(GameInfoTabLayer::doMenu));
        if (!tab) continue;
        tab->setAnchorPoint(engine::Vec2(0.5f, 1));
        tab->setPosition(tab->getContentSize().width / 2 + 133 * float(k), win.height / 2 + 275);
        tab->addString(captions[k]);
        // The tag doubles as the tab index in chgTab and doMenu, so 0 to 2 are taken and the close
        // button needs a tag outside that range.
        tab->setTag(k);
        menu->addChild(tab);
    }

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // No tab has index -1, so chgTab(0) sees a change and sets the button pictures on the first
    // call too.
    iCurTab = -1;
    chgTab(0);
    return true;
}

void GameInfoTabLayer::chgTab(int tab) {
    if (tab != iCurTab) {
        iCurTab = tab;
        if (engine::Node* menu = getChildByTag(kTagMenu)) {
            for (int k = 0; k < kTabs; ++k) {
                if (auto* button = dynamic_cast<MyMenuItem*>(menu->getChildByTag(k))) {
                    button->iNowStates = k == tab ? 1 : 0;
                    button->chgMbTexture();
                }
            }
        }
    }
    removeChildByTag(kTagPage);
    GameInfoLayer* page = nullptr;
    if (tab == 0) {
        page = GameInfoLayer::createWithAllInfo(gameDate, bThree);
    } else if (tab == 1) {
        page = GameInfoLayer::createWithInfo(gameDate.arrTeam[GameDate::kFirstTeam], bThree, pReport, true);
    } else if (tab == 2) {
        page = GameInfoLayer::createWithInfo(gameDate.arrTeam[GameDate::kSecondTeam], bThree, pReport, false);
    }
    if (page) addChild(page, 0, kTagPage);
}

void GameInfoTabLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagClose) {
        // The parent may hold the last reference to the dialog, so no member may be touched after
        // this call.
        removeFromParent(true);
    } else {
        chgTab(button->getTag());
    }
}

bool GameInfoTabLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}
