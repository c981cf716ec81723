/*
 * Lays out the menu's buttons, whose presses all reach doMenu and are told apart by tag. Two paths
 * lead away and back. openFaq starts a script and sets luaScreenRunning, and the next onEnter
 * finds that flag and has returnFromScript clean up. Meanwhile update polls for the handbook reply
 * while the screen is on stage, stores it in GameApp and opens the book. The recharge panel comes
 * from a factory that has to be registered before the button is pressed.
 */
#include "more/MoreScene.h"

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/SecureSettings.h"
#include "net/records/LoginRecords.h"
#include "base/Log.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "login/LoginScene.h"
#include "menu/Menu.h"
#include "more/FeedbackLayer.h"
#include "more/HandbookLayer.h"
#include "more/HandbookTabLayer.h"
#include "more/MenuPollingUi.h"
#include "more/MoreSceneFrame.h"
#include "more/RankingTabLayer.h"
#include "more/SettingScene.h"
#include "net/ReplyPoller.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "script/GameBindings.h"
#include "script/LuaRuntime.h"
#include "script/ScriptHost.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"

namespace {

constexpr const char* kLoginExpiredText = "您的登录已过期,请重新登录";
constexpr const char* kLoginExpiredTitle = "提醒";

// Built on first use, so a factory can be registered even while other files' statics are still
// being initialised.
MoreScene::RechargeFactory& rechargeFactory() {
    static MoreScene::RechargeFactory factory;
    return factory;
}

}  // namespace

// Replaces the factory set before; an empty function takes it away again.
void MoreScene::setRechargeFactory(RechargeFactory factory) { rechargeFactory() = std::move(factory); }

engine::Scene* MoreScene::scene() { return MoreSceneFrame::sceneWith(MoreScene::create(), kTag); }

MoreScene* MoreScene::create() { return engine::createAutoreleased<MoreScene>(); }

bool MoreScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    MoreSceneFrame::addBackdrop(this);
    engine::Node* panel = MoreSceneFrame::addPanel(this, kTagPanel);
    // When the panel image is missing, the layer itself holds the menu and the window size
    // replaces the panel's, so the buttons still appear.
    engine::Node* holder = panel ? panel : this;
    const engine::Size size = panel ? panel->getContentSize() : win;

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    holder->addChild(menu, 1, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(MoreScene::doMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        // This point is in window coordinates, but a child of the panel is placed in the panel's
        // own, hence the conversion. It has to happen here in init, before sceneWith shifts the
        // layer down for the slide; afterwards the result would be off by a window height.
        const engine::Vec2 at(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245);
        close->setPosition(panel ? panel->convertToNodeSpace(at) : at);
        menu->addChild(close, 0, kTagClose);
    }

    if (engine::Sprite* title = engine::Sprite::create("tab_select.png")) {
        title->setAnchorPoint(engine::Vec2(0.5f, 1));
        // Half its own width puts the title's left edge at 0, in line with the first tab of the
        // tabbed screens.
        title->setPosition(title->getContentSize().width / 2, win.height / 2 + 275);
        addChild(title, 1);
        if (engine::TextLabel* caption = engine::TextLabel::create("更多", GameUtil::getTTF(), 40)) {
            caption->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
            GameUtil::createStroke(caption, engine::Rgb(0, 0, 0), false, 2);
            title->addChild(caption);
        }
    }

    // The outer columns keep 140 from each side of the holder: a width of 800 gives 140, 400 and
    // 660.
    const float left = 140, centre = size.width / 2, right = size.width - 140;
    const struct {
        const char* text;
        int tag;
        float x, y;
        const char* image;
    } buttons[] = {
        {"排名", kTagRankings, left, 400, "sort_btn.png"},     {"图鉴", kTagHandbooks, centre, 400, "sort_btn.png"},
        {"设置", kTagSettings, right, 400, "sort_btn.png"},    {"反馈", kTagFeedback, left, 300, "sort_btn.png"},
        {"充值", kTagRecharge, centre, 300, "store_buy_1.png"}, {"FAQ", kTagFaq, right, 300, "sort_btn.png"},
        {"注销", kTagLogout, left, 200, "sort_btn.png"},       {"退出游戏", kTagQuit, centre, 200, "sort_btn.png"},
    };
    for (const auto& b : buttons) {
        MyMenuItem* item = MyMenuItem::createWithFileName(b.image, this, press);
        // A missing image costs only its own button.
        if (!item) continue;
        item->setPosition(b.x, b.y);
        item->addString(b.text, 30);
        menu->addChild(item, 0, b.tag);
    }

    MoreSceneFrame::takeTouches(this, true);
    return true;
}

void MoreScene::onEnter() {
    engine::Layer::onEnter();
    // Paired with onExit, so replies are polled only while this screen is on stage.
    scheduleUpdate();
    // The flag is set only when a script screen was started from here or elsewhere in the app; on
    // a plain entry there is no runtime to drop.
    if (GameApp::getInstance()->luaScreenRunning) returnFromScript();
}

