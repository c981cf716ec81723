#pragma once

#include <memory>
#include <vector>

#include "bag/SaleResultDelegate.h"
#include "node/Layer.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

class GameApp;
class MyMenuItem;
class PollingUi;
struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
struct MSG_TOOLINFO_LIST;
struct MSG_TOOLINFO_RESPONSE;
namespace engine {
class Menu;
}

// The grid the bag's list tabs share: a cached list drawn as pages of 24
// cells (six by four) in a horizontal pager, page dots, the selection frame,
// the information panel's name and description, taps told from drags, the
// list fetch under the wait layer and the reply pump. Each tab says where its
// list lives, how it is ordered and drawn, what its panel's buttons do and
// how it handles the reply to a use.
class BagListTab : public engine::Layer, public MyScrollTool, public SaleResultDelegate, public CCDialogDelegate {
public:
    static constexpr int kRequestList = 22000;
    static constexpr int kRequestUse = 22002;
    static constexpr int kRequestCareerSkills = 55034;

    static constexpr int kCellsPerPage = 24;
    static constexpr int kColumns = 6;
    static constexpr int kPageWidth = 615;
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagAction = 3000;
    static constexpr int kTagSecondAction = 4000;
    static constexpr int kTagSynthesis = 2001;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagFrame = 7000;
    static constexpr int kTagName = 1002;
    static constexpr int kTagDescription = 1003;
    static constexpr int kTagPicture = 1005;
    // The quantity dialog or the rename screen slid in beside the tab.
    static constexpr int kTagPanel = 9000;
    static constexpr int kZWaitLayer = 3;
    static constexpr int kZDialog = 5;
    static constexpr int kZPopup = 10;

    ~BagListTab() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void doTouchSprite(engine::Node* cell) override;

    // What tests and the tab's dialogs read of the selection.
    int shownCount() const { return iShowNum; }
    int selectedCell() const { return iSelCell; }
    int selectedIndex() const { return iSelIndex; }
    const std::vector<int>& displayOrder() const { return arrOrder; }
    // The list the tab shows (GameApp's), or null until it is fetched.
    virtual MSG_TOOLINFO_LIST* cachedList() const = 0;

protected:
    BagListTab() = default;

    // Stores a fetched list where the tab's list lives (GameApp takes it).
    virtual void storeList(std::unique_ptr<MSG_TOOLINFO_LIST> list) = 0;
    // The fetch request of the tab (the wait layer is already up).
    virtual void sendFetch() = 0;
    // The reply ids the pump takes besides the list's own.
    virtual std::vector<int> awaitedIds() const;
    // Orders the list into arrOrder; entries with count 0 may stay in it
    // (they take no cell). `fetched` is true after a fetch.
    virtual void orderList(bool fetched) = 0;
    // How many entries count towards the pages: every entry of the list.
    virtual int pageEntries() const;
    // What a filled cell shows of its entry.
    virtual engine::Node* cellPicture(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) = 0;
    // The large picture and the buttons of the selected entry.
    virtual void showPanel(const MSG_TOOLINFO_RESPONSE& entry, const ToolInfo& info) = 0;
    // After a full redraw: which cell to select, -1 for none.
    virtual int cellAfterRedraw();
    // Something was selected or the grid redrawn (the fragment tab drops
    // the card list then).
    virtual void selectionChanged() {}
    // The top bar the tab puts on its parent on entering.
    virtual void addTopBar() {}
    // A reply the pump took that is not the list (a use's answer).
    virtual void handleReply(std::unique_ptr<MSG_HEAD> reply);
    // The polling convention the pump follows.
    virtual PollingUi& pollingUi();
    // Drops the tab's cached list before a fetched one takes its place.
    virtual void dropList() = 0;
    // A redraw left nothing to select: the panel goes.
    virtual void nothingShown();
    // The panel's buttons, by tag.
    virtual void doMenu(engine::RefCounted* sender);

    void doResetList() override;
    void doReloadList() override;

    // The item tabs' order: descending item id, the usable ones first.
    static std::vector<int> itemOrder(const MSG_TOOLINFO_LIST& list);
    // The item tabs' choice after a full redraw: the cell of iReselectId's
    // item (once), else the selected cell while it is filled, else the first.
    int reselectItemCell();
    // The large picture of the panel (anchored at its left edge).
    void setPicture(engine::Node* picture, const engine::Vec2& at);

    // Fetches the list under a new wait layer.
    void fetchList();
    // Sends the 22000 of a list kind (wait layer up).
    void sendListRequest(int kind);
    // The one-piece or n-piece use of an item, under a new wait layer.
    void sendUse(int toolId, int count);
    // Orders (when asked) and draws the whole grid, then selects per
    // cellAfterRedraw, scrolls to the first page and puts up the dots.
    void showList(bool fetched);
    // Rebuilds the cells from the cached counts in the same order; keeps
    // the page and the dots.
    void drawCells();
    void selectCell(int cell);
    // The selection after a change: the same cell, else the last filled one.
    void reselectAfterChange();
    // Removes the large picture, name and description.
    void clearPanel();
    void showDots();
    void beginWait();
    // A panel button at the right (or left) slot, tagged `tag`.
    MyMenuItem* addButton(int tag, const char* caption, bool left);
    engine::Menu* buttonMenu() const;
    // The error dialog of a refused use (the tab hears its close).
    void showError(const std::string& text);
    // A message with no listener (model 1000) or a toast (model 4000).
    void showNotice(const std::string& text, int model, int z = kZDialog);
    // The entry a cell shows, or null for an empty cell.
    const MSG_TOOLINFO_RESPONSE* entryAt(int index) const;
    // The cell showing the entry of that index, or -1.
    int cellOfEntry(int index) const;
    // The title pop-up of a reply's title text.
    void showTitles(const std::string& text);

    GameApp* pApp = nullptr;
    // Entry indices (into arrTool) in display order.
    std::vector<int> arrOrder;
    int iShowNum = 0;
    int iSelCell = 0;
    int iSelIndex = 0;
    int iErrorCode = 0;
    // Item id whose cell the next full redraw selects; -1 for none.
    int iReselectId = -1;
    // The id of the list reply being stored (22000 or 55034).
    int iListReplyId = 0;
    // The selected entry's definition.
    ToolInfo m_selected;

private:
    void buildPager();
};
