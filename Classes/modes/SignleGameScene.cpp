// The shooting game: the scene, its world, the waves of baskets, the taps
// and throws, and the score. The clock, the pause menu and the result are in
// SignleGameSceneClock.cpp.
#include "modes/SignleGameScene.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "label/CharMapLabel.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/MyContactListener.h"
#include "modes/ScoreSprite.h"
#include "modes/ShootingPicture.h"
#include "modes/SignPlayerSprite.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "platform/Random.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/AnimationLibrary.h"
#include "sprite/Animate.h"
#include "sprite/FrameCache.h"
#include "sprite/Texture.h"
#include "widgets/ParticleSystem.h"

namespace {

using engine::Vec2;
using textformat::formatted;

constexpr float kRadiansToDegrees = 57.29578f;

// Layout, in window pixels.
const Vec2 kShooterAt(100, 10);
const Vec2 kBagAt(60, 60);
constexpr int kZBag = 3;
constexpr int kZMenu = 2;
constexpr int kZBall = 3;
constexpr int kZFallingBall = 1;  // behind the nets, in front of the baskets
constexpr float kTapLine = 100;   // taps count above half the height less this
constexpr float kWalkTime = 0.2f;
constexpr float kBallLeft = 50;      // the ball leaves 50 left of the shooter's middle
constexpr float kBallBelowMiddle = 120;
constexpr float kPeakAbove = 30;     // the ball peaks this far above the tap
constexpr float kBand2Above = 490;
constexpr float kBand1Above = 330;
constexpr float kFinishedBelow = 100;
constexpr float kBallFade = 0.5f;
// Baskets: row 0 enters at the left edge 190 above the middle, row 1 at the
// right edge 40 above it, and they cross at one metre a second.
constexpr float kRowOffscreen = 50;
constexpr float kRowStartAbove = 190;
constexpr float kRowStep = 150;
constexpr float kFirstPushSeconds = 1.5f;
constexpr float kBasketSpeed = 1;
constexpr float kBasketBeyond = 100;
constexpr float kNetBelow = 50;
constexpr float kBasketFade = 0.3f;
// Coins fly from the basket to the score.
constexpr int kCoinSpread = 40;
constexpr int kCoinLanding = 80;
constexpr float kCoinLandX = 310;
constexpr float kCoinLandBelowTop = 45;
constexpr float kCoinSpeed = 900;
constexpr float kCoinStagger = 0.015f;
const Vec2 kJolt(-5, 5);
constexpr float kJoltStep = 0.02f;
constexpr float kSparkleTime = 0.5f;
constexpr float kBagWait = 0.45f;

// Animations registered for the game, one loop each.
struct AnimationSpec {
    // The name is the key in the animation library, the frames are sheet names in playing order,
    // the delay is seconds for one frame, and restore puts the sprite's earlier picture back at
    // the end.
    std::string name;
    std::vector<std::string> frames;
    float delay;
    bool restore;
};

// twoNumbers("dunk", 2, 3) gives "dunk2_3.png".
std::string twoNumbers(const char* stem, int i, int j) {
    return stem + std::to_string(i) + "_" + std::to_string(j) + ".png";
}

std::vector<AnimationSpec> animationSpecs() {
    std::vector<AnimationSpec> specs;
    for (int i = 1; i <= 3; ++i) {
        // The rim's bounce ends back on its first frame.
        AnimationSpec dunk{formatted("dunk_anim%d", i), {}, 0.05f, false};
        for (int j : {1, 2, 3, 1}) dunk.frames.push_back(twoNumbers("dunk", i, j));
        specs.push_back(dunk);
        AnimationSpec net{formatted("wang_anim%d", i), {}, 0.03f, false};
        for (int j = 1; j <= 16; ++j) net.frames.push_back(twoNumbers("wang", i, j));
        specs.push_back(net);
    }
    // Each pattern takes one number, counted from 1: "bag_%d.png" with 13 runs from bag_1.png to
    // bag_13.png, 13 * 0.02 = 0.26 s in all.
    const struct {
        const char* name;
        const char* pattern;
        int count;
        float delay;
        bool restore;
    } plain[] = {{"bagin_anim", "bag_%d.png", 13, 0.02f, false},
                 {"shootin_anim", "shoot_in%d.png", 15, 0.02f, false},
                 {"shubao_anim", "shubao%d.png", 3, 0.1f, true}};
    for (const auto& p : plain) {
        AnimationSpec spec{p.name, {}, p.delay, p.restore};
        for (int j = 1; j <= p.count; ++j) spec.frames.push_back(formatted(p.pattern, j));
        specs.push_back(spec);
    }
    return specs;
}

// Null when nothing is registered under the name, which happens when cacheAnim found none of its
// frames.
engine::Action* animationNamed(const char* name) {
    engine::Animation* found = engine::AnimationLibrary::getInstance()->animationNamed(name);
    return found ? engine::Animate::create(found) : nullptr;
}

// For a non-negative draw the result is 0 to n - 1; n must not be 0.
int randomBelow(int n) { return engine::Random::next() % n; }

}  // namespace

