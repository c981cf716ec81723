/*
 * Raises a player card to its next colour in exchange for gold, items and, for some colours, a
 * second card. The item list is fetched first, then the card list; doChosePlay then takes a
 * target, works out the needs and fills the labels, and showItems and showMaterial set the two
 * ready flags that submit demands. A successful reply runs evolved, which updates the cached
 * line-up, charges the price, starts the animation and clears the selection, in an order that
 * matters because later steps wipe what earlier ones read. Views are found again by tag rather
 * than kept as pointers, so the tags are shared state too.
 */
#include "player/PlayerEtLayer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/MainGameGuideLayer.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/ModeRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

using engine::Vec2;

namespace {

constexpr int kZPicker = 10;
constexpr int kZTitles = 10;
constexpr int kZFinder = 5;
constexpr int kZWaitLayer = 5;
constexpr int kZTarget = 4, kZPreview = 2, kZParticle = 3;
constexpr int kTitleGoldCut = 11;
// Guide steps above this one count as finished: showHelp then draws nothing, and evolved may show
// the daily reward dialog.
constexpr int kLastGuideStep = 6;
// Used for the dialog in evolved only. The caption in init has its own 50 written into the text,
// so a change must be made in both places.
constexpr int kFirstEvolutionDiamonds = 50;
constexpr float kFaceScale = 0.7f;
constexpr uint8_t kPreviewOpacity = 122;
// These four points are offsets from centre, not screen positions. The animation and the guide
// arrows rely on the same layout.
const Vec2 kTargetAt(-280, -25), kPreviewAt(280, -25);
const Vec2 kItemsAt(-60, -125), kMaterialAt(60, -125);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kGreen{0, 255, 0};
const engine::Rgb kRed{255, 0, 0};
const engine::Rgb kWhite{255, 255, 255};

// The material hint's colour names, colour 1-7.
const char* const kColourNames[] = {"灰色", "绿色", "蓝色", "紫色", "橙色", "金色", "红色"};

const char* const kPickTarget = "请选择进化卡片!";
const char* const kPickMaterial = "请选择要使用的同名卡或百搭卡!";
const char* const kItemsShort = "道具不足!";

std::string number(int value) { return textformat::formatted("%d", value); }

// The local day, which the daily first evolution counts by.
int localDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The factor 1000 leaves room for the day of the year, 0 to 365, so two years never share a
    // value: day 31 of the year 2000 gives 2000031.
    return (local.tm_year + 1900) * 1000 + local.tm_yday;
}

// An invisible button the size of a frame.
MyMenuItem* invisibleButton(engine::RefCounted* target, const engine::Vec2& at) {
    // The picture is loaded only to give the button its touch area, then hidden by zero opacity.
    // The caller sets the tag when adding it to a menu, and doMenu decides by that tag.
    MyMenuItem* button = MyMenuItem::createWithFileName("toolkuang.png", target, MENU_HANDLER(DevelopmentTab::doSlot));
    if (!button) return nullptr;
    button->setOpacity(0);
    button->setPosition(at);
    return button;
}

}  // namespace

const std::vector<const char*>& PlayerEtLayer::errorTable() {
    static const std::vector<const char*> table = {
        "进化失败:没有对应资源", "进化失败:球员无法继续进化", "进化失败:金币不足", "进化失败:进化后球员超过工资帽",
        "进化失败:目标球员不存在", "进化失败:同名卡球员不存在", "进化失败:目标球员与同名卡相同", "进化失败:百搭卡不能进化",
        "使用了阵容中球员", "使用了锁定球员", "捐献给球会副本的球员不能使用", "材料在3v3阵容中",
        "目标不能是生涯球员", "材料不能再生涯中", "材料不能在生涯特训中",
    };
    return table;
}

PlayerEtLayer* PlayerEtLayer::create() { return engine::createAutoreleased<PlayerEtLayer>(); }

