/*
 * Shows a list of tools as a paged grid of cells, with a panel for the selected one. On entering,
 * a cached list is drawn at once; otherwise it is requested, and update stores and draws it when
 * the reply arrives. showList runs the redraw in a fixed order: orderList, drawCells, the choice
 * of a cell, then the page dots. A cell number is a place in the grid while an entry index is a
 * place in the list, and the tag of a cell's picture links the two. iShowNum, iSelCell and
 * iSelIndex carry the result from one step to the next.
 */
#include "bag/BagListTab.h"

#include <algorithm>
#include <cmath>

#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/tables/ModelSkillInfo.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {

constexpr float kPagerHeight = 410;
constexpr float kCellStepX = 102;
constexpr float kCellStepY = 100;
constexpr float kFirstCellX = 55;
constexpr float kFirstCellY = 360;
// Used as the picture's z-order. As the tag is taken by the entry index, selectCell and
// reselectItemCell recognise the picture among a frame's children by this value.
constexpr int kTagCellPicture = 1;  // the picture's own tag is its entry index
constexpr float kDotStep = 30;
// Page dots are looked for up to this many pages when a redraw clears them.
constexpr int kMostDots = 200;

}  // namespace

BagListTab::~BagListTab() = default;

bool BagListTab::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(win.width / 2, win.height / 2);
        addChild(back);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    buildPager();
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setAnchorPoint(engine::Vec2(0, 0.5f));
        line->setPosition(win.width / 2 - 400, 260);
        // The anchor is at the left end, so the stretched line grows to the right from its
        // position.
        line->setScaleX(180);
        addChild(line, 1);
    }
    return true;
}

void BagListTab::buildPager() {
    MoreSceneFrame::addPager(this, this, kPageWidth, kPagerHeight, GameUtil::getPointByMid(275, 80), kTagScroll);
    pScrollView->setTouchEnabled(true);
}

void BagListTab::onEnter() {
    engine::Layer::onEnter();
    MoreSceneFrame::takeTouches(this, false);
    // Set on entering and cleared in onExit, so the scroll view does not report to a tab that has
    // left the stage.
    if (pScrollView) pScrollView->setListener(this);
    scheduleUpdate();
    addTopBar();
    if (!cachedList()) {
        fetchList();
    } else {
        // false tells orderList that this list comes from the cache and not from a new reply.
        showList(false);
    }
}

void BagListTab::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    if (pScrollView) pScrollView->setListener(nullptr);
    engine::Layer::onExit();
}

bool BagListTab::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!pScrollView) return false;
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void BagListTab::onTouchEnded(engine::Touch* touch, engine::Event*) {
    adjustScrollView();
    // Only the horizontal distance separates a tap from a drag, as the pages lie side by side.
    // adjustScrollView runs in both cases.
    if (std::fabs(touch->getLocation().x - ptTouchBegan.x) < kTapDistance) checkTouchSprite(touch->getLocation());
}

void BagListTab::scrollViewDidScroll(engine::ScrollView*) {}
void BagListTab::scrollViewDidZoom(engine::ScrollView*) {}

void BagListTab::doTouchSprite(engine::Node* cell) {
    const int i = cell->getTag() - kFirstCellTag;
    // Entries fill the cells from the front, so a cell numbered iShowNum or higher is an empty
    // frame. With 5 entries shown, only cells 0 to 4 can be selected.
    if (i == iSelCell || i < 0 || i >= iShowNum) return;
    selectCell(i);
}

// ---------------------------------------------------------------- requests

void BagListTab::beginWait() {
    // The layer's tag marks a wait in progress, so a second request does not stack another layer.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
}

void BagListTab::fetchList() {
    beginWait();
    sendFetch();
}

void BagListTab::sendListRequest(int kind) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(kRequestList), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(static_cast<unsigned>(kind), 1);
    // Must come last: the length is measured here and has to cover the request id, the session key
    // and the kind.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void BagListTab::sendUse(int toolId, int count) {
    beginWait();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(kRequestUse), 2);
    SocketClient::addSessionKey(*request);
    // Same framing as sendListRequest, with the item id in four bytes and the count in two.
    request->addBytes(static_cast<unsigned>(toolId), 4);
    request->addBytes(static_cast<unsigned>(count), 2);
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

// ---------------------------------------------------------------- replies

std::vector<int> BagListTab::awaitedIds() const { return {kRequestUse}; }

PollingUi& BagListTab::pollingUi() { return PollingUi::standard(); }