// ---- Creation ----

engine::Scene* SignleGameScene::scene() {
    std::unique_ptr<MSG_HEAD> queued = CCQueue::shareCCQueue()->getMsgByIdAndPop(kRequestTable);
    std::unique_ptr<MSG_BASKET_RESPONSE> table;
    // Ownership moves to the typed pointer only once the cast has succeeded. A message of another
    // type stays with `queued` and is destroyed with it, and the game is then made without a
    // table.
    if (auto* basket = dynamic_cast<MSG_BASKET_RESPONSE*>(queued.get())) {
        queued.release();
        table.reset(basket);
    }
    return sceneWithTable(std::move(table));
}

engine::Scene* SignleGameScene::sceneWithTable(std::unique_ptr<MSG_BASKET_RESPONSE> table) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    // A game that cannot be made leaves an empty scene, not a null one.
    if (SignleGameScene* game = createWithTable(std::move(table))) scene->addChild(game, 0, kTagGame);
    return scene;
}

// Shows a score already reached: the game is built with live off, so no update, clock or waves are
// scheduled.
engine::Scene* SignleGameScene::sceneWithScore(int coins, int titleLength, const std::string& titleText) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (SignleGameScene* game = createWithScore(coins)) scene->addChild(game, 0, kTagGame);
    if (titleLength > 2) {
        if (TitleGetLayer* titles = TitleGetLayer::createWithID(titleText)) scene->addChild(titles, kZTitles);
    }
    return scene;
}

SignleGameScene* SignleGameScene::create() { return createWithTable(nullptr); }

SignleGameScene* SignleGameScene::createWithTable(std::unique_ptr<MSG_BASKET_RESPONSE> table) {
    // The table is moved out of the captured reference, so the initialiser can hand it over only
    // once.
    return engine::createInitialised<SignleGameScene>(
        [&table](SignleGameScene* game) { return game->initGame(std::move(table), true, 0); });
}

SignleGameScene* SignleGameScene::createWithScore(int coins) {
    return engine::createInitialised<SignleGameScene>(
        [coins](SignleGameScene* game) { return game->initGame(nullptr, false, coins); });
}

SignleGameScene::SignleGameScene() = default;

// The world goes before the sprites that are its bodies' user data.
SignleGameScene::~SignleGameScene() {
    // The world holds a bare pointer to the listener, so the listener is destroyed second.
    pWorld.reset();
    pListener.reset();
}

// The order matters: the score and the seconds must be set before buildDisplays turns them into
// text, and the world must exist before the first wave asks it for bodies.
bool SignleGameScene::initGame(std::unique_ptr<MSG_BASKET_RESPONSE> table, bool live, int presetScore) {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    bLive = live;
    iScore = presetScore;
    // Loads the sheets before ShootingPicture looks up the bag and the ball in the frame cache
    // below.
    cacheAnim();

    // The default pixel format is shared by all textures made later, so it is changed for the
    // background alone and then put back. RGB565 takes 16 bits a pixel and has no alpha, which a
    // full backdrop can do without.
    const engine::Texture::PixelFormat before = engine::Texture::defaultPixelFormat();
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("image_bg.png");
    engine::Texture::setDefaultPixelFormat(before);
    if (background) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background, -1);
    }
    if (engine::Sprite* bag = ShootingPicture::create("shubao1.png")) {
        bag->setPosition(kBagAt);
        bag->setVisible(false);
        addChild(bag, kZBag, kTagBag);
    }
    engine::Menu* menu = engine::Menu::create();
    // Missing pictures are tolerated, but without a menu the whole init fails.
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, kZMenu, kTagMenu);

    const MSG_CARDINFO_LIST* lineup = GameApp::getInstance()->lineList.get();
    if (SignPlayerSprite* player = SignPlayerSprite::spriteWithMsg(SignPlayerSprite::featuredCard(lineup))) {
        // With the anchor at the bottom middle, the crouch squeezes the figure towards its feet
        // and kShooterAt is where it stands.
        player->setAnchorPoint(Vec2(0.5f, 0));
        player->setPosition(kShooterAt);
        // The ball with a body is made only when the throw lets go, not when the tap comes.
        player->onRelease = [this] { addBall(); };
        addChild(player, 0, kTagShooter);
    }

    pTable = std::move(table);
    // Both counters start equal, so that granted less left is the time played so far.
    if (pTable) iSecondsLeft = iSecondsGranted = kGameSeconds;
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);

    buildWorld();
    buildDisplays();
    if (bLive) {
        scheduleUpdate();
        schedule(&SignleGameScene::timeMeter, 1);
        schedule(&SignleGameScene::addDunk, kWaveSeconds);
        // The first wave comes at once; the timer brings the later ones.
        addDunk(0);
    }
    return true;
}

