/*
 * Holds the shared flow of tabs in which one target card grows by using up material cards. A slot
 * button opens a picker, or asks for the card list and remembers the slot in iPendingAction until
 * takeCardList gets the reply. doChosePlay copies the choice into m_target, while materials stay
 * as list positions in arrChosenIndex, counted by iChosenNum. sendOrConfirm sends directly, or
 * asks first when a material is valuable. For the animation, beginLevelUp sets bBusy and starts
 * the shaking, countLevelUp moves experience and gold in steps, and endLevelUp puts the face to
 * rest.
 */
#include "player/CardGrowthTab.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "player/DevelopmentHub.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ProgressNode.h"

using engine::Vec2;

namespace {

constexpr int kZPicker = 10;
constexpr int kZBurst = 3;
constexpr int kZTitles = 10;
constexpr int kZArrow = 2;
// What a sacrifice or sale asks about: blue or better, past level 30, grade A or better.
constexpr int kBlue = 2;
constexpr int kHighLevel = 30;
constexpr int kGradeA = 2;
const Vec2 kTargetAt(0, 30);
const Vec2 kSubmitAt(314, -271);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kGreen{0, 255, 0};

std::string number(int value) { return cardview::fmt("%d", value); }

}  // namespace

// Gives the one question to ask, colour before level before grade, or an empty string when nothing
// needs asking. The limits themselves do not count: level 30 passes, level 31 asks. Null entries
// are skipped.
std::string CardGrowthTab::sacrificeWarning(const std::vector<const MSG_CARDINFO_RESPONSE*>& cards, bool trainers,
                                            const char* verb) {
    bool colour = false, level = false, grade = false;
    for (const MSG_CARDINFO_RESPONSE* c : cards) {
        if (!c) continue;
        colour = colour || c->color > kBlue;
        level = level || c->iLevel > kHighLevel;
        const int quality = trainers ? PlayerAttributeUtils::getTrainerQualityByModelId(c->modelId)
                                     : PlayerAttributeUtils::getQualityByModleId(c->modelId);
        grade = grade || quality > kGradeA;
    }
    const char* noun = trainers ? "教练卡" : "球星卡";
    if (colour) return cardview::fmt("将有蓝色以上的%s被%s,是否继续?", noun, verb);
    if (level) return cardview::fmt("将有超过三十级的%s被%s,是否继续?", noun, verb);
    if (grade) return cardview::fmt("将有档次A以上的%s被%s,是否继续?", noun, verb);
    return "";
}

MSG_CARDINFO_LIST* CardGrowthTab::cards() const { return pApp ? pApp->allCardList.get() : nullptr; }

// An index of -1 keeps the target already held. With materials chosen, doChoseExp runs again for
// the new target, either on the same materials or, when the tab drops them, on none.
void CardGrowthTab::doChosePlay(int index) {
    if (!copyTarget(index)) return;
    restartBlinking();
    showTarget();
    if (iChosenNum <= 0) return;
    if (picking.newTargetDropsMaterials) iChosenNum = 0;
    doChoseExp();
}

// Takes ownership of the card, so the caller must not delete it; -1 then makes doChosePlay use it
// as it is.
void CardGrowthTab::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    m_target.reset(card);
    doChosePlay(-1);
}

void CardGrowthTab::getCardList() { sendList(cardListRequest()); }

// Bounded by both iChosenNum and kMaxChosen, so a count that is too large cannot read past the
// chosen slots.
const MSG_CARDINFO_RESPONSE* CardGrowthTab::material(int n) const {
    if (!cards() || n < 0 || n >= std::min(iChosenNum, int(kMaxChosen))) return nullptr;
    return cards()->getCard(arrChosenIndex[n]);
}

std::vector<const MSG_CARDINFO_RESPONSE*> CardGrowthTab::materials() const {
    std::vector<const MSG_CARDINFO_RESPONSE*> out;
    for (int n = 0; n < iChosenNum; ++n) {
        if (const MSG_CARDINFO_RESPONSE* card = material(n)) out.push_back(card);
    }
    return out;
}