void BagListTab::update(float) {
    std::vector<int> ids = awaitedIds();
    // The list reply is always polled for, so awaitedIds needs to name only the other replies a
    // tab waits for.
    ids.push_back(kRequestList);
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, ids, pollingUi());
    if (!reply) return;
    const int id = reply->getMsId();
    if (id == kRequestList || id == kRequestCareerSkills) {
        auto* list = dynamic_cast<MSG_TOOLINFO_LIST*>(reply.get());
        // reply still owns the message at this point, so one of an unexpected type is freed on
        // return. Ownership moves only after the cast has succeeded.
        if (!list) return;
        reply.release();
        std::unique_ptr<MSG_TOOLINFO_LIST> owned(list);
        // The cells point at entries of the list they were drawn from.
        if (pScrollView) pScrollView->getContainer()->removeAllChildren();
        iListReplyId = id;
        dropList();
        storeList(std::move(owned));
        showList(true);
        return;
    }
    handleReply(std::move(reply));
}

void BagListTab::handleReply(std::unique_ptr<MSG_HEAD>) {}

void BagListTab::showTitles(const std::string& text) {
    // A text of two bytes or fewer is taken as holding no title, and no layer opens.
    if (text.size() <= 2) return;
    if (TitleGetLayer* titles = TitleGetLayer::createWithID(text)) addChild(titles, kZPopup);
}

// ---------------------------------------------------------------- drawing

int BagListTab::pageEntries() const {
    const MSG_TOOLINFO_LIST* list = cachedList();
    return list ? int(list->arrTool.size()) : 0;
}

const MSG_TOOLINFO_RESPONSE* BagListTab::entryAt(int index) const {
    MSG_TOOLINFO_LIST* list = cachedList();
    if (!list || index < 0 || size_t(index) >= list->arrTool.size()) return nullptr;
    return &list->arrTool[size_t(index)];
}

// Finds where an entry was drawn. The cell cannot be computed from the index, because arrOrder
// rearranges the entries and those with a count of zero get no cell; hence the search for a
// picture tagged with the index. Returns -1 when the entry is not on show.
int BagListTab::cellOfEntry(int index) const {
    if (!pScrollView) return -1;
    for (int cell = 0; cell < iShowNum; ++cell) {
        engine::Node* frame = pScrollView->getContainer()->getChildByTag(kFirstCellTag + cell);
        if (frame && frame->getChildByTag(index)) return cell;
    }
    return -1;
}

// Rebuilds all frames and fills them from arrOrder, which must be up to date. `next` walks the
// order while i walks the cells. For the order 2, 0, 1 where entry 0 has a count of zero, cell 0
// shows entry 2, cell 1 shows entry 1, and iShowNum ends at 2.
void BagListTab::drawCells() {
    if (!pScrollView) return;
    const MSG_TOOLINFO_LIST* list = cachedList();
    engine::Node* content = pScrollView->getContainer();
    content->removeAllChildren();
    // Rounded up, so one entry more than a full page opens another page; an empty list still gets
    // one page of frames.
    iPageNum = std::max(1, (pageEntries() + kCellsPerPage - 1) / kCellsPerPage);
    pScrollView->setContentSize(engine::Size(float(iPageNum * kPageWidth), kPagerHeight));
    size_t next = 0;
    iShowNum = 0;
    for (int i = 0; i < kCellsPerPage * iPageNum; ++i) {
        engine::Sprite* frame = engine::Sprite::create("toolkuang.png");
        // A blank sprite replaces a missing image, because the picture, the count and the
        // selection mark all hang on this node.
        if (!frame) frame = engine::Sprite::create();
        // Both divisions are whole-number ones: i / kCellsPerPage gives the page and (i %
        // kCellsPerPage) / kColumns the row. Cell 0 sits at (55, 360), and each further row lies
        // 100 lower.
        frame->setPosition(float(i % kColumns) * kCellStepX + float(i / kCellsPerPage) * kPageWidth + kFirstCellX,
                           kFirstCellY - float((i % kCellsPerPage) / kColumns) * kCellStepY);
        content->addChild(frame, 0, kFirstCellTag + i);
        if (!list) continue;
        // The next entry in display order that has a count.
        while (next < arrOrder.size()) {
            const int index = arrOrder[next];
            // An index outside the list is skipped like a zero count, and neither uses up the
            // cell.
            if (index >= 0 && size_t(index) < list->arrTool.size() && list->arrTool[size_t(index)].toolNum != 0) break;
            ++next;
        }
        // Continues instead of stopping, so the rest of the last page is still drawn as empty
        // frames.
        if (next >= arrOrder.size()) continue;
        const int index = arrOrder[next++];
        const MSG_TOOLINFO_RESPONSE& entry = list->arrTool[size_t(index)];
        const ToolInfo info = PlayerAttributeUtils::getToolInfoById(int(entry.toolId));
        const engine::Size& cellSize = frame->getContentSize();
        if (engine::Node* picture = cellPicture(entry, info)) {
            picture->setPosition(cellSize.width / 2, cellSize.height / 2);
            frame->addChild(picture, kTagCellPicture, index);
        }
        if (engine::TextLabel* count = engine::TextLabel::create(std::to_string(entry.toolNum), "Helvetica", 20)) {
            count->setAnchorPoint(engine::Vec2(1, 0));
            count->setPosition(cellSize.width - 10, 5);
            frame->addChild(count, 2);
            GameUtil::createStroke(count, engine::Rgb::BLACK, false, 2);
        }
        ++iShowNum;
    }
}