bool PlayerEtLayer::init() {
    if (!DevelopmentTab::init()) return false;
    if (engine::Sprite* back = engine::Sprite::create("player_bg1.png")) {
        back->setPosition(centre + Vec2(0, -60));
        addChild(back);
    }
    // Remembers the first frame that loads, so the reward caption can sit 15 above its top left
    // corner. With no frame, fixed offsets from centre take its place.
    engine::Sprite* left = nullptr;
    for (const Vec2& at : {kTargetAt, kPreviewAt}) {
        engine::Sprite* frame = engine::Sprite::create("renwukuang_2.png");
        if (!frame) continue;
        frame->setPosition(centre + at);
        addChild(frame);
        if (!left) left = frame;
    }
    const float frameLeft = left ? left->getPosition().x - left->getContentSize().width / 2 : centre.x - 387;
    const float frameTop = left ? left->getPosition().y + left->getContentSize().height / 2 : centre.y + 134;
    placeLabel(this, "每日首次进化将获得50钻奖励。", "Helvetica", 18, Vec2(frameLeft, frameTop + 15), Vec2(0, 0), kWhite);
    // The value is anchored at its right edge at x 50 and the gain at its left edge at x 55, so
    // the gap of 5 between them holds however many digits either has. Both start empty and are
    // filled by doChosePlay.
    const struct {
        const char* caption;
        float y;
        int value, gain;
    } rows[] = {{"等级上限:", 100, kTagLevelCap, kTagLevelCapGain},
                {"技能潜力:", 55, kTagPotential, kTagPotentialGain},
                {"工资:", 10, kTagSalary, kTagSalaryGain}};
    for (const auto& r : rows) {
        placeLabel(this, r.caption, "Helvetica", 18, centre + Vec2(-35, r.y), Vec2(1, 0.5f), kWhite);
        placeLabel(this, "", "Arial-BoldMT", 30, centre + Vec2(50, r.y), Vec2(1, 0.5f), kWhite, r.value);
        placeLabel(this, "", "Arial-BoldMT", 30, centre + Vec2(55, r.y), Vec2(0, 0.5f), kYellow, r.gain);
    }
    cardview::addSprite(this, "bg_money.png", centre + Vec2(0, -45));
    placeLabel(this, "消耗金币:", "Helvetica", 18, centre + Vec2(-100, -45), Vec2(0, 0.5f), kWhite);
    placeLabel(this, "", "Arial-BoldMT", 30, centre + Vec2(95, -45), Vec2(1, 0.5f), kWhite, kTagCost);
    // The frame tags are needed later: frameLayer looks the frames up to copy their size and
    // position, and puts its content one z step above them, here 5 for the items and 4 for the
    // material.
    if (engine::Sprite* items = engine::Sprite::create("toolkuang.png")) {
        items->setPosition(centre + kItemsAt);
        addChild(items, 4, kTagItemFrame);
    }
    if (engine::Sprite* material = engine::Sprite::create("toolkuang.png")) {
        material->setPosition(centre + kMaterialAt);
        addChild(material, 3, kTagMaterialFrame);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        slot->setPosition(centre + kTargetAt);
        menu->addChild(slot, 0, kTagSlot);
        // The add button pulses without end, one second down to opacity 70 and one second back to
        // 255.
        slot->runAction(engine::Forever::create(
            engine::Sequence::create(engine::FadeTo::create(1, 70), engine::FadeTo::create(1, 255))));
    }
    if (MyMenuItem* evolve = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        evolve->setPosition(centre + Vec2(314, -271));
        evolve->addString("进化");
        menu->addChild(evolve, 0, kTagEvolve);
    }
    return true;
}

void PlayerEtLayer::onEnter() {
    DevelopmentTab::onEnter();
    // Starts the loading chain on each entry. With the items cached and no preset it sends
    // nothing, and the cards wait until the slot is tapped.
    getToolList();
    if (hub) hub->createTopInfo(true, false, true, true);
}

// These are the ids onReply has branches for; keep the two in step when adding a request.
std::vector<int> PlayerEtLayer::awaitedIds() const {
    return {kRequestItems, kRequestCards, kRequestEvolve, kRequestTeams};
}

// Takes ownership of the card. A null pointer clears both the target and the preset flag. Nothing
// is drawn yet: getToolList places the card once the items and the cards are cached.
void PlayerEtLayer::presetTarget(MSG_CARDINFO_RESPONSE* card) {
    m_target.reset(card);
    bPreset = m_target != nullptr;
}

// One step of the loading chain, called again as replies arrive. A missing item list is requested
// first and ends the call; with it cached, a preset target is either placed or made to wait for
// the card list.
void PlayerEtLayer::getToolList() {
    if (!pApp->propsList) {
        std::unique_ptr<CCMutableData> request = newRequest(kRequestItems);
        request->addBytes(0, 1);
        send(std::move(request));
        return;
    }
    if (!bPreset) return;
    if (pApp->allCardList) {
        // The target is released before it is passed on because doChosePlayByMsg resets m_target
        // with the same pointer. Without the release, that reset would delete the card it had just
        // stored.
        doChosePlayByMsg(m_target.release());
    } else {
        getCardList();
    }
}

void PlayerEtLayer::getCardList() { sendList(kRequestCards); }

// Expects the card list to be cached; doMenu and onReply see to that before calling. The purpose
// is set first because doChosePlay uses it to tell a picked target from a picked material.
void PlayerEtLayer::openTargetPicker() {
    iPurpose = kPurposeTarget;
    PlayerSelectLayer* picker =
        PlayerSelectLayer::createWithInfo(pApp->allCardList.get(), PlayerSelectLayer::kModeEvolve, this, nullptr, 1);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, kTagPicker);
}

