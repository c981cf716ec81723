/*
 * Sets up ten players on a court with a button menu, then runs scripted plays against a tick
 * counter. A play button goes through doMenu to startPlay, which makes the opening moves and sets
 * iPlay; from then on the scheduled updatePlayer advances iTick, and runTick runs the steps listed
 * for that tick. Nothing here sets iPlay back to 0, so a scene plays one script, and another needs
 * the reset button, which replaces the whole scene. pHandler follows the ball through the pass
 * helpers.
 */
#include "game/dev/GameMainScene.h"

#include <functional>
#include <vector>

#include "actions/Actions.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/replay/PlayerSprite.h"
#include "label/TextLabel.h"
#include "login/WelcomeScene.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "public/toolkit/GameUtil.h"

namespace {

constexpr float kPlayerScale = 0.7f;
constexpr float kButtonFont = 20;
constexpr int kPass = 100;
constexpr int kBouncePass = 101;
constexpr int kSteal = 7004;
constexpr int kRun = 2005;
constexpr int kSlow = 2001;

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

using Scene = GameMainScene;
using V = engine::Vec2;

// One step of a play: what runs at that tick.
struct Step {
    // Matched for equality with iTick, which is raised before the steps are looked up, so the
    // first tick that can match is 1. At 30 ticks a second, tick 60 falls about two seconds after
    // the button.
    int tick;
    std::function<void(Scene&)> run;
};

// A null player is skipped, so a step can name a slot without checking it first.
void moveTo(PlayerSprite* p, int code, float x, float y) {
    if (p != nullptr) p->doMove(code, V(x, y));
}

// The part that plays 1 and 3 have in common. The list is built once and outlives the scene, which
// is why the steps receive the scene as an argument instead of capturing one: after a reset the
// same list drives the new scene.
const std::vector<Step>& playOneSteps() {
    static const std::vector<Step> steps = {
        {10, [](Scene& s) { moveTo(s.pAtt[0], kSlow, 450, 130); }},
        {13, [](Scene& s) { moveTo(s.pDef[0], kSlow, 280, 210); }},
        {19, [](Scene& s) { moveTo(s.pDef[1], kSlow, 420, 150); }},
        {20, [](Scene& s) { moveTo(s.pAtt[2], kRun, 500, 300); }},
        {30, [](Scene& s) { moveTo(s.pDef[3], kSlow, 90, 120); }},
        {40, [](Scene& s) { s.pAtt[2]->doAction(2003); }},
        {47, [](Scene& s) { moveTo(s.pAtt[4], kSlow, 300, 300); }},
    };
    return steps;
}

}  // namespace

engine::Scene* GameMainScene::scene() {
    engine::Scene* root = engine::Scene::create();
    GameMainScene* layer = create();
    if (root == nullptr || layer == nullptr) return nullptr;
    root->addChild(layer, 0, kTagLayer);
    return root;
}

GameMainScene* GameMainScene::create() {
    return engine::createAutoreleased<GameMainScene>();
}

