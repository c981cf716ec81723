/*
 * Shows the held blueprints as a paged grid and passes the confirmed one to the owner through
 * pMaterial. Entering the layer either uses the item list already cached on the app or requests
 * it, in which case update() picks up the reply; both paths run sortTool() and then
 * showToolList(). The cells, m_listed and the cached list are tied by index: a cell's tag gives a
 * position in m_listed, which gives a position in arrTool. Whenever the cached list is replaced,
 * sortTool() therefore has to run before the grid is built or a cell is used.
 */
#include "player/ToolChooseLayer.h"

#include <algorithm>
#include <cmath>

#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "player/ToolChooseDelegate.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

// A page holds 6 columns by 4 rows. Cell centres run from x 55 to 565 and from y 360 down to 60,
// so a full page of 24 fits inside 615 by 410.
constexpr int kPageWidth = 615;
constexpr int kPageHeight = 410;
constexpr int kZToast = 5;
constexpr int kZWait = 3;
constexpr int kTagShield = 21001;

}  // namespace

ToolChooseLayer* ToolChooseLayer::createWithInfo(int mode) { return engine::createAutoreleased<ToolChooseLayer>(mode); }

// The name and description labels start empty and are found again by tag when chgToolInfo() fills
// them, so they may be absent if creation failed.
bool ToolChooseLayer::init(int mode) {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    iMode = mode;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    centre = Vec2(win.width / 2, win.height / 2);
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(centre + Vec2(0, -60));
        addChild(back);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    addButtons(menu, {{kTagBack, "btn_green.png", "返回", {-314, -271}}, {kTagChoose, "btn_yellow.png", "选择", {314, -271}}},
               MENU_HANDLER(ToolChooseLayer::doMenu));
    engine::ScrollView* view = pagedView(engine::Size(kPageWidth, kPageHeight), this);
    view->setPosition(GameUtil::getPointByMid(275, 80));
    addChild(view, 1, kTagScroll);
    // Must be set before the layer is entered: showToolList() and the touch handlers use this
    // pointer without a null check.
    pScrollView = view;
    iPageWidth = kPageWidth;
    if (engine::TextLabel* name = engine::TextLabel::create("", "Arial-BoldMT", 28)) {
        name->setDimensions(engine::Size(180, 100));
        name->setAnchorPoint(Vec2(0, 1));
        name->setColor(engine::Rgb{210, 255, 0});
        name->setPosition(centre.x - 400, 365);
        addChild(name, 1, kTagName);
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setAnchorPoint(Vec2(0, 0.5f));
        line->setScaleX(180);
        line->setPosition(centre.x - 400, 260);
        addChild(line, 1);
    }
    if (engine::TextLabel* about = engine::TextLabel::create("", "Helvetica", 22)) {
        about->setDimensions(engine::Size(185, 200));
        about->setAnchorPoint(Vec2(0, 1));
        about->setColor(engine::Rgb{199, 235, 255});
        about->setPosition(centre.x - 400, 250);
        addChild(about, 1, kTagAbout);
    }
    return true;
}

void ToolChooseLayer::onEnter() {
    SkillScreenLayer::onEnter();
    // A cached list is shown at once, without a request; otherwise the grid stays unbuilt until
    // update() stores the reply.
    if (iMode == kModeBlueprint) {
        if (pApp->propsList) {
            sortTool();
            showToolList();
        } else {
            requestItems(0, kZWait);
        }
    }
    PanelSlide::slideIn(this);
}

void ToolChooseLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestItems});
    if (!reply) return;
    // The old list is dropped before the reply is stored, which leaves the indices in m_listed
    // stale until sortTool() rebuilds them. If storing fails, the grid is not rebuilt.
    pApp->cleanPropsList();
    if (!storeItems(reply, pApp->propsList)) return;
    sortTool();
    showToolList();
}

// Collects positions in arrTool, not item ids, and keeps the list's own order. Entries with a
// count of zero are left out, and a missing list gives an empty result.
void ToolChooseLayer::sortTool() {
    m_listed.clear();
    const MSG_TOOLINFO_LIST* list = pApp->propsList.get();
    if (!list || iMode != kModeBlueprint) return;
    for (size_t i = 0; i < list->arrTool.size(); ++i) {
        const MSG_TOOLINFO_RESPONSE& t = list->arrTool[i];
        if (t.toolNum > 0 && PlayerAttributeUtils::getToolInfoById(int(t.toolId)).type == kBlueprintType)
            m_listed.push_back(int(i));
    }
}

