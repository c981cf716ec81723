/*
 * Builds one basket of the shooting game and pays out its reward. The kind chosen at creation
 * settles whether it gives coins, time or a gift, and with that its picture, net and icon. The
 * basket needs its position and parent before its Box2D body is made, since both are read then. A
 * scoring ball leads to the delegate call for the kind, together with an animation of the icon.
 * Coin baskets go on paying, while time and gift baskets are marked consumed.
 */
#include "modes/ScoreSprite.h"

#include <box2d/box2d.h>

#include "actions/Actions.h"
#include "modes/ScoreDelegate.h"
#include "modes/ShootingPicture.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/AnimationLibrary.h"
#include "sprite/Animate.h"

namespace {

using engine::Vec2;
using textformat::formatted;

// The coins of kinds 1 to 4.
constexpr int kCoinValues[] = {10, 20, 50, 100};
// The kind the table's unlisted coin kinds 6 and 7 count as.
constexpr int kLastCoinKind = 5;

// Body parts, in metres from the basket's centre.
constexpr float kPartHalf = 0.0333f;
// With a half width of 0.0333, the inner faces of the rim parts lie at -0.3 and 0.3, which leaves
// an opening of 0.6 metres.
constexpr float kRimX = 0.3333f;
constexpr float kRimY = -0.3f;
constexpr float kNetY = -0.5f;
constexpr float kPartDensity = 1;
constexpr float kNetBelow = 50;  // pixels: where the net picture hangs

// The three moves add up to zero, so the icon ends where it started.
const Vec2 kShake[] = {Vec2(-5, 5), Vec2(10, -10), Vec2(-5, 5)};
constexpr float kShakeStep = 0.05f;
constexpr float kIconFade = 0.5f;
constexpr float kGiftFlight = 0.5f;
const Vec2 kBagMouth(70, 70);
constexpr float kBoomAbove = 10;
constexpr float kBoomWait = 0.1f;

// The definition keeps only the address of the shape, so the shape must live until CreateFixture
// has copied it.
b2FixtureDef part(const b2PolygonShape& shape, float friction, float restitution) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = kPartDensity;
    def.friction = friction;
    def.restitution = restitution;
    return def;
}

}  // namespace

// The net sensor carries the address of this array as its user data; static storage keeps that
// address valid for as long as a body exists.
const char ScoreSprite::kNetMark[] = "1";

int ScoreSprite::groupOf(int kind) {
    if (isCoinKind(kind)) return 3;
    return isGiftKind(kind) ? 1 : 2;
}

// Kind 3 reads index 2 and gives 50; a kind outside 1 to 4 gives 0.
int ScoreSprite::coinValue(int kind) {
    if (kind < 1 || kind > int(sizeof kCoinValues / sizeof kCoinValues[0])) return 0;
    return kCoinValues[kind - 1];
}

ScoreSprite* ScoreSprite::spriteWithSort(int kind) {
    return engine::createInitialised<ScoreSprite>([kind](ScoreSprite* basket) { return basket->initWithSort(kind); });
}

// Kinds are folded before they are stored, so later picture names and delegate calls see only the
// folded kind: 6 becomes 5.
bool ScoreSprite::initWithSort(int kind) {
    if (kind > kLastCoinKind && kind < kFirstTimeKind) kind = kLastCoinKind;
    if (kind >= kFirstTimeKind && kind < kFirstGiftKind) kind = kTimeKind;
    iKind = kind;
    const char* frame = isCoinKind(kind) ? "dunk_score.png" : isGiftKind(kind) ? "dunk_gift.png" : "dunk_time.png";
    if (!ShootingPicture::init(*this, frame)) return false;
    setTag(kTag);
    return true;
}

// Does nothing without a world or when a body already exists. Pixels become metres by division: x
// 320 at 32 pixels per metre gives 10.
void ScoreSprite::createBody(b2World* world, float pixelsPerMetre) {
    if (world == nullptr || pBody != nullptr) return;
    pWorld = world;
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(getPositionX() / pixelsPerMetre, getPositionY() / pixelsPerMetre);
    // The cast fixes the stored address as that of the Node base, so it must be read back as
    // engine::Node*.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<engine::Node*>(this));
    pBody = world->CreateBody(&def);
    if (pBody == nullptr) return;
    b2PolygonShape left, right, net;
    left.SetAsBox(kPartHalf, kPartHalf, b2Vec2(-kRimX, kRimY), 0);
    right.SetAsBox(kPartHalf, kPartHalf, b2Vec2(kRimX, kRimY), 0);
    net.SetAsBox(kPartHalf, kPartHalf, b2Vec2(0, kNetY), 0);
    b2FixtureDef leftRim = part(left, 0.1f, 0.3f);
    b2FixtureDef rightRim = part(right, 0.3f, 0.3f);
    b2FixtureDef sensor = part(net, 0.3f, 0.1f);
    // A sensor reports contact without pushing back, so the ball can fall through the net.
    sensor.isSensor = true;
    sensor.userData.pointer = reinterpret_cast<uintptr_t>(kNetMark);
    pBody->CreateFixture(&leftRim);
    pBody->CreateFixture(&rightRim);
    pBody->CreateFixture(&sensor);

    // The net is a child of the parent, not of the basket, so it is placed in the parent's
    // coordinates and doesn't follow when the basket moves.
    if (engine::Node* game = getParent()) {
        if (engine::Sprite* picture = ShootingPicture::create(formatted("wang%d_1.png", groupOf(iKind)))) {
            picture->setPosition(getPositionX(), getPositionY() - kNetBelow);
            game->addChild(picture, kZNet);
            pNet.reset(picture);
        }
    }
    addIcon();
}