// A player whose picture cannot be made fails the whole init, because the scripts address all ten
// slots. A missing court picture, rim piece or button is just left out.
bool GameMainScene::init() {
    if (!GameClass::init()) return false;
    setUpCourt();
    const engine::Size size = winSize();
    struct Place {
        const char* picture;
        int direction;
        float x, y;
    };
    const float w = size.width;
    const float h = size.height;
    // The order decides the roles: entries 0 to 4 become pAtt[0] to pAtt[4], and entries 5 to 9
    // become pDef[0] to pDef[4], so entry 7 is pDef[2]. The first group faces direction 1, the
    // second -1.
    const Place places[10] = {
        {"image7.png", 1, w - 80, h / 2 - 100},  {"image7.png", 1, w - 200, h / 2 - 150},
        {"image7.png", 1, w - 170, h / 2},       {"image7.png", 1, w - 300, h / 2 - 250},
        {"image7.png", 1, w - 400, h / 2 - 50},  {"image6.png", -1, 100, h / 2 - 100},
        {"image6.png", -1, 150, h / 2 - 150},    {"image6.png", -1, 200, h / 2},
        {"image6.png", -1, 200, h / 2 - 200},    {"image6.png", -1, 150, h / 2 - 50},
    };
    for (int i = 0; i < 10; ++i) {
        PlayerSprite* p = PlayerSprite::spriteWithFile(places[i].picture);
        if (p == nullptr) return false;
        p->iNowDirection = places[i].direction;
        p->setGame(this);
        p->setAnchorPoint(V(0.5f, 0));
        p->setScale(kPlayerScale);
        p->setPosition(places[i].x, places[i].y);
        // Depth follows height on the screen: a player lower down gets a larger z and is drawn in
        // front. With a height of 640, y = 220 gives 420 and y = 320 gives 320. The court picture
        // is added without a z and stays behind them.
        addChild(p, int(h - places[i].y), kTagFirstPlayer + i);
        (i < 5 ? pAtt[i] : pDef[i - 5]) = p;
    }
    // The ball has to start with pAtt[0], since startPlay opens each play with a pass from that
    // player.
    pAtt[0]->addBasket();
    pHandler = pAtt[0];

    engine::Menu* menu = engine::Menu::create();
    if (menu == nullptr) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (auto* close = engine::ImageMenuItem::create("CloseNormal.png", "CloseSelected.png", this,
                                                    MENU_HANDLER(GameMainScene::menuCloseCallback))) {
        close->setPosition(w - 20, 20);
        close->setTag(kTagClose);
        menu->addChild(close);
    }
    struct Button {
        const char* caption;
        int tag;
        float x;
        engine::MenuHandler handler;
    };
    // Tags 1 to 3 double as the play numbers that doMenu hands to startPlay. The reset button has
    // its own handler, so its tag is not used to choose the action.
    const Button buttons[] = {
        {"连续动作1", 1, w / 2 - 200, MENU_HANDLER(GameMainScene::doMenu)},
        {"连续动作2", 2, w / 2, MENU_HANDLER(GameMainScene::doMenu)},
        {"连续动作3", 3, w / 2 + 200, MENU_HANDLER(GameMainScene::doMenu)},
        {"重置", kTagReset, w / 2 + 300, MENU_HANDLER(GameMainScene::reSet)},
    };
    for (const Button& b : buttons) {
        auto* item = engine::TextMenuItem::create(b.caption, engine::TextMenuItem::kDefaultFontName, kButtonFont, this,
                                                  b.handler);
        if (item == nullptr) continue;
        item->setColor(engine::Rgb(255, 0, 0));
        item->setTag(b.tag);
        item->setPosition(b.x, 40);
        menu->addChild(item);
    }
    // The timer runs from the start, and updatePlayer returns at once until a play has been
    // chosen.
    schedule(&GameMainScene::updatePlayer, kTick);
    return true;
}

void GameMainScene::setUpCourt() {
    const engine::Size size = winSize();
    if (engine::Sprite* court = engine::Sprite::create("image1.jpg")) {
        court->setPosition(size.width / 2, size.height / 2);
        addChild(court);
    }
    // The rim pieces, placed and layered as the match court's.
    const V left = GameUtil::getPointByMid(140, 410);
    const V right = GameUtil::getPointByMid(820, 410);
    struct Piece {
        const char* picture;
        V at;
        int z;
    };
    // The z values use the same height-minus-y scale as the players. Against the pieces at 275 and
    // 277, a player placed at y = 200 is drawn in front of both, one at y = 300 behind both, and
    // one at y = 276 between them.
    const Piece pieces[] = {
        {"1.png", left + V(-10, -20), int(size.height - 275)},
        {"2.png", left + V(-10, -15), int(size.height - 277)},
        {"3.png", right + V(10, -20), int(size.height - 275)},
        {"4.png", V(right.x + 10, left.y - 15), int(size.height - 277)},
    };
    for (const Piece& p : pieces) {
        if (engine::Sprite* sprite = engine::Sprite::create(p.picture)) {
            sprite->setPosition(p.at);
            addChild(sprite, p.z);
        }
    }
}