void SignleGameScene::cacheAnim() {
    engine::FrameCache* frames = engine::FrameCache::getInstance();
    frames->loadSheet("dunk_1.plist");
    frames->loadSheet("dunk_2.plist");
    engine::AnimationLibrary* library = engine::AnimationLibrary::getInstance();
    for (const AnimationSpec& spec : animationSpecs()) {
        std::vector<engine::SpriteFrame*> shown;
        for (const std::string& name : spec.frames) {
            // A missing frame is left out, so an animation with gaps plays shorter; one with no
            // frames at all is not registered.
            if (engine::SpriteFrame* frame = frames->frameNamed(name)) shown.push_back(frame);
        }
        if (shown.empty()) continue;
        engine::Animation* animation = engine::Animation::createWithFrames(shown, spec.delay, 1);
        animation->setRestoreOriginalFrame(spec.restore);
        library->addAnimation(animation, spec.name);
    }
}

void SignleGameScene::buildWorld() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The seconds are read when the listener asks, not now, so a time bonus counts as soon as it
    // is given.
    pListener = std::make_unique<MyContactListener>([this] { return iSecondsLeft >= 1; });
    pWorld = std::make_unique<b2World>(b2Vec2(0, kGravity));
    pWorld->SetAllowSleeping(true);
    // Continuous collision keeps a fast ball from passing through a thin shape, such as the ground
    // edge, between two steps.
    pWorld->SetContinuousPhysics(true);
    pWorld->SetContactListener(pListener.get());

    // The ground gets no user data, and that is how followBodies knows to pass it over.
    b2BodyDef groundDef;
    groundDef.position.Set(0, 0);
    b2Body* ground = pWorld->CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(win.width / kPixelsPerMetre, 0));
    b2FixtureDef fixture;
    // CreateFixture copies the shape, so a local edge is enough.
    fixture.shape = &edge;
    fixture.density = 0;
    ground->CreateFixture(&fixture);
}

void SignleGameScene::buildDisplays() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float top = win.height - 40;
    const struct {
        const char* text;
        engine::Rgb colour;
        float x;
    } captions[] = {{"金币:", engine::Rgb(255, 210, 0), 100}, {"剩余时间:", engine::Rgb(204, 255, 0), win.width - 310}};
    for (const auto& c : captions) {
        if (engine::TextLabel* label = engine::TextLabel::create(c.text, GameUtil::getTTF(), 28)) {
            label->setColor(c.colour);
            label->setPosition(c.x, top);
            addChild(label, 1);
            GameUtil::createStroke(label, engine::Rgb::BLACK, false, 3);
        }
    }
    engine::Sprite* panel = engine::Sprite::create("score_bg.png");
    // An empty sprite takes the place of missing art, because the score label is a child of the
    // panel and the coins jolt it.
    if (!panel) panel = engine::Sprite::create();
    panel->setPosition(270, top);
    addChild(panel, 1, kTagScorePanel);
    // Before the first coin the panel shows no digit at all.
    const std::string shown = iScore > 0 ? scoreText(iScore) : std::string(size_t(kScoreDigits), ':');
    if (engine::CharMapLabel* score = engine::CharMapLabel::create(shown, "award_image.png", 32, 36, '0')) {
        score->setAnchorPoint(Vec2(0.5f, 0.5f));
        score->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
        panel->addChild(score, 0, kTagScore);
    }
    if (engine::Sprite* back = engine::Sprite::create("time_bg.png")) {
        back->setPosition(win.width - 140, top);
        addChild(back, 1);
    }
    if (engine::CharMapLabel* clock = engine::CharMapLabel::create(getTimeBySec(iSecondsLeft), "time_image.png", 22, 37, '0')) {
        clock->setAnchorPoint(Vec2(0.5f, 0.5f));
        clock->setPosition(win.width - 140, top);
        addChild(clock, 2, kTagClock);
    }
    if (engine::Node* menu = getChildByTag(kTagMenu)) {
        if (MyMenuItem* pause = MyMenuItem::createWithFileName("btn_pause.png", this, MENU_HANDLER(SignleGameScene::doMenu))) {
            pause->setPosition(win.width - 40, 40);
            menu->addChild(pause, 0, kTagPause);
        }
    }
}

