/*
 * Lets the user raise one trainer's colour grade, from choosing the target and the material to
 * sending the request and playing the result. Button taps reach doMenu, which opens the picker and
 * notes in iPickerRole which slot it fills; the picker's answer comes back through doChosePlay to
 * chooseTarget or chooseMaterial. Both work towards bReady, the flag submit demands before it
 * sends. The price lives in the gold label and is read back from there, so submit and onReply
 * depend on the label being filled. A successful reply deducts the price, starts the animation,
 * then clears the state.
 */
#include "trainer/TrainerEvolutionLayer.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

// The draw order serves the animation: the target's face (4) slides over the material frame (3)
// and the faded preview (2), and the touch blocker (5) lies above them.
constexpr int kZTargetFace = 4;
constexpr int kZPreview = 2;
constexpr int kZFrame = 3;
constexpr int kZWaitEvolve = 5;
constexpr float kFaceScale = 0.7f;
constexpr uint8_t kPreviewOpacity = 122;
// Seconds per phase of the animation. Three phases make 1.5 s: slide to the preview point, fade
// out the old faces, fade in the new one.
constexpr float kStep = 0.5f;
// Design points of the 960 x 640 layout.
const Vec2 kTargetPoint(200, 295);
const Vec2 kPreviewPoint(760, 295);
const Vec2 kFramePoint(480, 195);
const engine::Rgb kWhite{255, 255, 255};
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kGreen{0, 255, 0};
const engine::Rgb kRed{255, 0, 0};

// The colour names of the "已有:%s" hint, grades 1-6 (a red one never sits below a target).
const char* const kColourNames[] = {"灰色", "绿色", "蓝色", "紫色", "橙色", "金色"};

std::string number(int value) { return cardview::fmt("%d", value); }

Vec2 at(const Vec2& design) { return GameUtil::getPointByMid(design); }

// anchorX picks the part that stays put when the text changes: 1 pins the right end, 0 the left,
// 0.5 the middle.
engine::TextLabel* label(engine::Node* parent, const std::string& text, const char* font, float size, const Vec2& where,
                         const engine::Rgb& colour, int tag, float anchorX) {
    return DevelopmentTab::placeLabel(parent, text, font, size, where, Vec2(anchorX, 0.5f), colour, tag);
}

engine::Action* blinking(uint8_t low, float seconds) {
    return engine::Forever::create(
        engine::Sequence::create(engine::FadeTo::create(seconds, low), engine::FadeTo::create(seconds, 255)));
}

}  // namespace

// The place in the table carries the meaning: refusal 3 reads index 2, the gold shortage.
// Reordering entries would attach the wrong texts.
const std::vector<const char*>& TrainerEvolutionLayer::errorTable() {
    static const std::vector<const char*> table = {
        "进化失败:材料不符合要求",         "进化失败:目标教练已达最大可进化等级", "进化失败:金币不足",
        "进化失败:球队编号获取失败",       "进化失败:要进化的教练不是自己的",     "进化失败:材料教练不是自己的",
        "进化失败:材料教练和目标教练重复", "进化失败:百搭卡不能进化",             "进化失败:阵容中的教练不能当材料使用",
        "进化失败:教练已锁定",             "进化失败:要进化的教练不存在",         "进化失败:未放入材料",
        "进化失败:材料信息未找到",         "进化失败:红色教练不能进化",
    };
    return table;
}

TrainerEvolutionLayer* TrainerEvolutionLayer::create() { return engine::createAutoreleased<TrainerEvolutionLayer>(); }

bool TrainerEvolutionLayer::init() {
    if (!DevelopmentTab::init()) return false;
    addPanelBackdrop(this);
    for (const Vec2& p : {kTargetPoint, kPreviewPoint}) {
        if (engine::Sprite* frame = engine::Sprite::create("renwukuang_2.png")) {
            frame->setPosition(at(p));
            addChild(frame);
        }
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        slot->setPosition(at(kTargetPoint));
        slot->runAction(blinking(70, 1));
        menu->addChild(slot, 0, kTagTargetButton);
    }
    if (MyMenuItem* evolve = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        evolve->setPosition(centre + Vec2(314, -271));
        evolve->addString("进化");
        menu->addChild(evolve, 0, kTagEvolve);
    }
    const char* captions[] = {"等级上限:", "战术等级:", "战术空位:"};
    const int values[] = {kTagCap, kTagTactic, kTagSlots};
    const int gains[] = {kTagCapGain, kTagTacticGain, kTagSlotsGain};
    // Rows at y 420, 375 and 330. Values end at x 530 and gains start at 535, so the two stay side
    // by side whatever their length.
    for (int i = 0; i < 3; ++i) {
        const float y = 420.0f - 45.0f * float(i);
        label(this, captions[i], "Helvetica", 20, at({458, y}), kWhite, -1, 1);
        label(this, "", "Arial-BoldMT", 30, at({530, y}), kWhite, values[i], 1);
        label(this, "", "Arial-BoldMT", 30, at({535, y}), kGreen, gains[i], 0);
    }
    if (engine::Sprite* money = engine::Sprite::create("bg_money.png")) {
        money->setPosition(centre + Vec2(0, -45));
        addChild(money);
    }
    label(this, "消耗金币:", "Helvetica", 20, at({378, 275}), kWhite, -1, 0);
    label(this, "", "Arial-BoldMT", 30, at({575, 275}), kWhite, kTagGold, 1);
    if (engine::Sprite* frame = engine::Sprite::create("toolkuang.png")) {
        frame->setPosition(at(kFramePoint));
        addChild(frame, kZFrame, kTagMaterialFrame);
    }
    return true;
}

