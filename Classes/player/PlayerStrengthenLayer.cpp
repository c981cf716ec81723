/*
 * Lets the player pick a target card and material cards, previews what strengthening would give,
 * and applies the result once the server accepts it. The target and the chosen materials live in
 * the inherited tab state. A change of selection runs doChoseExp, which prices the materials and
 * fills the gold and gain labels; submit then checks the cap and the balance, and subUpInfo packs
 * the request. The reply arrives in onReply and goes to strengthened, which recomputes the points
 * locally, raises the target and redraws. The gold label is working state as well as display,
 * because submit reads the price back from it.
 */
#include "player/PlayerStrengthenLayer.h"

#include <algorithm>

#include "app/GameApp.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "net/CCMutableData.h"
#include "net/FrameReader.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "player/DevelopmentHub.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

using engine::Vec2;

namespace {

// Drawing order on the tab: the burst in strengthened has to lie over the target face, and the
// lesson dialog over both.
constexpr int kZFace = 2;
constexpr int kZParticle = 3;
constexpr int kZLesson = 5;
// Up to this guide step doMenu ignores the buttons, except for the guided sequence of
// kGuideLevelUp.
constexpr int kLastGuideStep = 6;
// From this strengthen level on, the preview shows no potential gain.
constexpr int kPotentialGainBelow = 10;
const Vec2 kTargetAt(0, 30);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kWhite{255, 255, 255};
const engine::Rgb kRed{255, 0, 0};

const char* const kPickTarget = "请选择强化对象！";

std::string number(int value) { return textformat::formatted("%d", value); }
// Zero and negative gains give an empty string, so an unchanged attribute leaves its label blank
// instead of showing "+0"; 3 gives "+3".
std::string plus(int value) { return value < 1 ? std::string() : textformat::formatted("+%d", value); }

}  // namespace

const char* const PlayerStrengthenLayer::kLessonText =
    "利用橙色以上的同名卡或百搭卡强化对应球星卡\n强化后，球员等级、技能潜力、技能上限都将获得提升\n最高强化到+10";

// Position carries the meaning: code 2 reads index 1, the text about gold. Inserting a text in the
// middle would shift the codes after it.
const std::vector<const char*>& PlayerStrengthenLayer::errorTable() {
    static const std::vector<const char*> table = {
        "球员不可用与强化", "您的金币不足", "超出球员强化上限", "球员不属于当前玩家",
        "捐献给球会副本的球员不能使用。", "强化材料在3v3整容中。", "百搭卡不能强化。", "目标不能是生涯球员",
        "材料不能有生涯球员", "材料不能在生涯中", "材料不能在特训中",
    };
    return table;
}

PlayerStrengthenLayer* PlayerStrengthenLayer::create() { return engine::createAutoreleased<PlayerStrengthenLayer>(); }

bool PlayerStrengthenLayer::init() {
    if (!DevelopmentTab::init()) return false;
    picking.targetMode = PlayerSelectLayer::kModeStrengthen;
    picking.materialMode = PlayerExpLayer::kModeStrengthen;
    picking.showTurn = 1;
    picking.noTarget = kPickTarget;
    // A new target starts without materials.
    picking.newTargetDropsMaterials = true;
    picking.lesson = kGuideLevelUp;
    cardview::addSprite(this, "player_bg1.png", centre + Vec2(0, -60));
    buildTargetFrame("强化");
    // Each row makes three labels. The caption has tag -1 since it is not looked up again; the
    // value and gain labels start empty and are filled through their tags by chgSelectCardInfo and
    // chgSelectExpInfo.
    const struct {
        const char* caption;
        Vec2 at;
        int value, gain;
        Vec2 valueAt;
    } rows[] = {
        {"进攻:", {-265, 130}, kTagAttack, kTagAttackGain, {-210, 130}},
        {"防守:", {-265, 85}, kTagDefence, kTagDefenceGain, {-210, 85}},
        {"组织:", {-265, 40}, kTagAssist, kTagAssistGain, {-210, 40}},
        {"球员强化:", {210, 130}, kTagStrength, kTagStrengthGain, {245, 130}},
        {"等级上限:", {210, 70}, kTagLevelCap, kTagLevelCapGain, {245, 70}},
        {"技能潜力:", {210, 30}, kTagPotential, kTagPotentialGain, {245, 30}},
    };
    for (const auto& r : rows) {
        addLabel(-1, r.caption, r.at, 20, false, kWhite);
        addLabel(r.value, "", r.valueAt, 20, false, kWhite);
        addLabel(r.gain, "", r.valueAt + Vec2(5, 0), 20, true, kYellow);
    }
    for (const Vec2& at : {Vec2(-210, -40), Vec2(220, 100), Vec2(220, 0)}) {
        if (engine::Sprite* line = cardview::addSprite(this, "line.png", centre + at)) line->setScaleX(200);
    }
    addLabel(-1, "技能等级上限:", {250, -20}, 20, false, kWhite);
    // The frames sit at x offsets 150, 220 and 290. Their tags run on from kTagSkillFrame so that
    // showSkillCaps can find them by slot; it skips a frame whose sprite could not be created.
    for (int i = 0; i < 3; ++i) {
        if (engine::Sprite* frame = engine::Sprite::create("toolkuang.png")) {
            frame->setScale(0.6f);
            frame->setPosition(centre + Vec2(150 + 70 * i, -67));
            addChild(frame, 1, kTagSkillFrame + i);
        }
    }
    addLabel(-1, "消耗金币:", {-225, -70}, 20, false, kWhite);
    addLabel(kTagGold, "", {-217, -70}, 20, true, kYellow);
    addPageButtons();
    // The row is built without a card list here; doChoseExp rebuilds it from the cached list when
    // the selection changes.
    buildMaterialRow(nullptr, kMaterialFace);
    return true;
}

