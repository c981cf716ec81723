/*
 * Shows a dialog of the clubs whose matches drop one item, found by comparing the item id with two
 * material keys in the club table. The panel is built empty with its close button and filled once
 * the layer enters the scene. If GameApp already holds the team record the rows are drawn at once;
 * otherwise a request goes out, and the rows can be drawn only after the record arrives. Choosing
 * a row stores the club number in GameApp and replaces the scene.
 */
#include "modes/MainGameGuideLayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/TeamSprite.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/DialogSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kClubTable = 5;
constexpr int kClubs = 300;
constexpr const char* kFont = "Arial-BoldMT";

// A material key that is missing counts as no item (-1).
int materialOf(const engine::Value& entry, const char* key) {
    return entry.hasKey(key) ? entry.objectForKey(key).intValue() : -1;
}

}  // namespace

MainGameGuideLayer* MainGameGuideLayer::createLayerByToolID(int itemId) {
    return engine::createInitialised<MainGameGuideLayer>(
        [itemId](MainGameGuideLayer* layer) { return layer->initWithToolID(itemId); });
}

bool MainGameGuideLayer::initWithToolID(int itemId) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    iToolId = itemId;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    engine::Sprite* panel = dialogview::addPanel(this, kTagPanel);
    if (!panel) return false;
    const float w = panel->getContentSize().width;
    const float h = panel->getContentSize().height;
    dialogview::addTitle(panel, "掉落比赛场次", 46, 405);
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    // With the menu at the panel's origin, its buttons use panel coordinates and line up with the
    // row backgrounds, which are children of the panel itself.
    menu->setPosition(0, 0);
    menu->setTouchPriority(kPriorityDialogMenu);
    panel->addChild(menu, 1, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(MainGameGuideLayer::doMenu))) {
        close->setPosition(w - 70, h - 10);
        menu->addChild(close, 0, kTagClose);
    }
    dialogview::popIn(panel);
    return true;
}

void MainGameGuideLayer::onEnter() {
    engine::ColorLayer::onEnter();
    // Done here and not during init because getTeamList needs a parent to hang the loading layer
    // on, and a layer has none while it is being initialised.
    getTeamList();
}

bool MainGameGuideLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claims each touch; with swallowing switched on in initWithToolID, it isn't passed on to
    // listeners that come after this layer.
    return true;
}

void MainGameGuideLayer::getTeamList() {
    if (GameApp::getInstance()->teamInfo) {
        setLayerShow();
        return;
    }
    engine::Node* parent = getParent();
    if (!parent) return;
    // The loading layer is looked up by tag first, so entering again while one is showing doesn't
    // stack a second.
    if (!parent->getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) parent->addChild(wait, 10, LoadingLayer::kTag);
    }
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kRequestTeamList, 2);
    SocketClient::addSessionKey(*request);
    // Taken after the id and session key are in, so the length covers both; bytes appended below
    // this point would not be counted.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    SocketClient::sendData(std::move(request));
}

