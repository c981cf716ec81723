/*
 * Plays the animated introduction to a replayed match and then replaces the running scene with the
 * match. The initWithMsg forms either peek at the message queue or take a report over; buildIntro
 * then places bands, logos, cards and text boxes outside the screen and starts timed actions on
 * them. Later steps find the pieces by tag. The actions are separate sequences that fit together
 * only through their delays, so a change to one has to be checked against the others. takeReport
 * hands the report on, and doOpen draws the pieces apart again.
 */
#include "game/replay/VsLayer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actions/Actions.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/replay/GameScene.h"
#include "game/replay/GameScene_Skeleton.h"
#include "game/replay/MatchCard.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "node/Scene.h"
#include "platform/SettingsStore.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"
#include "widgets/ParticleSystem.h"

namespace {

using Format = engine::Texture::PixelFormat;

constexpr int kTagMenuClose = 1002;
constexpr int kTagMenuStart = 1001;
constexpr int kCareerType = 255;  // the player table's type of a career player
// fanCards depends on this too: its scale sequence starts at 0.5 s + 0.2 s a slot, which is the
// move's 0.3 s plus this 0.2 s. Changing it alone puts size and movement out of step.
constexpr float kMove = 0.2f;

// Returns null and adds nothing when the picture cannot be made, so callers test the result before
// they animate it.
engine::Sprite* addSprite(engine::Node* parent, const char* file, int tag, int z, const engine::Vec2& anchor,
                          const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z, tag);
    return sprite;
}

}  // namespace

engine::Sprite* VsLayer::addPicture(engine::Node* parent, const char* file, int tag, int z, const engine::Vec2& anchor,
                                    const engine::Vec2& position) {
    return addSprite(parent, file, tag, z, anchor, position);
}

namespace {

void moveBy(engine::Node* node, const engine::Vec2& delta) {
    if (node) node->runAction(engine::MoveBy::create(kMove, delta));
}

// A career player's face also needs the name and look from the match record, so it takes a second
// record built from them; the others are drawn from the card record alone.
PlayerCardItem* faceOf(const MSG_GAMECARD_INFO& match) {
    const MSG_CARDINFO_RESPONSE card = MatchCard::cardInfo(match);
    if (PlayerAttributeUtils::getPlayerTypeByModleId(match.modelId) != kCareerType) {
        return PlayerCardItem::createWithInfo(&card, PlayerCardItem::PLAYERITEM_MODEL_CARDBIG);
    }
    const std::unique_ptr<MSG_CAREERPLAYER_INFO> career = PlayerAttributeUtils::getCareerPlayerMsg(
        &card, match.sName, match.sLook, PlayerAttributeUtils::getCareerPlayerInfo(&match));
    return PlayerCardItem::createWithCareerInfo(&card, career.get(), PlayerCardItem::PLAYERITEM_MODEL_CARDBIG);
}

}  // namespace

VsLayer::VsLayer() = default;
VsLayer::~VsLayer() = default;

VsLayer* VsLayer::createWithReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    return engine::createInitialised<VsLayer>(
        [&report](VsLayer* layer) { return layer->initWithMsg(std::move(report)); });
}

VsLayer* VsLayer::createByLua() {
    return engine::createInitialised<VsLayer>([](VsLayer* layer) { return layer->initWithMsg(); });
}

bool VsLayer::initWithMsg() {
    if (!init()) return false;
    // Only a look at the queue: the message stays there and this pointer does not own it.
    // takeReport is what removes it.
    peekedReport = CCQueue::shareCCQueue()->getCurrentMsg();
    buildIntro();
    return true;
}

bool VsLayer::initWithMsg(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report) {
    if (!init()) return false;
    ownedReport = std::move(report);
    // Has to follow the storing of the report, which buildIntro reads through report(). The call
    // is virtual and the object complete by now, so a subclass gets its own layout.
    buildIntro();
    return true;
}