void PlayerStrengthenLayer::onEnter() {
    DevelopmentTab::onEnter();
    if (hub) hub->createTopInfo(true, false, false, true);
    if (pApp->guideStep == kGuideLevelUp) showHelp();
    if (pApp->guideStep == kGuideStrengthen && pApp->getLv() >= kOpenLevel) HomePageScene::setHelp(this);
}

// Keep this in step with onReply, which handles the strengthen and guide ids itself after offering
// the reply to takeCardList.
std::vector<int> PlayerStrengthenLayer::awaitedIds() const {
    return {kRequestCards, kRequestStrengthen, kRequestGuide};
}

// The limit comes from the target model's table entry, so it can differ between cards. Without a
// target it is 0.
int PlayerStrengthenLayer::strengthenMax() const {
    return m_target ? tables::intField(*cardview::modelEntry(m_target->modelId), "strengthenMax") : 0;
}

void PlayerStrengthenLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // During the level-up guide one button is live per help step: at step 1 it is the material
    // slot, and the target slot and submit are ignored. The range test must come before the array
    // is indexed. Outside that guide, steps up to kLastGuideStep block all buttons, so normal use
    // starts at step 7.
    if (pApp->guideStep == kGuideLevelUp) {
        const int allowed[] = {kTagTargetSlot, kTagMaterialSlot, kTagSubmit};
        if (iHelpStep < 0 || iHelpStep > 2 || tag != allowed[iHelpStep]) return;
    } else if (pApp->guideStep <= kLastGuideStep) {
        return;
    }
    if (tag == kTagSubmit) {
        submit();
    } else {
        handlePanelButton(tag);
    }
}

// Checks run in order: target, materials, cap, gold. An empty material choice returns without a
// message. The price compared with the balance is the one doChoseExp last wrote to the gold label,
// so that label must match the current selection.
void PlayerStrengthenLayer::submit() {
    if (!m_target) {
        toast(kPickTarget);
        return;
    }
    const std::vector<const MSG_CARDINFO_RESPONSE*> chosen = materials();
    if (chosen.empty()) return;
    const PlayerAttributeUtils::StrengthenCost cost =
        PlayerAttributeUtils::getStrengthenCost(m_target->iStrengthenNum, chosen, true);
    // Reaching the cap exactly is allowed. With a cap of 10 and a card at 8, materials worth 2
    // points pass and 3 points are refused.
    if (strengthenMax() < m_target->iStrengthenNum + cost.points) {
        toast("超出球员强化上限");
        return;
    }
    // The balance is the record's signed value: a negative one buys nothing.
    if (pApp->getMoney() < labelValue(kTagGold)) {
        message("金币不足");
        return;
    }
    sendOrConfirm(false);
}

// The body is the target id in 4 bytes, the material count in 2, then 4 bytes per material id;
// three materials make 4 + 2 + 12 = 18 bytes. Count and ids come from the same vector, so they
// cannot disagree.
void PlayerStrengthenLayer::subUpInfo() {
    if (!m_target) return;
    const std::vector<const MSG_CARDINFO_RESPONSE*> chosen = materials();
    std::unique_ptr<CCMutableData> request = newRequest(kRequestStrengthen);
    request->addBytes(m_target->cardId, 4);
    request->addBytes(static_cast<unsigned>(chosen.size()), 2);
    for (const MSG_CARDINFO_RESPONSE* card : chosen) request->addBytes(card->cardId, 4);
    send(std::move(request));
}

