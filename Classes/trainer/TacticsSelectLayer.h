#pragma once

#include <vector>

#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_CARDINFO_LIST;
struct MSG_TRAINER_LIST;
class GameApp;
class TacticsSelectDelegate;

// The club's attack or defence tactic, picked among what its coaches know:
// every tactic of the head coach, the first of each assistant. Four tiles a
// page; the owner hears the choice through its TacticsSelectDelegate.
//
// The owner adds the picker one window width to its right; the owner slides
// left to show it and back when it closes. The list is GameApp's cache; the
// picker only points into it.
class TacticsSelectLayer : public engine::Layer, public MyScrollTool {
public:
    static constexpr int kKindAttack = 1;
    static constexpr int kKindDefence = 2;
    static constexpr int kTagMenu = 1002;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagPageLabel = 4000;
    static constexpr int kTagTile = 10000;  // + the tactic's index in the buffer
    static constexpr int kTagSlideBlocker = 9998;  // on the owner while it slides back
    static constexpr int kPageWidth = 800;
    static constexpr int kTilesPerPage = 4;

    static TacticsSelectLayer* createWithInfo(MSG_TRAINER_LIST* list, int kind, TacticsSelectDelegate* delegate);

    bool init() override;
    virtual bool initWithInfo(MSG_TRAINER_LIST* list);
    const char* describe() const override { return "TacticsSelectLayer"; }
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void sortList();
    void doTouchSprite(engine::Node* tile) override;
    void chgScrollPoint() override;
    void doMenu(engine::RefCounted* sender);
    void removeSelf();

    // The listing order of the coaches: card indices, the head coach first,
    // then the assistants, each group by falling colour. Cards without a
    // role come last; the picker passes over them.
    static std::vector<int> coachOrder(const MSG_CARDINFO_LIST& list);
    int tileCount() const { return iTiles; }

    int iKind = kKindAttack;
    TacticsSelectDelegate* pDelegate = nullptr;  // the owner; not owned

private:
    void addTile(const struct TacticsInfo& tactic, int index);
    void close(float pause, int chosen);

    GameApp* pApp = nullptr;
    MSG_TRAINER_LIST* pList = nullptr;  // not owned
    int iTiles = 0;
    bool entered = false;
    bool closing = false;
};