void ScoreSprite::addIcon() {
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    engine::Sprite* icon = nullptr;
    int tag = kTagIcon;
    if (isCoinKind(iKind)) {
        icon = ShootingPicture::create(formatted("money_%d.png", iKind));
    } else if (isGiftKind(iKind)) {
        icon = engine::Sprite::create(formatted("dunk_%d.png", iKind));
        // Gifts get a tag of their own, by which doShootIn finds the icon to send to the bag.
        tag = kTagGiftIcon;
    } else {
        icon = ShootingPicture::create("clock.png");
    }
    if (!icon) return;
    icon->setPosition(centre);
    addChild(icon, 0, tag);
}

void ScoreSprite::removeBody() {
    if (pBody != nullptr && pWorld != nullptr) {
        // Destroying a body ends its contacts, which can call the contact listener; the cleared
        // pointer keeps it from reaching this basket.
        pBody->GetUserData().pointer = 0;
        pWorld->DestroyBody(pBody);
    }
    pBody = nullptr;
}

void ScoreSprite::doShootIn() {
    if (isCoinKind(iKind)) {
        if (pDelegate) pDelegate->addScore(iKind, getPosition());
        engine::Node* icon = getChildByTag(kTagIcon);
        // A ball that scores during the 0.15 seconds of a shake still pays, but starts no second
        // shake.
        if (icon && !icon->getActionByTag(kTagShake)) {
            engine::Action* shake =
                engine::Sequence::create(engine::MoveBy::create(kShakeStep, kShake[0]),
                                         engine::MoveBy::create(kShakeStep, kShake[1]),
                                         engine::MoveBy::create(kShakeStep, kShake[2]));
            if (shake) {
                shake->setTag(kTagShake);
                icon->runAction(shake);
            }
        }
        return;
    }
    bConsumed = true;
    if (!isGiftKind(iKind)) {
        if (pDelegate) pDelegate->addTime(iKind, getPosition());
        if (engine::Node* clock = getChildByTag(kTagIcon)) {
            clock->runAction(engine::Sequence::create(
                engine::Parallel::create(engine::FadeOut::create(kIconFade), engine::ScaleTo::create(kIconFade, 2),
                                         engine::MoveBy::create(kIconFade, Vec2(0, 20))),
                engine::RemoveFromParent::create()));
        }
        return;
    }
    // The gift leaves the basket for the game, which then shows the bag.
    engine::Node* gift = getChildByTag(kTagGiftIcon);
    engine::Node* game = getParent();
    if (gift && game) {
        // The icon's position is relative to the basket, so it goes through world space to keep
        // its place on screen under the new parent.
        const Vec2 at = game->convertToNodeSpace(convertToWorldSpace(gift->getPosition()));
        // Holds a reference while the gift has no parent, as removal could otherwise free it.
        engine::Retained<engine::Node> keep(gift);
        gift->removeFromParent(false);
        gift->setPosition(at);
        game->addChild(gift, kZGift);
        gift->runAction(engine::Sequence::create(engine::MoveTo::create(kGiftFlight, kBagMouth),
                                                 engine::RemoveFromParent::create()));
    }
    // Reported at once, without waiting for the half second of flight, and also when there was no
    // icon to move.
    if (pDelegate) pDelegate->addGift();
}

void ScoreSprite::addBoom(engine::Node* bag) {
    if (!bag) return;
    engine::Sprite* boom = ShootingPicture::create("bag_1.png");
    if (!boom) return;
    // In the bag's own coordinates: a bag of 100 by 80 puts the burst at (50, 50).
    boom->setPosition(bag->getContentSize().width / 2, bag->getContentSize().height / 2 + kBoomAbove);
    bag->addChild(boom);
    engine::Animation* burst = engine::AnimationLibrary::getInstance()->animationNamed("bagin_anim");
    boom->runAction(engine::Sequence::create(engine::Delay::create(kBoomWait),
                                             burst ? engine::Animate::create(burst) : nullptr,
                                             engine::RemoveFromParent::create()));
}
