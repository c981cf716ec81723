/*
 * Fills the bag's skill-card tab by supplying the hooks that BagListTab leaves open, for either
 * the ordinary or the career list. bCareer picks the cached list, the request and the buttons,
 * while a reply is filed by its own message id. sortSkill turns the cached list into arrOrder, and
 * the cell count and first selection follow from that. A sale panel opened from doMenu reports
 * back through doResetList, which filters the list again before reselecting.
 */
#include "bag/SkillLayer.h"

#include "app/GameApp.h"
#include "bag/BagPicture.h"
#include "bag/SaleLayer.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "node/Scene.h"
#include "public/toolkit/AlwaysPollingUi.h"
#include "public/toolkit/DetailFactories.h"
#include "sprite/Sprite.h"

SkillLayer* SkillLayer::createWithFrom(int career) {
    auto* layer = new SkillLayer();
    // bCareer is set before init so that whatever init calls already sees which bag this is.
    layer->bCareer = career;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SkillLayer::init() {
    if (!BagListTab::init()) return false;
    iSelCell = -1;
    return true;
}

// Returns a borrowed pointer into GameApp's cache, null without an app or while that list is not
// held, so callers must test it.
MSG_TOOLINFO_LIST* SkillLayer::cachedList() const {
    if (!pApp) return nullptr;
    return bCareer ? pApp->skillCareerList.get() : pApp->skillList.get();
}

void SkillLayer::storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) {
    if (list->getMsId() == kRequestCareerSkills) {
        pApp->skillCareerList = std::move(list);
    } else {
        pApp->skillList = std::move(list);
    }
}

void SkillLayer::dropList() {
    // The list a reply replaces is the one of its id, whichever the tab shows.
    if (iListReplyId == kRequestCareerSkills) {
        pApp->cleanCareerSkillList();
    } else {
        pApp->cleanSkillList();
    }
}

void SkillLayer::sendFetch() {
    if (!bCareer) {
        sendListRequest(1);
        return;
    }
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(kRequestCareerSkills), 2);
    SocketClient::addSessionKey(*request);
    // The length goes in last because it is measured from the id and session key already added.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

std::vector<int> SkillLayer::awaitedIds() const { return {kRequestCareerSkills}; }

PollingUi& SkillLayer::pollingUi() { return AlwaysPollingUi::shared(); }

// arrOrder holds indexes into arrTool, not copies, so it must be rebuilt whenever the list or its
// counts change. Counts of 2, 0 and 1 give arrOrder {0, 2} and iShowNum 2.
void SkillLayer::sortSkill() {
    arrOrder.clear();
    if (const MSG_TOOLINFO_LIST* list = cachedList()) {
        for (size_t i = 0; i < list->arrTool.size(); ++i) {
            if (list->arrTool[i].toolNum != 0) arrOrder.push_back(int(i));
        }
    }
    iShowNum = int(arrOrder.size());
}

void SkillLayer::orderList(bool) { sortSkill(); }

// Only the cards shown count towards the pages.
int SkillLayer::pageEntries() const { return int(arrOrder.size()); }

engine::Node* SkillLayer::cellPicture(const MSG_TOOLINFO_RESPONSE&, const ToolInfo& info) {
    return engine::Sprite::create(BagPicture::fileOr(info.sImg, BagPicture::kFallbackSkill));
}

int SkillLayer::cellAfterRedraw() { return iShowNum > 0 ? 0 : -1; }

// An empty list leaves the panel of the last selection as it was.
void SkillLayer::nothingShown() {}

// Filtering comes first, so a card whose count fell to zero is gone before a new selection is
// made.
void SkillLayer::doResetList() {
    sortSkill();
    reselectAfterChange();
}

void SkillLayer::showPanel(const MSG_TOOLINFO_RESPONSE&, const ToolInfo& info) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* picture = engine::Sprite::create(BagPicture::fileOr(info.sImg, BagPicture::kFallbackSkill));
    if (picture) picture->setScale(1.5f);
    setPicture(picture, engine::Vec2(win.width / 2 - 390, 420));
    engine::Menu* menu = buttonMenu();
    if (!menu) return;
    // The sale button is rebuilt for each card because one with a price below 1 gets none; the
    // synthesis button is added once and kept.
    menu->removeChildByTag(kTagAction, true);
    if (bCareer) {
        if (info.price >= 1) addButton(kTagAction, "出售", false);
        return;
    }
    if (!menu->getChildByTag(kTagSynthesis)) addButton(kTagSynthesis, "合成", false);
    if (info.price >= 1) addButton(kTagAction, "出售", true);
}

void SkillLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagSynthesis) {
        DetailFactories::Args args;
        args.a = kSynthesisTab;
        args.b = -1;
        if (auto* next = dynamic_cast<engine::Scene*>(DetailFactories::create(DetailFactories::kPlayerFoster, args))) {
            engine::Director::getInstance()->replaceScene(next);
        }
        return;
    }
    if (button->getTag() != kTagAction || !entryAt(iSelIndex)) return;
    const int mode = bCareer ? SaleLayer::kModeCareerSkills : SaleLayer::kModeSkills;
    if (SaleLayer* sale = SaleLayer::createWithChoseIndex(iSelIndex, mode)) {
        sale->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
        sale->pDelegate = this;
        addChild(sale, kZDialog, kTagSalePanel);
    }
}