void PlayerEtLayer::openMaterialPicker() {
    // The picker gets the current target to choose against, so without a target or a card list
    // there is nothing to open.
    if (!m_target || !pApp->allCardList) return;
    iPurpose = kPurposeMaterial;
    PlayerSelectLayer* picker = PlayerSelectLayer::createWithInfo(
        pApp->allCardList.get(), PlayerSelectLayer::kModeEvolveMaterial, this, m_target.get(), 1);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, kTagPicker);
}

void PlayerEtLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // Without the item list no button does its own work; a tap only asks for the list again.
    if (!pApp->propsList) {
        getToolList();
        return;
    }
    // In the guide one button works per step: the slot at step 0, evolve at step 1 and none at
    // step 2, where -1 stands for no tag. This also shuts out the material and item buttons.
    if (pApp->guideStep == kGuideStep) {
        const int allowed[] = {kTagSlot, kTagEvolve, -1};
        if (iHelpStep < 0 || iHelpStep > 2 || tag != allowed[iHelpStep]) return;
    }
    if (tag == kTagSlot) {
        iPurpose = kPurposeTarget;
        if (!pApp->allCardList) {
            getCardList();
            return;
        }
        openTargetPicker();
        iHelpStep = 1;
        showHelp();
        return;
    }
    if (tag == kTagMaterialButton) {
        openMaterialPicker();
        return;
    }
    // Item buttons carry kItemButtonBase plus the tool id, so the subtraction gives the id back.
    // kTagEvolve is tested after this and must therefore not be above the base, or its taps would
    // end here.
    if (tag > kItemButtonBase) {
        if (MainGameGuideLayer* finder = MainGameGuideLayer::createLayerByToolID(tag - kItemButtonBase)) {
            finder->pDelegate = this;
            addChild(finder, kZFinder, kTagFinder);
        }
        return;
    }
    if (tag == kTagEvolve) submit();
}

void PlayerEtLayer::submit() {
    // The flags are set by doChosePlay and its helpers. The message names the first thing missing,
    // in the order target, material, items.
    if (!bMaterialReady || !bItemsReady) {
        toast(!m_target ? kPickTarget : !bMaterialReady ? kPickMaterial : kItemsShort);
        return;
    }
    if (!m_target) return;
    // The salary cap needs the cached line-up; without it the server checks.
    if (m_target->bUsed >= 1 && m_target->bUsed <= 10 && pApp->lineList) {
        // Swaps the card's present salary for that of the next colour in the line-up total. With a
        // total of 50 and a step from 8 to 10 the result is 52; a cap of 52 still allows it, a cap
        // of 51 does not.
        const int salary = PlayerAttributeUtils::getAllSalary(pApp->lineList.get()) +
                           PlayerAttributeUtils::getSalaryByColor(m_target->color + 1) -
                           PlayerAttributeUtils::getSalaryByColor(m_target->color);
        if (PlayerAttributeUtils::getSalaryCapByLevel(pApp->getLv()) < salary) {
            toast("进化后超出工资帽");
            return;
        }
    }
    // The balance is the record's signed value: a negative one buys nothing.
    if (pApp->getMoney() < labelValue(kTagCost)) {
        toast("金币不足!");
        return;
    }
    // The guide step sends the same fields under an id of its own.
    const int id = pApp->guideStep == kGuideStep ? kGuidedBase + kGuideStep : kRequestEvolve;
    std::unique_ptr<CCMutableData> request = newRequest(id);
    request->addBytes(m_target->cardId, 4);
    // The target's id goes first, then the material's, four bytes each. Zero fills the second
    // place when no material is needed or the chosen one is no longer in the list.
    const MSG_CARDINFO_RESPONSE* chosen = iMaterialNeed != 0 ? material() : nullptr;
    request->addBytes(chosen ? chosen->cardId : 0, 4);
    send(std::move(request));
}

// Looks the card up by id on each call, so replacing the card list leaves no dangling selection.
// The result points into that list and must not be kept once the list is cleaned.
const MSG_CARDINFO_RESPONSE* PlayerEtLayer::material() const {
    if (iMaterialId == 0 || !pApp->allCardList) return nullptr;
    for (const MSG_CARDINFO_RESPONSE& card : pApp->allCardList->arrCard) {
        if (card.cardId == iMaterialId) return &card;
    }
    return nullptr;
}

// A card set through setSameNameTarget goes before the tab's own target, so a picker can count
// materials for a card that has not been chosen yet.
const MSG_CARDINFO_RESPONSE* PlayerEtLayer::countingTarget() const {
    return m_counting ? m_counting.get() : m_target.get();
}

void PlayerEtLayer::setSameNameTarget(const MSG_CARDINFO_RESPONSE* card) {
    if (card) {
        // Stores a copy, so counting does not depend on how long the caller's card lives.
        m_counting = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
        return;
    }
    // The picker is done counting: the tab holds neither target nor material.
    m_counting.reset();
    m_target.reset();
    iMaterialId = 0;
    bMaterialReady = bItemsReady = false;
}

