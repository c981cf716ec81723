#pragma once

#include "base/Retained.h"
#include "sprite/Sprite.h"

class b2Body;
class b2World;
class ScoreDelegate;

// A basket of the shooting game: a kinematic body with two rims and a net
// sensor, its net picture (a sibling on the game, drawn over the balls) and
// the icon of its reward. Its kind comes from the server's target table:
// 1-7 coins (6 and 7 count as 5), 8-23 five seconds more (kept as 20), 24
// and above a gift.
class ScoreSprite : public engine::Sprite {
public:
    static constexpr int kTag = 1000;
    static constexpr int kTagIcon = 1001;      // coins and time
    static constexpr int kTagGiftIcon = 20000;
    static constexpr int kTagShake = 123;
    static constexpr int kTimeKind = 20;
    static constexpr int kFirstTimeKind = 8;
    static constexpr int kFirstGiftKind = 24;
    static constexpr int kZNet = 2;
    static constexpr int kZGift = 4;
    // The net sensor's fixture carries this mark as its user data.
    static const char kNetMark[];

    // Net and icon picture groups: 3 coins, 2 time, 1 gifts.
    static int groupOf(int kind);
    static bool isCoinKind(int kind) { return kind < kFirstTimeKind; }
    static bool isGiftKind(int kind) { return kind >= kFirstGiftKind; }
    // The coins a coin kind is worth; 0 for the kinds the table has no entry for.
    static int coinValue(int kind);

    static ScoreSprite* spriteWithSort(int kind);
    const char* describe() const override { return "ScoreSprite"; }

    // The body at the sprite's place, the net picture on the sprite's parent
    // and the reward icon on the sprite. Call it once the sprite has a parent.
    void createBody(b2World* world, float pixelsPerMetre);
    // The body leaves the world (user data cleared first); the sprite stays.
    void removeBody();
    // A ball dropped through the net: the reward, told to the delegate.
    void doShootIn();
    // The burst over the bag when a gift lands in it: a picture 10 above the
    // node's centre, a short wait, the burst animation, gone.
    static void addBoom(engine::Node* bag);

    int getKind() const { return iKind; }
    int getRow() const { return iRow; }
    int getTargetIndex() const { return iTargetIndex; }
    void setPlace(int row, int targetIndex) {
        iRow = row;
        iTargetIndex = targetIndex;
    }
    bool isConsumed() const { return bConsumed; }
    b2Body* body() const { return pBody; }
    engine::Sprite* net() const { return pNet.get(); }
    // Not owned: the game that made the basket.
    ScoreDelegate* pDelegate = nullptr;

private:
    bool initWithSort(int kind);
    void addIcon();

    int iKind = 0;
    int iRow = 0;
    int iTargetIndex = 0;
    bool bConsumed = false;
    b2Body* pBody = nullptr;    // owned by the world
    b2World* pWorld = nullptr;  // not owned
    engine::Retained<engine::Sprite> pNet;
};
