/*
 * Frames the club profile: it draws the backdrop, tabs and close button, and shows one page at a
 * time, built by a factory from a shared table. The factories have to be registered through
 * setPage before a frame is made, because init already opens the first page. The static creators
 * differ in what they pass to init, which fixes whose club is shown, which tabs exist and how
 * closing works. A tap goes through doMenu to chgTab, which drops the old page and builds the new
 * one from the frame's stored fields.
 */
#include "team/RoleInfoTabLayer.h"

#include <array>
#include <utility>

#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "node/Scene.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

namespace {

const char* const kTabCaptions[RoleInfoTabLayer::kTabs] = {"球队", "荣誉", "称号", "成就"};
// The badge stands this far right of the first tab's width, and this far above the centre.
constexpr float kBadgeOffset = 389;
constexpr float kBadgeRise = 265;
const engine::Rgb kBadgeColour(255, 252, 0);

// The table is a local static so that it is constructed on first use, and a setPage from another
// file's start-up code finds it ready.
std::array<RoleInfoTabLayer::PageFactory, RoleInfoTabLayer::kPages>& pages() {
    static std::array<RoleInfoTabLayer::PageFactory, RoleInfoTabLayer::kPages> table;
    return table;
}

}  // namespace

void RoleInfoTabLayer::setPage(int page, PageFactory factory) {
    if (page >= 0 && page < kPages) pages()[size_t(page)] = std::move(factory);
}

RoleInfoTabLayer* RoleInfoTabLayer::make(bool own, int club, bool other, bool overlay, int tab) {
    return engine::createAutoreleased<RoleInfoTabLayer>(own, club, other, overlay, tab);
}

engine::Scene* RoleInfoTabLayer::sceneOf(RoleInfoTabLayer* frame) { return MoreSceneFrame::sceneWith(frame, kTagLayer); }

engine::Scene* RoleInfoTabLayer::scene() { return sceneWithTab(kTabClub); }

engine::Scene* RoleInfoTabLayer::sceneWithTab(int tab) { return sceneOf(make(true, kOwnClub, false, false, tab)); }

engine::Scene* RoleInfoTabLayer::sceneShowBuff(int teamId, int modelId) {
    RoleInfoTabLayer* frame = new RoleInfoTabLayer();
    // Both ids go in before init, because init opens the training page at once and chgTab copies
    // them into its PageArgs.
    frame->trainingTeam = teamId;
    frame->trainingModel = modelId;
    if (!frame->init(true, kOwnClub, false, false, kPageTraining)) {
        // The frame is not autoreleased yet, so a failed one has to be deleted by hand.
        delete frame;
        return sceneOf(nullptr);
    }
    frame->autorelease();
    return sceneOf(frame);
}

RoleInfoTabLayer* RoleInfoTabLayer::createWithOther(int id) {
    if (id >= 1) return make(false, id, false, true, kTabClub);
    // (Negated only within the table: INT_MIN has no positive.)
    return make(true, kOwnClub, false, true, id > -kPages ? -id : kTabClub);
}

RoleInfoTabLayer* RoleInfoTabLayer::createWithLuaGate(int id) { return make(false, id, true, true, kTabClub); }

RoleInfoTabLayer* RoleInfoTabLayer::createWithClub(uint32_t id) {
    // The pages send the id as the server's four bytes.
    return make(false, int(id), false, true, kTabClub);
}

bool RoleInfoTabLayer::init(bool ownOne, int club, bool other, bool overlay, int tab) {
    if (!engine::Layer::init()) return false;
    own = ownOne && !other;
    clubId = own ? kOwnClub : club;
    otherServer = other;
    asOverlay = overlay;
    // A page outside the table (a script's id) opens the first tab.
    firstTab = tab >= 0 && tab < kPages ? tab : kTabClub;
    if (otherServer) firstTab = kTabClub;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (asOverlay) {
        if (engine::Sprite* back = engine::Sprite::create("home_bg.png")) {
            back->setPosition(win.width / 2, win.height / 2);
            addChild(back);
        }
    }
    MoreSceneFrame::addBackdrop(this);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, MENU_HANDLER(RoleInfoTabLayer::doMenu));
    MyMenuItem* first = nullptr;
    for (int i = 0; i < tabCount(); ++i) {
        MyMenuItem* button = MoreSceneFrame::addTab(menu, i, kTabCaptions[i], this, MENU_HANDLER(RoleInfoTabLayer::doMenu));
        if (!first) first = button;
    }
    if (ownClub() && GameApp::getInstance()->getInt(kRewardsWaiting) > 0) {
        if (engine::Sprite* badge = engine::Sprite::create("home_mail_2.png")) {
            const float x = (first ? first->getContentSize().width : 0) + kBadgeOffset;
            badge->setPosition(x, win.height / 2 + kBadgeRise);
            addChild(badge, 2, kTagBadge);
            if (engine::TextLabel* caption = engine::TextLabel::create("奖", GameUtil::getTTF(), 16)) {
                caption->setColor(kBadgeColour);
                caption->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
                badge->addChild(caption);
            }
        }
    }
    chgTab(firstTab);
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool RoleInfoTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void RoleInfoTabLayer::chgTab(int tab) {
    // iCurTab starts at -1, so the first call from init gets through even for tab 0. The limit is
    // kPages, not tabCount(), which lets init open the training page although it has no button.
    if (tab == iCurTab || tab < 0 || tab >= kPages) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, tabCount(), tab);
    // The old page goes first, so that kTagPage names a single child once the new one is added.
    removeChildByTag(kTagPage, true);
    const PageFactory& factory = pages()[size_t(tab)];
    if (!factory) {
        engine::log("RoleInfoTabLayer: no page %d registered", tab);
        return;
    }
    PageArgs args;
    args.own = own;
    args.clubId = clubId;
    args.otherServer = otherServer;
    args.teamId = trainingTeam;
    args.modelId = trainingModel;
    args.asOverlay = asOverlay;
    if (engine::Layer* page = factory(args)) addChild(page, 1, kTagPage);
}

void RoleInfoTabLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (GameApp::getInstance()->guideStep == kGuideLockedStep) return;
    const int tag = button->getTag();
    if (tag >= 0 && tag < tabCount()) {
        chgTab(tag);
        return;
    }
    if (tag != kTagClose) return;
    // An overlay sits on the caller's screen and takes itself off; a frame that is a scene of its
    // own has to be replaced by the hub instead.
    if (asOverlay) {
        removeFromParent(true);
        return;
    }
    if (engine::Scene* hub = JumpLayer::scene(JumpTable::kModeHub)) engine::Director::getInstance()->replaceScene(hub);
}
