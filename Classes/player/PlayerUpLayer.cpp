#include "player/PlayerUpLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "player/DevelopmentHub.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ProgressNode.h"

using engine::Vec2;

namespace {

constexpr int kZFace = 2;
constexpr int kZParticle = 3;
constexpr int kZTitles = 10;
constexpr int kTitleExp = 3, kTitleGold = 7;
const Vec2 kTargetAt(0, 30);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kGreen{0, 255, 0};
const engine::Rgb kWhite{255, 255, 255};

const char* const kPickTarget = "请选择需升级的卡牌。";
const char* const kPickMaterial = "请选择消耗的卡牌。";

std::string number(int value) { return textformat::formatted("%d", value); }

engine::Action* shake() {
    return engine::Forever::create(
        engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)), engine::MoveBy::create(0.1f, Vec2(10, -10))));
}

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
    for (const auto& c : captions) addLabel(-1, c.caption, c.at, 20, false, kWhite);
    addLabel(kTagGain, "", {-217, 95}, 30, true, kYellow);
    addLabel(kTagRoom, "", {-217, 30}, 30, true, kYellow);
    addLabel(kTagGold, "", {-217, -70}, 30, true, kYellow);
    const int values[] = {kTagLevel, kTagAttack, kTagDefence, kTagAssist};
    const int gains[] = {kTagLevelGain, kTagAttackGain, kTagDefenceGain, kTagAssistGain};
    const float rows[] = {95, 20, -25, -70};
    for (int i = 0; i < 4; ++i) {
        addLabel(values[i], "", {245, rows[i]}, 20, false, kWhite);
        addLabel(gains[i], "", {250, rows[i]}, 20, true, kYellow);
    }
    addPageButtons();
    buildMaterialRow(nullptr, kMaterialFace);
    return true;
}

void PlayerUpLayer::onEnter() {
    DevelopmentTab::onEnter();
    if (pApp->buffTeamList) {
        if (hub) hub->createTopInfo(true, false, false, true);
    } else {
        getBuffList();
    }
    if (pApp->guideStep == kGuideStep) showHelp();
}

std::vector<int> PlayerUpLayer::awaitedIds() const { return {kRequestCards, kRequestLevelUp, kRequestBuffs}; }

void PlayerUpLayer::getBuffList() { sendBuffList(); }

void PlayerUpLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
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
    if (!m_target) {
        toast(kPickTarget);
        return;
    }
    if (iChosenNum <= 0) {
        toast(kPickMaterial);
        return;
    }
    // The balance is the record's signed value: a negative one buys nothing.
    if (labelValue(kTagGold) > pApp->getMoney()) {
        message("金币不足");
        return;
    }
    if (m_target->iLevel >= PlayerAttributeUtils::getMaxLevel(m_target->color, m_target->iStrengthenNum)) {
        message("已达到等级上限");
        return;
    }
    const std::string warning = sacrificeWarning(materials(), false, "吞噬");
    if (warning.empty()) {
        subUpInfo();
    } else {
        confirm(warning);
    }
}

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

void PlayerUpLayer::doChosePlay(int index) {
    if (!copyTarget(index)) return;
    restartBlinking();
    if (!getChildByTag(kTagBar)) {
        engine::Sprite* back = engine::Sprite::create("player_up_probg.png");
        if (back) {
            back->setPosition(centre + Vec2(220, 60));
            addChild(back, 1);
        }
        if (engine::ProgressNode* bar = engine::ProgressNode::create(engine::Sprite::create("player_up_protop.png"))) {
            bar->setType(engine::ProgressNode::Type::Bar);
            bar->setMidpoint(Vec2(0, 0.5f));
            bar->setBarChangeRate(Vec2(1, 0));
            bar->setPercentage(0);
            bar->setPosition(centre + Vec2(220, 60));
            addChild(bar, 1, kTagBar);
        }
    }
    chgSelectCard();
    chgSelectCardInfo();
    if (iChosenNum > 0) doChoseExp();
}

void PlayerUpLayer::chgSelectCard() {
    removeChildByTag(kTagTargetFace, true);
    if (!m_target) return;
    PlayerCardItem* face = PlayerCardItem::createWithInfo(m_target.get(), kTargetFace);
    if (!face) return;
    face->showLv();
    face->setPosition(centre + kTargetAt);
    addChild(face, kZFace, kTagTargetFace);
    if (bBusy && getChildByTag(kTagParticle)) face->runAction(shake());
}