// The target is a copy, so it outlives a replaced card list and countLevelUp can change it without
// touching the list. An unknown index returns false and leaves the old target in place.
bool CardGrowthTab::copyTarget(int index) {
    if (index != -1) {
        const MSG_CARDINFO_RESPONSE* card = cards() ? cards()->getCard(index) : nullptr;
        if (!card) return false;
        // Overwriting in place keeps pointers from m_target.get() valid, such as the one handed to
        // the material picker.
        if (m_target) {
            *m_target = *card;
        } else {
            m_target = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
        }
    }
    return m_target != nullptr;
}

void CardGrowthTab::buildTargetFrame(const char* submitCaption) {
    cardview::addSprite(this, "renwukuang_4.png", centre + kTargetAt);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagPanelMenu);
    if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        slot->setPosition(centre + kTargetAt);
        menu->addChild(slot, 0, kTagTargetSlot);
    }
    if (MyMenuItem* submit = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        submit->setPosition(centre + kSubmitAt);
        submit->addString(submitCaption);
        menu->addChild(submit, 0, kTagSubmit);
    }
}

void CardGrowthTab::openCardPicker(int mode, const MSG_CARDINFO_RESPONSE* refCard, int tag, int showTurn) {
    PlayerSelectLayer* picker = PlayerSelectLayer::createWithInfo(cards(), mode, this, refCard, showTurn);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, tag);
}

void CardGrowthTab::openTargetPicker() { openCardPicker(picking.targetMode, nullptr, kTagPicker, picking.showTurn); }

// Relies on a target being held: handlePanelButton checks for one before it opens this picker or
// sets the pending action.
void CardGrowthTab::openMaterialPicker() { openExpPicker(picking.materialMode, m_target.get(), kTagPicker, cards()); }

void CardGrowthTab::closeDialog(int cancelled, int) {
    if (leaveAfterRefusal()) return;
    if (cancelled == 0) subUpInfo();
}

void CardGrowthTab::sendOrConfirm(bool trainers) {
    const std::string warning = sacrificeWarning(materials(), trainers, "吞噬");
    if (warning.empty()) {
        subUpInfo();
    } else {
        confirm(warning);
    }
}

void CardGrowthTab::settleGrowth(int goldTag, int materialFace) {
    // The cost is read back from the label, so the label must still show the price when this runs.
    pApp->chgMoney(-labelValue(goldTag));
    if (hub) hub->chgTopInfo();
    iChosenNum = 0;
    buildMaterialRow(nullptr, materialFace);
}

bool CardGrowthTab::inLesson() const { return picking.lesson != kNoLesson && pApp->guideStep == picking.lesson; }

// Returns true for a handled tag even when the press was refused; false leaves others, such as
// kTagSubmit, to the caller.
bool CardGrowthTab::handlePanelButton(int tag) {
    switch (tag) {
    case kTagTargetSlot:
        iPendingAction = kTagTargetSlot;
        if (!cards()) {
            getCardList();
            return true;
        }
        openTargetPicker();
        return true;
    case kTagMaterialSlot:
        if (!m_target) {
            toast(picking.noTarget);
            return true;
        }
        if (!cards()) {
            iPendingAction = kTagMaterialSlot;
            getCardList();
            return true;
        }
        openMaterialPicker();
        // The lesson goes from step 0 to 1 in takeCardList and from 1 to 2 here; the step test
        // keeps a repeated press from advancing it again.
        if (inLesson() && iHelpStep == 1) {
            iHelpStep = 2;
            showHelp();
        }
        return true;
    case kTagPageBack: scrollPageTurn(-1); return true;
    case kTagPageOn: scrollPageTurn(1); return true;
    default: return false;
    }
}

bool CardGrowthTab::takeCardList(std::unique_ptr<MSG_HEAD>& reply) {
    if (reply->getMsId() != cardListRequest()) return false;
    // A list that could not be stored still counts as taken, but no picker opens.
    if (!storeCards(reply)) return true;
    if (iPendingAction == kTagTargetSlot) {
        openTargetPicker();
        if (inLesson() && iHelpStep == 0) {
            iHelpStep = 1;
            showHelp();
        }
    } else if (iPendingAction == kTagMaterialSlot) {
        openMaterialPicker();
    }
    return true;
}

