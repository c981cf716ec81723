#pragma once

#include <memory>
#include <string>

#include "base/Types.h"
#include "node/ColorLayer.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_CAREERPLAYER_INFO;
class GameApp;
class PlayerCardDetailOwner;

// One card shown large with everything the game knows about it: a player's
// attributes with their bonuses, strengthen count, salary, skills and tags;
// a trainer's tactics and their effects per position; the career player's
// figure, badge and free points. It opens alone (scripts) or embedded in the
// card detail screen, which adds the action menu.
//
// Touches: the plain layout turns the card to its back, the framed layouts
// unfold their side panels (a trainer's tactics panel), a drag beyond 50 px
// moves to the neighbouring lineup card, anything else closes. The panel
// keeps its own copies of the card and the career record, so a list that
// changes while it shows never changes it.
class PlayerCardDetailLayer : public engine::ColorLayer {
public:
    // Child tags.
    static constexpr int kTagCard = 1000;
    static constexpr int kTagCardBack = 1001;
    static constexpr int kTagLearnedGroup = 7002;
    static constexpr int kTagContainer = 7000;
    static constexpr int kTagAttrPanel = 7006;
    static constexpr int kTagTactics = 7007;
    static constexpr int kTagLeftPanel = 7008;
    static constexpr int kTagRightPanel = 7009;
    static constexpr int kTagStatsMenu = 9000;
    static constexpr int kTagStatsButton = 9001;
    // The panel's own tag while it shows a lineup card: this plus its place.
    static constexpr int kTagLineupBase = 8000;
    // The turning card's sequence.
    static constexpr int kTagTurnAction = 2000;

    static constexpr float kContainerWidth = 307;
    static constexpr float kContainerHeight = 459;
    static constexpr float kSwipeTravel = 50;
    static constexpr int kLineupPlaces = 10;
    // Lineup positions in the order a swipe walks them.
    static const int kSwipeOrder[kLineupPlaces];

    static PlayerCardDetailLayer* createWithCardNew(const MSG_CARDINFO_RESPONSE* card, bool swipeAllowed, int unused,
                                                    bool inLineup, int titleId, int trainerModel,
                                                    int trainerStrength, int bonusMode);
    static PlayerCardDetailLayer* createWithCareerMsg(const MSG_CARDINFO_RESPONSE* card,
                                                      const MSG_CAREERPLAYER_INFO* career, bool swipeAllowed,
                                                      int unused, bool inLineup, int titleId, int trainerModel,
                                                      int trainerStrength, int bonusMode);
    static PlayerCardDetailLayer* createWithCard(const MSG_CARDINFO_RESPONSE* card, bool swipeAllowed, int flag);
    static PlayerCardDetailLayer* createWithCareer(const MSG_CARDINFO_RESPONSE* card,
                                                   const MSG_CAREERPLAYER_INFO* career);
    static PlayerCardDetailLayer* createWithCardFromList(const MSG_CARDINFO_RESPONSE* card);

    // Script creators: a temporary card (and career record) made of loose values.
    static PlayerCardDetailLayer* createByLua(int modelId, int n);
    static PlayerCardDetailLayer* createWithParaByLua(const int (&values)[22]);
    static PlayerCardDetailLayer* createCareerWithParaByLua(const int (&values)[22], int freeAtt, int freeDef,
                                                            int freeAss, const std::string& name,
                                                            const std::string& number);
    static PlayerCardDetailLayer* createWithMsgByLua(const MSG_CARDINFO_RESPONSE* card, int n);

    PlayerCardDetailLayer();
    ~PlayerCardDetailLayer() override;
    const char* describe() const override { return "PlayerCardDetailLayer"; }

    bool initWithCard(const MSG_CARDINFO_RESPONSE* card);
    bool initWithCardNew(const MSG_CARDINFO_RESPONSE* card, const MSG_CAREERPLAYER_INFO* career, bool swipeAllowed,
                         bool inLineup);
    bool initWithCareer(const MSG_CARDINFO_RESPONSE* card, const MSG_CAREERPLAYER_INFO* career);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Turns the card (plain layout) or unfolds / folds the panels (framed
    // layouts); the new state.
    int doTurn();
    // The national statistics of a career card (button 9001).
    void doStats(engine::RefCounted* sender);

    // The embedding screen: set by it right after creation; not owned.
    void setEmbedded(bool flag, PlayerCardDetailOwner* owner);
    bool isEmbedded() const { return embedded; }
    bool isNewLayout() const { return newLayout; }
    int getTurnState() const { return turnState; }
    int getPanelState() const { return panelState; }
    bool isMoving() const { return moving; }
    int getLineupIndex() const { return lineupIndex; }
    const int* getLineupSlots() const { return lineupSlots; }
    const MSG_CARDINFO_RESPONSE* getCard() const { return cardCopy.get(); }

    int titleId = -1;
    int trainerModel = -1;
    int trainerStrength = -1;
    int bonusMode = -1;

private:
    void initLineup();
    void addPlayerPanels(engine::Node* container, const engine::Vec2& cardAt, bool career);
    void addAttributeRows(engine::Node* left, bool career);
    void addSkills(engine::Node* left, bool career);
    void showAttrInfoRight(engine::Node* right);
    bool initTrainerLayout(const MSG_CARDINFO_RESPONSE* card);
    engine::Node* tacticRow(const struct TacticsInfo& tactic, int level);
    void popCard(engine::Node* card, float peak, float rest);
    void foldSidePanels(bool open, float delay);
    void turnPlain();
    void turnTrainer(bool open);
    void chgOrder(engine::Node* face, engine::Node* other, int state);
    void swipe(float dx);
    void removelayer();
    void close();
    bool isTeamWildcard() const;

    std::unique_ptr<MSG_CARDINFO_RESPONSE> cardCopy;
    std::unique_ptr<MSG_CAREERPLAYER_INFO> careerCopy;
    GameApp* app = nullptr;
    PlayerCardDetailOwner* owner = nullptr;
    bool embedded = false;
    bool newLayout = false;
    bool trainerLayout = false;
    bool swipeAllowed = false;
    bool inLineup = false;
    int lineupSlots[kLineupPlaces];
    int lineupIndex = -1;
    int turnState = 0;
    int panelState = 0;
    bool moving = false;
    engine::Vec2 touchStart;
};