void BagListTab::showDots() {
    // iPageNum already holds the new page count here, so it cannot tell how many old dots there
    // are; the whole tag range is cleared.
    for (int i = 0; i < kMostDots; ++i) removeChildByTag(kTagFirstDot + i, true);
    if (iPageNum <= 1) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int i = 0; i < iPageNum; ++i) {
        engine::Sprite* dot = engine::Sprite::create(i == iCurPage ? "img_point_2_1.png" : "img_point_1_1.png");
        if (!dot) continue;
        // Centres the row: two dots stand at -15 and +15 from the middle, three at -30, 0 and +30.
        dot->setPosition(win.width / 2 + (float(i) - float(iPageNum - 1) / 2) * kDotStep, win.height / 2 - 275);
        addChild(dot, 2, kTagFirstDot + i);
    }
}

void BagListTab::showList(bool fetched) {
    // Has to run before drawCells, which reads arrOrder.
    orderList(fetched);
    for (int i = 0; i < kMostDots; ++i) removeChildByTag(kTagFirstDot + i, true);
    drawCells();
    // Asked only after drawing, since the answer depends on the new iShowNum.
    const int cell = cellAfterRedraw();
    if (cell >= 0 && cell < iShowNum) {
        selectCell(cell);
    } else {
        nothingShown();
    }
    // The view returns to the first page even when the selected cell lies on a later one. showDots
    // reads iCurPage, so it follows the reset.
    iCurPage = 0;
    if (pScrollView) pScrollView->setContentOffset(engine::Vec2(0, 0), false);
    showDots();
    // selectCell has already made this call if it found an entry, so selectionChanged must cope
    // with running twice in a row; this one also covers an empty list.
    selectionChanged();
}

int BagListTab::cellAfterRedraw() {
    if (iShowNum == 0) return -1;
    // Keeps the place in the grid, not the item: after a new order the same cell may show another
    // entry.
    return iSelCell >= 0 && iSelCell < iShowNum ? iSelCell : 0;
}

void BagListTab::nothingShown() { clearPanel(); }

void BagListTab::reselectAfterChange() {
    drawCells();
    if (iShowNum == 0) {
        nothingShown();
        return;
    }
    // If the selected cell is gone, the last filled one takes over: with cell 7 selected and 7
    // entries left, cell 6 is chosen. Unlike showList, this keeps the current page and scroll
    // position.
    selectCell(iSelCell >= 0 && iSelCell < iShowNum ? iSelCell : iShowNum - 1);
}

void BagListTab::doResetList() { reselectAfterChange(); }

void BagListTab::doReloadList() { fetchList(); }

void BagListTab::clearPanel() {
    removeChildByTag(kTagPicture, true);
    removeChildByTag(kTagName, true);
    removeChildByTag(kTagDescription, true);
    // The action buttons are children of the menu, not of the tab, so they have to be removed
    // there.
    if (engine::Menu* menu = buttonMenu()) {
        menu->removeChildByTag(kTagAction, true);
        menu->removeChildByTag(kTagSecondAction, true);
    }
}

// Moves the selection mark to a cell and fills the panel from its entry. iSelCell names the
// previous cell until the end, which is how the old mark is found.
void BagListTab::selectCell(int cell) {
    if (!pScrollView) return;
    engine::Node* content = pScrollView->getContainer();
    if (engine::Node* old = content->getChildByTag(kFirstCellTag + iSelCell)) old->removeChildByTag(kTagFrame, true);
    engine::Node* frame = content->getChildByTag(kFirstCellTag + cell);
    if (!frame) return;
    if (engine::Sprite* chosen = engine::Sprite::create("bg_rightitem_chose.png")) {
        chosen->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(chosen, 3, kTagFrame);
    }
    int index = -1;
    for (engine::Node* child : frame->getChildren()) {
        if (child->getZOrder() == kTagCellPicture) index = child->getTag();
    }
    const MSG_TOOLINFO_RESPONSE* entry = entryAt(index);
    // An empty cell has no picture, so index is still -1 and entryAt returns null. The panel and
    // iSelCell then stay as they were.
    if (!entry) return;
    m_selected = PlayerAttributeUtils::getToolInfoById(int(entry->toolId));
    // showPanel runs while iSelCell and iSelIndex still describe the previous selection, so it has
    // to work from its arguments. selectionChanged below sees the new values.
    showPanel(*entry, m_selected);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The old name goes before the new label is created, so a failed creation leaves no name of
    // another item behind.
    removeChildByTag(kTagName, true);
    if (engine::TextLabel* name = engine::TextLabel::create(m_selected.sName, "Arial-BoldMT", 28, engine::Size(180, 100),
                                                            engine::TextHAlignment::Left, engine::TextVAlignment::Center)) {
        name->setAnchorPoint(engine::Vec2(0, 1));
        name->setPosition(win.width / 2 - 400, 365);
        name->setColor(cardview::qualityColor(m_selected.quality));
        addChild(name, 1, kTagName);
    }
    removeChildByTag(kTagDescription, true);
    if (engine::TextLabel* des = engine::TextLabel::create(m_selected.sDes, "Helvetica", 22, engine::Size(180, 200),
                                                           engine::TextHAlignment::Left)) {
        des->setAnchorPoint(engine::Vec2(0, 1));
        des->setPosition(win.width / 2 - 400, 250);
        des->setColor(engine::Rgb(199, 235, 255));
        addChild(des, 1, kTagDescription);
    }
    iSelCell = cell;
    iSelIndex = index;
    selectionChanged();
}