// Pads on the left with the non-digit cell: at a width of five, 120 would become "::120". A score
// longer than the width is kept whole.
std::string SignleGameScene::scoreText(int score) {
    std::string digits = std::to_string(score);
    if (digits.size() < size_t(kScoreDigits)) digits.insert(0, size_t(kScoreDigits) - digits.size(), ':');
    return digits;
}

void SignleGameScene::showScore() {
    engine::Node* panel = getChildByTag(kTagScorePanel);
    // The cast also takes in a missing panel or label: either gives null and nothing is shown.
    if (auto* label = dynamic_cast<engine::CharMapLabel*>(panel ? panel->getChildByTag(kTagScore) : nullptr)) {
        label->setString(scoreText(iScore));
    }
}

// Null when the shooter could not be made, so callers check before using it.
SignPlayerSprite* SignleGameScene::shooter() const {
    return dynamic_cast<SignPlayerSprite*>(getChildByTag(kTagShooter));
}

// ---- Waves, taps and throws ----

void SignleGameScene::addDunk(float) {
    // The timer may keep firing after the last wave; those calls end here. The wave is counted
    // even when there is no table to take baskets from.
    if (iWave >= kWaves) return;
    const int wave = iWave++;
    if (!pTable) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int row = 0; row < 2; ++row) {
        // Row 0 reads the table from 0 and row 1 from kTargetsPerRow, so wave 3 takes entries 3
        // and kTargetsPerRow + 3.
        const int target = wave + kTargetsPerRow * row;
        ScoreSprite* basket = ScoreSprite::spriteWithSort(pTable->arrByte[target]);
        if (!basket) continue;
        basket->setPlace(row, target);
        basket->pDelegate = this;
        // Row 0 starts at x = -50 and row 1 at the width plus 50: on a 960 wide window, 1010. Both
        // lie out of sight but inside the 100 pixel margin beyond which followBodies removes a
        // basket.
        basket->setPosition((win.width + 2 * kRowOffscreen) * float(row) - kRowOffscreen,
                            win.height / 2 + kRowStartAbove - kRowStep * float(row));
        // The basket needs its parent before createBody, which hangs the net on that parent.
        addChild(basket, 0, ScoreSprite::kTag);
        basket->createBody(pWorld.get(), kPixelsPerMetre);
        // The first push is 1 / 1.5 = 0.67 m/s, to the right for row 0 and to the left for row 1.
        // What matters later is its sign, from which followBodies sets the steady speed.
        if (b2Body* body = basket->body()) body->SetLinearVelocity(b2Vec2(float(1 - 2 * row) / kFirstPushSeconds, 0));
    }
}

void SignleGameScene::onTouchesEnded(const engine::TouchSet& touches, engine::Event*) {
    SignPlayerSprite* player = shooter();
    // A tap during a throw is dropped, not queued. This also keeps fTapX and fTapY unchanged until
    // addBall has used them.
    if (player && player->isBusy()) return;
    const float line = engine::Director::getInstance()->getWinSize().height / 2 - kTapLine;
    // Only notes the target; update starts the throw. When several touches end together, the last
    // one above the line wins. On a window 640 high the line is at 320 - 100 = 220.
    for (engine::Touch* touch : touches) {
        const Vec2 at = touch->getLocation();
        if (at.y <= line) continue;
        fTapX = at.x;
        fTapY = at.y;
        bShotPending = true;
    }
}