// Counts the cards that can serve as material: same colour as the target, not in use, not locked,
// and either another card of the same model or a wildcard. With pick set it may also store a
// choice in iMaterialId, but it never clears an old one, so callers zero that first.
int PlayerEtLayer::getSameNameCard(bool pick) {
    const MSG_CARDINFO_RESPONSE* target = countingTarget();
    if (!target || !pApp->allCardList) return 0;
    int count = 0;
    const MSG_CARDINFO_RESPONSE* chosen = nullptr;
    bool secondChoice = false;
    for (const MSG_CARDINFO_RESPONSE& c : pApp->allCardList->arrCard) {
        const bool wildcard = c.modelId == kWildcardModel;
        const bool copy = c.modelId == target->modelId && c.cardId != target->cardId;
        if (c.color != target->color || c.bUsed != 0 || c.bLock == 1 || !(copy || wildcard)) continue;
        ++count;
        if (!pick) continue;
        if (!chosen) {
            chosen = &c;
        } else if (!wildcard && chosen->modelId == kWildcardModel) {
            chosen = &c;
        } else if (c.modelId == chosen->modelId && c.exp < chosen->exp) {
            chosen = &c;
            secondChoice = true;
        }
        // Once a same-model card is the choice, the flag stays set for the rest of the loop.
        if (chosen->modelId != kWildcardModel) secondChoice = true;
    }
    // A sole candidate is taken at once. With two or more, one same-model card among them leaves
    // the decision to the player: one copy and one wildcard return 2 and choose nothing, while two
    // wildcards of equal exp give the first.
    if (pick && chosen && (count == 1 || !secondChoice)) iMaterialId = chosen->cardId;
    return count;
}

const MSG_TOOLINFO_RESPONSE* PlayerEtLayer::getToolById(int toolId) {
    if (!pApp->propsList) return nullptr;
    for (const MSG_TOOLINFO_RESPONSE& tool : pApp->propsList->arrTool) {
        if (int(tool.toolId) == toolId) return &tool;
    }
    return nullptr;
}

// Finds the highest colour below the target's among free, unlocked cards of the same model, for
// the hint shown when no material fits. For a target of colour 4 with copies of colours 2 and 3 it
// gives 3; zero means none.
int PlayerEtLayer::getGetSameModelCard() {
    if (!m_target || !pApp->allCardList) return 0;
    int best = 0;
    for (const MSG_CARDINFO_RESPONSE& c : pApp->allCardList->arrCard) {
        if (c.cardId == m_target->cardId || c.modelId != m_target->modelId) continue;
        if (c.color >= m_target->color || c.bUsed != 0 || c.bLock == 1) continue;
        best = std::max(best, int(c.color));
    }
    return best;
}

// Takes ownership of the card; null keeps the present target. The index -1 tells doChosePlay to
// use m_target as it stands. The preset flag is dropped last, so a later getToolList does not
// place the card again.
void PlayerEtLayer::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    if (card) m_target.reset(card);
    iPurpose = kPurposeTarget;
    doChosePlay(-1);
    bPreset = false;
}

// Replaces the layer under layerTag with an empty one covering the frame, so a caller starts from
// a clean area and any pointer to the former layer is out of date. A missing frame gives a 100 by
// 100 layer at centre.
engine::Node* PlayerEtLayer::frameLayer(int frameTag, int layerTag) {
    removeChildByTag(layerTag, true);
    engine::Node* frame = getChildByTag(frameTag);
    engine::Layer* layer = engine::Layer::create();
    if (!layer) return nullptr;
    const engine::Size size = frame ? frame->getContentSize() : engine::Size(100, 100);
    layer->setContentSize(size);
    const Vec2 at = frame ? frame->getPosition() : centre;
    // The layer is placed by its lower left corner, the frame by its middle. A 100 by 100 frame at
    // (300, 200) puts the layer at (250, 150).
    layer->setPosition(at.x - size.width / 2, at.y - size.height / 2);
    addChild(layer, frame ? frame->getZOrder() + 1 : 5, layerTag);
    return layer;
}

// The item id depends on both the needed grade and the playing position of the target's model, so
// two targets of one colour can need different items. Null covers no target, no item needed, no
// list and none owned.
const MSG_TOOLINFO_RESPONSE* PlayerEtLayer::ownedItem() const {
    if (!m_target || iItemGrade == 0 || !pApp->propsList) return nullptr;
    const int id = itemId(iItemGrade, PlayerAttributeUtils::getPosByModelId(m_target->modelId));
    for (const MSG_TOOLINFO_RESPONSE& tool : pApp->propsList->arrTool) {
        if (int(tool.toolId) == id) return &tool;
    }
    return nullptr;
}

