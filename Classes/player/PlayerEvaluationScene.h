#pragma once

#include "node/ColorLayer.h"

class PlayerEvaluationLayerDelegate;

// The review overlay over a card detail screen: a black window holding the
// one tab "评价" with the model's review wall. It swallows every touch, and
// its close button tells the opener before it goes.
class PlayerEvaluationScene : public engine::ColorLayer {
public:
    static constexpr int kTagFrame = 2000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagWall = 1000;

    static PlayerEvaluationScene* createWithID(int modelId);

    bool initWithID(int modelId);
    const char* describe() const override { return "PlayerEvaluationScene"; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void doMenu(engine::RefCounted* sender);

    PlayerEvaluationLayerDelegate* pDelegate = nullptr;  // the opener; not owned
    int iCurTab = -1;
    int iModelId = 0;
};
