#pragma once

#include "game/replay/TurnInfo.h"
#include "node/ColorLayer.h"

class GameClass;
class PlayerSprite;

// The substitution overlay: who goes off and who comes on for each team,
// over a black veil that blocks every touch for its 3.5 s; the replay waits
// until it closes.
class TurnLayer : public engine::ColorLayer {
public:
    static constexpr float kShowTurnAt = 1;
    static constexpr float kShowFontAfter = 0.5f;
    static constexpr float kPlayAfter = 2;
    static constexpr int kTagFirstCards = 2000;
    static constexpr int kTagSecondCards = 1000;
    static constexpr int kTagName = 1;
    static constexpr int kTagArrow = 2;

    static TurnLayer* createWithInfo(const TurnInfo& info, int halfCourt);
    bool initWithInfo(const TurnInfo& info, int halfCourt);
    const char* describe() const override { return "TurnLayer"; }

    // The scene whose replay goes on when the overlay closes; set by the
    // scene right after creation.
    void setGame(GameClass* game) { pGame = game; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void showTurn();
    void showFont();
    void doPlay();

    TurnInfo info;
    int bHalf = 0;
    GameClass* pGame = nullptr;

protected:
    // A card of the overlay, facing right: the outgoing player's.
    virtual PlayerSprite* createCard(const MSG_GAMECARD_INFO& card, bool host);

private:
    void addCards(bool firstTeam);
    void addArrow(engine::Node* name, const char* picture);
    // Each card of a side with its pair.
    template <typename F>
    void forEachCard(F&& f);
};
