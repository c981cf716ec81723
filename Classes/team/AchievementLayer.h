#pragma once

#include <memory>
#include <vector>

#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_ACTIVITY_INFO;
struct MSG_HEAD;
class GameApp;

// The achievements tab "成就" of the club profile: one category of the
// achievement table at a time, row by row, with its requirement, reward and
// state; the own club claims a reached reward with "领取" (52001). The
// category tabs carry the number of rewards waiting.
class AchievementLayer : public engine::Layer, public MyScrollTool, public CCDialogDelegate {
public:
    static constexpr int kTagBackground = 8000;
    static constexpr int kTagMenu = 7000, kTagLeft = 2001, kTagRight = 2002, kTagLight = 2003;
    static constexpr int kTagBar = 3001, kTagContent = 3000, kTagList = 3002;
    static constexpr int kTagCategory = 9000, kTagMark = 2004, kTagBadge = 5000;
    static constexpr int kTagRowMenu = 3003;
    static constexpr int kTagClaim = 9002;
    // The container's badge of waiting rewards.
    static constexpr int kTagContainerBadge = 123456789;
    static constexpr int kCategories = 7;
    static constexpr int kRowHeight = 100, kListWidth = 855, kListHeight = 337;
    static constexpr int kBarPage = 680, kBarHeight = 110;
    static constexpr int kRequestList = 52000, kRequestClaim = 52001;
    // Category 1 goes on in item 7 from this row.
    static constexpr int kFirstRowInItem7 = 10;
    static constexpr int kContinuedItem = 7;
    // The one achievement whose refusal 2 means a bad code.
    static constexpr int kCodeAchievement = 35;

    // Where row r of category c reads its bits: the item and the bit.
    static void bitOf(int category, int row, int& item, int& bit);

    static AchievementLayer* createWithId(int clubId);
    bool initWithId(int clubId);
    ~AchievementLayer() override;
    const char* describe() const override { return "AchievementLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    void getAchievementList();
    void sendGet(int id);
    void doGet(int id);
    void createAchievement(int category);
    void activityNumRemind();
    void doMenu(engine::RefCounted* sender);

    int getCategory() const { return iCategory; }
    // The rows of a category that would show "领取" now.
    int claimableRows(int category) const;
    engine::ScrollView* list() const;

private:
    bool reached(int category, int row) const;
    bool claimed(int category, int row) const;
    void doClaim(engine::RefCounted* sender);
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void chooseTab(int tab);

    GameApp* pApp = nullptr;
    int iClubId = -1;
    int iMode = 1;
    std::unique_ptr<MSG_ACTIVITY_INFO> m_reply;
    int iTab = 0;
    int iCategory = 1;
    int iFirstClaimable = -1;
    int iClaimId = 0;
    int iClaimRow = -1;
    float fSavedOffset = 0;
};
