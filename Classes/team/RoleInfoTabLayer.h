#pragma once

#include <cstdint>
#include <functional>

#include "node/Layer.h"

namespace engine {
class Scene;
}

// The club profile's frame: the panel, the close button, the tabs "球队"
// (club information), "荣誉" (honours), "称号" (titles) and "成就"
// (achievements), and the team-training page, which has no tab and is
// reached through sceneShowBuff. It shows the own club as a scene of its
// own, or another club (of this server or of another one) as an overlay the
// caller adds. The pages are separate layers built anew on every tab switch
// from the page table, which each page's screen fills at start-up.
class RoleInfoTabLayer : public engine::Layer {
public:
    static constexpr int kTagLayer = 10000;  // the frame in its scene
    static constexpr int kTagPage = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagBadge = 123456789;
    static constexpr int kTabClub = 0;
    static constexpr int kTabHonours = 1;
    static constexpr int kTabTitles = 2;
    static constexpr int kTabAchievements = 3;
    static constexpr int kPageTraining = 4;
    static constexpr int kTabs = 4;
    static constexpr int kPages = 5;
    static constexpr int kOwnClub = -1;
    // The guide's step during which the frame's buttons do nothing.
    static constexpr int kGuideLockedStep = 3;
    // GameApp::getInt: the achievement rewards waiting (the badge).
    static constexpr int kRewardsWaiting = 5;

    // What a page is made for.
    struct PageArgs {
        bool own = true;
        int clubId = kOwnClub;  // kOwnClub for the own club, else the club's id as the server sends it
        bool otherServer = false;
        int teamId = 0;   // the team-training page: the team to open (0 none)
        int modelId = 0;  // and the player to preselect (0 none)
        bool asOverlay = false;
    };
    using PageFactory = std::function<engine::Layer*(const PageArgs& args)>;
    // The page of a tab (0-3) or the team-training page (4); a page without
    // a factory stays empty (logged).
    static void setPage(int page, PageFactory factory);

    static engine::Scene* scene();
    static engine::Scene* sceneWithTab(int tab);
    static engine::Scene* sceneShowBuff(int teamId, int modelId);
    // Overlays. The script form: an id of 1 or more is that club, below 1
    // the own club on tab -id.
    static RoleInfoTabLayer* createWithOther(int id);
    static RoleInfoTabLayer* createWithLuaGate(int id);
    // Another club of this server by the server's own (unsigned) id.
    static RoleInfoTabLayer* createWithClub(uint32_t clubId);

    bool init(bool own, int clubId, bool otherServer, bool asOverlay, int firstTab);
    const char* describe() const override { return "RoleInfoTabLayer"; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);

    int currentTab() const { return iCurTab; }
    bool ownClub() const { return own; }

    bool own = true;
    int clubId = kOwnClub;
    bool otherServer = false;
    bool asOverlay = false;
    int firstTab = 0;
    int trainingTeam = 0;
    int trainingModel = 0;
    int guideFlag = 0;

private:
    static RoleInfoTabLayer* make(bool own, int clubId, bool otherServer, bool asOverlay, int firstTab);
    static engine::Scene* sceneOf(RoleInfoTabLayer* frame);
    int tabCount() const { return otherServer ? 1 : kTabs; }

    int iCurTab = -1;
};