void ToolChooseLayer::showToolList() {
    engine::Node* container = pScrollView->getContainer();
    container->removeAllChildren();
    // The page label is a child of the layer, not of the scroll container, so clearing the
    // container does not remove it.
    removeChildByTag(kTagPage, true);
    const int count = int(m_listed.size());
    // Rounds up to whole pages with a minimum of one: 25 blueprints give (25 + 23) / 24 = 2 pages,
    // and none still give one page of empty frames.
    iPageNum = std::max(1, (count + kPerPage - 1) / kPerPage);
    iCurPage = 0;
    pScrollView->setContentSize(engine::Size(float(kPageWidth * iPageNum), kPageHeight));
    const MSG_TOOLINFO_LIST* list = pApp->propsList.get();
    const int owned = pMaterial ? pMaterial->iDrawingId : -1;
    int preselected = -1;
    // Runs over the page capacity rather than the count, so the last page is padded with empty
    // frames.
    for (int i = 0; i < iPageNum * kPerPage; ++i) {
        engine::Sprite* frame = engine::Sprite::create("toolkuang.png");
        if (!frame) frame = engine::Sprite::create();
        // Cell 31, for example, is on the second page, column 1, row 1: x = 102 + 615 + 55 = 772
        // and y = 360 - 100 = 260.
        frame->setPosition(float(102 * (i % 6) + kPageWidth * (i / kPerPage) + 55), float(360 - 100 * ((i % kPerPage) / 6)));
        container->addChild(frame, 0, kFirstCellTag + i);
        if (i >= count || !list) continue;
        const MSG_TOOLINFO_RESPONSE& t = list->arrTool[size_t(m_listed[size_t(i)])];
        const engine::Size size = frame->getContentSize();
        if (engine::Sprite* icon = itemIcon(PlayerAttributeUtils::getToolInfoById(int(t.toolId)), "ET1.png")) {
            icon->setPosition(size.width / 2, size.height / 2);
            frame->addChild(icon, 1, m_listed[size_t(i)]);
        }
        addCount(frame, int(t.toolNum), kTagCount);
        // The owner's current blueprint is looked for among the listed ones; if several stacks
        // share its id, the first is taken.
        if (owned > 0 && int(t.toolId) == owned && preselected < 0) preselected = i;
    }
    if (iPageNum > 1) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        if (engine::TextLabel* page = engine::TextLabel::create("", "Arial-BoldMT", 40)) {
            page->setPosition(win.width / 2, win.height / 2 - 270);
            addChild(page, 2, kTagPage);
        }
        // Has to follow the addChild above, because the label is looked up by tag.
        chgScrollPoint();
    }
    // Runs after the cells exist, since the marker is attached to a frame. It also sets iChosenId,
    // so confirming without a tap hands back the same blueprint.
    if (preselected >= 0) chgToolInfo(preselected);
}

// The page index counts from 0 and is shown from 1, as in "1/2". With a single page there is no
// label and nothing happens.
void ToolChooseLayer::chgScrollPoint() {
    if (auto* page = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPage)))
        page->setString(textformat::formatted("%d/", iCurPage + 1) + textformat::formatted("%d", iPageNum));
}

bool ToolChooseLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void ToolChooseLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    // Only horizontal movement separates a tap from a drag, because the pages lie side by side.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

void ToolChooseLayer::doTouchSprite(engine::Node* cell) {
    const int i = cell->getTag() - kFirstCellTag;
    // Padding frames carry tags too; with 30 blueprints, cells 30 to 47 are rejected here.
    if (i < 0 || i >= int(m_listed.size())) return;
    chgToolInfo(i);
}

// The tapped blueprint is shown and kept here; the owner gets it with "选择".
void ToolChooseLayer::chgToolInfo(int i) {
    const MSG_TOOLINFO_LIST* list = pApp->propsList.get();
    if (!list || i < 0 || i >= int(m_listed.size())) return;
    const MSG_TOOLINFO_RESPONSE& t = list->arrTool[size_t(m_listed[size_t(i)])];
    const ToolInfo tool = PlayerAttributeUtils::getToolInfoById(int(t.toolId));
    iChosenId = int(t.toolId);
    engine::Node* container = pScrollView->getContainer();
    // The marker is a child of the previously selected frame, so it is taken off there before the
    // new one is added.
    if (iSelected >= 0) {
        if (engine::Node* previous = container->getChildByTag(kFirstCellTag + iSelected))
            previous->removeChildByTag(kTagSelection, true);
    }
    iSelected = i;
    if (engine::Node* frame = container->getChildByTag(kFirstCellTag + i)) {
        const engine::Size size = frame->getContentSize();
        if (engine::Sprite* selection = engine::Sprite::create("bg_rightitem_chose.png")) {
            selection->setPosition(size.width / 2, size.height / 2);
            for (const char* mark : {"toolchoose_select.png", "img_selectb.png"}) {
                if (engine::Sprite* m = engine::Sprite::create(mark)) {
                    m->setPosition(selection->getContentSize().width / 2, selection->getContentSize().height / 2);
                    selection->addChild(m);
                }
            }
            frame->addChild(selection, 3, kTagSelection);
        }
    }
    const float mid = engine::Director::getInstance()->getWinSize().width / 2;
    // Removed before the new icon is created, so an item without an icon does not keep showing the
    // previous one.
    removeChildByTag(kTagIcon, true);
    if (engine::Sprite* big = itemIcon(tool, "ET1.png")) {
        big->setAnchorPoint(Vec2(0, 0.5f));
        big->setScale(1.5f);
        big->setPosition(mid - 390, 420);
        addChild(big, 1, kTagIcon);
    }
    if (auto* name = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagName))) {
        name->setString(tool.sName);
        // The clamp keeps the colour index within 0 to 6; a quality of 9 would use entry 6.
        name->setColor(arrQualityRGB[std::clamp(tool.quality, 0, 6)]);
    }
    if (auto* about = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagAbout))) about->setString(tool.sDes);
}

void ToolChooseLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || bLeaving) return;
    if (button->getTag() == kTagBack) {
        leave();
        return;
    }
    if (button->getTag() != kTagChoose) return;
    if (iMode == kModeBlueprint && iChosenId <= 0) {
        if (CCDialog* toast = CCDialog::creatWithModel("请先选择图纸！", CCDialog::DIALOG_SHOWMODE_TOAST))
            addChild(toast, kZToast);
        return;
    }
    if (pMaterial) {
        // The id is stored before the call because doChooseTools() expects to find it there. iMode
        // is 1 for blueprints, the same value as the delegate's kModeChosen.
        pMaterial->iDrawingId = iChosenId;
        pMaterial->doChooseTools(iMode);
    }
    leave();
}

// bLeaving makes doMenu() ignore further presses during the slide, so the choice is not delivered
// twice. The layer removes itself in the slide's callback.
void ToolChooseLayer::leave() {
    bLeaving = true;
    setTouchEnabled(false);
    PanelSlide::slideOut(this, kTagShield, [this] { removeFromParent(); });
}