void PlayerUpLayer::chgSelectCardInfo() {
    if (!m_target) return;
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    const PlayerAttribute now = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, t.iStrengthenNum);
    setLabel(kTagLevel, number(t.iLevel));
    setLabel(kTagAttack, number(now.iAttack));
    setLabel(kTagDefence, number(now.iDefence));
    setLabel(kTagAssist, number(now.iAssist));
    const int cap = PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum);
    setLabel(kTagRoom, number(std::max(0, PlayerAttributeUtils::getNeedExp(cap - 1) - int(t.exp))));
    const int floor = PlayerAttributeUtils::getNeedExp(t.iLevel - 1);
    const int e = int(t.exp) - floor;
    const int span = PlayerAttributeUtils::getNeedExp(t.iLevel) - floor;
    if (auto* bar = dynamic_cast<engine::ProgressNode*>(getChildByTag(kTagBar))) {
        bar->setPercentage(span > 0 ? float(e) / float(span) * 100 : 0);
        bar->removeChildByTag(kTagBarText, true);
        if (engine::TextLabel* text = engine::TextLabel::create(number(e) + "/" + number(span), "Helvetica", 16)) {
            text->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
            bar->addChild(text, 1, kTagBarText);
        }
    }
}

void PlayerUpLayer::doChoseExp() {
    buildMaterialRow(pApp->allCardList.get(), kMaterialFace);
    int gain = 0, gold = 0;
    for (int n = 0; n < iChosenNum; ++n) {
        const MSG_CARDINFO_RESPONSE* card = material(n);
        if (!card) continue;
        gain += PlayerAttributeUtils::getEatExp(card->color, card->exp, card->modelId);
        gold += PlayerAttributeUtils::getMoneyByLevel(card->iLevel);
    }
    chgSelectExpInfo(gain, gold, true);
}

void PlayerUpLayer::markBonus(int labelTag, int arrowTag, int bonus, bool flipped) {
    removeChildByTag(arrowTag, true);
    auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(labelTag));
    if (!label) return;
    label->setColor(bonus >= 1 ? kGreen : kYellow);
    if (bonus < 1) return;
    if (engine::Sprite* arrow = engine::Sprite::create("hc_jiantou1.png")) {
        arrow->setAnchorPoint(Vec2(0, 0.5f));
        arrow->setFlipY(flipped);
        arrow->setPosition(label->getPosition().x + label->getContentSize().width + 3, label->getPosition().y);
        addChild(arrow, 2, arrowTag);
    }
}

void PlayerUpLayer::chgSelectExpInfo(int gain, int gold, bool withTitle) {
    const int t3 = withTitle ? GameUtil::getTitleAddByType(kTitleExp) : 0;
    const int t7 = withTitle ? GameUtil::getTitleAddByType(kTitleGold) : 0;
    if (withTitle) {
        gain = int(std::floor(double(gain) * (t3 + 100) / 100.0));
        gold = int(std::floor(double(gold) * (100 - t7) / 100.0));
    }
    const bool shown = gain >= 1;
    setLabel(kTagGain, shown ? number(gain) : "");
    setLabel(kTagGold, shown ? number(gold) : "");
    markBonus(kTagGain, kTagGainArrow, t3, false);
    markBonus(kTagGold, kTagGoldArrow, t7, true);
    const int gainTags[] = {kTagLevelGain, kTagAttackGain, kTagDefenceGain, kTagAssistGain};
    if (!shown || !m_target) {
        for (int tag : gainTags) setLabel(tag, "");
        return;
    }
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    const int level = PlayerAttributeUtils::getLevelByExp(int(t.exp + gain), t.iLevel, t.color, t.iStrengthenNum);
    const PlayerAttribute now = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, t.iStrengthenNum);
    const PlayerAttribute after = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, level, t.iStrengthenNum);
    setLabel(kTagLevelGain, textformat::formatted("+%d", level - t.iLevel));
    setLabel(kTagAttackGain, textformat::formatted("+%d", after.iAttack - now.iAttack));
    setLabel(kTagDefenceGain, textformat::formatted("+%d", after.iDefence - now.iDefence));
    setLabel(kTagAssistGain, textformat::formatted("+%d", after.iAssist - now.iAssist));
}

void PlayerUpLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (takeCardList(reply)) return;
    const int id = reply->getMsId();
    if (id == kRequestBuffs) {
        auto* list = dynamic_cast<MSG_BUFFTEAM_LIST*>(reply.get());
        if (!list) return;
        reply.release();
        pApp->buffTeamList.reset(list);
        if (hub) hub->createTopInfo(true, false, false, true);
        return;
    }
    if (id == kRequestLevelUp) {
        auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
        if (!result) return;
        leveledUp(result->ival, result->sText);
        if (pApp->guideStep == kGuideStep) {
            iHelpStep = 3;
            showHelp();
        }
    }
}

void PlayerUpLayer::leveledUp(int result, const std::string& titles) {
    if (result == kRefusalInTraining) {
        toast("生涯特训中球员不能使用。");
        return;
    }
    if (result != 0) {
        showRefusal(result, errorTable());
        return;
    }
    pApp->cleanCardList();
    bBusy = true;
    if (!getChildByTag(kTagParticle)) {
        if (engine::Node* face = getChildByTag(kTagTargetFace)) {
            face->runAction(shake());
            if (engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist")) {
                burst->setPosition(face->getPosition().x + 10,
                                   face->getPosition().y - face->getContentSize().height * face->getScale() / 2 + 35);
                addChild(burst, kZParticle, kTagParticle);
            }
        }
    }
    iChosenNum = 0;
    buildMaterialRow(nullptr, kMaterialFace);
    if (m_target && m_target->bUsed != 0) upDateLineList();
    pApp->chgMoney(-labelValue(kTagGold));
    if (hub) hub->chgTopInfo();
    removeChildByTag(kTagGoldArrow, true);
    removeChildByTag(kTagGainArrow, true);
    schedule(&PlayerUpLayer::doUpAnim, 1.0f / 60);
    if (titles.size() > 2) {
        if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZTitles);
    }
}

void PlayerUpLayer::upDateLineList() {
    if (!pApp->lineList || !m_target) return;
    const int gain = labelValue(kTagGain);
    for (MSG_CARDINFO_RESPONSE& card : pApp->lineList->arrCard) {
        if (card.cardId != m_target->cardId) continue;
        const int cap = PlayerAttributeUtils::getMaxLevel(card.color, card.iStrengthenNum);
        const double capExp = PlayerAttributeUtils::getNeedExp(cap - 1);
        card.iLevel = uint16_t(PlayerAttributeUtils::getLevelByExp(int(card.exp + gain), card.iLevel, card.color,
                                                                   card.iStrengthenNum));
        card.exp = std::min(card.exp + gain, capExp);
    }
}

void PlayerUpLayer::doUpAnim(float) {
    int rest = labelValue(kTagGain);
    int gold = labelValue(kTagGold);
    if (rest == 0 || !m_target) {
        bBusy = false;
        if (engine::Node* face = getChildByTag(kTagTargetFace)) {
            face->stopAllActions();
            face->setPosition(centre + kTargetAt);
        }
        removeChildByTag(kTagParticle, true);
        unschedule(&PlayerUpLayer::doUpAnim);
        return;
    }
    MSG_CARDINFO_RESPONSE& t = *m_target;
    const int step = std::min(rest, kAnimStep);
    const int before = t.iLevel;
    t.exp += step;
    t.iLevel = uint16_t(PlayerAttributeUtils::getLevelByExp(int(t.exp), t.iLevel, t.color, t.iStrengthenNum));
    const int cap = PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum);
    if (t.iLevel >= cap) {
        t.exp = PlayerAttributeUtils::getNeedExp(cap - 1);
        rest = 0;
        gold = 0;
    } else {
        gold = int(float(gold) - float(step) / float(rest) * float(gold));
        rest -= step;
    }
    chgSelectExpInfo(rest, gold, false);
    chgSelectCardInfo();
    if (t.iLevel != before) chgSelectCard();
}

void PlayerUpLayer::closeDialog(int cancelled, int) {
    if (leaveAfterRefusal()) return;
    if (cancelled == 0) subUpInfo();
}

void PlayerUpLayer::dropStaleCaches(int code) {
    if (code == 1) {
        pApp->cleanRoleInfo();
        return;
    }
    pApp->cleanCardList();
    pApp->cleanLineList();
}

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
