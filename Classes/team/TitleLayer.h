#pragma once

#include <memory>
#include <string>
#include <vector>

#include "node/Layer.h"
#include "public/tables/TitleInfo.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"
#include "team/CCTitleOneDelegate.h"

struct MSG_GETMYTITLE_LIST;
struct MSG_HEAD;
class GameApp;

// The titles tab "称号" of the club profile: the titles of the title table as
// cards, four a page, under eight category tabs (category 0: the titles the
// club has won). The own club equips one title at a time (63001): free while
// the server's change count is 0, 50 diamonds after that. Another club's tab
// is read-only.
class TitleLayer : public engine::Layer, public MyScrollTool, public CCTitleOneDelegate, public CCDialogDelegate {
public:
    static constexpr int kTagBackground = 3000;
    static constexpr int kTagMenu = 1000, kTagLeft = 1001, kTagRight = 1002, kTagLight = 2000;
    static constexpr int kTagBar = 3001, kTagList = 3002;
    static constexpr int kTagCategory = 5000, kTagMark = 2001;
    static constexpr int kTagCard = 10000;
    static constexpr int kTagPageLabel = 4000;
    static constexpr int kTagConfirm = 7000;
    static constexpr int kTagEmpty = 4001;
    static constexpr int kPerPage = 4, kPageWidth = 924, kListHeight = 310;
    static constexpr int kBarPage = 735, kBarPages = 2, kBarHeight = 110;
    static constexpr int kRequestList = 63000, kRequestEquip = 63001;
    static constexpr int kChangePrice = 50;
    static constexpr int kShortOfDiamonds = 5;

    // The category tabs in bar order.
    static const std::vector<int>& categoryOrder();
    // The message of a refused 63001 (codes other than 5).
    static std::string refusalText(int code);

    static TitleLayer* createWithId(int clubId);
    bool initWithId(int clubId);
    ~TitleLayer() override;
    const char* describe() const override { return "TitleLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView*) override {}

    void getTitleList();
    void sortTitleList();
    void doEquipTitle(int cardTag, TitleInfo info, int equip) override;
    void doEquipTitleOK();
    void closeDialog(int button, int tag) override;
    void doMenu(engine::RefCounted* sender);

    int getCategory() const { return iCategory; }
    int getChangeNum() const { return iChangeNum; }
    int getBarPage() const { return iBarPage; }
    // The listed title ids in display order.
    std::vector<int> shownIds() const;
    engine::Node* listContent() const;

private:
    void chooseCategory(int category);
    void buildCards(bool force);
    void updatePageLabel();
    void moveBar(int page);
    void updateArrows();
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    engine::Node* bar() const;
    engine::Vec2 onBackground(const engine::Vec2& point) const;

    GameApp* pApp = nullptr;
    int iClubId = -1;
    int iMode = 1;
    int iCategory = 0;
    std::unique_ptr<MSG_GETMYTITLE_LIST> m_reply;
    int iChangeNum = -1;
    std::vector<int> m_titles;  // title ids, in table order of their filling
    std::vector<int> m_order;   // indices into m_titles, in display order
    int iBuiltPage = -1;
    int iBarPage = 0;
    int iEquip = 0;
    TitleInfo m_chosen;
    bool bError = false;
    engine::Vec2 ptBarOffsetBegan;
};