void SignleGameScene::addBall() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    SignPlayerSprite* player = shooter();
    const float half = player ? player->getContentSize().width / 2 : 0;
    BallSprite* ball = BallSprite::spriteWithFile("ball.png");
    if (!ball) return;
    // The shooter walks until its middle is at fTapX + half, so a card 100 wide sends the ball up
    // at exactly fTapX.
    ball->setPosition(fTapX + half - kBallLeft, win.height / 2 - kBallBelowMiddle);
    addChild(ball, kZBall, BallSprite::kTag);
    ball->createBody(pWorld.get(), kPixelsPerMetre);
    if (b2Body* body = ball->body()) {
        // v^2 = 2gh: with g 20 m/s^2 the ball peaks kPeakAbove over the tap.
        const float rise = std::max(0.0f, (fTapY - ball->getPositionY() + kPeakAbove) / kPixelsPerMetre);
        // A rise of 5 m needs sqrt(5 * 2 * 20), about 14.1 m/s. Accepted taps lie more than 20
        // pixels above the ball's start, so the rise is over 50 pixels; the lower bound of 0 keeps
        // the root defined for other values.
        const float speed = std::sqrt(rise * 2 * -kGravity);
        // An impulse of mass times speed gives a resting body just that speed, whatever the ball
        // weighs.
        body->ApplyLinearImpulse(b2Vec2(0, body->GetMass() * speed), body->GetWorldCenter(), true);
    }
    // A tap at 400 gives band 1, one at 500 band 2. The band later decides whether the falling
    // ball is drawn behind the nets.
    ball->setBand(fTapY > kBand2Above ? 2 : fTapY > kBand1Above ? 1 : 0);
    // Seconds played when the ball was thrown, cut to one byte: 255 is kept and 256 becomes 0.
    ball->setSecond((iSecondsGranted - iSecondsLeft) & 0xFF);
}

// ---- The world ----

void SignleGameScene::update(float dt) {
    // The world moves first, so that followBodies below shows this frame's positions and not the
    // last one's.
    if (pWorld) pWorld->Step(dt, kVelocityIterations, kPositionIterations);
    SignPlayerSprite* player = shooter();
    if (bShotPending && player && !player->isBusy()) {
        // The walk takes 0.2 s, just as long as the crouch and its return in doShoot, so it is
        // over when the jump starts to move the same sprite.
        player->runAction(engine::MoveTo::create(kWalkTime, Vec2(fTapX + player->getContentSize().width / 2,
                                                                 player->getPositionY())));
        player->doShoot();
        bShotPending = false;
    }
    followBodies(true);
}

// Copies every body that has a node onto that node. With advance it also runs the life of balls
// and baskets; without it, balls are only put on the finished list and nothing is removed or
// pushed.
void SignleGameScene::followBodies(bool advance) {
    if (!pWorld) return;
    const float W = engine::Director::getInstance()->getWinSize().width;
    // The next body is taken first: the one at hand may leave the world.
    for (b2Body* body = pWorld->GetBodyList(); body != nullptr;) {
        b2Body* next = body->GetNext();
        // The user data is read back as a Node pointer, so a body may carry nothing else there.
        auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
        if (node) {
            node->setPosition(body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre);
            // Box2D turns counter-clockwise in radians, while the node's rotation is in degrees
            // the other way, hence the minus.
            node->setRotation(-body->GetAngle() * kRadiansToDegrees);
        }
        if (auto* ball = dynamic_cast<BallSprite*>(node)) {
            if (!advance) {
                if (!ball->isListed()) listBall(*ball);
            } else {
                // Falling is set once and stays, so a later bounce upwards does not bring the ball
                // back in front. Balls of band 1 and 2 drop to z 1, under the nets at 2; band 0
                // keeps z 3.
                if (!ball->isFalling() && body->GetLinearVelocity().y < 0) {
                    ball->setFalling();
                    if (ball->getBand() >= 1) reorderChild(ball, kZFallingBall);
                }
                // A ball rising through this height is left alone. The listed mark keeps the block
                // from running again during the half second of fading.
                if (ball->isFalling() && !ball->isListed() && ball->getPositionY() < kFinishedBelow) {
                    listBall(*ball);
                    ball->runAction(engine::Sequence::create(engine::FadeOut::create(kBallFade),
                                                             engine::Call::create(ball, &BallSprite::destorySelf)));
                }
            }
        } else if (auto* basket = dynamic_cast<ScoreSprite*>(node)) {
            engine::Sprite* net = basket->net();
            // The net is a sibling of the basket, not its child, so it has to be moved along by
            // hand.
            if (net) net->setPosition(basket->getPositionX(), basket->getPositionY() - kNetBelow);
            if (advance) {
                const float x = basket->getPositionX();
                if (basket->isConsumed() || x < -kBasketBeyond || x > W + kBasketBeyond) {
                    // From here on `body` must not be used, since it has left the world; the loop
                    // goes on with `next`. The two pictures stay on to fade out.
                    basket->removeBody();
                    for (engine::Node* gone : {static_cast<engine::Node*>(basket), static_cast<engine::Node*>(net)}) {
                        if (gone) {
                            gone->runAction(engine::Sequence::create(engine::FadeOut::create(kBasketFade),
                                                                     engine::RemoveFromParent::create()));
                        }
                    }
                } else {
                    // Set again each frame from the direction alone, which turns the first push of
                    // 0.67 into a steady 1 m/s.
                    body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x < 0 ? -kBasketSpeed : kBasketSpeed, 0));
                    body->SetAwake(true);
                }
            }
        }
        body = next;
    }
}

