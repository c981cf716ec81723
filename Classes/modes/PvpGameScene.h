#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modes/ModePollingUi.h"
#include "net/records/ModeRecords.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/DialogListener.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class Scene;
class TextLabel;
}
struct MSG_HEAD;

// The ranked ladder: the club's own entry and the clubs around it, each
// with a reward box. A won challenge (43001) takes the rival's place and
// box; boxes are claimed (43002) once their countdown has run out, a few a
// day; challenges cool down longer the more were made today. Page 0 is the
// history of the last matches (43003), each replayable (43004).
class PvpGameScene : public engine::Layer, public MyScrollTool, public CCDialogDelegate {
public:
    static constexpr int kPages = 3;
    static constexpr int kPageHistory = 0;
    static constexpr int kPageLadder = 1;
    static constexpr int kTilesPerPage = 4;
    static constexpr int kHistoryRows = 8;

    static constexpr int kRequestLadder = 43000;
    static constexpr int kRequestChallenge = 43001;
    static constexpr int kRequestClaim = 43002;
    static constexpr int kRequestHistory = 43003;
    static constexpr int kRequestReplay = 43004;
    static constexpr int kRequestGuide = 12006;

    // Tags of the screen.
    static constexpr int kTagMenu = 1005;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagChallenge = 1001;
    static constexpr int kTagPager = 3001;
    static constexpr int kTagChallengeBackdrop = 3002;
    static constexpr int kTagCooldown = 1007;
    static constexpr int kTagClaimsLeft = 1009;
    // On a tile, and the tiles and history in the pager.
    static constexpr int kTagMarker = 1003;
    static constexpr int kTagCountdown = 1006;
    static constexpr int kTagClaim = 1008;
    static constexpr int kTagClaimable = 1010;
    static constexpr int kTagFirstTile = 10000;
    static constexpr int kTagLogoBase = 10000;  // + club id, where it fits
    static constexpr int kTagHistoryLayer = 30000;
    static constexpr int kTagFirstReplay = 2000;

    static constexpr int kRefreshSeconds = 10;
    static constexpr int kGuideStep = 7;
    static constexpr int kGuideLevel = 20;
    static constexpr int kClaimsPerDay = 10;

    // Seconds of cooldown after a successful challenge, by today's count of
    // challenges with this one.
    static int cooldownAfter(int challengesToday);
    // "%02d:%02d:%02d", hours not wrapped.
    static std::string getTimeBySec(int seconds);

    static engine::Scene* scene();
    static PvpGameScene* create();
    bool init() override;
    const char* describe() const override { return "PvpGameScene"; }
    ~PvpGameScene() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    void doTouchSprite(engine::Node* tile) override;
    void chgScrollPoint() override;
    void closeDialog(int value, int tag) override;

    // What a closed dialog does next: fetch the ladder again, or go home
    // for a fresh role record.
    enum class ErrorReaction { RefreshLadder, DropRoleRecord };

    // What tests read beside the dump and the requests.
    int selectedTile() const { return iSelected; }
    // The club's own rank in the last ladder reply (0 before one).
    uint32_t ownRank() const { return ladder && !tileEntries.empty() ? ladder->arrItem[tileEntries[0]].iRank : 0; }

private:
    void buildScreen();
    engine::Node* container() const;
    engine::Node* tile(int number) const;
    void send(std::unique_ptr<CCMutableData> request);
    void getPvpInfo(float dt = 0);
    void getGameList();
    void getReward();
    void getHistory();
    void getVideo(uint32_t recordId);
    void initPvpTeam();
    void initHisInfo();
    void showBoxState(engine::Node* tileNode, int number, const MSG_PVP_ITEM& entry);
    void updateCd(float dt);
    void setClaimsLeft();
    void setCooldownLabel();
    void guideCheck();
    void doMenu(engine::RefCounted* sender);
    void goHome();
    void applyErrorReaction();
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void onLadder(std::unique_ptr<MSG_HEAD> reply);
    void onChallenge(std::unique_ptr<MSG_HEAD> reply);
    void onClaim(std::unique_ptr<MSG_HEAD> reply);
    void onReplay(std::unique_ptr<MSG_HEAD> reply);

    bool bStartGame = false;
    ErrorReaction reaction = ErrorReaction::RefreshLadder;
    std::unique_ptr<MSG_PVP_LIST> ladder;
    std::unique_ptr<MSG_PVP_HISTORY_LIST> history;
    // Tile j shows ladder entry tileEntries[j]: the entries of rank 0 have no tile.
    std::vector<size_t> tileEntries;
    int iSelected = 1;
    int iLastFetch = 0;
    int iPrevPage = kPageLadder;
    bool bChallengePending = false;
    bool bHistoryPending = false;
    engine::TextLabel* claimsLabel = nullptr;    // not owned
    engine::TextLabel* cooldownLabel = nullptr;  // not owned
    DialogListener errorListener{[this](int) { applyErrorReaction(); }};
    ModePollingUi pollingUi{bChallengePending, errorListener, [this] { reaction = ErrorReaction::DropRoleRecord; }};
};
