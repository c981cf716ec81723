#pragma once

#include <memory>

#include "modes/CCLegbuyDelegate.h"
#include "net/records/ModeRecords.h"
#include "node/Layer.h"
#include "platform/Value.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class Scene;
class TextLabel;
}
struct MSG_HEAD;
class LegTapArea;
class MyMenuItem;

// The league: the server runs seasons of 14 rounds in four tiers; the screen
// shows what it is told (status, the group's ranking, the round's results,
// the club's history), signs the club up for the next season, claims the
// last season's prestige and spends prestige on items. Four pages in a
// pager and the history panel sliding in over them.
class LegGameScene : public engine::Layer, public MyScrollTool, public CCDialogDelegate, public CCLegbuyDelegate {
public:
    static constexpr int kPages = 4;
    static constexpr int kPageStatus = 0;
    static constexpr int kPageRank = 1;
    static constexpr int kPageResults = 2;
    static constexpr int kPageExchange = 3;

    static constexpr int kRequestInfo = 44000;
    static constexpr int kRequestSignUp = 44001;
    static constexpr int kRequestReward = 44002;
    static constexpr int kRequestRank = 44003;
    static constexpr int kRequestResults = 44004;
    static constexpr int kRequestHistory = 44005;
    static constexpr int kRequestReplay = 44006;
    static constexpr int kRequestBuy = 44007;
    static constexpr int kRequestGuide = 12006;

    // Tags of the screen.
    static constexpr int kTagMenu = 1005;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagRight = 1001;
    static constexpr int kTagRightBackdrop = 3001;
    static constexpr int kTagTitle = 3002;
    static constexpr int kTagHistory = 3003;
    static constexpr int kTagSeason = 3004;
    static constexpr int kTagTopBar = 6000;
    static constexpr int kTagScroll = 3000;
    // Container children: a page each.
    static constexpr int kTagPageFirst = 4000;
    static constexpr int kTagExchangeMenu = 4004;
    // On the status page.
    static constexpr int kTagStatusMenu = 2000;
    static constexpr int kTagSignUp = 2001;
    static constexpr int kTagClaim = 2003;
    static constexpr int kTagExchangeFirst = 5000;
    static constexpr int kExchangeSlots = 10;

    // The guide step the league's lesson runs at, and the level it needs.
    static constexpr int kGuideStep = 8;
    static constexpr int kGuideLevel = 25;
    static constexpr int kLastRound = 14;

    static engine::Scene* scene();
    static LegGameScene* create();
    bool init() override;
    const char* describe() const override { return "LegGameScene"; }
    ~LegGameScene() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    // MyScrollTool.
    void chgScrollPoint() override;
    void doTouchSprite(engine::Node*) override {}
    // CCDialogDelegate: the quantity dialog's confirmed count (source 400).
    void closeDialog(int value, int tag) override;
    // CCLegbuyDelegate: 44007 for the exchange entry last chosen.
    void delegateDoBuy(int count) override;

    // What tests read beside the dump and the requests.
    const MSG_LEGGAME_RESPONSE* legInfo() const { return pLegInfo.get(); }
    bool historyShown() const { return bShowHis; }

private:
    void buildScreen();
    engine::Node* container() const;
    engine::Node* page(int index) const;
    bool send(int id, std::unique_ptr<CCMutableData> request);
    bool sendPlain(int id);

    void getLegInfo();
    void doSignUp();
    void doGetReward();
    void doHis(uint32_t matchId);
    void getRankInfo();
    void getResultInfo();
    void getHis();
    void doBuy(int index, int count);

    void initLeg();
    void initRank();
    void initGameInfo();
    void initHis();
    void initStore();
    void chgTopInfo();
    void setTitle(const char* text);
    void showRightBtn(const char* text);
    void unShowRightBtn();
    void openHistory();
    void closeHistory();
    void historyOpened();
    void historyClosed();
    void refresh();
    void doMenu(engine::RefCounted* sender);
    void tapOn(LegTapArea& area);
    // The club's own name, drawn in its own colour wherever it shows.
    bool isOwnName(const std::string& name) const;

    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void onSignUp(std::unique_ptr<MSG_HEAD> reply);
    void onReward(std::unique_ptr<MSG_HEAD> reply);
    void onReplay(std::unique_ptr<MSG_HEAD> reply);
    void onBuy(std::unique_ptr<MSG_HEAD> reply);
    void onGuide(std::unique_ptr<MSG_HEAD> reply);

    bool bStartGame = false;
    bool bShowHis = false;
    int iBuyIndex = 0;
    std::unique_ptr<MSG_LEGGAME_RESPONSE> pLegInfo;
    std::unique_ptr<MSG_LEGRANK_LIST> pRankList;
    std::unique_ptr<MSG_LEGRESULT_INFO> pResultInfo;
    std::unique_ptr<MSG_LEGHIS_LIST> pHisList;
    engine::Value exchangeList;  // the "prestige" entries of "LegExchange.plist"
    engine::TextLabel* titleLabel = nullptr;   // not owned
    engine::TextLabel* seasonLabel = nullptr;  // not owned
    MyMenuItem* rightButton = nullptr;         // not owned
    engine::Node* rightBackdrop = nullptr;     // not owned
};