const MSG_GAMEINFO_RESPONSE_LIST* VsLayer::report() const {
    if (ownedReport) return ownedReport.get();
    // Null when nothing is queued or the message is of another type. The intro then runs without
    // logos, boxes and cards, and still goes on to startGame.
    return dynamic_cast<const MSG_GAMEINFO_RESPONSE_LIST*>(peekedReport);
}

// Sorts card indices from weakest to strongest by attack + defence + assist, taking just the first
// count cards of the list. Powers 30, 10, 20 give {1, 2, 0}: index 0 moves past 1 and then past 2.
// Equal powers keep the list's order. A negative count is raised to 0 before the cast, which would
// otherwise make it huge, and the loops add 1 on the left because shown - 1 would wrap for an
// empty list.
std::vector<int> VsLayer::introOrder(const std::vector<MSG_GAMECARD_INFO>& cards, int count) {
    // A club with fewer cards than the court needs shows the ones it has.
    const size_t shown = std::min(cards.size(), static_cast<size_t>(std::max(count, 0)));
    std::vector<int> order(shown);
    std::vector<int> power(shown);
    for (size_t i = 0; i < shown; ++i) {
        order[i] = static_cast<int>(i);
        const MSG_GAMECARD_INFO& c = cards[i];
        const PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(c.modelId, c.color, c.iLevel, c.iStrengthenNum);
        power[i] = a.iAttack + a.iDefence + a.iAssist;
    }
    // Neighbours swap only when the later one is strictly weaker.
    for (size_t pass = 0; pass + 1 < shown; ++pass) {
        for (size_t j = 0; j + 1 < shown - pass; ++j) {
            if (power[size_t(order[j + 1])] < power[size_t(order[j])]) std::swap(order[j], order[j + 1]);
        }
    }
    return order;
}

// Puts a team's cards in one pile at x, weakest in slot 0, and tags each firstTag + slot, the tag
// by which fanCards and openCards find it. Returns the order used, whose size is the number of
// slots.
std::vector<int> VsLayer::addCards(const std::vector<MSG_GAMECARD_INFO>& cards, int count, int firstTag, float x,
                                   float y, int z, bool firstTeam, bool logModels) {
    const std::vector<int> order = introOrder(cards, count);
    for (size_t slot = 0; slot < order.size(); ++slot) {
        const MSG_GAMECARD_INFO& card = cards[size_t(order[slot])];
        if (logModels) {
            engine::logAt(engine::LogLevel::Debug, firstTeam ? "VsLayer-list->arrOther[iOtherArr[i]].modelId = %d"
                                  : "VsLayer-list->arrHost[iHostArr[i]].modelId = %d",
                        card.modelId);
        }
        PlayerCardItem* face = faceOf(card);
        // The slot stays used, so the later cards keep their tags and the returned size still
        // covers them.
        if (!face) continue;
        face->setPosition(x, y);
        face->setScale(0.9f);
        addChild(face, z, firstTag + static_cast<int>(slot));
    }
    return order;
}

engine::Node* VsLayer::addBox(int tag, const engine::Vec2& anchor, const engine::Vec2& position,
                              const std::string& text, int towardsMiddle) {
    engine::Sprite* box = addSprite(this, "vs_info_bg.png", tag, 4, anchor, position);
    if (!box) return nullptr;
    if (engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", 30)) {
        const engine::Size size = box->getContentSize();
        // A positive value sets the text 30 from the box's right edge, a negative one 30 from the
        // left, and 0 centres it. addBoxes passes 1 for the left-hand team, whose inner edge is
        // the right one.
        if (towardsMiddle > 0) {
            label->setAnchorPoint(engine::Vec2(1, 0.5f));
            label->setPosition(size.width - 30, size.height / 2);
        } else if (towardsMiddle < 0) {
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            label->setPosition(30, size.height / 2);
        } else {
            label->setPosition(size.width / 2, size.height / 2);
        }
        box->addChild(label);
    }
    return box;
}

