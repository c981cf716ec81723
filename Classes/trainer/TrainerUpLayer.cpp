/*
 * Runs the trainer level-up tab from the choice of cards to the counting animation. init() lays
 * out empty labels, which showTarget() fills for the target and doChoseExp() for the materials;
 * subUpInfo() sends the chosen ids. A successful reply drops the cached list and requests it
 * again, while doUpAnim() goes on with m_target. The gain and gold labels are working state as
 * well: each frame reads its remaining amounts from them, so nothing else may change them while it
 * runs.
 */
#include "trainer/TrainerUpLayer.h"

#include <algorithm>

#include "app/GameApp.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "player/DevelopmentHub.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/CardViewSupport.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr int kZFace = 2;
const Vec2 kTargetAt(0, 30);
const Vec2 kBarAt(220, 100);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kWhite{255, 255, 255};

const char* const kPickTarget = "请选择需升级的卡牌。";
const CardGrowthTab::LevelUpRefusals kRefusals{kPickTarget, "请选择消耗的卡牌。", "金币不足！", "教练达到等级上限！", true};

std::string number(int value) { return cardview::fmt("%d", value); }

// A trainer needs twice a player's experience for each level.
double trainerNeed(int level) { return 2.0 * PlayerAttributeUtils::getNeedExp(level); }

// Both functions must describe the same experience curve, since the animation counts levels with
// this pair while the labels use the two functions directly.
const CardGrowthTab::LevelFormulas kFormulas{&PlayerAttributeUtils::getTrainerLevelByExp, &trainerNeed};
const CardGrowthTab::GainLabels kGains{TrainerUpLayer::kTagGain,      TrainerUpLayer::kTagGold,
                                       TrainerUpLayer::kTagGainArrow, TrainerUpLayer::kTagGoldArrow,
                                       TrainerUpLayer::kTitleExp,     TrainerUpLayer::kTitleGold,
                                       5};

}  // namespace

// The order is fixed by the reply codes. Code 1, the shortage of gold, is the one
// dropStaleCaches() treats apart.
const std::vector<const char*>& TrainerUpLayer::errorTable() {
    static const std::vector<const char*> table = {
        "升级失败,金币不足", "升级失败,达到等级上限", "升级目标教练不存在",
        "材料教练不存在",   "使用了阵容中得教练",   "百搭卡不能用于升级",
    };
    return table;
}

TrainerUpLayer* TrainerUpLayer::create() { return engine::createAutoreleased<TrainerUpLayer>(); }

bool TrainerUpLayer::init() {
    if (!DevelopmentTab::init()) return false;
    picking.targetMode = PlayerSelectLayer::kModeTrainerLevelUp;
    picking.materialMode = PlayerExpLayer::kModeTrainerLevelUp;
    picking.noTarget = kPickTarget;
    buildTargetPanel("升级");
    const struct {
        const char* caption;
        Vec2 at;
    } captions[] = {{"获得经验:", {-225, 135}}, {"经验上限:", {-225, 80}}, {"消耗金币:", {-225, -70}},
                    {"等级:", {170, 135}},     {"战术等级上限:", {250, -70}}};
    // The captions share tag -1 because their text is not changed later; the labels with tags of
    // their own below are the ones rewritten.
    for (const auto& c : captions) addLabel(-1, c.caption, c.at, 20, false, kWhite);
    for (float x : {-217.0f, 220.0f}) {
        if (engine::Sprite* line = engine::Sprite::create("line.png")) {
            line->setScaleX(190);
            line->setPosition(centre + Vec2(x, -40));
            addChild(line);
        }
    }
    addLabel(kTagGain, "", {-217, 135}, 25, true, kYellow);
    addLabel(kTagRoom, "", {-217, 80}, 30, true, kYellow);
    addLabel(kTagGold, "", {-217, -70}, 25, true, kYellow);
    addLabel(kTagLevel, "", {285, 135}, 20, false, kWhite);
    addLabel(kTagLevelGain, "", {290, 135}, 20, true, kYellow);
    addLabel(kTagTacticCap, "", {285, -70}, 20, false, kWhite);
    addLabel(kTagTacticGain, "", {290, -70}, 20, true, kYellow);
    return true;
}

void TrainerUpLayer::onEnter() {
    DevelopmentTab::onEnter();
    showTopInfoWithBuffs();
}

// These match the branches of onReply(): the list, the level-up result and the buffs.
std::vector<int> TrainerUpLayer::awaitedIds() const { return {kRequestTrainers, kRequestLevelUp, kRequestBuffs}; }

void TrainerUpLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || bBusy) return;
    if (button->getTag() == kTagSubmit) {
        submit();
    } else {
        handlePanelButton(button->getTag());
    }
}

void TrainerUpLayer::submit() {
    if (readyToLevelUp(kRefusals, kTagGold)) sendOrConfirm(true);
}

// The target's id comes first, then one id per material, four bytes each: three materials make 16
// bytes. A material that is no longer found is left out, without a placeholder.
void TrainerUpLayer::subUpInfo() {
    if (!m_target) return;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestLevelUp);
    request->addBytes(m_target->cardId, 4);
    // No count: the server reads ids to the end of the frame.
    for (int n = 0; n < iChosenNum; ++n) {
        if (const MSG_CARDINFO_RESPONSE* card = material(n)) request->addBytes(card->cardId, 4);
    }
    send(std::move(request));
}