void BagListTab::setPicture(engine::Node* picture, const engine::Vec2& at) {
    // Comes before the null check, so passing null clears the picture.
    removeChildByTag(kTagPicture, true);
    if (!picture) return;
    picture->setAnchorPoint(engine::Vec2(0, 0.5f));
    picture->setPosition(at);
    addChild(picture, 1, kTagPicture);
}

// ---------------------------------------------------------------- panel buttons

engine::Menu* BagListTab::buttonMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu)); }

MyMenuItem* BagListTab::addButton(int tag, const char* caption, bool left) {
    engine::Menu* menu = buttonMenu();
    if (!menu) return nullptr;
    // Replaces the button with this tag, so adding it again on each selection does not pile up
    // copies.
    menu->removeChildByTag(tag, true);
    MyMenuItem* button = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(BagListTab::doMenu));
    if (!button) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    button->setPosition(win.width / 2 + (left ? -314.f : 314.f), win.height / 2 - 270);
    if (left) {
        // The left button uses the same image mirrored, with its caption shifted to match.
        if (auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage())) image->setFlipX(true);
        button->addString(caption, -20.f);
    } else {
        button->addString(caption);
    }
    menu->addChild(button, 0, tag);
    return button;
}

void BagListTab::doMenu(engine::RefCounted*) {}

void BagListTab::showError(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        // Makes the tab the dialog's delegate, which showNotice does not do.
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

void BagListTab::showNotice(const std::string& text, int model, int z) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, model)) addChild(dialog, z);
}

// ---------------------------------------------------------------- display orders

std::vector<int> BagListTab::itemOrder(const MSG_TOOLINFO_LIST& list) {
    std::vector<int> order(list.arrTool.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Descending item id, ties in list order; then the usable ones first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return list.arrTool[size_t(a)].toolId > list.arrTool[size_t(b)].toolId;
    });
    // Looked up once per entry, in list order, so the partition only reads a flag. For ids 5, 9, 7
    // with only 5 usable, sorting gives the indices 1, 2, 0 and the partition then gives 0, 1, 2.
    std::vector<char> usable(list.arrTool.size());
    for (size_t i = 0; i < usable.size(); ++i) {
        usable[i] = PlayerAttributeUtils::getToolInfoById(int(list.arrTool[i].toolId)).isUse == 1;
    }
    std::stable_partition(order.begin(), order.end(), [&](int i) { return usable[size_t(i)] != 0; });
    return order;
}

// Picks the cell to select after a redraw, preferring the item named by iReselectId wherever the
// new order has put it. The cells must already be drawn, since the search goes through their
// pictures.
int BagListTab::reselectItemCell() {
    if (iShowNum == 0) return -1;
    if (iReselectId != -1) {
        const int wanted = iReselectId;
        // Cleared before the search, so the wish counts for one redraw only, even when the item is
        // no longer shown.
        iReselectId = -1;
        for (int cell = 0; cell < iShowNum; ++cell) {
            engine::Node* frame = pScrollView->getContainer()->getChildByTag(kFirstCellTag + cell);
            if (!frame) continue;
            for (engine::Node* child : frame->getChildren()) {
                if (child->getZOrder() != kTagCellPicture) continue;
                const MSG_TOOLINFO_RESPONSE* entry = entryAt(child->getTag());
                if (entry && int(entry->toolId) == wanted) return cell;
            }
        }
    }
    // Without a wanted item, or when it was not found, the same cell stays selected if it is still
    // filled; otherwise the first is.
    return iSelCell >= 0 && iSelCell < iShowNum ? iSelCell : 0;
}