void GameMainScene::pass(PlayerSprite* from, int code, PlayerSprite* to) {
    if (from == nullptr || to == nullptr) return;
    from->doPass(code, to);
    // The receiver becomes the handler as soon as the pass is started, not when the ball arrives,
    // so a button pressed during the flight already acts on the receiver.
    pHandler = to;
}

void GameMainScene::passTo(PlayerSprite* from, int code, PlayerSprite* to, const V& point) {
    if (from == nullptr || to == nullptr) return;
    from->doPass(code, to, point);
    pHandler = to;
}

void GameMainScene::doMenu(engine::RefCounted* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    if (node == nullptr) return;
    const int tag = node->getTag();
    if (tag >= 1 && tag <= 3) {
        // A second press while a play is set is ignored; restarting under way would mix two
        // scripts on the same players.
        if (iPlay == 0) startPlay(tag);
        return;
    }
    // From here on the tag is taken as an action code for the handler. pTarget is null until
    // chgGroup or chgAnchor sets it, and a pass or steal without a target does nothing.
    if (pHandler == nullptr) return;
    if (tag == kPass || tag == kBouncePass) {
        pass(pHandler, tag, pTarget);
    } else if (tag == kSteal) {
        if (pTarget == nullptr) return;
        // doPass is called directly rather than through pass because its result is needed as the
        // delay before the steal. That is why pHandler is updated by hand on the next line.
        const float flight = pHandler->doPass(kPass, pTarget);
        pHandler = pTarget;
        PlayerSprite* thief = pAtt[2];
        runAction(engine::Sequence::create(engine::Delay::create(flight),
                                           engine::Call::create([thief] { thief->doSteal(); })));
    } else {
        pHandler->doAction(tag);
    }
}

// The opening moves happen at the button press, before tick 1. Plays 1 and 3 share the same
// opening, just as they share playOneSteps afterwards; play 2 has its own.
void GameMainScene::startPlay(int play) {
    iPlay = play;
    iTick = 0;
    if (play == 2) {
        pass(pAtt[0], kPass, pAtt[1]);
        moveTo(pAtt[2], kRun, 310, 360);
        moveTo(pAtt[3], kRun, 100, 100);
        moveTo(pAtt[4], kRun, 310, 150);
    } else {
        pass(pAtt[0], kPass, pAtt[2]);
        moveTo(pAtt[1], kRun, 310, 160);
        moveTo(pAtt[3], kRun, 100, 100);
        moveTo(pAtt[4], kRun, 170, 220);
    }
}

void GameMainScene::updatePlayer(float /*dt*/) {
    if (iPlay == 0) return;
    ++iTick;
    engine::log("%d", iTick);
    runTick();
}