engine::Node* CardGrowthTab::showTargetFace(int faceType, const Vec2& at, float scale, int z) {
    // The old face goes first, so a null result also means that no face is left on screen.
    removeChildByTag(kTagTargetFace, true);
    if (!m_target) return nullptr;
    PlayerCardItem* face = PlayerCardItem::createWithInfo(m_target.get(), faceType);
    if (!face) return nullptr;
    face->setScale(scale);
    face->setPosition(at);
    addChild(face, z, kTagTargetFace);
    return face;
}

void CardGrowthTab::showLevelledFace(int faceType, const Vec2& at, int z) {
    auto* face = dynamic_cast<PlayerCardItem*>(showTargetFace(faceType, at, 1, z));
    if (!face) return;
    face->showLv();
    // The new face replaces one that was shaking, and actions do not carry over; the burst hangs
    // on the tab and stays.
    if (bBusy && getChildByTag(kTagParticle)) face->runAction(shake());
}

engine::Action* CardGrowthTab::shake() {
    return engine::Forever::create(
        engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)), engine::MoveBy::create(0.1f, Vec2(10, -10))));
}

// A negative duration keeps the one from the particle file. The burst sits near the face's lower
// edge, counting from a centred anchor: y 300, height 200 and scale 1 give 300 - 100 + 35 = 235.
void CardGrowthTab::addBurst(engine::Node* face, int tag, float duration) {
    if (!face) return;
    engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist");
    if (!burst) return;
    if (duration >= 0) burst->setDuration(duration);
    burst->setPosition(face->getPosition().x + 10,
                       face->getPosition().y - face->getContentSize().height * face->getScale() / 2 + 35);
    addChild(burst, kZBurst, tag);
}

void CardGrowthTab::showTitles(const std::string& titles) {
    if (titles.size() <= 2) return;
    if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZTitles);
}

void CardGrowthTab::addExpBar(const Vec2& at) {
    if (getChildByTag(kTagExpBar)) return;
    if (engine::Sprite* back = engine::Sprite::create("player_up_probg.png")) {
        back->setPosition(at);
        addChild(back, 1);
    }
    if (engine::ProgressNode* bar = engine::ProgressNode::create(engine::Sprite::create("player_up_protop.png"))) {
        bar->setType(engine::ProgressNode::Type::Bar);
        // A midpoint at the left and change along x only make the bar fill from left to right.
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(0);
        bar->setPosition(at);
        addChild(bar, 1, kTagExpBar);
    }
}

// 30 of 120 fills 25 percent; a span of 0 or less leaves the bar empty and avoids the division.
void CardGrowthTab::showExpBar(int e, int span) {
    auto* bar = dynamic_cast<engine::ProgressNode*>(getChildByTag(kTagExpBar));
    if (!bar) return;
    // The bar keeps inside its frame; the text says the numbers.
    bar->setPercentage(span > 0 ? float(e) / float(span) * 100 : 0);
    bar->removeChildByTag(kTagExpBarText, true);
    if (engine::TextLabel* text = engine::TextLabel::create(number(e) + "/" + number(span), "Helvetica", 16)) {
        text->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
        bar->addChild(text, 1, kTagExpBarText);
    }
}

namespace {

// The label turns green and an arrow stands beside it while a bonus applies.
void markBonus(engine::Node* owner, int labelTag, int arrowTag, int bonus, bool flipped, float gap) {
    owner->removeChildByTag(arrowTag, true);
    auto* label = dynamic_cast<engine::TextLabel*>(owner->getChildByTag(labelTag));
    if (!label) return;
    label->setColor(bonus >= 1 ? kGreen : kYellow);
    if (bonus < 1) return;
    if (engine::Sprite* arrow = engine::Sprite::create("hc_jiantou1.png")) {
        arrow->setAnchorPoint(Vec2(0, 0.5f));
        arrow->setFlipY(flipped);
        // Uses the label's width, so the text must be set before this runs, as showGainAndGold
        // does.
        arrow->setPosition(label->getPosition().x + label->getContentSize().width + gap, label->getPosition().y);
        owner->addChild(arrow, kZArrow, arrowTag);
    }
}

}  // namespace