void TrainerEvolutionLayer::onEnter() {
    DevelopmentTab::onEnter();
    if (hub) hub->createTopInfo(true, false, true, true);
}

// Id 0 stands for an empty slot. The result points into the list and is good only until the list
// is replaced, so use it at once.
const MSG_CARDINFO_RESPONSE* TrainerEvolutionLayer::heldMaterial() const {
    if (iMaterialId == 0 || !list()) return nullptr;
    for (const MSG_CARDINFO_RESPONSE& c : list()->arrCard)
        if (c.cardId == iMaterialId) return &c;
    return nullptr;
}

void TrainerEvolutionLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
    case kTagTargetButton:
        // Set before the list check: when the list has to be fetched first, onReply sees this role
        // and opens the picker once the list is there.
        iPickerRole = kTagTargetButton;
        if (!list()) {
            getCardList();
            return;
        }
        openTrainerPicker(PlayerSelectLayer::kModeTrainerEvolve, nullptr, kTagPickerLayer);
        return;
    case kTagMaterialButton:
        if (!m_target || !list()) return;
        iPickerRole = kTagMaterialButton;
        openTrainerPicker(PlayerSelectLayer::kModeTrainerEvolveMaterial, m_target.get(), kTagPickerLayer);
        return;
    case kTagEvolve: submit(); return;
    default: return;
    }
}

// Stops at the first unmet condition: a target, a ready material slot, then enough gold. Nothing
// local changes here; the gold is taken and the state cleared when onReply sees success.
void TrainerEvolutionLayer::submit() {
    if (!m_target) {
        toast("请选择进化卡片!");
        return;
    }
    if (!bReady) {
        if (iMaterialId == 0) toast("请选择要使用的同名卡或百搭卡!");
        return;
    }
    // The balance is the record's signed value: a negative one buys nothing.
    if (labelValue(kTagGold) > pApp->getMoney()) {
        toast("金币不足!");
        return;
    }
    std::unique_ptr<CCMutableData> request = newRequest(kRequestEvolve);
    request->addBytes(m_target->cardId, 4);
    // chooseTarget returns before clearing iMaterialId when the grade needs no material, so an id
    // from an earlier target can still be held. Sending 0 keeps it out of the request.
    request->addBytes(iMaterialNeed != 0 ? iMaterialId : 0u, 4);
    send(std::move(request));
}

void TrainerEvolutionLayer::doChosePlay(int index) {
    if (iPickerRole == kTagMaterialButton) {
        chooseMaterial(index);
    } else {
        chooseTarget(index);
    }
}

// Takes ownership of the card. Index -1 says that the record is already in m_target, with no list
// entry to copy.
void TrainerEvolutionLayer::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    m_target.reset(card);
    bPreset = true;
    iPickerRole = kTagTargetButton;
    doChosePlay(-1);
    bPreset = false;
}