void VsLayer::addVsMark(const engine::Vec2& position) {
    engine::Sprite* mark = addSprite(this, "vs_mid_2.png", kTagVsMark, 3, engine::Vec2(0.5f, 0.5f), position);
    if (!mark) return;
    // Six times its size and hidden until runVsMarkAndStart shows it at 1.5 s and shrinks it to 1.
    // The parts added below are its children, so they appear and shrink with it.
    mark->setScale(6);
    mark->setVisible(false);
    const engine::Size size = mark->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    addSprite(mark, "vs_mid_3.png", -1, 0, engine::Vec2(0.5f, 0.5f), centre);
    addSprite(mark, "vs_mid_4.png", -1, 0, engine::Vec2(0.5f, 0.5f), centre);
    if (engine::Sprite* glow = addSprite(mark, "vs_mid_1.png", -1, -1, engine::Vec2(0.5f, 0.5f), centre)) {
        glow->setOpacity(0);
        // 1.8 s is when the mark has shrunk and shaken: 1.5 + 0.2 + 0.05 + 0.05.
        glow->runAction(engine::Sequence::create(engine::Delay::create(1.8f), engine::FadeIn::create(0.3f)));
    }
}

// Starts three independent clocks: the mark with its sound at 1.8 s, the star at 1.6 s while the
// mark is still shrinking, and startGame after kStartAfter. The last two run on the layer, so they
// come even if the mark's picture failed to load.
void VsLayer::runVsMarkAndStart() {
    if (engine::Node* mark = getChildByTag(kTagVsMark)) {
        mark->runAction(engine::Sequence::create(
            engine::Delay::create(1.5f), engine::Call::create([this, mark] { showNode(mark); }),
            engine::ScaleTo::create(0.2f, 1.0f), engine::MoveBy::create(0.05f, engine::Vec2(-10, 10)),
            engine::MoveBy::create(0.05f, engine::Vec2(10, -10)), engine::Call::create(this, &VsLayer::vsSound)));
    }
    runAction(engine::Sequence::create(engine::Delay::create(1.6f), engine::Call::create(this, &VsLayer::showStar)));
    runAction(engine::Sequence::create(engine::Delay::create(kStartAfter), engine::Call::create(this, &VsLayer::startGame)));
}

