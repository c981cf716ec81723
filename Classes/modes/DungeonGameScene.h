#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modes/ModePollingUi.h"
#include "net/records/ModeRecords.h"
#include "node/Layer.h"
#include "platform/Value.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/DialogListener.h"
#include "public/toolkit/MyScrollTool.h"

namespace engine {
class Scene;
}
struct MSG_HEAD;

// The daily dungeon: four levels on four pages, each with a daily allowance
// of challenges, an energy cost and drops that change by the day in a cycle
// of four kinds (gold boxes, player cards, trainers, wildcard fragments).
// The levels come from "Dungeon.plist"; the challenges left and today's
// player cards from the server (45000); a challenge (45001) is a match the
// server plays and the intro replays.
class DungeonGameScene : public engine::Layer, public MyScrollTool, public CCDialogDelegate {
public:
    static constexpr int kLevels = 4;
    static constexpr int kDropSlots = 10;
    static constexpr int kVisibleDrops = 5;

    static constexpr int kRequestInfo = 45000;
    static constexpr int kRequestMatch = 45001;
    static constexpr int kRequestRefill = 50004;

    // Today's kinds, by the role record's dungeon day modulo 4.
    enum Kind { kGoldBoxes = 0, kPlayerCards = 1, kTrainers = 2, kFragments = 3 };

    // Tags of the screen.
    static constexpr int kTagMenu = 1040;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagChallenge = 1001;
    static constexpr int kTagChallengeBackdrop = 3001;
    static constexpr int kTagPager = 1008;
    // In the page container, by level L (1-4).
    static constexpr int kTagRemain = 2109;     // + L
    static constexpr int kTagAllowance = 2169;  // + L
    static constexpr int kTagDropList = 2299;   // + L
    static constexpr int kTagRightArrow = 1019;  // + L
    static constexpr int kTagLeftArrow = 1029;   // + L
    static constexpr int kTagArrowMenu = 1039;   // + L
    // In a drop list, and on an arrow.
    static constexpr int kTagSlot = 2310;    // + i
    static constexpr int kTagCard = 2400;    // + j
    static constexpr int kTagHighlight = 123;
    static constexpr const char* kRemindKey = "DUNGEON_REMIND";
    static constexpr int kRemindVisits = 3;

    static engine::Scene* scene();
    static DungeonGameScene* create();
    bool init() override;
    const char* describe() const override { return "DungeonGameScene"; }
    ~DungeonGameScene() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    // CCDialogDelegate: the energy refill dialog's diamond refill.
    void closeDialog(int value, int tag) override;

    // Today's kind (0-3) and the ids of a "Dungeon.plist" list text: every
    // id is followed by a comma, and one without is not taken.
    static int kindOfDay(int dungeonDay);
    static std::vector<int> listedIds(const std::string& text);

    // What a closed error message does next.
    enum class ErrorReaction { None, DropRoleRecord };

    // What tests read beside the dump and the requests.
    ErrorReaction errorReaction() const { return reaction; }
    // Challenges left today at a level (1-4) by the last reply; -1 before one.
    int challengesLeft(int level) const {
        if (!pDungeonInfo || level < 1 || static_cast<size_t>(level) > pDungeonInfo->arrItem.size()) return -1;
        return pDungeonInfo->arrItem[static_cast<size_t>(level - 1)].bRemain;
    }
    bool dropMoved(int page) const { return page >= 0 && page < kLevels && bDropMoved[static_cast<size_t>(page)]; }

private:
    void buildScreen();
    void buildLevel(engine::Node* content, int level);
    engine::Node* container() const;
    engine::Node* dropContent(int level) const;
    const engine::Value& levelTable(int level) const;
    void getShowDungeon();
    void getGameList();
    void getDropList(const engine::Value& table, engine::Node* slot, int index);
    void getPlayerCard(engine::Node* slot, int modelId, int index, bool tappable);
    void drawPlayerCards(int level);
    void updateEnergy(float dt);
    void openRefill();
    void startRefill();
    void moveDrops(int page, bool toSecondHalf);
    void doMenu(engine::RefCounted* sender);
    void doShow(engine::RefCounted* sender);
    void goHome();
    // A message whose OK applies `next`.
    void refuse(ErrorReaction next, const std::string& text);
    void applyErrorReaction();
    void onInfo(std::unique_ptr<MSG_HEAD> reply);
    void onMatch(std::unique_ptr<MSG_HEAD> reply);
    void onRefill(std::unique_ptr<MSG_HEAD> reply);

    std::unique_ptr<MSG_DUNGEON_RESPONSE> pDungeonInfo;
    engine::Value pDungeonPlist;
    bool bGameRequest = false;
    bool bStartGame = false;
    ErrorReaction reaction = ErrorReaction::None;
    std::array<bool, kLevels> bDropMoved{};
    DialogListener errorListener{[this](int) { applyErrorReaction(); }};
    ModePollingUi pollingUi{bGameRequest, errorListener, [this] { reaction = ErrorReaction::DropRoleRecord; }};
};