// Handles a choice of either kind. A material choice redraws only the material; a target choice
// rebuilds the needs, labels and both frames.
void PlayerEtLayer::doChosePlay(int index) {
    if (iPurpose == kPurposeMaterial) {
        const MSG_CARDINFO_RESPONSE* card = pApp->allCardList ? pApp->allCardList->getCard(index) : nullptr;
        if (!card || !m_target) return;
        iMaterialId = card->cardId;
        // Counts without picking, so the player's own choice in iMaterialId is kept.
        showChosenMaterial(getSameNameCard(false));
        bMaterialReady = true;
        return;
    }
    // Both flags drop before anything can return early. A bad index, a wildcard or a card at its
    // top colour thus leaves submit refusing.
    bMaterialReady = false;
    bItemsReady = false;
    if (index != -1) {
        const MSG_CARDINFO_RESPONSE* card = pApp->allCardList ? pApp->allCardList->getCard(index) : nullptr;
        if (!card) return;
        m_target = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    }
    removeChildByTag(kTagFace, true);
    removeChildByTag(kTagPreview, true);
    removeChildByTag(kTagItems, true);
    removeChildByTag(kTagMaterial, true);
    iMaterialId = 0;
    iItemGrade = iItemCount = iMaterialNeed = 0;
    if (!m_target) return;
    MSG_CARDINFO_RESPONSE& t = *m_target;
    if (t.modelId == kWildcardModel) return;
    if (PlayerCardItem* face = PlayerCardItem::createWithInfo(&t, kFaceType)) {
        face->setScale(kFaceScale);
        face->setPosition(centre + kTargetAt);
        addChild(face, kZTarget, kTagFace);
    }
    // A card at the highest colour its quality allows shows its face but gets no preview and no
    // needs.
    if (t.color >= PlayerAttributeUtils::getMaxColorByQuality(PlayerAttributeUtils::getQualityByModleId(t.modelId)))
        return;
    // The three needs are the item grade, the item count and whether a material is used. A zero
    // grade or a zero material need makes that part ready without drawing it.
    const PlayerAttributeUtils::EtNeed need = PlayerAttributeUtils::getEtNeedByColor(t.color);
    iItemGrade = need.arr[0];
    iItemCount = need.arr[1];
    iMaterialNeed = need.arr[2];
    // The target is raised one colour for a moment to build the preview and read the next
    // potential. It must be lowered again before the lines below, which take the current colour
    // for salary, price and matching material.
    t.color = uint8_t(t.color + 1);
    PlayerCardItem* preview = PlayerCardItem::createWithInfo(&t, kFaceType);
    const int nextPotential = PlayerAttributeUtils::getSkillPotentialityByQuality(&t);
    t.color = uint8_t(t.color - 1);
    if (preview) {
        preview->setScale(kFaceScale);
        preview->setOpacity(kPreviewOpacity);
        preview->setPosition(centre + kPreviewAt);
        addChild(preview, kZPreview, kTagPreview);
    }
    const int potential = PlayerAttributeUtils::getSkillPotentialityByQuality(&t);
    const int salary = PlayerAttributeUtils::getSalaryByColor(t.color);
    setLabel(kTagLevelCap, number(PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum)));
    setLabel(kTagLevelCapGain, "+10");
    setLabel(kTagPotential, number(potential));
    setLabel(kTagPotentialGain, textformat::formatted("+%d", nextPotential - potential));
    setLabel(kTagSalary, number(salary));
    setLabel(kTagSalaryGain, textformat::formatted("+%d", PlayerAttributeUtils::getSalaryByColor(t.color + 1) - salary));
    const int cut = GameUtil::getTitleAddByType(kTitleGoldCut);
    // The title cut is a percentage and the result is rounded down: a price of 1999 with a cut of
    // 5 gives 95 * 1999 / 100 = 1899.05, so 1899. submit and evolved later use this rounded
    // number.
    setLabel(kTagCost, number(int(std::floor((100.0 - cut) * PlayerAttributeUtils::getEtMoneyByColor(t.color) / 100.0))));
    removeChildByTag(kTagCostArrow, true);
    if (auto* cost = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagCost))) {
        // A cut of at least 1 turns the price green and adds an arrow flipped upside down beside
        // it. The arrow was removed above, so choosing another target does not stack them.
        cost->setColor(cut >= 1 ? kGreen : kWhite);
        if (cut >= 1) {
            if (engine::Sprite* arrow = engine::Sprite::create("hc_jiantou1.png")) {
                arrow->setFlipY(true);
                arrow->setAnchorPoint(Vec2(0, 0.5f));
                arrow->setPosition(cost->getPosition().x + 15, cost->getPosition().y);
                addChild(arrow, 2, kTagCostArrow);
            }
        }
    }
    showItems();
    if (iMaterialNeed == 0) {
        bMaterialReady = true;
        return;
    }
    showMaterial();
}