void VsLayer::blockTouches() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void VsLayer::buildIntro() {
    blockTouches();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    const float m = w / 2;
    const MSG_GAMEINFO_RESPONSE_LIST* list = report();

    // The default pixel format is a shared setting for textures made after the call, so it is
    // switched around each group of pictures: RGB565, without alpha, for the bands and RGBA4444
    // for logos and cards. It has to be back at RGBA8888 before this method ends, or later
    // textures would be made in the smaller format.
    engine::Texture::setDefaultPixelFormat(Format::RGB565);
    // Each band is anchored on the edge that faces the middle and starts just outside the screen;
    // at 0.3 s both edges reach m and the halves meet.
    engine::Sprite* top1 = addSprite(this, "vs_top_1.png", kTagTopBand, 0, engine::Vec2(1, 1), engine::Vec2(0, h));
    engine::Sprite* top2 = addSprite(this, "vs_top_2.png", kTagTopBandRight, 0, engine::Vec2(0, 1), engine::Vec2(w, h));
    engine::Sprite* down1 =
        addSprite(this, "vs_down_1.png", kTagBottomBandLeft, 2, engine::Vec2(1, 0), engine::Vec2(0, h / 2 - 400));
    engine::Sprite* down2 =
        addSprite(this, "vs_down_2.png", kTagBottomBandRight, 2, engine::Vec2(0, 0), engine::Vec2(w, h / 2 - 400));
    engine::Texture::setDefaultPixelFormat(Format::RGBA8888);
    for (engine::Sprite* band : {top1, top2}) {
        if (band) band->runAction(engine::MoveTo::create(0.3f, engine::Vec2(m, h)));
    }
    for (engine::Sprite* band : {down1, down2}) {
        if (band) band->runAction(engine::MoveTo::create(0.3f, engine::Vec2(m, h / 2 - 400)));
    }

    addVsMark(engine::Vec2(w / 2, h / 2));

    engine::Texture::setDefaultPixelFormat(Format::RGBA4444);
    if (list) {
        const std::string firstLogo = "vs_logo_" + std::to_string(list->iAwayLogo) + ".png";
        const std::string secondLogo = "vs_logo_" + std::to_string(list->iHomeLogo) + ".png";
        // The logos wait the 0.3 s the bands need, then slide half the width in, so their inner
        // edges meet in the middle.
        if (engine::Sprite* logo = addSprite(this, firstLogo.c_str(), kTagFirstLogo, 0, engine::Vec2(1, 0.5f),
                                             engine::Vec2(0, h / 2 + 105))) {
            logo->runAction(engine::Sequence::create(engine::Delay::create(0.3f),
                                                     engine::MoveBy::create(kMove, engine::Vec2(w / 2, 0))));
        }
        if (engine::Sprite* logo = addSprite(this, secondLogo.c_str(), kTagSecondLogo, 0, engine::Vec2(0, 0.5f),
                                             engine::Vec2(w, h / 2 + 105))) {
            logo->runAction(engine::Sequence::create(engine::Delay::create(0.3f),
                                                     engine::MoveBy::create(kMove, engine::Vec2(-w / 2, 0))));
        }
    }
    std::vector<int> firstOrder;
    std::vector<int> secondOrder;
    if (list) {
        // Away is the first team and stands on the left, home the second on the right, as with the
        // logos and boxes.
        firstOrder = addCards(list->arrAwayCard, kCardsShown, kTagFirstCards, -200, h / 2 + 110, 2, true, true);
        secondOrder = addCards(list->arrHomeCard, kCardsShown, kTagSecondCards, w + 200, h / 2 + 110, 2, false, true);
    }
    engine::Texture::setDefaultPixelFormat(Format::RGBA8888);

    if (list) addBoxes({h / 2 - 150, h / 2 - 215, h / 2 - 280}, 30, false);
    fanCards(firstOrder.size(), secondOrder.size(), 0, 380, h / 2 + 110);

    addMenu();
    runVsMarkAndStart();
}

void VsLayer::addBoxes(const std::vector<float>& heights, float inset, bool alignInward) {
    const MSG_GAMEINFO_RESPONSE_LIST* list = report();
    if (!list) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float m = win.width / 2;
    const std::string first[] = {list->sAwayName, "等级:Lv" + std::to_string(list->iAwayLevel),
                                 "实力:" + std::to_string(list->iAwayPower)};
    const std::string second[] = {list->sHomeName, "等级:Lv" + std::to_string(list->iHomeLevel),
                                  "实力:" + std::to_string(list->iHomePower)};
    // The rows set off at 0.5, 0.55 and 0.6 s, and the last is in place at 0.8 s. Fewer than three
    // heights give fewer rows.
    for (size_t i = 0; i < 3 && i < heights.size(); ++i) {
        const float start = 0.5f + 0.05f * static_cast<float>(i);
        const int n = static_cast<int>(i);
        if (engine::Node* box = addBox(kTagFirstBoxes + n, engine::Vec2(1, 0.5f), engine::Vec2(0, heights[i]), first[i],
                                       alignInward ? 1 : 0)) {
            box->runAction(engine::Sequence::create(engine::Delay::create(start),
                                                    engine::MoveTo::create(kMove, engine::Vec2(m - inset, heights[i]))));
        }
        if (engine::Node* box = addBox(kTagSecondBoxes + n, engine::Vec2(0, 0.5f), engine::Vec2(win.width, heights[i]),
                                       second[i], alignInward ? -1 : 0)) {
            box->runAction(engine::Sequence::create(engine::Delay::create(start),
                                                    engine::MoveTo::create(kMove, engine::Vec2(m + inset, heights[i]))));
        }
    }
}

