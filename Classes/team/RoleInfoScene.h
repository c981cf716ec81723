#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;
struct MSG_CAREERPLAYER_INFO;
struct MSG_HEAD;
struct MSG_ROLEINFO_RESPONSE;
struct MSG_ROLEINFOWITHCARD_RESPONSE;

// The club profile's page "球队": one club's logo, name, title, level and
// experience, the strength and salary of its line-up and a paged strip of
// the line-up's cards; for the own club also the energy bar (refreshed every
// 20 s and on the return from the background) and the balances. The own
// club's records are GameApp's; another club's come from 11002 (this
// server) or 46007 (another server, through the cross-server gate) and are
// the page's.
class RoleInfoScene : public engine::Layer, public MyScrollTool {
public:
    static constexpr int kModeOwn = 1;
    static constexpr int kModeOther = 2;
    static constexpr int kRequestRole = 11002;
    static constexpr int kRequestRemote = 46007;
    static constexpr int kRequestCareer = 20018;
    static constexpr int kRequestLineList = 11001;
    static constexpr int kTagCaption = 2001;
    static constexpr int kTagStrength = 2004;
    static constexpr int kTagName = 2006;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagCareerButton = 3001;  // inside the menu
    static constexpr int kTagMenu = 9999;
    static constexpr int kTagCard = 10000;
    static constexpr int kTagExpText = 2010;
    static constexpr int kTagExpBar = 2011;
    static constexpr int kPageWidth = 792;
    static constexpr int kCardsPerPage = 7;
    static constexpr int kMostEntries = 10;
    static constexpr float kEnergySeconds = 20;
    static constexpr int kZCareerProfile = 6;
    static constexpr int kZDetail = 2;

    // The career profile of another club's career player ("生涯球员"); the
    // career screens fill it in. Unset: the button only logs.
    using CareerProfile = std::function<engine::Node*(int clubId)>;
    static void setCareerProfile(CareerProfile factory);

    static RoleInfoScene* createWithSelf();
    static RoleInfoScene* createWithId(int clubId);
    static RoleInfoScene* createWithIdToGate(int clubId);
    bool init(int mode, int clubId, bool otherServer);
    ~RoleInfoScene() override;
    const char* describe() const override { return "RoleInfoScene"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void doTouchSprite(engine::Node* cell) override;

    void getRoleInfo(int clubId);
    void getCareerPlayerInfo();
    void getCardList();
    void showLineup();
    void showRoleInfo();
    void updateEnergy(float dt = 0);
    void doMenu(engine::RefCounted* sender);

    // The experience text and bar percentage a club shows.
    struct Experience {
        int shown = 0;
        int span = 0;
        float percent = 0;
    };
    static Experience experienceOf(int level, uint32_t total, bool otherServer);
    // The list indices of the strip, in screen order (1, 2, 5, 4, 3, 6-10).
    static std::vector<int> entriesOf(const MSG_CARDINFO_LIST& list);

    int profileMode = kModeOwn;
    int clubId = 0;
    bool otherServer = false;
    bool shown = false;

private:
    const MSG_ROLEINFO_RESPONSE* role() const;
    const MSG_CARDINFO_LIST* strip() const;
    const MSG_CAREERPLAYER_INFO* career() const;
    void handleReply(std::unique_ptr<MSG_HEAD> reply);
    void show();
    void addWait();

    std::unique_ptr<MSG_ROLEINFOWITHCARD_RESPONSE> m_other;
    std::unique_ptr<MSG_CAREERPLAYER_INFO> m_career;
    std::vector<int> m_entries;
    std::vector<engine::Node*> m_views;  // by entry; children of the strip, not owned
    bool entered = false;
};