// The bar is added first because chgSelectCardInfo() ends by showing the experience on it.
void TrainerUpLayer::showTarget() {
    addExpBar(centre + kBarAt);
    chgSelectCard();
    chgSelectCardInfo();
}

void TrainerUpLayer::chgSelectCard() {
    showLevelledFace(kTargetFace, centre + kTargetAt, kZFace);
}

void TrainerUpLayer::chgSelectCardInfo() {
    if (!m_target) return;
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    setLabel(kTagLevel, number(t.iLevel));
    // A trainer's level is also the cap for its tactics, so both labels take the same number.
    setLabel(kTagTacticCap, number(t.iLevel));
    const int cap = PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum);
    // trainerNeed(n - 1) is the total at which level n starts, so the room runs up to the start of
    // the cap level. With a need of 10000, a total of 9400 leaves 600, and a total of 10200 shows
    // 0 instead of a negative number.
    setLabel(kTagRoom, number(std::max(0, int(trainerNeed(cap - 1) - t.exp))));
    // The span is the table's fixed formula and need not match the level's
    // own width.
    const int e = int(t.exp - trainerNeed(t.iLevel - 1));
    // Doubled to stay on the scale of trainerNeed(): a getLevelExp() of 150 gives a span of 300.
    const int span = 2 * PlayerAttributeUtils::getLevelExp(t.iLevel);
    showExpBar(e, span);
}

// Skips missing cards just as subUpInfo() does, so the preview counts the cards that would be
// sent. Experience depends on colour, experience and model, gold on the level alone.
void TrainerUpLayer::doChoseExp() {
    buildMaterialRow(list(), kMaterialFace);
    int gain = 0, gold = 0;
    for (int n = 0; n < iChosenNum; ++n) {
        const MSG_CARDINFO_RESPONSE* card = material(n);
        if (!card) continue;
        gain += PlayerAttributeUtils::getTrainerEatExp(card->color, int(card->exp), card->modelId);
        gold += PlayerAttributeUtils::getTrainerMoneyByLevel(card->iLevel);
    }
    chgSelectExpInfo(gain, gold, true);
}

void TrainerUpLayer::chgSelectExpInfo(int gain, int gold, bool withTitle) {
    // The returned gain replaces the one passed in, and the level preview below has to use it.
    gain = showGainAndGold(kGains, gain, gold, withTitle);
    if (gain < 1 || !m_target) {
        setLabel(kTagLevelGain, "");
        setLabel(kTagTacticGain, "");
        return;
    }
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    // The lookup takes the total after the gain: 900 plus 300 asks for the level at 1200. If that
    // is 8 for a trainer at 6, both labels read "+2"; a gain too small for a level reads "+0".
    const int level = PlayerAttributeUtils::getTrainerLevelByExp(int(t.exp + gain), t.iLevel, t.color, t.iStrengthenNum);
    const std::string up = cardview::fmt("+%d", level - t.iLevel);
    setLabel(kTagLevelGain, up);
    setLabel(kTagTacticGain, up);
}

void TrainerUpLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    // A list reply is moved out of the pointer by storeTrainerList(), so this must return before
    // reply is used below.
    if (takeCardList(reply) || takeBuffList(reply)) return;
    const int id = reply->getMsId();
    if (id == kRequestLevelUp) {
        if (auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get()))
            leveledUp(result->ival, result->sText);
    }
}

void TrainerUpLayer::leveledUp(int result, const std::string& titles) {
    if (result != 0) {
        showRefusal(result, errorTable());
        return;
    }
    // The list reloads in the background; the animation runs on the copy.
    pApp->cleanTrainerCard();
    iPendingAction = 0;
    getCardList();
    beginLevelUp();
    settleGrowth(kTagGold, kMaterialFace);
    schedule(&TrainerUpLayer::doUpAnim, 1.0f / 60);
    showTitles(titles);
}

// One frame of the count. chgSelectExpInfo() writes the rest back to the labels for the next
// frame. At no more than 100 a frame, a gain of 250 takes at least three frames before the one
// that reads 0 and unschedules. A target that has gone also ends it, as the code below
// dereferences m_target.
void TrainerUpLayer::doUpAnim(float) {
    int rest = labelValue(kTagGain);
    int gold = labelValue(kTagGold);
    if (rest == 0 || !m_target) {
        endLevelUp(centre + kTargetAt);
        unschedule(&TrainerUpLayer::doUpAnim);
        return;
    }
    const int before = m_target->iLevel;
    countLevelUp(kFormulas, rest, gold);
    chgSelectExpInfo(rest, gold, false);
    chgSelectCardInfo();
    removeChildByTag(kTagGainArrow, true);
    removeChildByTag(kTagGoldArrow, true);
    // The face is rebuilt just on frames where the level moved, not on each step of the bar.
    if (m_target->iLevel != before) chgSelectCard();
}

void TrainerUpLayer::dropStaleCaches(int code) {
    // A gold refusal means the cached role info is out of date; the other codes concern trainers,
    // so the trainer list is dropped instead.
    if (code == 1) {
        pApp->cleanRoleInfo();
    } else {
        pApp->cleanTrainerCard();
    }
}