void SignleGameScene::listBall(BallSprite& ball) {
    // The mark and the report go together, so each ball is reported once, and the report outlives
    // the sprite.
    ball.setListed();
    vFinished.push_back(ball.report());
}

// Takes in the balls still in flight, so that their reports are in vFinished too.
void SignleGameScene::checkLastBall() { followBodies(false); }

// ---- Scoring ----

void SignleGameScene::addScore(int kind, const Vec2& point) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // One flying picture stands for kCoinStep coins; the division drops a remainder. The score
    // does not change here but as each picture lands.
    const int coins = ScoreSprite::coinValue(kind) / kCoinStep;
    for (int i = 0; i < coins; ++i) {
        engine::Sprite* coin = ShootingPicture::create("img_coin_1.png");
        if (!coin) coin = engine::Sprite::create();
        // With draws of 0 to 39 the start is shifted by +20 to -19 pixels on each axis; the
        // landing x below lies between 231 and 310.
        const Vec2 from(point.x + kCoinSpread / 2 - randomBelow(kCoinSpread),
                        point.y + kCoinSpread / 2 - randomBelow(kCoinSpread));
        const Vec2 to(kCoinLandX - randomBelow(kCoinLanding), win.height - kCoinLandBelowTop);
        coin->setPosition(from);
        addChild(coin, kZOverlay);
        const float distance = std::hypot(to.x - from.x, to.y - from.y);
        // A flight of 900 pixels takes 1 s, and each further coin 0.015 s more, so the coins land
        // one after another. The score is added before the coin removes itself.
        coin->runAction(engine::Sequence::create(
            engine::MoveTo::create(distance / kCoinSpeed + kCoinStagger * float(i), to),
            engine::Call::create(this, &SignleGameScene::addScoreByAddTime), engine::RemoveFromParent::create()));
    }
}

void SignleGameScene::addScoreByAddTime() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Node* panel = getChildByTag(kTagScorePanel)) {
        // Coins land faster than a jolt ends, so a running one is left to finish. The jolt ends on
        // the panel's fixed place from buildDisplays, which keeps the shifts from adding up.
        if (!panel->getActionByTag(kTagJolt)) {
            const Vec2 at = panel->getPosition();
            engine::Action* jolt = engine::Sequence::create(
                engine::MoveTo::create(kJoltStep, Vec2(at.x + kJolt.x, at.y + kJolt.y)),
                engine::MoveTo::create(kJoltStep, Vec2(270, win.height - 40)));
            if (jolt) {
                jolt->setTag(kTagJolt);
                panel->runAction(jolt);
            }
        }
        if (engine::ParticleSystem* stars = engine::ParticleSystem::create("star1.plist")) {
            stars->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
            panel->addChild(stars);
            stars->runAction(
                engine::Sequence::create(engine::Delay::create(kSparkleTime), engine::RemoveFromParent::create()));
        }
    }
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_money.mp3");
    iScore += kCoinStep;
    showScore();
}

void SignleGameScene::addTime(int, const Vec2&) {
    // Both counters grow together, so the time played is unchanged: with 60 granted and 50 left it
    // is 10, and a bonus of 5 makes it 65 - 55 = 10.
    iSecondsLeft += kTimeBonus;
    iSecondsGranted += kTimeBonus;
    showClock();
}

void SignleGameScene::addGift() {
    engine::Node* bag = getChildByTag(kTagBag);
    if (!bag) return;
    // The actions run on the bag itself, so the captured pointer is good whenever the call fires.
    // The burst starts after 0.45 s, and then the bag plays its own three frames for 0.3 s and
    // returns to its earlier picture.
    bag->runAction(engine::Sequence::create(engine::Delay::create(kBagWait),
                                            engine::Call::create([bag] { ScoreSprite::addBoom(bag); }),
                                            animationNamed("shubao_anim")));
}
