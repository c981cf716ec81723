/*
 * Runs the level-up tab: it previews what the chosen materials would give the target card, sends
 * the level-up request and plays the result. doChoseExp totals experience and gold and hands them
 * to chgSelectExpInfo, which fills the gain labels. Those labels then carry state: after a
 * successful reply leveledUp schedules doUpAnim, and each tick reads the remaining gain and gold
 * back from the label texts. Whatever needs the full gain, such as upDateLineList, therefore has
 * to run before the first tick.
 */
#include "player/PlayerUpLayer.h"

#include <algorithm>

#include "app/GameApp.h"
#include "director/Director.h"
#include "home/HomePageScene.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "player/DevelopmentHub.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TextFormat.h"

using engine::Vec2;

namespace {

constexpr int kZFace = 2;
constexpr int kTitleExp = 3, kTitleGold = 7;
const Vec2 kTargetAt(0, 30);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kWhite{255, 255, 255};

const char* const kPickTarget = "请选择需升级的卡牌。";
// Shares kPickTarget with picking.noTarget, so a missing target is reported in the same words when
// choosing materials and when submitting.
const CardGrowthTab::LevelUpRefusals kRefusals{kPickTarget, "请选择消耗的卡牌。", "金币不足", "已达到等级上限", false};

std::string number(int value) { return textformat::formatted("%d", value); }

// Adapts getNeedExp, which yields an int, to the double-returning function pointer in
// LevelFormulas; C++ does not convert between such pointer types.
double needExp(int level) { return PlayerAttributeUtils::getNeedExp(level); }

const CardGrowthTab::LevelFormulas kFormulas{&PlayerAttributeUtils::getLevelByExp, &needExp};
const CardGrowthTab::GainLabels kGains{PlayerUpLayer::kTagGain,      PlayerUpLayer::kTagGold,
                                       PlayerUpLayer::kTagGainArrow, PlayerUpLayer::kTagGoldArrow,
                                       kTitleExp,                    kTitleGold,
                                       3};

}  // namespace

const std::vector<const char*>& PlayerUpLayer::errorTable() {
    static const std::vector<const char*> table = {
        "升级失败,金币不足", "升级失败,达到等级上限", "升级目标球员不存在", "材料球员不存在",
        "使用了阵容中得球员", "锁定的球员不能使用", "捐献球会副本的球员不能使用", "材料在3v3阵容中",
        "材料中有百搭卡", "目标不能是生涯球员", "生涯球员不能使用", "材料不能在生涯中",
        "材料不能在生涯特训中",
    };
    return table;
}

PlayerUpLayer* PlayerUpLayer::create() { return engine::createAutoreleased<PlayerUpLayer>(); }

bool PlayerUpLayer::init() {
    // The base must be initialised first; the picking fields and the labels below build on it.
    if (!DevelopmentTab::init()) return false;
    picking.targetMode = PlayerSelectLayer::kModeLevelUp;
    picking.materialMode = PlayerExpLayer::kModeLevelUp;
    picking.showTurn = 1;
    picking.noTarget = kPickTarget;
    picking.lesson = kGuideStep;
    addPanelBackdrop(this);
    buildTargetFrame("升级");
    const struct {
        const char* caption;
        Vec2 at;
    } captions[] = {{"获得经验:", {-225, 95}}, {"经验上限:", {-225, 30}}, {"消耗金币:", {-225, -70}},
                    {"等级:", {170, 95}},     {"进攻:", {170, 20}},     {"防守:", {170, -25}},
                    {"组织:", {170, -70}}};
    // Captions carry tag -1 because they are not looked up again, while the value labels get real
    // tags for setLabel.
    for (const auto& c : captions) addLabel(-1, c.caption, c.at, 20, false, kWhite);
    addLabel(kTagGain, "", {-217, 95}, 30, true, kYellow);
    addLabel(kTagRoom, "", {-217, 30}, 30, true, kYellow);
    addLabel(kTagGold, "", {-217, -70}, 30, true, kYellow);
    const int values[] = {kTagLevel, kTagAttack, kTagDefence, kTagAssist};
    const int gains[] = {kTagLevelGain, kTagAttackGain, kTagDefenceGain, kTagAssistGain};
    // These heights repeat those of the four right-hand captions above, in the order level,
    // attack, defence, assist; move a caption and its row here together.
    const float rows[] = {95, 20, -25, -70};
    for (int i = 0; i < 4; ++i) {
        addLabel(values[i], "", {245, rows[i]}, 20, false, kWhite);
        addLabel(gains[i], "", {250, rows[i]}, 20, true, kYellow);
    }
    addPageButtons();
    // No card list yet, so the row starts without chosen cards; doChoseExp rebuilds it from
    // allCardList.
    buildMaterialRow(nullptr, kMaterialFace);
    return true;
}