// Call it once teamInfo is set: without the record it draws as if one club were open, and the
// check for existing rows then blocks a later, fuller drawing.
void MainGameGuideLayer::setLayerShow() {
    const GameApp* app = GameApp::getInstance();
    engine::Node* panel = getChildByTag(kTagPanel);
    engine::Node* menu = panel ? panel->getChildByTag(kTagMenu) : nullptr;
    if (!panel || !menu) return;
    // Shown once: a second record changes nothing already on the panel.
    if (panel->getChildByTag(kTagFirstRow) || panel->getChildByTag(kTagNone)) return;
    // Kept within 1 to 300: an iNum of 0 still gives club 1, and 450 gives 300.
    const int count = app->teamInfo ? std::clamp<int>(app->teamInfo->iNum, 1, kClubs) : 1;
    const engine::Value* table = PlayerAttributeUtils::sharePlist(kClubTable);
    const engine::Value& clubs = table ? *table : engine::Value::null();
    const float w = panel->getContentSize().width;
    auto drops = [&](int n) {
        const engine::Value& entry = clubs.objectForKey(std::to_string(n));
        return materialOf(entry, "material1") == iToolId || materialOf(entry, "material2") == iToolId;
    };

    int rows = 0;
    // Walks down from the highest open club, so when more than kRows clubs drop the item the
    // highest-numbered ones are shown.
    for (int n = count; n >= 1 && rows < kRows; --n) {
        if (!drops(n)) continue;
        // Rows step down by 92: 316, then 224, then 132.
        const float y = 316 - 92.0f * rows;
        char file[40];
        std::snprintf(file, sizeof file, "game_guildbg%d.png", TeamSprite::imageIndexOf(n));
        engine::Sprite* back = engine::Sprite::create(file);
        // A missing image still yields a sprite, so the row keeps its tag, which the shown-once
        // check relies on, and has something to hold the name.
        if (!back) back = engine::Sprite::create();
        back->setPosition(w / 2, y);
        panel->addChild(back, 1, kTagFirstRow + rows);
        const engine::Size bs = back->getContentSize();
        if (TeamSprite::tierOf(n) >= 7) {
            if (engine::Sprite* top = engine::Sprite::create("game_guildbg_top.png")) {
                top->setPosition(bs.width / 2 - 110, bs.height / 2);
                back->addChild(top);
            }
        }
        if (engine::TextLabel* name = engine::TextLabel::create(clubs.objectForKey(std::to_string(n)).valueForKey("team"), kFont, 32)) {
            name->setPosition(130, bs.height / 2 + 3);
            back->addChild(name, 1);
        }
        if (MyMenuItem* go = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(MainGameGuideLayer::doMenu))) {
            go->addString("挑战", 34);
            go->setPosition(440, y + 3);
            // The tag carries the club number back to doMenu; n starts at 1, so it is always above
            // kTagFirstTeam.
            menu->addChild(go, 0, kTagFirstTeam + n);
        }
        ++rows;
    }
    if (rows == 0) {
        dialogview::addRules(panel, {360.0f, 135.0f});
        if (engine::TextLabel* none = engine::TextLabel::create("暂时没有可挑战的比赛", kFont, 32)) {
            none->setPosition(w / 2, 260);
            panel->addChild(none, 1, kTagNone);
        }
    }

    const int entries = static_cast<int>(clubs.count());
    // Looks past the open clubs for the first one that drops the item, then stops. The bound is
    // the entry count, so it relies on the table being keyed from 1 without gaps.
    for (int m = count + 1; m <= entries; ++m) {
        if (!drops(m)) continue;
        // Thirty matches to a stage: m = 61 gives stage index 2 and match 1, while m = 30 gives
        // index 0 and match 30. The clamp keeps the index within ten stage names even for m above
        // 300.
        const int stage = std::clamp((m - 1) / 30, 0, 9);
        char stageText[64];
        std::snprintf(stageText, sizeof stageText, "%s第", arrMatchStageName[stage]);
        const std::string parts[] = {"下一关即将挑战", stageText, std::to_string((m - 1) % 30 + 1), "关"};
        float x = 90;
        const float y = rows > 0 ? 55 : 75;
        for (int i = 0; i < 4; ++i) {
            // Separate labels let the match number alone be yellow; each starts where the previous
            // one's width ends.
            engine::TextLabel* part = engine::TextLabel::create(parts[i], kFont, 32);
            if (!part) continue;
            part->setAnchorPoint(engine::Vec2(0, 0.5f));
            part->setPosition(x, y);
            if (i == 2) part->setColor(engine::Rgb(255, 255, 0));
            panel->addChild(part, 1, kTagNext + i);
            x += part->getContentSize().width;
        }
        break;
    }
}

void MainGameGuideLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kTagClose) {
        // Removal may release this layer, so nothing here touches a member afterwards.
        removeFromParent(true);
        return;
    }
    if (tag > kTagFirstTeam) {
        // Set before the next scene is created, so the chosen club is already in place for it.
        GameApp::getInstance()->entryTeam = tag - kTagFirstTeam;
        engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kChallengeMap));
    }
}