void PlayerStrengthenLayer::showTarget() {
    chgSelectCard();
    chgSelectCardInfo();
}

// The old face goes before the target is tested, so losing the target leaves the slot empty rather
// than showing the previous card.
void PlayerStrengthenLayer::chgSelectCard() {
    removeChildByTag(kTagTargetFace, true);
    if (!m_target) return;
    if (PlayerCardItem* face = PlayerCardItem::createWithInfo(m_target.get(), kTargetFace)) {
        face->setPosition(centre + kTargetAt);
        addChild(face, kZFace, kTagTargetFace);
    }
}

// Writes the values at the card's present strengthen level. The gain labels are left alone;
// chgSelectExpInfo owns those.
void PlayerStrengthenLayer::chgSelectCardInfo() {
    if (!m_target) return;
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    const PlayerAttribute now = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, t.iStrengthenNum);
    setLabel(kTagStrength, textformat::formatted("+%d", t.iStrengthenNum));
    setLabel(kTagAttack, number(now.iAttack));
    setLabel(kTagDefence, number(now.iDefence));
    setLabel(kTagAssist, number(now.iAssist));
    setLabel(kTagLevelCap, number(PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum)));
    setLabel(kTagPotential, number(PlayerAttributeUtils::getSkillPotentialityByQuality(&t)));
    showSkillCaps(t.iStrengthenNum);
}

// Takes the count as a parameter so the same drawing serves the current level and the preview.
// Frames are emptied first, which removes the old icon and cap text and leaves slots beyond the
// card's skill count blank.
void PlayerStrengthenLayer::showSkillCaps(int strengthenCount) {
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        engine::Node* frame = getChildByTag(kTagSkillFrame + i);
        if (!frame) continue;
        frame->removeAllChildren();
        if (!m_target || i >= m_target->iSkNum) continue;
        const SkillDes skill = PlayerAttributeUtils::getSkNameBySkillId(m_target->skId[i], m_target->sk[i]);
        const engine::Size size = frame->getContentSize();
        engine::Sprite* icon = cardview::addSprite(frame, skill.sImg, Vec2(size.width / 2, size.height / 2));
        const int cap = PlayerAttributeUtils::getSkillLevelCap(skill.iQuailtyBase, i, strengthenCount);
        // Puts the cap 15 units in from the icon's lower right corner: an icon 60 by 60 centred at
        // (50, 50) gives (65, 35). If the icon could not be made, the number goes to the middle of
        // the frame.
        const Vec2 at = icon ? Vec2(icon->getPosition().x + icon->getContentSize().width / 2 - 15,
                                    icon->getPosition().y - icon->getContentSize().height / 2 + 15)
                             : Vec2(size.width / 2, size.height / 2);
        if (engine::TextLabel* text = engine::TextLabel::create(number(cap), "Arial-BoldMT", 25)) {
            text->setColor(kYellow);
            GameUtil::createStroke(text, engine::Rgb{0, 0, 0}, false, 1);
            text->setPosition(at);
            frame->addChild(text, 1, kTagSkillCap);
        }
    }
}

// The row is rebuilt even without a target, but pricing needs the target's current level, so it
// stops there and leaves the gold and gain labels as they were.
void PlayerStrengthenLayer::doChoseExp() {
    buildMaterialRow(pApp->allCardList.get(), kMaterialFace);
    if (!m_target) return;
    const PlayerAttributeUtils::StrengthenCost cost =
        PlayerAttributeUtils::getStrengthenCost(m_target->iStrengthenNum, materials(), true);
    chgSelectExpInfo(cost.points, cost.gold);
}

