#pragma once

#include "node/ColorLayer.h"
#include "public/toolkit/CCDialogDelegate.h"

namespace engine {
class Node;
class RefCounted;
class Sprite;
}  // namespace engine

class GameApp;
struct MSG_GAMEINFO_RESPONSE_LIST;

// The result layer over a finished three-a-side match, which a script
// started and gets back: win or loss, for kind 100 the stars and the
// match's three tasks, the coins and items won (kind 101 also a card), the
// box score, and "确定", which leaves a result code in stored int 9 for the
// script and pops back to it. Only the cached coin balance changes.
//
// While on stage it claims every touch at kPriorityBlocker; its buttons come
// first.
class ThreeWinOrOverScene : public engine::ColorLayer, public CCDialogDelegate {
public:
    static constexpr int kModeMatch = 1000;
    static constexpr int kKindTasks = 100;  // reply 41003
    static constexpr int kKindCard = 101;   // reply 41008
    static constexpr int kTagPanel = 1000;
    static constexpr int kTagFirstFrame = 1000;  // reward frames 1000-1002, on the panel
    static constexpr int kTagMenu = 3001;
    static constexpr int kTagBoxScore = 2000;
    static constexpr int kTagLeave = 3000;
    static constexpr int kTagTaskText = 4000;  // task rows 4000-4002, on the panel
    // The stored ints: the three task ids the script leaves, the result code
    // it reads back.
    static constexpr int kFirstTaskValue = 17;
    static constexpr int kResultValue = 9;

    // `score`: first team's points x 10000 + second team's; `mode` 1000 builds
    // the screen; `report`: the match report, kept by the match scene. Null
    // when the layer cannot be built.
    static ThreeWinOrOverScene* createWinOrOver(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report);
    bool initWithInfo(int score, int mode, MSG_GAMEINFO_RESPONSE_LIST* report);
    const char* describe() const override { return "ThreeWinOrOverScene"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void showStar(engine::Node* node);
    void showShake();
    void starSound();
    void showStarAnim(engine::Node* node);
    void doMenu(engine::RefCounted* sender);

    int iOutcome = 0;
    int iKind = 0;
    int iMode = 0;
    int iScore = 0;  // as created
    GameApp* pApp = nullptr;
    // The match scene's report; not owned.
    MSG_GAMEINFO_RESPONSE_LIST* pReport = nullptr;

private:
    engine::Sprite* addPanel(const char* picture);
    void addStars(engine::Sprite* panel, int stars);
    void addTasks(engine::Sprite* panel);
    void addFrames(engine::Sprite* panel, float y);
    void addRewards(engine::Sprite* panel);
    void addButtons(engine::Sprite* panel);
    engine::Sprite* panel() const;
};