void PlayerEtLayer::showItems() {
    if (iItemGrade == 0) {
        bItemsReady = true;
        return;
    }
    engine::Node* layer = frameLayer(kTagItemFrame, kTagItems);
    if (!layer || !m_target) return;
    const engine::Size size = layer->getContentSize();
    const int position = PlayerAttributeUtils::getPosByModelId(m_target->modelId);
    const int id = itemId(iItemGrade, position);
    // Picture names use the id less 10000, so item 10023 shows ET23.png.
    cardview::addSprite(layer, textformat::formatted("ET%d.png", id - 10000), Vec2(size.width / 2, size.height / 2));
    const MSG_TOOLINFO_RESPONSE* owned = ownedItem();
    const int have = owned ? owned->toolNum : 0;
    // Owning exactly the needed count is enough: 5/5 is green and ready, 3/5 red and not. An item
    // missing from the list counts as 0.
    bItemsReady = have >= iItemCount;
    placeLabel(layer, cardview::fmt("%d/%d", have, iItemCount), "Helvetica", 16, Vec2(size.width - 5, 5), Vec2(1, 0),
               bItemsReady ? kGreen : kRed, kTagItemCount);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3);
    // The tag carries the item id, from which doMenu opens the finder for that item. The button is
    // there whether or not enough are owned.
    if (MyMenuItem* button = invisibleButton(this, Vec2(size.width / 2, size.height / 2)))
        menu->addChild(button, 0, kItemButtonBase + id);
}

// Ends in one of three ways: a material chosen automatically, a 0/1 display when none fits, or a
// blinking add button when the player has to choose. Only the first sets bMaterialReady.
void PlayerEtLayer::showMaterial() {
    engine::Node* layer = frameLayer(kTagMaterialFrame, kTagMaterial);
    if (!layer || !m_target) return;
    const engine::Size size = layer->getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);
    iMaterialId = 0;
    const int count = getSameNameCard(true);
    // showChosenMaterial calls frameLayer again, which removes the layer made above, so that
    // pointer must not be used after the call.
    if (count > 0 && material()) {
        showChosenMaterial(count);
        bMaterialReady = true;
        return;
    }
    if (count == 0) {
        if (const int owned = getGetSameModelCard()) {
            placeLabel(layer, std::string("已有:") + kColourNames[cardview::colourIndex(owned)], "Arial-BoldMT", 20,
                       Vec2(size.width / 2, -20), Vec2(0.5f, 0.5f), cardview::qualityColor(owned), kTagOwned);
        }
        // The target's own face shows which card is wanted. No button is added here, since the
        // picker would have nothing to offer.
        if (PlayerCardItem* face = PlayerCardItem::createWithInfo(m_target.get(), kMaterialFace)) {
            face->setPosition(middle);
            layer->addChild(face, 1);
        }
        placeLabel(layer, "0/1", "Arial-BoldMT", 40, middle, Vec2(0.5f, 0.5f), kRed, kTagMaterialCount);
        return;
    }
    auto blink = [](engine::Node* node) {
        node->runAction(engine::Forever::create(
            engine::Sequence::create(engine::FadeTo::create(0.5f, 122), engine::FadeTo::create(0.5f, 255))));
    };
    if (engine::Sprite* placeholder = cardview::addSprite(layer, "player_up_bg.png", middle)) {
        placeholder->setTag(kTagPlaceholder);
        blink(placeholder);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3);
    if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        add->setPosition(middle);
        menu->addChild(add, 0, kTagMaterialButton);
        blink(add);
    }
    // This prompt is a child of the tab, not of the material layer, so replacing the layer does
    // not remove it. showChosenMaterial and showEtAnim take it away by its tag.
    placeLabel(this, "点击选择", "Arial-BoldMT", 25, centre + kMaterialAt + Vec2(0, -size.height / 2 - 20),
               Vec2(0.5f, 0.5f), kYellow, kTagChoose);
}

// Redraws the material frame for the card in iMaterialId. The count is for display only: with
// three candidates the label reads 3/1. Setting bMaterialReady is left to the callers.
void PlayerEtLayer::showChosenMaterial(int count) {
    removeChildByTag(kTagChoose, true);
    engine::Node* layer = frameLayer(kTagMaterialFrame, kTagMaterial);
    const MSG_CARDINFO_RESPONSE* chosen = material();
    if (!layer || !chosen) return;
    const engine::Size size = layer->getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);
    if (PlayerCardItem* face = PlayerCardItem::createWithInfo(chosen, kMaterialFace)) {
        face->setPosition(middle);
        layer->addChild(face, 1);
    }
    placeLabel(layer, cardview::fmt("%d/%d", count, 1), "Arial-BoldMT", 40, middle, Vec2(0.5f, 0.5f), kGreen,
               kTagMaterialCount);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3);
    // Uses the same tag as the add button, so tapping the chosen card opens the picker again to
    // change it.
    if (MyMenuItem* button = invisibleButton(this, middle)) menu->addChild(button, 0, kTagMaterialButton);
}

