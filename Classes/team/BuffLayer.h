#pragma once

#include <memory>
#include <string>
#include <vector>

#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"
#include "team/BuffPanelOwner.h"

namespace engine {
class Value;
}
struct MSG_BUFFTEAM_LIST;
struct MSG_BUFFTEAM_ITEM;
struct MSG_BUFFPLAYER_ITEM;
class GameApp;

// Team training. The statics hold the shared rules over the three training
// tables and the club's training list; the look-ups the card formulas share
// live in TeamTrainingLookups, and the ones below that carry the same words
// answer as those do. Every rule reads the cached tables and sends nothing.
// "The own list" is GameApp's cached training list.
//
// The layer is the team-training tab of the club profile: every training
// team as a button with its level badge, page by page (limited-edition and
// the first six legend teams, further legend teams nine a page, the
// regular-season teams nine a page, and last the club's completion rate).
// For the own club it marks the teams where training or an advance is
// possible and offers the three-a-side camp; another club's tab is read-only.
// A tapped team opens BuffTeamUpLayer over the tab.
class BuffLayer : public engine::Layer, public MyScrollTool, public BuffPanelOwner {
public:
    // Wildcard material models: one per team below 2000, one shared by the
    // legend teams above 2000.
    static constexpr int kWildcardBase = 11000;
    static constexpr int kLegendWildcard = 13000;

    static constexpr int kModeOwn = 1, kModeOther = 2;
    static constexpr int kTagMenu = 1005;
    static constexpr int kTagCamp = 1001;
    // In the list's content: the rate page's background, its radial bar (on
    // the background) and the completed badge; the holder of the arrow hints,
    // whose children are tagged by team id so they never meet the rate
    // page's tags; a team's button is kTagTeam + team id.
    static constexpr int kTagRateBg = 2000, kTagRateBar = 2001, kTagRateDone = 2002;
    static constexpr int kTagArrows = 3000;
    static constexpr int kTagTeam = 10000;
    static constexpr int kTagPanel = 9999;
    static constexpr int kTagScroll = 3001;
    static constexpr int kPageWidth = 934, kViewHeight = 495;
    static constexpr int kTeamsPerPage = 9, kFirstPageLegends = 6;
    static constexpr int kRequestCards = 20000, kRequestTeams = 54000;
    static constexpr int kCampScreen = 1024;
    // The rate effect: fast above this rate, slow at or below it.
    static constexpr float kFastSweepAbove = 25;
    static constexpr float kFastSweep = 0.03f, kSlowSweep = 0.06f;
    static constexpr float kRateRadius = 143;

    // clubId -1: the own club (mode 1), else another club (mode 2). A team id
    // of 1 or more opens that team's panel once the pages are built, with
    // modelId preselected there. `overlay`: the container lies over another
    // screen rather than being a scene of its own.
    static BuffLayer* createWithId(int clubId, int teamId, int modelId, bool overlay);
    bool initWithId(int clubId, int teamId, int modelId, bool overlay);
    ~BuffLayer() override;
    const char* describe() const override { return "BuffLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // Loads the list, or builds the pages when it is cached.
    void getBuffList();
    void getCardList();
    void showBuffList();
    void showRateBar();
    void showRateEff(float dt);
    // Rebuilds one team's button for a new level (the panel calls it).
    void changeTeamLvl(int teamId, int newLevel) override;
    void doTouchSprite(engine::Node* cell) override;
    void doMenu(engine::RefCounted* sender);

    // The list the tab shows: GameApp's for the own club, its own for another.
    const MSG_BUFFTEAM_LIST* shownList() const override;
    int getMode() const { return iMode; }
    int getClubId() const { return iClubId; }
    float getRate() const { return fRate; }
    // The rate effect's interval while it is scheduled, 0 when it is not.
    float effectInterval() const { return fEffectInterval; }
    // A group's display order as 1-based group keys.
    const std::vector<int>& groupOrder(const std::string& group) const;

    // The level cap of a player while his team stands at that level; 0 above
    // the top team level.
    static int getPlayerLvlLimit(int teamLevel, int addType);
    // The top training level of a player of that bonus type.
    static int getPlayerMaxLvl(int addType);
    // The percentage a team at that level gives to the teams naming it as
    // related (the level capped at the top team level).
    static int getRelateAddByTeamLvl(int teamLevel);
    // The player's stage, which chooses the colour his material must have.
    static int getTeamLvlByPlayerLvl(int playerLevel, int addType, int teamLevel);
    // 0 not yet, 1 the team may advance, 2 the top level is reached. A level
    // count of 0 or less means the top team level. Reads the own list.
    static int getTeamIsCanUp(int teamId, int teamLevel, int levelCount, int addType);
    // The own cards that may be fed to that player now; a negative player
    // level is taken from the own list.
    static int getCanUpPlayerNum(int teamId, int teamLevel, int modelId, int playerLevel, int addType);
    // The finished flag of the team in the given list; 0 without a list or entry.
    static int getTeamFinishByID(int teamId, const MSG_BUFFTEAM_LIST* list);
    // The first entry of a team in a training list, and the first entry of a
    // member in a team; null without a list (team) or entry.
    static const MSG_BUFFTEAM_ITEM* findTeam(const MSG_BUFFTEAM_LIST* list, int teamId);
    static const MSG_BUFFPLAYER_ITEM* findMember(const MSG_BUFFTEAM_ITEM* team, int modelId);
    // The training level a card's training percentage stands for.
    static int getMyBuffPlayerLevelByAdd(int bonus, int teamId);
    // The club's completion rate in percent over every team of the design;
    // 100 or more: every player of every team at the top level.
    static float getFinishRate(const MSG_BUFFTEAM_LIST* list);

    // The wildcard model of a team, 0 when it has none (team 2000).
    static int wildcardModelOf(int teamId);
    // The design group of a team id: "team3" below 1000, "team1" to 1999, "team2" from 2000.
    static const char* groupOf(int teamId);
    // The first team entry of that id in its design group, or null.
    static const engine::Value* teamEntryOf(int teamId);
    // The bonus type of a team entry: which "addinfo%d" and "needlv%d"
    // fields apply to it; 3 when the entry names none.
    static int addTypeOf(const engine::Value& teamEntry);
    // The number of teams in a design group.
    static int groupSize(const std::string& group);
    // Whether the own club may train or advance that team now.
    static bool getArrShow(int teamId, int teamLevel);

private:
    void markTables();
    void sortGroups();
    void layoutPages();
    void createTeamBtn(int teamId, int level, const engine::Vec2& at);
    void placeTeam(const std::string& group, int key, const engine::Vec2& at);
    void addArrow(int teamId);
    void addDots();
    void openGivenTeam();
    void scheduleEffect();
    void stopEffect();
    bool onLastPage() const { return iCurPage == iPageNum - 1; }
    engine::Node* content() const;

    GameApp* pApp = nullptr;
    int iClubId = -1;
    int iMode = kModeOwn;
    int iTeamId = 0;
    int iModelId = 0;
    bool bOverlay = false;
    std::unique_ptr<MSG_BUFFTEAM_LIST> m_otherList;  // another club's list only
    float fRate = 0;
    bool bRecompute = true;
    float fTargetAngle = 0;
    float fAngle = 0;
    int iHold = 0;
    float fEffectInterval = 0;
    std::vector<int> m_order[3];  // "team1", "team2", "team3"
};
