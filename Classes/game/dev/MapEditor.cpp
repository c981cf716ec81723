/*
 * Lays out the editor's buttons, passes touches and button tags to the recorder, and plays the
 * recorded scripts back with real player sprites. The recorder keeps the editing state; this layer
 * mostly translates tags. Command and pass buttons go to doMenu, which offers the tag to the
 * recorder first, while shot buttons go to doEnd, which records the tag itself as the code.
 * showRecording reads the recorder's markers and gives each loaded one a player that runs its
 * script.
 */
#include "game/dev/MapEditor.h"

#include "director/Director.h"
#include "game/dev/EditorSprite.h"
#include "game/replay/PlayerSprite.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "login/WelcomeScene.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace {

constexpr float kButtonFont = 20;
constexpr float kPlayerScale = 0.7f;
constexpr float kRowHeight = 30;

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

}  // namespace

engine::Scene* MapEditor::scene() {
    return EditorRecorder::sceneWith<MapEditor>(kTagLayer);
}

MapEditor* MapEditor::create() {
    return engine::createAutoreleased<MapEditor>();
}

// Only a failing Layer::init makes this fail; a menu that cannot be made just leaves its buttons
// out.
bool MapEditor::init() {
    if (!Layer::init()) return false;
    recorder_.build();
    addButtons();
    EditorRecorder::listenUnderMenus(*this);
    return true;
}

void MapEditor::addButtons() {
    const engine::Size size = winSize();
    engine::Menu* menu = recorder_.addMenu(kTagMenu);
    if (menu == nullptr) return;
    auto add = [&](engine::MenuItem* item, int tag, float x, float y) {
        EditorRecorder::placeButton(menu, item, tag, x, y);
    };
    auto text = [&](const char* caption, engine::MenuHandler handler, int tag, float x, float y) {
        add(engine::TextMenuItem::create(caption, engine::TextMenuItem::kDefaultFontName, kButtonFont, this, handler),
            tag, x, y);
    };
    const engine::MenuHandler menuHandler = MENU_HANDLER(MapEditor::doMenu);
    const engine::MenuHandler endHandler = MENU_HANDLER(MapEditor::doEnd);

    add(engine::ImageMenuItem::create("CloseNormal.png", "CloseSelected.png", this, menuHandler), kClose,
        size.width - 20, 20);
    struct Caption {
        const char* text;
        int tag;
    };
    // Eight buttons, 100 points apart, from x = 60 to x = 760.
    const Caption controls[] = {{"演示", kShow},      {"重置", kReset},       {"录入结束", kFinish},
                                {"胯下", kCrossover}, {"背后运球", kBehindBack}, {"延时+", kDelayUp},
                                {"延时-", kDelayDown}, {"设定", kSetDelay}};
    float x = 60;
    for (const Caption& c : controls) {
        text(c.text, menuHandler, c.tag, x, 20);
        x += 100;
    }
    // These need endHandler because their tags are the codes to record. In doMenu, 3001 and 3002
    // would be read as bounce passes to targets 1 and 2.
    const Caption shots[] = {{"跳投", 3000}, {"后仰跳投", 3001}, {"抛投", 3002},
                             {"上篮", 3010}, {"战斧扣篮", 3020}, {"反身扣篮", 3021}};
    x = 60;
    for (const Caption& c : shots) {
        text(c.text, endHandler, c.tag, x, 20 + kRowHeight);
        x += 110;
    }
    // Pass targets 1-5 under their kind's caption.
    engine::Menu* passMenu = recorder_.addMenu(kTagPassMenu);
    if (passMenu == nullptr) return;
    // The tag is the row's base plus the target, which doMenu takes apart again: 2003 is a pass to
    // target 3, 3003 a bounce pass to target 3. The bases may overlap the shot codes because the
    // two groups have different handlers.
    const Caption passes[] = {{"传球", 2000}, {"击地传球", 3000}};
    for (int row = 0; row < 2; ++row) {
        const float y = size.height - 200 - kRowHeight * float(row);
        if (engine::TextLabel* caption = engine::TextLabel::create(passes[row].text, EditorRecorder::kFont, kButtonFont)) {
            caption->setPosition(60, y);
            addChild(caption, 2);
        }
        for (int target = 1; target <= 5; ++target) {
            // The caption counts from 0 while the target counts from 1, so the button showing 2
            // records target 3.
            const std::string digit = std::to_string(target - 1);
            EditorRecorder::placeButton(passMenu,
                                        engine::TextMenuItem::create(digit, engine::TextMenuItem::kDefaultFontName,
                                                                     kButtonFont, this, menuHandler),
                                        passes[row].tag + target, 120 + 40 * float(target), y);
        }
    }
    // The place in this list is the index that chgSpeed hands to the recorder, so the order
    // matters. The items carry no callback of their own; the toggle around them reports the
    // change.
    std::vector<engine::MenuItem*> speeds;
    for (const char* caption : {"切换速度:移动", "切换速度:跑动", "切换速度:快跑"})
        if (auto* item = engine::TextMenuItem::create(caption, engine::TextMenuItem::kDefaultFontName, kButtonFont,
                                                       nullptr, nullptr))
            speeds.push_back(item);
    add(engine::ToggleMenuItem::create(this, MENU_HANDLER(MapEditor::chgSpeed), speeds), kSpeed, size.width - 120,
        20 + kRowHeight);
}

