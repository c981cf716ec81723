#pragma once

// What the material picker asks of the screen under it when it closes: the
// team-training panel plays its level-up effect after a successful result.
class PlayerExpOwner {
public:
    virtual ~PlayerExpOwner() = default;
    virtual void beginUpAnim(int /*kind*/) {}
};