// Shows the effect of adding points to the target; passing 0 and 0 clears the price and gains and
// puts the skill caps back to the current level. For a card at 4 with 2 points, the level cap gain
// is +6, the potential gain +2, the strength gain "-- +2", and the skill caps are those of level
// 6.
void PlayerStrengthenLayer::chgSelectExpInfo(int points, int gold) {
    setLabel(kTagGold, gold < 1 ? "" : number(gold));
    if (!m_target) return;
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    const int s = t.iStrengthenNum;
    // Both calls use the same model, colour and card level, so the differences come from
    // strengthening alone.
    const PlayerAttribute now = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, s);
    const PlayerAttribute after = PlayerAttributeUtils::getAttributeUtils(t.modelId, t.color, t.iLevel, s + points);
    const bool shown = points >= 1;
    setLabel(kTagAttackGain, shown ? plus(after.iAttack - now.iAttack) : "");
    setLabel(kTagDefenceGain, shown ? plus(after.iDefence - now.iDefence) : "");
    setLabel(kTagAssistGain, shown ? plus(after.iAssist - now.iAssist) : "");
    setLabel(kTagLevelCapGain, shown ? plus(3 * points) : "");
    setLabel(kTagPotentialGain, shown && s < kPotentialGainBelow ? plus(points) : "");
    setLabel(kTagStrengthGain, shown ? textformat::formatted("-- +%d", points) : "");
    // Once over the model's cap the label stays red for the tab's life.
    if (strengthenMax() < points + s) {
        if (engine::Node* gain = getChildByTag(kTagStrengthGain)) gain->setColor(kRed);
    }
    showSkillCaps(s + points);
}

void PlayerStrengthenLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    // A reply accepted by takeCardList ends here, before the pointer is used again.
    if (takeCardList(reply)) return;
    const int id = reply->getMsId();
    if (id == kRequestGuide) {
        // A reply of another type or without data leaves the guide step unchanged, yet the lesson
        // dialog is still shown.
        auto* record = dynamic_cast<MSG_BASE*>(reply.get());
        if (record && record->data) {
            FrameReader reader = FrameReader::payload(record->data->getBuffer(), CCMutableData::kFrameBytes);
            pApp->guideStep = reader.u8();
        }
        if (CCMessageDialog* dialog = CCMessageDialog::creatWithModel(kLessonText, 0)) addChild(dialog, kZLesson);
        return;
    }
    if (id == kRequestStrengthen) {
        auto* result = dynamic_cast<MSG_STRENGTH_RESPONSE*>(reply.get());
        if (result) strengthened(result->iResult, result->sText);
    }
}

// The code takes just a result and a text from the reply, so the new level is worked out here. A
// refusal returns before the target or any cached list is changed.
void PlayerStrengthenLayer::strengthened(int result, const std::string& titles) {
    if (showIfRefused(result, errorTable(), kRefusalInTraining, "材料不能在生涯特训中。")) return;
    showTitles(titles);
    if (!m_target) return;
    // This must come before the target's level is raised and the growth settled, because the cost
    // depends on the old level and on the materials still chosen.
    const int points = PlayerAttributeUtils::getStrengthenCost(m_target->iStrengthenNum, materials(), true).points;
    if (m_target->bUsed != 0) upDateLineList(points);
    // The burst is a child of the tab, not of the face, so it outlives the face that chgSelectCard
    // replaces just below.
    if (engine::Node* face = getChildByTag(kTagTargetFace)) {
        if (engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist")) {
            burst->setDuration(0.2f);
            burst->setPosition(face->getPosition());
            addChild(burst, kZParticle, kTagParticle);
        }
    }
    m_target->iStrengthenNum = uint8_t(m_target->iStrengthenNum + points);
    chgSelectCard();
    settleGrowth(kTagGold, kMaterialFace);
    // Clearing the preview first and then writing the card's new values leaves no gain beside a
    // number that already includes it.
    chgSelectExpInfo(0, 0);
    chgSelectCardInfo();
    // The full card list is dropped here, whereas the line-up is patched in place by
    // upDateLineList.
    pApp->cleanCardList();
}

// Raises the matching line-up record by the same points, found by card id, so a card in use shows
// its new level there. Without a loaded line-up there is nothing to patch.
void PlayerStrengthenLayer::upDateLineList(int points) {
    if (!pApp->lineList || !m_target) return;
    for (MSG_CARDINFO_RESPONSE& card : pApp->lineList->arrCard) {
        if (card.cardId == m_target->cardId) card.iStrengthenNum = uint8_t(card.iStrengthenNum + points);
    }
}

// The branches exclude each other: code 1 keeps both card lists, and other codes keep the role
// info.
void PlayerStrengthenLayer::dropStaleCaches(int code) {
    if (code == 1) {
        pApp->cleanRoleInfo();
        return;
    }
    pApp->cleanCardList();
    pApp->cleanLineList();
}

// The arrows follow the order of the allowed buttons in doMenu: target slot, material slot,
// submit. Change both together, or the arrow will point at a button that ignores the press.
void PlayerStrengthenLayer::showHelp() {
    switch (iHelpStep) {
    case 0: showArrow(centre + Vec2(0, 80), false); return;
    case 1: showArrow(centre + Vec2(-270, -100), false); return;
    case 2: showArrow(centre + Vec2(314, -222), false); return;
    default: return;
    }
}