// Rebuilds the screen around a new target. The material slot ends in one of four states: nothing
// needed, a material taken, a choice offered, or no candidate owned; the first two set bReady.
void TrainerEvolutionLayer::chooseTarget(int index) {
    // Cleared first, so that a failed copy or a top-grade target leaves nothing that submit would
    // send.
    bReady = false;
    if (!copyTarget(index)) return;
    removeChildByTag(kTagPreview, true);
    replaceTargetFace(at(kTargetPoint), kFaceScale, kZTargetFace);
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    const int top = PlayerAttributeUtils::getMaxColorByQuality(PlayerAttributeUtils::getTrainerQualityByModelId(t.modelId));
    // At its quality's top grade the trainer cannot evolve: it is only shown.
    if (t.color >= top) return;
    iMaterialNeed = PlayerAttributeUtils::getEtNeedByColor(t.color).arr[2];
    // The preview is drawn from a copy; m_target keeps its real grade, which the figures below and
    // the candidate search rely on.
    MSG_CARDINFO_RESPONSE next = t;
    next.color = uint8_t(t.color + 1);
    if (PlayerCardItem* preview = PlayerCardItem::createWithInfo(&next, kTargetFace)) {
        preview->setScale(kFaceScale);
        preview->setOpacity(kPreviewOpacity);
        preview->setPosition(at(kPreviewPoint));
        addChild(preview, kZPreview, kTagPreview);
    }
    const std::string cap = number(PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum));
    setLabel(kTagCap, cap);
    setLabel(kTagTactic, cap);
    setLabel(kTagSlots, number(PlayerAttributeUtils::getTacticOpenByColor(t.color)));
    setLabel(kTagGold, number(PlayerAttributeUtils::getTrainerEtMoneyByColor(t.color)));
    setLabel(kTagCapGain, "+10");
    setLabel(kTagTacticGain, "+10");
    setLabel(kTagSlotsGain, cardview::fmt("+%d", PlayerAttributeUtils::getTacticOpenByColor(t.color + 1) -
                                                             PlayerAttributeUtils::getTacticOpenByColor(t.color)));
    engine::Node* frame = emptyMaterialFrame();
    if (iMaterialNeed == 0) {
        bReady = true;
        return;
    }
    // Cleared before the search: getSameNameCard(true) sets an id only when it makes the choice
    // itself, so a stale id would otherwise pass for its pick.
    iMaterialId = 0;
    const int n = getSameNameCard(true);
    const MSG_CARDINFO_RESPONSE* picked = heldMaterial();
    if (n > 0 && picked) {
        showMaterial(*picked, n);
        return;
    }
    engine::Node* layer = frame ? frame->getChildByTag(kTagMaterialLayer) : nullptr;
    if (!layer) return;
    const engine::Size s = frame->getContentSize();
    const Vec2 mid(s.width / 2, s.height / 2);
    if (n > 0) {
        // The glow and the hint hang on the frame, not on the material layer, so they would not
        // move with it. emptyMaterialFrame sweeps them away when a material is chosen; showEtAnim
        // also removes them by tag.
        if (engine::Sprite* glow = engine::Sprite::create("player_up_bg.png")) {
            glow->setPosition(mid);
            glow->runAction(blinking(kPreviewOpacity, 0.5f));
            frame->addChild(glow, 0, kTagChooseGlow);
        }
        label(frame, "点击选择", "Arial-BoldMT", 25, Vec2(mid.x, -20), kYellow, kTagChooseText, 0.5f);
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        layer->addChild(menu, 2);
        if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
            add->setPosition(mid);
            add->runAction(blinking(70, 1));
            menu->addChild(add, 0, kTagMaterialButton);
        }
        return;
    }
    // The hint names the best lower grade owned: grade 3 reads index 2 of the names. A result of 0
    // means there is none, and the hint is left out.
    const int g = getGetSameModelCard();
    if (g > 0 && g <= int(sizeof kColourNames / sizeof kColourNames[0]))
        label(layer, cardview::fmt("已有:%s", kColourNames[g - 1]), "Arial-BoldMT", 20, Vec2(mid.x, -20),
              cardview::qualityColor(g), -1, 0.5f);
    if (PlayerCardItem* own = PlayerCardItem::createWithInfo(m_target.get(), kMaterialFace)) {
        own->setPosition(mid);
        layer->addChild(own, 1);
    }
    label(layer, "0/1", "Arial-BoldMT", 40, mid, kRed, -1, 0.5f);
}

// Gives the frame a fresh layer of its own size. Call it before showMaterial, which adds to that
// layer without clearing it.
engine::Node* TrainerEvolutionLayer::emptyMaterialFrame() {
    engine::Node* frame = getChildByTag(kTagMaterialFrame);
    if (!frame) return nullptr;
    frame->removeAllChildren();
    if (engine::Layer* layer = engine::Layer::create()) {
        layer->setContentSize(frame->getContentSize());
        frame->addChild(layer, 1, kTagMaterialLayer);
    }
    return frame;
}