// Takes ownership of the reply. Where a reply becomes a cache, it is released only after the cast
// succeeds; a reply of the wrong type is freed on return and leaves the old cache alone.
void PlayerEtLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    if (id == kRequestItems) {
        auto* list = dynamic_cast<MSG_TOOLINFO_LIST*>(reply.get());
        if (!list) return;
        reply.release();
        pApp->propsList.reset(list);
        if (!bPreset) {
            showHelp();
        } else {
            // With the items now cached, this second call moves on to the preset target and, if
            // needed, the card list.
            getToolList();
        }
        return;
    }
    if (id == kRequestCards) {
        if (!storeCardList(reply)) return;
        // A preset card is placed directly. Otherwise the list was asked for by a tap on the slot,
        // so the picker opens now without a second tap.
        if (bPreset) {
            doChosePlayByMsg(m_target.release());
            return;
        }
        openTargetPicker();
        iHelpStep = 1;
        showHelp();
        return;
    }
    if (id == kRequestTeams) {
        auto* teams = dynamic_cast<MSG_TEAMLIST_RESPONSE*>(reply.get());
        if (!teams) return;
        reply.release();
        pApp->teamInfo.reset(teams);
        removeChildByTag(LoadingLayer::kTag, true);
        // The finder may have been closed while the reply was on its way, hence the lookup by tag.
        if (auto* finder = dynamic_cast<MainGameGuideLayer*>(getChildByTag(kTagFinder))) finder->setLayerShow();
        return;
    }
    if (id == kRequestEvolve) {
        auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
        if (result) evolved(result->ival, result->sText);
    }
}

void PlayerEtLayer::evolved(int result, const std::string& titles) {
    if (showIfRefused(result, errorTable(), kRefusalInTraining, "生涯特训中球员不能使用。")) return;
    // Must run before reSet, which drops m_target.
    if (m_target && m_target->bUsed >= 1 && m_target->bUsed <= 10) upDateLineList();
    const int today = localDay();
    // The dialog appears at the first success of a local day once the guide is over. The day is
    // stored below either way, so an evolution made during the guide uses up that day's dialog.
    if (pApp->firstEvolutionDay != today && pApp->guideStep > kLastGuideStep) {
        if (CCDialog* dialog = CCDialog::creatWithModel(
                textformat::formatted("首次进化成功，恭喜您获得%d钻，请到邮箱领取！", kFirstEvolutionDiamonds),
                CCDialog::DIALOG_SHOWMODE_WARN))
            addChild(dialog, 5);
    }
    pApp->firstEvolutionDay = today;
    // Charges what the cost label shows, so it has to come before reSet blanks the label.
    pApp->chgMoney(-labelValue(kTagCost));
    if (hub) hub->chgTopInfo();
    showEtAnim();
    reSet();
    iHelpStep = 2;
    showHelp();
    // A title text of two bytes or fewer counts as no new title.
    if (titles.size() > 2) {
        if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZTitles);
    }
}

// Raises the colour in the cached line-up, so the next salary check in submit counts the card at
// its new colour.
void PlayerEtLayer::upDateLineList() {
    if (!pApp->lineList || !m_target) return;
    for (MSG_CARDINFO_RESPONSE& card : pApp->lineList->arrCard) {
        if (card.cardId == m_target->cardId) card.color = uint8_t(card.color + 1);
    }
}

void PlayerEtLayer::reSet() {
    if (pApp->propsList && m_target && iItemGrade != 0) {
        const int id = itemId(iItemGrade, PlayerAttributeUtils::getPosByModelId(m_target->modelId));
        for (MSG_TOOLINFO_RESPONSE& tool : pApp->propsList->arrTool) {
            // The count is unsigned 16-bit, so the subtraction is clamped before the cast: 3 less
            // 5 gives 0, where the bare cast would wrap to 65534.
            if (int(tool.toolId) == id) tool.toolNum = uint16_t(std::max(0, tool.toolNum - iItemCount));
        }
    }
    // The card list still shows the old colour and the spent material, so it is dropped, and the
    // selection that refers to it is cleared with it. The views stay, because the animation is
    // still moving them.
    pApp->cleanCardList();
    m_target.reset();
    iMaterialId = 0;
    iItemGrade = iItemCount = iMaterialNeed = 0;
    bMaterialReady = bItemsReady = false;
    iPurpose = 0;
    removeChildByTag(kTagCostArrow, true);
    // Runs over the tags as one unbroken range, so the label tags must stay consecutive from
    // kTagLevelCap to kTagCost.
    for (int tag = kTagLevelCap; tag <= kTagCost; ++tag) setLabel(tag, "");
}

