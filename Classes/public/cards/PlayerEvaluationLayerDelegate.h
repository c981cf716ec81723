#pragma once

// What the player-review overlay tells its opener when it closes. The card
// detail screen implements it to take its menu back.
class PlayerEvaluationLayerDelegate {
public:
    virtual ~PlayerEvaluationLayerDelegate() = default;
    virtual void closeEvaluationLayer() {}
};