void MoreScene::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

bool MoreScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Clears each flag as it is handled, so that the next onEnter does not repeat the work. If the
// login expired, the message is shown and the scene replaced, and the false result tells that this
// menu is on its way out.
bool MoreScene::returnFromScript() {
    GameApp* app = GameApp::getInstance();
    engine::ScriptHost::getInstance()->removeRuntime();
    app->luaScreenRunning = false;
    if (!app->loginExpiredInLua) return true;
    app->loginExpiredInLua = false;
    engine::MessageBox::show(kLoginExpiredText, kLoginExpiredTitle);
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
    return false;
}

// Senders that are not nodes have no tag and are ignored, as are tags without a case.
void MoreScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    engine::Director* director = engine::Director::getInstance();
    switch (item->getTag()) {
    case kTagClose: director->replaceScene(JumpLayer::scene(JumpTable::kModeHub)); break;
    case kTagRankings: director->replaceScene(RankingTabLayer::scene()); break;
    case kTagHandbooks: director->replaceScene(HandbookTabLayer::scene()); break;
    case kTagSettings: director->replaceScene(SettingScene::scene()); break;
    case kTagLogout: logout(); break;
    case kTagRecharge:
        // While a recharge panel is up, further presses do nothing, so panels do not pile up.
        if (getChildByTag(kTagRechargePanel)) break;
        if (!rechargeFactory()) {
            engine::log("MoreScene: no recharge panel registered");
        } else if (engine::Node* panel = rechargeFactory()(kRechargeOpener)) {
            // The tag is what the test above finds, so the panel has to be added under it.
            addChild(panel, kZOverlay, kTagRechargePanel);
        }
        break;
    case kTagFeedback:
        if (FeedbackLayer* feedback = FeedbackLayer::create()) addChild(feedback, kZOverlay);
        break;
    case kTagQuit: director->end(); break;
    case kTagFaq: openFaq(); break;
    default: break;
    }
}

// As the login screen's own logout: the account's keys go, the channel and
// the server chosen last stay for the next login.
void MoreScene::logout() {
    GameApp::getInstance()->loginClubList.reset();
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // The login flag and the account's values are overwritten, not removed, so later reads find
    // false or an empty string. Flushing comes after the last of these writes so that it covers
    // them all.
    settings->setBoolForKey("KEY_LOGIN", false);
    settings->setStringForKey("KEY_USERNAME", "");
    SecureSettings::setString(SecureSettings::kPassword, "");
    SecureSettings::setString(SecureSettings::kPartnerToken, "");
    settings->setStringForKey("KEY_USERID", "");
    settings->setStringForKey("mirlopusername", "");
    settings->flush();
    // Frames first, so that textures held only by dropped frames go too.
    engine::FrameCache::getInstance()->purgeUnused();
    engine::TextureCache::getInstance()->purgeUnused();
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
}

// The order matters: the bindings are registered before the script runs, and the host owns the
// runtime by then. On success the runtime has to stay alive for the script's screen;
// returnFromScript drops it later.
void MoreScene::openFaq() {
    auto owned = std::make_unique<engine::LuaRuntime>();
    // Taken before the move, which leaves `owned` empty. The pointer stays usable because the host
    // now keeps the runtime.
    engine::LuaRuntime* runtime = owned.get();
    registerGameBindings(*runtime);
    engine::ScriptHost::getInstance()->setRuntime(std::move(owned));
    GameApp* app = GameApp::getInstance();
    // Set before the script runs, so that whatever it triggers already sees the flag.
    app->luaScreenRunning = true;
    if (runtime->executeScriptFile(kFaqScript)) return;
    // A script that never came up leaves the menu as it was.
    engine::log("MoreScene: %s did not run", kFaqScript);
    // Undone here because the menu never left the stage, so no onEnter would come to do it.
    engine::ScriptHost::getInstance()->removeRuntime();
    app->luaScreenRunning = false;
}

// Asks for the handbook reply alone. Usually there is none, and the frame ends at the null test.
void MoreScene::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {MenuPollingUi::kHandbookReply}, MenuPollingUi::menu());
    if (!reply) return;
    // A reply of another type is still owned by `reply` and is freed on return.
    auto* book = dynamic_cast<MSG_HANDBOOK_RESPONSE*>(reply.get());
    if (!book) return;
    // Released only after the cast succeeded, so exactly one owner remains: GameApp's pointer,
    // whose reset also frees the book held before.
    reply.release();
    GameApp::getInstance()->cardBookInfo.reset(book);
    // The record is stored before the book's scene is made, so it is in place from the start.
    engine::Director::getInstance()->replaceScene(HandbookLayer::scene());
}