// Each card slides in to 180 from the middle, goes on to spread, waits, then moves to spread - 50
// * g while its scale goes to 0.6 + 0.06 * g. With spread 380, g 0 ends at 380 with scale 0.6 and
// g 4 at 180 with 0.84. slotOffset raises g, which moves a line-up to the later places.
void VsLayer::fanCards(size_t firstCount, size_t secondCount, int slotOffset, float spread, float y) {
    // The line-ups gather in a pile, then fan out together at 1.7 s, each
    // team's strongest card largest and nearest the VS mark.
    const float m = engine::Director::getInstance()->getWinSize().width / 2;
    for (int team = 0; team < 2; ++team) {
        const bool firstTeam = team == 0;
        const float sign = firstTeam ? -1.0f : 1.0f;
        const size_t count = firstTeam ? firstCount : secondCount;
        for (size_t slot = 0; slot < count; ++slot) {
            engine::Node* card = getChildByTag((firstTeam ? kTagFirstCards : kTagSecondCards) + static_cast<int>(slot));
            if (!card) continue;
            const float g = static_cast<float>(slot) + static_cast<float>(slotOffset);
            // Later cards start 0.2 s apart and wait that much less: 0.3 + 0.2 * g + 0.4 + (4 - g)
            // * 0.2 is 1.5 for every g, so the last moves all run from 1.5 s to 1.7 s. g must not
            // pass 4, or the wait turns negative.
            const float wait = (4 - g) * 0.2f;
            std::vector<engine::Action*> moves = {engine::Delay::create(0.3f + 0.2f * g),
                                                  engine::MoveTo::create(kMove, engine::Vec2(m + sign * 180, y))};
            // Both teams' cards of a slot arrive together, so one side plays the sound for the
            // two.
            if (firstTeam) moves.push_back(engine::Call::create(this, &VsLayer::cardSound));
            moves.push_back(engine::MoveTo::create(kMove, engine::Vec2(m + sign * spread, y)));
            moves.push_back(engine::Delay::create(wait));
            moves.push_back(engine::MoveTo::create(kMove, engine::Vec2(m + sign * (spread - 50 * g), y)));
            card->runAction(engine::Sequence::create(moves));
            card->runAction(engine::Sequence::create(engine::Delay::create(0.5f + 0.2f * g),
                                                     engine::ScaleTo::create(kMove, 0.66f), engine::Delay::create(wait),
                                                     engine::ScaleTo::create(kMove, 0.6f + 0.06f * g)));
        }
    }
}

void VsLayer::addMenu() {
    if (engine::Menu* menu = engine::Menu::create()) {
        menu->setPosition(0, 0);
        addChild(menu, 5);
    }
}

void VsLayer::onEnter() {
    engine::Layer::onEnter();
    // A layer can enter more than once; the purge and the change of music belong to the first
    // time.
    if (bEnteredOnce) return;
    bEnteredOnce = true;
    // Room for the court and the players the match scene loads next.
    engine::TextureCache::getInstance()->purgeUnused();
    engine::FrameCache::getInstance()->purgeUnused();
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    sound->pauseBgMusic();
    sound->playEffectMusic("bg_game3.mp3");
}

// Claims each touch; as swallowing is on, it goes no further.
bool VsLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// The scene receives this layer as its MatchIntro. ThreeVsLayer overrides this to start a
// different scene, while startGame stays the same.
engine::Scene* VsLayer::matchScene(bool armature) {
    auto* sender = static_cast<MatchIntro*>(this);
    return armature ? GameScene_Skeleton::scene(sender) : GameScene::scene(sender);
}

void VsLayer::startGame() {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // The armature drawing is switched off here before every match.
    settings->setBoolForKey("kAnim", false);
    const bool armature = settings->getBoolForKey("kAnim");
    // Without a scene the intro stays on screen.
    if (engine::Scene* next = matchScene(armature)) engine::Director::getInstance()->replaceScene(next);
}