// The count is the number of usable cards owned, set against the one needed, so three candidates
// read "3/1". Without the layer it returns early and bReady stays as it was.
void TrainerEvolutionLayer::showMaterial(const MSG_CARDINFO_RESPONSE& card, int count) {
    engine::Node* frame = getChildByTag(kTagMaterialFrame);
    engine::Node* layer = frame ? frame->getChildByTag(kTagMaterialLayer) : nullptr;
    if (!layer) return;
    const engine::Size s = frame->getContentSize();
    const Vec2 mid(s.width / 2, s.height / 2);
    PlayerCardItem* face = PlayerCardItem::createWithInfo(&card, kMaterialFace);
    if (face) {
        face->setPosition(mid);
        layer->addChild(face, 1);
    }
    label(layer, cardview::fmt("%d/%d", count, 1), "Arial-BoldMT", 40, mid, kGreen, -1, 0.5f);
    // An invisible button over the face lets the user pick another.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, 3);
    MyMenuItem* again = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot));
    if (again) {
        if (face) again->setContentSize(face->getContentSize());
        again->setOpacity(0);
        again->setPosition(mid);
        menu->addChild(again, 0, kTagMaterialButton);
    }
    bReady = true;
}

void TrainerEvolutionLayer::chooseMaterial(int index) {
    const MSG_CARDINFO_RESPONSE* card = list() && index >= 0 ? list()->getCard(index) : nullptr;
    if (!card || !m_target) return;
    iMaterialId = card->cardId;
    emptyMaterialFrame();
    // Counting with pick false leaves iMaterialId alone; with true, the search could replace the
    // user's choice by its own.
    const int n = getSameNameCard(false);
    showMaterial(*card, n);
}

// The grade must match even for a wildcard. Among cards of the target's model, the id comparison
// keeps out the target itself.
bool TrainerEvolutionLayer::isCandidate(const MSG_CARDINFO_RESPONSE& c) const {
    if (!m_target || c.color != m_target->color || c.bUsed != 0 || c.bLock == 1) return false;
    return (c.modelId == m_target->modelId && c.cardId != m_target->cardId) || c.modelId == kWildcard;
}

// Returns the number of candidates; with pick it may also store one in iMaterialId. A single
// same-name card is taken. A same-name card plus a wildcard gives count 2 and choice true, so
// nothing is stored and chooseTarget offers the choice.
int TrainerEvolutionLayer::getSameNameCard(bool pick) {
    if (!m_target || !list()) return 0;
    int count = 0;
    const MSG_CARDINFO_RESPONSE* best = nullptr;
    bool choice = false;
    for (const MSG_CARDINFO_RESPONSE& c : list()->arrCard) {
        if (!isCandidate(c)) continue;
        ++count;
        if (!pick) continue;
        // A same-name card displaces a wildcard, and among cards of one model the lower exp wins.
        if (!best) {
            best = &c;
        } else if (best->modelId == kWildcard && c.modelId != kWildcard) {
            best = &c;
        } else if (c.exp < best->exp && c.modelId == best->modelId) {
            best = &c;
            choice = true;
        }
        if (best->modelId != kWildcard) choice = true;
    }
    // Several same-name cards leave the choice to the user; a lone card or
    // wildcards only are taken at once.
    if (pick && best && (count == 1 || !choice)) iMaterialId = best->cardId;
    return count;
}

// Finds the highest grade below the target's among its free, unlocked namesakes, or 0. For a
// target of grade 4 and cards of grades 1, 3 and 4 the answer is 3.
int TrainerEvolutionLayer::getGetSameModelCard() const {
    if (!m_target || !list()) return 0;
    int best = 0;
    for (const MSG_CARDINFO_RESPONSE& c : list()->arrCard) {
        if (c.modelId != m_target->modelId || c.cardId == m_target->cardId || c.bUsed != 0 || c.bLock == 1) continue;
        if (c.color < m_target->color && c.color > best) best = c.color;
    }
    return best;
}

void TrainerEvolutionLayer::setSameNameTarget(const MSG_CARDINFO_RESPONSE* card) {
    // The picker's marking run borrows the target and material slots and
    // leaves both empty; the faces stay until a target is chosen.
    iMaterialId = 0;
    bReady = false;
    if (!card) {
        m_target.reset();
        return;
    }
    // Overwriting the record keeps its address, so a pointer taken from m_target stays valid; a
    // null card frees it instead.
    if (m_target) {
        *m_target = *card;
    } else {
        m_target = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    }
}

void TrainerEvolutionLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    if (id == kRequestTrainers) {
        if (!storeTrainerList(reply)) return;
        if (bPreset) {
            doChosePlay(-1);
            bPreset = false;
        } else if (iPickerRole == kTagTargetButton) {
            // The role shows that the user asked for the picker while there was no list. reSet
            // leaves the role at 0, so its reload opens nothing.
            openTrainerPicker(PlayerSelectLayer::kModeTrainerEvolve, nullptr, kTagPickerLayer);
        }
        return;
    }
    if (id != kRequestEvolve) return;
    auto* result = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get());
    if (!result) return;
    if (result->iResult != 0) {
        showRefusal(result->iResult, errorTable());
        return;
    }
    // The price is read from the label, which reSet blanks, so the deduction must come before it.
    pApp->chgMoney(-labelValue(kTagGold));
    if (hub) hub->chgTopInfo();
    showEtAnim();
    reSet();
    showTitles(result->sText);
}

// Works on nodes found by tag, so it runs on after reSet has dropped the target. The blocker is
// removed in EtAnimOver, which must therefore be reached even when the target's face is missing.
void TrainerEvolutionLayer::showEtAnim() {
    if (LoadingLayer* block = LoadingLayer::create()) addChild(block, kZWaitEvolve, kTagAnimBlock);
    engine::Node* frame = getChildByTag(kTagMaterialFrame);
    if (frame) {
        frame->removeChildByTag(kTagChooseGlow, true);
        frame->removeChildByTag(kTagChooseText, true);
        if (engine::Node* layer = frame->getChildByTag(kTagMaterialLayer)) {
            // Converts the preview point into the frame's space, in which the layer is placed.
            // Frame and layer are equally large, so the half sizes cancel out; in design points
            // the move ends at (760 - 480, 295 - 195) = (280, 100).
            const Vec2 onPreview = at(kPreviewPoint) - frame->getPosition() +
                                   Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2) -
                                   Vec2(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
            layer->runAction(engine::MoveTo::create(kStep, onPreview));
        }
    }
    engine::Node* face = getChildByTag(kTagTargetFace);
    if (!face) {
        EtAnimOver();
        return;
    }
    // The face arrives at 0.5 s and starts to fade, the preview fades in from 1 s, and EtAnimOver
    // cleans up at 1.5 s.
    face->runAction(engine::Sequence::create(engine::MoveTo::create(kStep, at(kPreviewPoint)),
                                             engine::Call::create(this, &TrainerEvolutionLayer::EtAnimMid),
                                             engine::Delay::create(kStep),
                                             engine::Call::create(this, &TrainerEvolutionLayer::EtAnimEnd),
                                             engine::Delay::create(kStep),
                                             engine::Call::create(this, &TrainerEvolutionLayer::EtAnimOver)));
}

void TrainerEvolutionLayer::EtAnimMid() {
    if (engine::Node* face = getChildByTag(kTagTargetFace)) face->runAction(engine::FadeTo::create(kStep, 0));
    engine::Node* frame = getChildByTag(kTagMaterialFrame);
    if (engine::Node* layer = frame ? frame->getChildByTag(kTagMaterialLayer) : nullptr) {
        layer->runAction(engine::Sequence::create(engine::FadeTo::create(kStep, 0), engine::Delay::create(kStep),
                                                  engine::RemoveFromParent::create()));
    }
}

void TrainerEvolutionLayer::EtAnimEnd() {
    if (engine::Node* preview = getChildByTag(kTagPreview)) preview->runAction(engine::FadeTo::create(kStep, 255));
}

// Touches work again from here. The preview stays as the picture of the evolved trainer until the
// next target is chosen; its shake goes 10 points out and back, so it ends where it began.
void TrainerEvolutionLayer::EtAnimOver() {
    removeChildByTag(kTagTargetFace, true);
    removeChildByTag(kTagAnimBlock, true);
    if (engine::Node* preview = getChildByTag(kTagPreview)) {
        addBurst(preview, -1, 0.2f);
        preview->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)),
                                                    engine::MoveBy::create(0.1f, Vec2(10, -10))));
    }
}

// The cached list goes before a new one is requested, since it still holds the consumed material
// and the old grade. The loop counts on the tags from kTagCap to kTagGold being consecutive, 1001
// to 1007, gains included.
void TrainerEvolutionLayer::reSet() {
    pApp->cleanTrainerCard();
    getCardList();
    m_target.reset();
    iMaterialId = 0;
    iMaterialNeed = 0;
    bReady = false;
    iPickerRole = 0;
    for (int tag = kTagCap; tag <= kTagGold; ++tag) setLabel(tag, "");
}

void TrainerEvolutionLayer::closeDialog(int, int) {
    leaveAfterRefusal();
}

// A refusal suggests that the cached data no longer matches the server's, so the trainer list goes
// whatever the code.
void TrainerEvolutionLayer::dropStaleCaches(int code) {
    pApp->cleanTrainerCard();
    if (code == 1) {
        pApp->cleanPropsList();
    } else {
        pApp->cleanLineList();
    }
}