// The step list is put together afresh on each tick and then searched in full, so it need not be
// sorted. In play 3 the steps for ticks 45 and 47 are appended after the one for 48 and still run
// on time. Steps with the same tick run in list order: at 47 the shared move of pAtt[4] comes
// before the move of pDef[2].
void GameMainScene::runTick() {
    const float h = winSize().height;
    std::vector<Step> steps;
    if (iPlay == 1 || iPlay == 3) {
        steps = playOneSteps();
        // Added to this tick's copy; the shared static list stays unchanged.
        steps.push_back({48, [](Scene& s) { s.passTo(s.pAtt[2], kPass, s.pAtt[4], V(310, 370)); }});
    }
    if (iPlay == 1) {
        const std::vector<Step> rest = {
            {52, [](Scene& s) { moveTo(s.pDef[0], kSlow, 250, 270); }},
            {58, [](Scene& s) { s.pass(s.pAtt[4], kBouncePass, s.pAtt[1]); }},
            {68, [](Scene& s) {
                 moveTo(s.pDef[4], kSlow, 220, 210);
                 moveTo(s.pAtt[1], 2002, 230, 200);
             }},
            {72, [](Scene& s) {
                 s.pAtt[1]->doAction(3001);
                 s.pDef[4]->doAction(3030);
             }},
        };
        steps.insert(steps.end(), rest.begin(), rest.end());
    } else if (iPlay == 2) {
        steps = {
            {13, [](Scene& s) { moveTo(s.pDef[1], kSlow, 280, 170); }},
            {15, [](Scene& s) {
                 moveTo(s.pDef[0], kSlow, 450, 340);
                 moveTo(s.pAtt[1], kRun, 600, 340);
             }},
            {23, [](Scene& s) { moveTo(s.pDef[2], kSlow, 280, 340); }},
            {30, [](Scene& s) {
                 moveTo(s.pDef[3], kSlow, 90, 120);
                 moveTo(s.pAtt[0], kSlow, 250, 250);
             }},
            {45, [](Scene& s) { s.pAtt[1]->doAction(2004); }},
            {48, [](Scene& s) { moveTo(s.pAtt[4], kSlow, 400, 150); }},
            {52, [](Scene& s) { moveTo(s.pDef[1], kSlow, 360, 170); }},
            {55, [](Scene& s) {
                 // The size is read when the step runs, not when the list is built. For a size of
                 // 100 by 160 the pass goes to (350, 200), near the spot pAtt[4] was sent to at
                 // tick 48.
                 const engine::Size five = s.pAtt[4]->getContentSize();
                 s.passTo(s.pAtt[1], kPass, s.pAtt[4], V(400 - five.width / 2, five.height / 2 + 120));
             }},
            {66, [](Scene& s) { s.passTo(s.pAtt[4], kBouncePass, s.pAtt[0], V(270, 250)); }},
            {75, [h](Scene& s) { moveTo(s.pDef[4], kSlow, 200, h / 2 - 50); }},
            {78, [](Scene& s) { s.pAtt[0]->doAction(3020); }},
            {85, [](Scene& s) { s.pDef[4]->doAction(3030); }},
            {95, [](Scene& s) { s.pDef[4]->blowFlyPower(); }},
        };
    } else if (iPlay == 3) {
        const std::vector<Step> rest = {
            {45, [](Scene& s) {
                 moveTo(s.pAtt[3], kSlow, 130, 250);
                 moveTo(s.pAtt[1], kSlow, 100, 100);
                 moveTo(s.pDef[0], kSlow, 120, 120);
                 moveTo(s.pDef[3], kSlow, 120, 200);
             }},
            {47, [](Scene& s) { moveTo(s.pDef[2], kSlow, 250, 310); }},
            {50, [](Scene& s) { s.pDef[1]->doMove(kSlow, V(600, 250), 0.002f); }},
            {55, [](Scene& s) {
                 s.pDef[2]->doSteal();
                 // The direction field and the picture's flip are set together, before the move
                 // starts, so that the two agree.
                 s.pAtt[0]->iNowDirection = -1;
                 s.pAtt[0]->setFlipX(true);
                 s.pAtt[0]->doMove(kSlow, V(600, 250), 0.003f);
             }},
            {60, [](Scene& s) { s.passTo(s.pDef[2], 102, s.pDef[1], V(700, 450)); }},
            {63, [](Scene& s) {
                 s.pAtt[0]->doAction(3030);
                 s.pDef[1]->doAction(3027);
             }},
        };
        steps.insert(steps.end(), rest.begin(), rest.end());
    }
    // The whole list is scanned because several entries may share a tick. After a play's last
    // step, tick 95 in play 2, the counter goes on but nothing matches.
    for (const Step& step : steps)
        if (step.tick == iTick) step.run(*this);
}

void GameMainScene::reSet(engine::RefCounted* /*item*/) {
    // The new scene is built before the old one is replaced; if it cannot be made, the current
    // scene stays. The fresh layer brings back the start places, iPlay = 0 and the ball at
    // pAtt[0].
    if (engine::Scene* fresh = scene()) engine::Director::getInstance()->replaceScene(fresh);
}

void GameMainScene::menuCloseCallback(engine::RefCounted* /*item*/) {
    if (engine::Scene* welcome = WelcomeScene::scene()) engine::Director::getInstance()->replaceScene(welcome);
}

void GameMainScene::chgAnchor() {
    // While no target has been set, the swap leaves pHandler null, and doMenu then reacts to the
    // play tags alone.
    std::swap(pHandler, pTarget);
}

void GameMainScene::chgGroup() {
    pHandler = pAtt[2];
    pTarget = pAtt[3];
}