void PlayerUpLayer::onEnter() {
    DevelopmentTab::onEnter();
    showTopInfoWithBuffs();
    if (pApp->guideStep == kGuideStep) showHelp();
}

std::vector<int> PlayerUpLayer::awaitedIds() const { return {kRequestCards, kRequestLevelUp, kRequestBuffs}; }

void PlayerUpLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // During the guide only the button that matches the current step works: target slot, material
    // slot, then submit. The range check comes first because iHelpStep indexes the array; step 3
    // holds -1, which shuts out all three of those buttons.
    if (pApp->guideStep == kGuideStep) {
        const int allowed[] = {kTagTargetSlot, kTagMaterialSlot, kTagSubmit, -1};
        if (iHelpStep < 0 || iHelpStep > 3 || tag != allowed[iHelpStep]) return;
    } else if (HomePageScene::showHelping(pApp)) {
        return;
    }
    if (bBusy) return;
    if (tag == kTagSubmit) {
        submit();
    } else {
        handlePanelButton(tag);
    }
}

void PlayerUpLayer::submit() {
    if (readyToLevelUp(kRefusals, kTagGold)) sendOrConfirm(false);
}

// Writes the target id in 4 bytes, the material count in 2, then 4 bytes for each material, so
// three materials make 4 + 2 + 12 = 18 bytes. The count must match the ids that follow, hence both
// come from the same vector. In the guided step the request goes out under an id derived from
// kGuidedBase.
void PlayerUpLayer::subUpInfo() {
    if (!m_target) return;
    const std::vector<const MSG_CARDINFO_RESPONSE*> chosen = materials();
    const int id = pApp->guideStep == kGuideStep ? kGuidedBase + kGuideStep : kRequestLevelUp;
    std::unique_ptr<CCMutableData> request = newRequest(id);
    request->addBytes(m_target->cardId, 4);
    request->addBytes(static_cast<unsigned>(chosen.size()), 2);
    for (const MSG_CARDINFO_RESPONSE* card : chosen) request->addBytes(card->cardId, 4);
    send(std::move(request));
}

void PlayerUpLayer::showTarget() {
    addExpBar(centre + Vec2(220, 60));
    chgSelectCard();
    chgSelectCardInfo();
}

void PlayerUpLayer::chgSelectCard() {
    showLevelledFace(kTargetFace, centre + kTargetAt, kZFace);
}

// Reads everything from m_target, so doUpAnim can call it after each portion to bring level,
// attributes, room and bar up to date.
void PlayerUpLayer::chgSelectCardInfo() {
    if (!m_target) return;
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    const PlayerAttribute now = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, t.iStrengthenNum);
    setLabel(kTagLevel, number(t.iLevel));
    setLabel(kTagAttack, number(now.iAttack));
    setLabel(kTagDefence, number(now.iDefence));
    setLabel(kTagAssist, number(now.iAssist));
    const int cap = PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum);
    // Experience is a running total, and getNeedExp(n - 1) is the total at which level n begins.
    // With a cap of 10 and getNeedExp(9) at 5000, a card holding 4200 has room for 800; a card
    // beyond 5000 shows 0 rather than a negative number.
    setLabel(kTagRoom, number(std::max(0, PlayerAttributeUtils::getNeedExp(cap - 1) - int(t.exp))));
    // The bar shows progress inside the current level only. If level 5 begins at 1000 and level 6
    // at 1500, a total of 1200 gives e = 200 out of a span of 500.
    const int floor = PlayerAttributeUtils::getNeedExp(t.iLevel - 1);
    const int e = int(t.exp) - floor;
    const int span = PlayerAttributeUtils::getNeedExp(t.iLevel) - floor;
    showExpBar(e, span);
}

void PlayerUpLayer::doChoseExp() {
    buildMaterialRow(pApp->allCardList.get(), kMaterialFace);
    int gain = 0, gold = 0;
    for (int n = 0; n < iChosenNum; ++n) {
        const MSG_CARDINFO_RESPONSE* card = material(n);
        // A chosen entry without a card record adds nothing to either total.
        if (!card) continue;
        gain += PlayerAttributeUtils::getEatExp(card->color, card->exp, card->modelId);
        gold += PlayerAttributeUtils::getMoneyByLevel(card->iLevel);
    }
    chgSelectExpInfo(gain, gold, true);
}