// Titles raise the gain and lower the gold by percent, rounded down: gain 155 with 10 gives 170,
// gold 1000 with 5 gives 950. A gain below 1 blanks both labels and returns 0.
int CardGrowthTab::showGainAndGold(const GainLabels& labels, int gain, int gold, bool withTitle) {
    const int gainBonus = withTitle ? GameUtil::getTitleAddByType(labels.gainTitle) : 0;
    const int goldBonus = withTitle ? GameUtil::getTitleAddByType(labels.goldTitle) : 0;
    if (withTitle) {
        gain = int(std::floor(double(gain) * (100 + gainBonus) / 100.0));
        gold = int(std::floor(double(gold) * (100 - goldBonus) / 100.0));
    }
    const bool shown = gain >= 1;
    setLabel(labels.gain, shown ? number(gain) : "");
    setLabel(labels.gold, shown ? number(gold) : "");
    markBonus(this, labels.gain, labels.gainArrow, gainBonus, false, labels.arrowGap);
    markBonus(this, labels.gold, labels.goldArrow, goldBonus, true, labels.arrowGap);
    return shown ? gain : 0;
}

// Does one step of the count and writes what is left back to rest and gold. Callers must pass rest
// above 0, as it is a divisor below.
void CardGrowthTab::countLevelUp(const LevelFormulas& formulas, int& rest, int& gold) {
    if (!m_target) return;
    MSG_CARDINFO_RESPONSE& t = *m_target;
    const int step = std::min(rest, kLevelStep);
    t.exp += step;
    t.iLevel = uint16_t(formulas.levelByExp(int(t.exp), t.iLevel, t.color, t.iStrengthenNum));
    const int cap = PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum);
    if (t.iLevel >= cap) {
        // At the cap the surplus experience is dropped, and zeroing both counters leaves nothing
        // more to count.
        t.exp = formulas.needExp(cap - 1);
        rest = 0;
        gold = 0;
    } else {
        // Gold falls by the same share as rest, so the last step takes both to 0: with rest 100,
        // gold 500 and a step of 25, gold becomes 375 and rest 75. It must be computed before rest
        // shrinks.
        gold = int(float(gold) - float(step) / float(rest) * float(gold));
        rest -= step;
    }
}

// The first refusal found wins, in the order target, material, gold, level cap; the cap test
// relies on the target check. A missing target or material is shown as a toast, the other two as
// set in refusals. A price equal to the balance passes.
bool CardGrowthTab::readyToLevelUp(const LevelUpRefusals& refusals, int goldTag) {
    const char* refusal = nullptr;
    bool asToast = refusals.goldAndCapAsToasts;
    if (!m_target) {
        refusal = refusals.noTarget;
        asToast = true;
    } else if (iChosenNum <= 0) {
        refusal = refusals.noMaterial;
        asToast = true;
    } else if (labelValue(goldTag) > pApp->getMoney()) {
        // The balance is the record's signed value: a negative one buys nothing.
        refusal = refusals.noGold;
    } else if (m_target->iLevel >= PlayerAttributeUtils::getMaxLevel(m_target->color, m_target->iStrengthenNum)) {
        refusal = refusals.atCap;
    }
    if (!refusal) return true;
    if (asToast) {
        toast(refusal);
    } else {
        message(refusal);
    }
    return false;
}

void CardGrowthTab::beginLevelUp() {
    bBusy = true;
    // The burst marks a running animation, so a second call adds neither another shake nor another
    // burst.
    if (getChildByTag(kTagParticle)) return;
    if (engine::Node* face = getChildByTag(kTagTargetFace)) {
        face->runAction(shake());
        addBurst(face, kTagParticle, -1);
    }
}

void CardGrowthTab::endLevelUp(const Vec2& faceAt) {
    bBusy = false;
    if (engine::Node* face = getChildByTag(kTagTargetFace)) {
        // The shake can stop midway with the face up to 10 off, so its place is set again.
        face->stopAllActions();
        face->setPosition(faceAt);
    }
    removeChildByTag(kTagParticle, true);
}
