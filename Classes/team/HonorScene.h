#pragma once

#include <memory>

#include "node/Layer.h"

struct MSG_HONOR_RESPONSE;

// The club profile's page "荣誉": four honour counters of a club (11003),
// each under its honour picture. Asked for on every visit; nothing is kept.
class HonorScene : public engine::Layer {
public:
    static constexpr int kRequestHonours = 11003;
    static constexpr int kHonours = 4;
    static constexpr int kTagHonour = 100;  // + k, the picture of counter k

    // -1 for the own club, else the club's id.
    static HonorScene* createWithId(int clubId);
    bool init(int clubId);
    const char* describe() const override { return "HonorScene"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    void getHonor(int clubId);
    void initHonor(const MSG_HONOR_RESPONSE& record);

    int clubId = -1;

private:
    bool entered = false;
};