void PlayerUpLayer::chgSelectExpInfo(int gain, int gold, bool withTitle) {
    // The gain that showGainAndGold returns replaces the argument, and the level preview below
    // works from that value.
    gain = showGainAndGold(kGains, gain, gold, withTitle);
    const int gainTags[] = {kTagLevelGain, kTagAttackGain, kTagDefenceGain, kTagAssistGain};
    // With nothing to gain, or no target, the four previews are blanked so that no figures from an
    // earlier selection remain.
    if (gain < 1 || !m_target) {
        for (int tag : gainTags) setLabel(tag, "");
        return;
    }
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    // The preview changes only the level; model, colour and strengthening stay the same in both
    // lookups, so each difference is due to the levels gained.
    const int level = PlayerAttributeUtils::getLevelByExp(int(t.exp + gain), t.iLevel, t.color, t.iStrengthenNum);
    const PlayerAttribute now = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, t.iStrengthenNum);
    const PlayerAttribute after = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, level, t.iStrengthenNum);
    setLabel(kTagLevelGain, textformat::formatted("+%d", level - t.iLevel));
    setLabel(kTagAttackGain, textformat::formatted("+%d", after.iAttack - now.iAttack));
    setLabel(kTagDefenceGain, textformat::formatted("+%d", after.iDefence - now.iDefence));
    setLabel(kTagAssistGain, textformat::formatted("+%d", after.iAssist - now.iAssist));
}

void PlayerUpLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    // Card and buff lists are offered to the base helpers first; reply is read below only when
    // neither took it.
    if (takeCardList(reply) || takeBuffList(reply)) return;
    const int id = reply->getMsId();
    if (id == kRequestLevelUp) {
        auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
        if (!result) return;
        leveledUp(result->ival, result->sText);
        if (pApp->guideStep == kGuideStep) {
            // Step 3 is entered only on a level-up reply, even a refused one, and showHelp then
            // moves the arrow and marks the hub.
            iHelpStep = 3;
            showHelp();
        }
    }
}

// A refusal ends here, before any cache or card is touched. After a success the cached card list
// is dropped, since the materials are spent and the target has changed.
void PlayerUpLayer::leveledUp(int result, const std::string& titles) {
    if (showIfRefused(result, errorTable(), kRefusalInTraining, "生涯特训中球员不能使用。")) return;
    pApp->cleanCardList();
    beginLevelUp();
    settleGrowth(kTagGold, kMaterialFace);
    // Must stay ahead of the animation: upDateLineList takes the full gain from the label that
    // doUpAnim counts down.
    if (m_target && m_target->bUsed != 0) upDateLineList();
    removeChildByTag(kTagGoldArrow, true);
    removeChildByTag(kTagGainArrow, true);
    schedule(&PlayerUpLayer::doUpAnim, 1.0f / 60);
    showTitles(titles);
}

void PlayerUpLayer::upDateLineList() {
    if (!pApp->lineList || !m_target) return;
    const int gain = labelValue(kTagGain);
    for (MSG_CARDINFO_RESPONSE& card : pApp->lineList->arrCard) {
        if (card.cardId != m_target->cardId) continue;
        const int cap = PlayerAttributeUtils::getMaxLevel(card.color, card.iStrengthenNum);
        const double capExp = PlayerAttributeUtils::getNeedExp(cap - 1);
        // The level is worked out before exp is written, otherwise the gain would count twice.
        // With exp 900, gain 300 and capExp 1000, the level comes from 1200 while the stored exp
        // stops at 1000.
        card.iLevel = uint16_t(PlayerAttributeUtils::getLevelByExp(int(card.exp + gain), card.iLevel, card.color,
                                                                   card.iStrengthenNum));
        card.exp = std::min(card.exp + gain, capExp);
    }
}

// One animation tick. A remaining gain of 0 or a lost target ends it and unschedules the callback;
// otherwise a portion is moved and the labels are rewritten for the next tick to read.
void PlayerUpLayer::doUpAnim(float) {
    int rest = labelValue(kTagGain);
    int gold = labelValue(kTagGold);
    if (rest == 0 || !m_target) {
        endLevelUp(centre + kTargetAt);
        unschedule(&PlayerUpLayer::doUpAnim);
        return;
    }
    // Remembered before countLevelUp can raise it, so the card face is rebuilt only on ticks that
    // change the level.
    const int before = m_target->iLevel;
    countLevelUp(kFormulas, rest, gold);
    chgSelectExpInfo(rest, gold, false);
    chgSelectCardInfo();
    if (m_target->iLevel != before) chgSelectCard();
}

// Code 1 discards just the role record; other codes discard the card list and the line-up, which
// both hold card records.
void PlayerUpLayer::dropStaleCaches(int code) {
    if (code == 1) {
        pApp->cleanRoleInfo();
        return;
    }
    pApp->cleanCardList();
    pApp->cleanLineList();
}

// The first three arrows follow the order of the allowed buttons in doMenu, so the two must change
// together. A step outside 0 to 3 draws nothing.
void PlayerUpLayer::showHelp() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    switch (iHelpStep) {
    case 0: showArrow(centre + Vec2(0, 80), false); return;
    case 1: showArrow(centre + Vec2(-270, -100), false); return;
    case 2: showArrow(centre + Vec2(314, -222), false); return;
    case 3:
        showArrow(Vec2(win.width - 49, centre.y + 200), true);
        if (hub) hub->setGuideMark(1);
        return;
    default: return;
    }
}