// Gives the report away once, from whichever source holds it. A second call returns null and so
// does report() from then on, so whatever still needs the list has to read it first.
std::unique_ptr<MSG_HEAD> VsLayer::takeReport() {
    if (ownedReport) return std::move(ownedReport);
    if (!peekedReport) return nullptr;
    const MSG_HEAD* inspected = peekedReport;
    // Cleared before the pop, so the layer keeps no pointer to a message it is handing to the
    // caller.
    peekedReport = nullptr;
    return CCQueue::shareCCQueue()->popMsg(inspected);
}

void VsLayer::openBoxes() {
    const float half = engine::Director::getInstance()->getWinSize().width / 2;
    for (int i = 0; i < 3; ++i) {
        // With buildIntro's inset of 30 the left box's inner edge goes from m - 30 to -30 and the
        // right one's to w + 30, both out of view.
        moveBy(getChildByTag(kTagFirstBoxes + i), engine::Vec2(-half, 0));
        moveBy(getChildByTag(kTagSecondBoxes + i), engine::Vec2(half, 0));
    }
}

void VsLayer::openCards(int count) {
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (int slot = 0; slot < count; ++slot) {
        const float time = 0.05f * static_cast<float>(slot);
        if (engine::Node* card = getChildByTag(kTagFirstCards + slot)) {
            // The cards set off together but take longer by slot: slot 0 is gone at once, slot 4
            // after 0.2 s.
            card->runAction(engine::MoveTo::create(time, engine::Vec2(-200, card->getPositionY())));
        }
        if (engine::Node* card = getChildByTag(kTagSecondCards + slot)) {
            card->runAction(engine::MoveTo::create(time, engine::Vec2(w + 200, card->getPositionY())));
        }
    }
    if (engine::Node* mark = getChildByTag(kTagVsMark)) {
        mark->runAction(engine::FadeOut::create(kMove));
        // The children get their own fade, because fading a parent need not reach them.
        for (engine::Node* child : mark->getChildren()) child->runAction(engine::FadeOut::create(kMove));
    }
}

// Reverses buildIntro's slides: a left-hand band or logo goes back half the width, from the middle
// to x 0, where it started. For a piece that was not added the lookup gives null, which moveBy
// skips.
void VsLayer::doOpen() {
    const float half = engine::Director::getInstance()->getWinSize().width / 2;
    for (int tag : {kTagTopBand, kTagBottomBandLeft, kTagFirstLogo}) moveBy(getChildByTag(tag), engine::Vec2(-half, 0));
    for (int tag : {kTagTopBandRight, kTagBottomBandRight, kTagSecondLogo}) {
        moveBy(getChildByTag(tag), engine::Vec2(half, 0));
    }
    openBoxes();
    openCards(kCardsShown);
}

void VsLayer::doMenu(engine::Node* sender) {
    if (!sender) return;
    if (sender->getTag() == kTagMenuClose) {
        // Removal with cleanup also stops the layer's pending actions, the delayed startGame among
        // them.
        removeFromParent(true);
    } else if (sender->getTag() == kTagMenuStart) {
        startGame();
    }
}

void VsLayer::vsSound() {
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_vs.mp3");
}

void VsLayer::cardSound() {
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_vs_one.mp3");
}

void VsLayer::showStar() {
    engine::ParticleSystem* star = engine::ParticleSystem::create("star.plist");
    if (!star) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    star->setPosition(win.width / 2, win.height / 2);
    addChild(star, 2);
    // The star removes itself after 1 s, at about 2.6 s of the intro, so nothing has to keep a
    // pointer to it.
    star->runAction(engine::Sequence::create(engine::Delay::create(1.0f), engine::RemoveFromParent::create()));
}

void VsLayer::showNode(engine::Node* node) {
    if (node) node->setVisible(true);
}

void VsLayer::removeSelf(engine::Node* node) {
    if (node) node->removeFromParent(true);
}