void MapEditor::doMenu(engine::RefCounted* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    if (node == nullptr) return;
    const int tag = node->getTag();
    // The recorder gets the tag first and answers true for its own buttons, so the switch below
    // sees just the editor's commands and the pass tags.
    if (recorder_.press(tag)) return;
    switch (tag) {
    case kClose:
        if (engine::Scene* welcome = WelcomeScene::scene()) engine::Director::getInstance()->replaceScene(welcome);
        return;
    case kShow: showRecording(); return;
    case kReset:
        if (engine::Scene* fresh = scene()) engine::Director::getInstance()->replaceScene(fresh);
        return;
    default: break;
    }
    // The base tags 2000 and 3000 are excluded, which keeps the target between 1 and 5.
    if (tag > 2000 && tag <= 2005) recorder_.appendPass(100, tag - 2000);
    if (tag > 3000 && tag <= 3005) recorder_.appendPass(101, tag - 3000);
}

void MapEditor::doEnd(engine::RefCounted* item) {
    if (auto* node = dynamic_cast<engine::Node*>(item)) recorder_.appendCode(node->getTag());
}

void MapEditor::chgSpeed(engine::RefCounted* item) {
    if (auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(item)) recorder_.setSpeed(int(toggle->getSelectedIndex()));
}

void MapEditor::showRecording() {
    const engine::Size size = winSize();
    for (int i = 0; i < EditorRecorder::kMarkers; ++i) {
        // Removal comes before the loaded check, so pressing the button again restarts the show,
        // and a marker without a loaded script keeps no player from an earlier run.
        removeChildByTag(kTagFirstPlayer + i, true);
        EditorSprite* script = recorder_.marker(i);
        if (script == nullptr || !script->bLoaded) continue;
        PlayerSprite* player = PlayerSprite::spriteWithFile(i < 5 ? "image7.png" : "image6.png");
        if (player == nullptr) continue;
        const engine::Vec2 start = script->arrScreenPoint[0];
        player->setAnchorPoint(engine::Vec2(0.5f, 0));
        player->setPosition(start);
        player->setScale(kPlayerScale);
        // The z grows as the start point gets lower, so players nearer the bottom are drawn in
        // front.
        addChild(player, int(size.height - start.y), kTagFirstPlayer + i);
        if (i == 0) player->addBasket();
        player->setScript(script);
        // Started last, once the place, scale and script are set.
        player->startMove();
    }
}

bool MapEditor::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    recorder_.touchAt(touch->getLocation());
    // Returning false leaves the touch unclaimed, so it can still reach the menus after the
    // recorder has seen it.
    return false;
}

// Refreshing with each draw means the handlers above need not update the hint or command list
// themselves.
void MapEditor::draw() {
    recorder_.refresh();
}