void PlayerEtLayer::showEtAnim() {
    if (LoadingLayer* blocker = LoadingLayer::create()) addChild(blocker, kZWaitLayer, kTagBlocker);
    if (engine::Node* layer = getChildByTag(kTagMaterial)) layer->removeChildByTag(kTagPlaceholder, true);
    removeChildByTag(kTagChoose, true);
    engine::Node* preview = getChildByTag(kTagPreview);
    const Vec2 to = preview ? preview->getPosition() : centre + kPreviewAt;
    for (int tag : {kTagItems, kTagMaterial}) {
        if (engine::Node* layer = getChildByTag(tag)) {
            const engine::Size s = layer->getContentSize();
            // Half the size is taken off because these layers are placed by their corner; their
            // middle then lands on the preview.
            layer->runAction(engine::MoveTo::create(0.5f, Vec2(to.x - s.width / 2, to.y - s.height / 2)));
        }
    }
    engine::Node* face = getChildByTag(kTagFace);
    // Without a face there is nothing to carry the sequence, so the last step runs at once;
    // otherwise the blocker would stay.
    if (!face) {
        EtAnimOver();
        return;
    }
    face->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, to), engine::Call::create(this, &PlayerEtLayer::EtAnimMid), engine::Delay::create(0.5f),
        engine::Call::create(this, &PlayerEtLayer::EtAnimEnd), engine::Delay::create(0.5f),
        engine::Call::create(this, &PlayerEtLayer::EtAnimOver)));
}

void PlayerEtLayer::EtAnimMid() {
    // The face keeps its tag, unlike the layers below, because EtAnimOver removes it by that tag.
    if (engine::Node* face = getChildByTag(kTagFace)) GameUtil::fadeAnim(face, 0, 0.5f);
    for (int tag : {kTagItems, kTagMaterial}) {
        if (engine::Node* layer = getChildByTag(tag)) {
            layer->setTag(engine::kInvalidTag);  // the next target's layers take the tag
            GameUtil::fadeAnim(layer, 0, 0.5f);
            // Having lost their tags, the layers can no longer be found from outside and remove
            // themselves once the fade has ended.
            layer->runAction(engine::Sequence::create(engine::Delay::create(0.5f), engine::RemoveFromParent::create()));
        }
    }
}

void PlayerEtLayer::EtAnimEnd() {
    if (engine::Node* preview = getChildByTag(kTagPreview)) preview->runAction(engine::FadeTo::create(0.5f, 255));
}

void PlayerEtLayer::EtAnimOver() {
    removeChildByTag(kTagFace, true);
    // Comes before the preview check, so the blocker goes even when there is no preview.
    removeChildByTag(kTagBlocker, true);
    engine::Node* preview = getChildByTag(kTagPreview);
    if (!preview) return;
    // Sets full opacity outright for the path that skipped EtAnimEnd.
    preview->setOpacity(255);
    if (engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist")) {
        burst->setDuration(0.2f);
        burst->setPosition(preview->getPosition());
        addChild(burst, kZParticle, kTagParticle);
    }
    // A nudge of 10 up and left and back again, ending where it began, lasting 0.2 seconds like
    // the burst.
    preview->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)),
                                                engine::MoveBy::create(0.1f, Vec2(10, -10))));
}

void PlayerEtLayer::closeDialog(int, int) { leaveAfterRefusal(); }

void PlayerEtLayer::dropStaleCaches(int code) {
    // Code 1 drops the items and the cards but keeps the line-up; other codes drop the cards and
    // the line-up but keep the items. With the items gone, the next tap in doMenu requests them
    // again.
    if (code == 1) {
        pApp->cleanPropsList();
        pApp->cleanCardList();
        return;
    }
    pApp->cleanCardList();
    pApp->cleanLineList();
}

// Points at the next thing to tap: the slot at step 0, the evolve button at step 1, the upper
// right corner at step 2. doMenu and onReply move the step to 1 when the picker opens, and evolved
// moves it to 2. Callers need not check the guide, as nothing is drawn after the last step.
void PlayerEtLayer::showHelp() {
    if (pApp->guideStep > kLastGuideStep) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    switch (iHelpStep) {
    case 0:
        showArrow(centre + Vec2(-280, 35), false);
        if (hub) {
            hub->setGuideMark(1);
            hub->refreshGuideArrow();
        }
        return;
    case 1: showArrow(centre + Vec2(314, -222), false); return;
    case 2:
        showArrow(Vec2(win.width - 49, centre.y + 200), true);
        if (hub) hub->setGuideMark(2);
        return;
    default: return;
    }
}

void PlayerEtLayer::doShareBegin() {
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, 3, LoadingLayer::kTag);
}

void PlayerEtLayer::shareSuccess() {
    // Clears the overlay from doShareBegin first, so two never lie under the same tag while the
    // share request is sent.
    removeChildByTag(LoadingLayer::kTag, true);
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, 3, LoadingLayer::kTag);
    SocketClient::sendInfoById(kRequestShare);
}
