#pragma once

#include <cstdint>
#include <functional>

#include "node/Layer.h"

namespace engine {
class Node;
}

class GameApp;
struct MSG_RANKING_ITEM;
struct MSG_RANKING_LIST;

// One ranking as a list of nine rows: the first eight entries, then the
// user's own (the server sends it last). Each ranking is fetched once per
// login (31000) and kept by GameApp. A tap on a row opens that row's club
// profile or player card.
class RankingInfoLayer : public engine::Layer {
public:
    static constexpr int kRequest = 31000;
    static constexpr int kTypeClubs = 0;
    static constexpr int kTypePlayers = 1;
    static constexpr int kTypeTraining = 2;
    static constexpr int kTypeCareer = 3;
    static constexpr int kTypes = 4;
    static constexpr int kTagPanel = 20000;
    static constexpr int kTagFirstRow = 10000;
    static constexpr int kRows = 9;
    static constexpr int kOwnRow = 8;
    static constexpr int kZWaitLayer = 3;
    static constexpr int kZClubProfile = 10;
    static constexpr int kZCard = 5;

    // The profile of another club (by club id) and of another club's career
    // player (by its role id); the club screens fill them in. Without one a
    // tap only logs.
    using ProfileFactory = std::function<engine::Node*(uint32_t id)>;
    static void setClubProfileFactory(ProfileFactory factory);
    static void setCareerProfileFactory(ProfileFactory factory);

    static RankingInfoLayer* createWithInfo(int type);

    bool initWithInfo(int type);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "RankingInfoLayer"; }

    void getInfo();
    void showInfo();

    int rankingType() const { return iType; }

private:
    const MSG_RANKING_LIST* ranking() const;
    void showRow(engine::Node* panel, int row, const MSG_RANKING_ITEM& entry);
    void openRow(const MSG_RANKING_ITEM& entry);

    GameApp* pApp = nullptr;
    int iType = 0;
};
