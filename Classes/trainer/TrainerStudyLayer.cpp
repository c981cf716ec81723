/*
 * Lets the target trainer learn one tactic from a second trainer card, which is used up. The
 * picked card is copied, its tactics that the target lacks become offer buttons, and choosing one
 * sets the price and a pulsing preview on the right-hand card. A submit may ask for confirmation
 * before the request goes out; on success the gold and the target are updated locally, the owner
 * is told, and an animation merges the left card into the right one. arrOffered maps a button to a
 * tactic index of the material, and iChosenTactic holds that index plus one, with -1 for no
 * choice.
 */
#include "trainer/TrainerStudyLayer.h"

#include <algorithm>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

using engine::Vec2;

namespace {

constexpr int kZCard = 2;
constexpr int kZBlocker = 3;
constexpr int kZWaitStudy = 5;
constexpr int kZParticle = 3;
constexpr int kTagBackBlocker = 9997;  // on the tab while it slides back
constexpr float kBlinkSeconds = 1;
constexpr uint8_t kBlinkOpacity = 70;
constexpr float kStep = 0.5f;
const Vec2 kLeftAt(-232, 32);
const Vec2 kRightAt(232, 32);
const engine::Rgb kCaption{203, 233, 255};
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kRed{255, 0, 0};

// Fades to opacity 70 in one second and back to 255 in the next, without end. Every call builds a
// new action, so each node that pulses has its own.
engine::TimedAction* pulse() {
    return engine::Forever::create(
        engine::Sequence::create(engine::FadeTo::create(kBlinkSeconds, kBlinkOpacity), engine::FadeTo::create(kBlinkSeconds, 255)));
}

TrainerSkillInfo tacticsOf(const MSG_CARDINFO_RESPONSE* card) {
    return card ? PlayerAttributeUtils::getTrainerSkillInfo(card->modelId, card) : TrainerSkillInfo();
}

// Compares ids alone, so a tactic the trainer has at a lower level still counts as known.
bool knows(const TrainerSkillInfo& info, int tacticId) {
    for (int i = 0; i < info.iNum; ++i)
        if (info.arrTactics[i].id == tacticId) return true;
    return false;
}

}  // namespace

const std::vector<const char*>& TrainerStudyLayer::errorTable() {
    static const std::vector<const char*> table = {
        "目标教练不存在", "目标教练不是自己的", "材料不存在",         "材料不是自己的", "没有可以学习的战术空位", "已经掌握该战术",
        "您的金币不足",   "锁定中的教练不能吞噬", "阵容中的教练不能吞噬", "百搭卡不能吞噬", "训练师不能吞噬",
    };
    return table;
}

// Turns a tactic index of the material into the byte sent to the server, which counts from 1. For
// qualities 2 and 3 the value 3 is skipped: indices 0, 1, 2, 3 become 1, 2, 4, 5, while other
// qualities send 1, 2, 3, 4.
int TrainerStudyLayer::tacticByte(int materialModel, int index) {
    const int value = index + 1;
    const int quality = PlayerAttributeUtils::getTrainerQualityByModelId(materialModel);
    return (quality == 2 || quality == 3) && value >= 3 ? value + 1 : value;
}

// The target has to be set before init() runs, because init() fails without it. The layer keeps
// the bare pointer and later writes the learned tactic through it, so the card must outlive the
// layer.
TrainerStudyLayer* TrainerStudyLayer::createByInfo(MSG_CARDINFO_RESPONSE* target) {
    return engine::createInitialised<TrainerStudyLayer>([target](TrainerStudyLayer* layer) {
        layer->pTarget = target;
        return layer->init();
    });
}

bool TrainerStudyLayer::init() {
    if (!TrainerTab::init() || !pTarget) return false;
    iErrorCode = 0;
    // -1 makes submit() ask for a tactic; valid choices start at 1.
    iChosenTactic = -1;
    addPanelBackdrop(this);
    for (const Vec2& at : {kLeftAt, kRightAt}) {
        engine::Sprite* frame = cardview::addSprite(this, "renwukuang_2.png", centre + at);
        if (!frame) continue;
        frame->setScale(0.81f);
        if (at.x > 0) frame->setTag(kTagRightFrame);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    const struct {
        const char* image;
        const char* caption;
        float dx;
        int tag;
    } buttons[] = {{"btn_green.png", "返回", -314, kTagBack}, {"btn_yellow.png", "确定", 314, kTagConfirm}};
    for (const auto& b : buttons) {
        if (MyMenuItem* item = MyMenuItem::createWithFileName(b.image, this, MENU_HANDLER(TrainerStudyLayer::doMenu))) {
            item->setPosition(centre + Vec2(b.dx, -271));
            item->addString(b.caption);
            menu->addChild(item, 0, b.tag);
        }
    }
    // The left card shows the target before learning. It stays in place until the success
    // animation moves it over the right card and removes it.
    if (PlayerCardItem* left = PlayerCardItem::createWithInfo(pTarget, PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG)) {
        left->setPosition(centre + kLeftAt);
        left->setScale(0.54f);
        addChild(left, kZCard, kTagLeftCard);
    }
    addLabel(-1, "添加战术: ", {0, 105}, 22, false, kCaption);
    addLabel(kTagName, "", {0, 105}, 22, true, kCaption);
    addLabel(-1, "消耗金币: ", {0, 50}, 22, false, kCaption);
    addLabel(kTagCost, "", {0, 50}, 26, true, kYellow);
    engine::Sprite* slot = cardview::addSprite(this, "renwukuang_1.png", centre + Vec2(0, -50));
    if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(TrainerStudyLayer::doMenu))) {
        // The button takes the size of the slot picture, so that a tap anywhere in the slot counts
        // and not just one on the plus sign.
        if (slot) add->setContentSize(slot->getContentSize());
        add->setPosition(centre + Vec2(0, -50));
        menu->addChild(add, 0, kTagMaterialButton);
        add->runAction(pulse());
    }
    // The frames stand 108 apart from x -270, so the third is at -54. chgSelectCardInfo() places
    // the offers by the same formula, and the marker copies a frame's position, so the two must
    // change together.
    for (int i = 0; i < kOffers; ++i) {
        if (engine::Sprite* frame = cardview::addSprite(this, "renwukuang_1.png", centre + Vec2(-270 + 108.0f * i, -164)))
            frame->setTag(kTagOfferFrame + i);
    }
    return true;
}

void TrainerStudyLayer::onEnter() {
    TrainerTab::onEnter();
    if (hub) {
        hub->createTopInfo(true, true, false, true);
        hub->chgTopInfo();
    }
    PanelSlide::slideIn(this);
}

std::vector<int> TrainerStudyLayer::awaitedIds() const {
    // The list is ours only while we asked for it.
    if (waiting()) return {kRequestTrainers, kRequestStudy};
    return {kRequestStudy};
}

// The blocker carries LoadingLayer::kTag, the tag by which EtAnimOver() finds and removes it.
void TrainerStudyLayer::addBlocker(engine::Node* on) {
    if (LoadingLayer* blocker = LoadingLayer::create()) on->addChild(blocker, kZBlocker, LoadingLayer::kTag);
}

void TrainerStudyLayer::getCardList() {
    addBlocker(this);
    SocketClient::sendInfoById(kRequestTrainers);
}

void TrainerStudyLayer::removeSelf() { removeFromParent(); }

// The tag check keeps a second tap from stacking another picker on the open one.
void TrainerStudyLayer::openPicker() { if (!getChildByTag(kTagPicker)) openTrainerPicker(PlayerSelectLayer::kModeTacticStudy, nullptr, kTagPicker); }

void TrainerStudyLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    switch (tag) {
    case kTagBack:
        // Touches go off first so that no button of this layer reacts while it slides out; the
        // layer is removed when the slide ends.
        setTouchEnabled(false);
        PanelSlide::slideOut(this, kTagBackBlocker, [this] { removeSelf(); }, 0.1f);
        return;
    case kTagMaterialButton:
        if (pApp->trainerList) {
            openPicker();
            return;
        }
        // Without a cached list the press is remembered and the list requested; onReply() opens
        // the picker once the list has been stored.
        iPendingButton = kTagMaterialButton;
        getCardList();
        return;
    case kTagConfirm: submit(); return;
    default:
        // Offer buttons use the tags from kTagOffer up to kTagOffer + kOffers - 1. If button 0
        // stands for the material's tactic 1, arrOffered[0] is 1 and iChosenTactic becomes 2.
        if (tag >= kTagOffer && tag < kTagOffer + kOffers) {
            chgSelectTactics(tag - kTagOffer);
            iChosenTactic = arrOffered[tag - kTagOffer] + 1;
        }
        return;
    }
}

// An index of -1 keeps the material picked earlier and just redraws it. Other indices are looked
// up in the cached list, and one without a card changes nothing.
void TrainerStudyLayer::doChosePlay(int index) {
    if (index != -1) {
        const MSG_CARDINFO_RESPONSE* card = pApp->trainerList ? pApp->trainerList->getCard(index) : nullptr;
        if (!card) return;
        // A copy is kept because the cached list may be dropped while the material is still on
        // show.
        m_material = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
    }
    if (!m_material) return;
    chgSelectCardInfo();
    // The first offer is chosen at once, so the price and preview are filled without a further
    // tap.
    chgSelectTactics(0);
    iChosenTactic = arrOffered[0] + 1;
}

int TrainerStudyLayer::targetTacticCount() const { return tacticsOf(pTarget).iNum; }

// Rebuilds all that depends on the material. Its small card, offers and marker hang under one
// node, so removing that node clears them together; the right-hand card is a child of the layer
// itself and has to be removed separately.
void TrainerStudyLayer::chgSelectCardInfo() {
    removeChildByTag(kTagMaterialNode, true);
    removeChildByTag(kTagRightCard, true);
    if (!m_material) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* node = engine::Node::create();
    node->setContentSize(win);
    addChild(node, 1, kTagMaterialNode);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    node->addChild(menu, 1, kTagMenu);
    if (PlayerCardItem* small = PlayerCardItem::createWithInfo(m_material.get(), PlayerCardItem::PLAYERITEM_MODEL_TRAINERSML)) {
        small->setPosition(centre + Vec2(0, -50));
        node->addChild(small, 1, kTagMaterialCard);
    }
    if (PlayerCardItem* right = PlayerCardItem::createWithInfo(pTarget, PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG)) {
        right->setPosition(centre + kRightAt);
        right->setScale(0.54f);
        addChild(right, kZCard, kTagRightCard);
    }
    std::fill(std::begin(arrOffered), std::end(arrOffered), 0);
    const TrainerSkillInfo mine = tacticsOf(m_material.get());
    const TrainerSkillInfo theirs = tacticsOf(pTarget);
    // k counts offers and i the material's tactics, so known ones leave no gap. If the material
    // has tactics 5, 8 and 9 and the target knows 5, arrOffered starts 1, 2 and the buttons stand
    // at x -270 and -162. Tactics left over once kOffers buttons are filled are not shown.
    int k = 0;
    for (int i = 0; i < mine.iNum && k < kOffers; ++i) {
        const TrainerSkillDetail& tactic = mine.arrTactics[i];
        if (knows(theirs, tactic.id)) continue;
        arrOffered[k] = i;
        const Vec2 at = centre + Vec2(-270 + 108.0f * k, -164);
        engine::Sprite* frame = cardview::addSprite(node, "renwukuang_1.png", at);
        if (MyMenuItem* pick = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(TrainerStudyLayer::doMenu))) {
            if (frame) pick->setContentSize(frame->getContentSize());
            pick->setPosition(at);
            // The button is fully transparent and just catches the tap; what the player sees is
            // the tactic icon at the same place.
            pick->setOpacity(0);
            menu->addChild(pick, 0, kTagOffer + k);
        }
        if (engine::Sprite* icon = engine::Sprite::createWithFrameName(textformat::formatted("tactic_%d.png", tactic.id))) {
            icon->setPosition(at);
            node->addChild(icon, 1);
        }
        if (engine::TextLabel* name = engine::TextLabel::create(tactic.name, "Arial-BoldMT", 20)) {
            name->setColor(cardview::qualityColor(tactic.quality));
            name->setPosition(at + Vec2(0, -60));
            node->addChild(name, 1);
        }
        ++k;
    }
}

// Moves the marker to the given offer and refreshes name, price and preview. It leaves
// iChosenTactic alone, so callers set that themselves right after.
void TrainerStudyLayer::chgSelectTactics(int button) {
    engine::Node* node = getChildByTag(kTagMaterialNode);
    if (!node || !m_material || button < 0 || button >= kOffers) return;
    engine::Node* marker = node->getChildByTag(kTagMarker);
    if (!marker) marker = cardview::addSprite(node, "bg_rightitem_chose.png", Vec2());
    if (marker) {
        marker->setTag(kTagMarker);
        // The frame belongs to the layer and the marker to the material node. The node sits at the
        // layer's origin, so the position can be copied unchanged.
        if (engine::Node* frame = getChildByTag(kTagOfferFrame + button)) marker->setPosition(frame->getPosition());
    }
    const TrainerSkillInfo mine = tacticsOf(m_material.get());
    const int index = arrOffered[button];
    if (index >= mine.iNum) return;
    const TrainerSkillDetail& tactic = mine.arrTactics[index];
    setLabel(kTagName, tactic.name);
    if (engine::Node* name = getChildByTag(kTagName)) name->setColor(cardview::qualityColor(tactic.quality));
    // The price is kept twice: learned() deducts iStudyCost, while submit() reads the label, so
    // both are set together here.
    iStudyCost = PlayerAttributeUtils::getTacticStudyCostByQuality(tactic.quality, tactic.level);
    setLabel(kTagCost, textformat::formatted("%d", iStudyCost));
    // A balance equal to the price stays yellow, in line with submit(), which refuses smaller
    // balances.
    if (engine::Node* cost = getChildByTag(kTagCost)) cost->setColor(pApp->getMoney() < iStudyCost ? kRed : kYellow);
    engine::Node* right = getChildByTag(kTagRightCard);
    if (!right) return;
    right->removeChildByTag(kTagPreview, true);
    // A tactic the target already has gets no preview. This happens when the material offers
    // nothing new, as arrOffered[0] is then still 0 and points at its first tactic.
    if (knows(tacticsOf(pTarget), tactic.id)) return;
    addPreview(right, index, true);
}

void TrainerStudyLayer::addPreview(engine::Node* card, int materialIndex, bool pulsing) {
    const TrainerSkillInfo mine = tacticsOf(m_material.get());
    if (materialIndex < 0 || materialIndex >= mine.iNum || !pTarget) return;
    const TrainerSkillDetail& tactic = mine.arrTactics[materialIndex];
    engine::Sprite* preview = engine::Sprite::create("card_skill_bg.png");
    if (!preview) return;
    // Rows are 55 apart, and the count of known tactics picks the next one: a target with two
    // tactics gets the preview at y 300.
    preview->setPosition(260, 410 - 55.0f * targetTacticCount());
    card->addChild(preview, 1, kTagPreview);
    const engine::Size size = preview->getContentSize();
    if (engine::Sprite* icon = engine::Sprite::createWithFrameName(textformat::formatted("tactic_%d.png", tactic.id))) {
        icon->setPosition(size.width / 2, size.height / 2);
        icon->setScale(0.4f);
        preview->addChild(icon);
        if (pulsing) icon->runAction(pulse());
    }
    // A tactic cannot be learned above the trainer's own level: level 8 on a level 5 trainer shows
    // 5. AddTactic() applies the same limit to the stored value.
    const int level = std::min<int>(tactic.level, pTarget->iLevel);
    if (engine::TextLabel* text = engine::TextLabel::create(textformat::formatted("%d", level), "Arial-BoldMT", 24)) {
        GameUtil::createStroke(text, engine::Rgb{51, 51, 51}, false, 2);
        text->setPosition(size.width - 10, 13);
        preview->addChild(text, 1);
        if (pulsing) text->runAction(pulse());
    }
    if (pulsing) preview->runAction(pulse());
}

// Checks material, choice and gold, then decides whether to ask first. A confirmed dialog comes
// back through closeDialog(), which sends the request.
void TrainerStudyLayer::submit() {
    if (!m_material) {
        toast("请选择学习对象！");
        return;
    }
    if (iChosenTactic == -1) {
        toast("请选择要学习的战术!");
        return;
    }
    if (pApp->getMoney() < labelValue(kTagCost)) {
        toast("金币不足!");
        return;
    }
    const TrainerSkillInfo mine = tacticsOf(m_material.get());
    const int index = iChosenTactic - 1;
    // An index outside the material's tactics counts as level 0, so it cannot trigger the warning
    // about a lowered level.
    const int level = index >= 0 && index < mine.iNum ? mine.arrTactics[index].level : 0;
    const int own = pTarget->iLevel;
    // Two questions decide the text: is the material above colour 3, and is the tactic's level
    // above the target's? Colour 3 with own level 5 and tactic level 8 warns of a drop to 5,
    // colour 4 with own level 9 warns of the lost card, and colour 4 with 5 against 8 warns of
    // both. With neither, the request goes out at once.
    const bool senior = m_material->color > 3;
    // The texts name blue cards although the test is purple and up.
    if (!senior && own < level) {
        confirm(textformat::formatted("您的教练等级小于该战术等级，学习此战术会将等级降低到%d级，是否继续", own));
    } else if (senior && own >= level) {
        confirm("将有蓝色以上教练卡被吞噬，是否继续？");
    } else if (senior) {
        confirm(textformat::formatted("将有蓝色以上教练卡被吞噬，且教练等级小于该战术等级，学习此战术会将等级降低到%d级，继续？", own));
    } else {
        subStudy();
    }
}

// Checks its state again because it is also reached from a dialog. The body is the target id and
// the material id in 4 bytes each and the tactic in 1.
void TrainerStudyLayer::subStudy() {
    if (!m_material || !pTarget || iChosenTactic < 1) return;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestStudy);
    request->addBytes(pTarget->cardId, 4);
    request->addBytes(m_material->cardId, 4);
    request->addBytes(unsigned(tacticByte(m_material->modelId, iChosenTactic - 1)), 1);
    // The length is taken after the last field has been added, since it has to cover them all.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitStudy, LoadingLayer::kTag);
    SocketClient::sendData(std::move(request));
}

void TrainerStudyLayer::closeDialog(int cancelled, int tag) {
    // While an error code is set, closing a dialog handles that refusal and cannot send a request.
    // Code 2 leaves for the home scene; other codes are cleared.
    if (iErrorCode != 0) {
        const int code = iErrorCode;
        dropStaleCaches(code);
        if (code == 2) {
            if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
            return;
        }
        // The screen stays: a later confirmed learning is sent again.
        iErrorCode = 0;
        return;
    }
    // Just an accepted question sends the request; closing a dialog marked kSourceWarn does not.
    if (cancelled == 0 && tag != CCDialog::kSourceWarn) subStudy();
}

// The code is ignored: every refusal drops the same three caches.
void TrainerStudyLayer::dropStaleCaches(int) {
    pApp->cleanSkillList();
    pApp->cleanPropsList();
    // The list may still hold a material the server took or a stale role.
    pApp->cleanTrainerCard();
}

void TrainerStudyLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    if (id == kRequestTrainers) {
        if (!storeTrainerList(reply)) return;
        // The pending button is cleared before the picker opens, so one press opens it once. A
        // list fetched after a learning finds no pending button and is merely stored.
        if (iPendingButton == kTagMaterialButton) {
            iPendingButton = 0;
            openPicker();
        }
        return;
    }
    if (id == kRequestStudy) {
        if (auto* result = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get())) learned(result->iResult, result->sText);
    }
}

// The order matters: AddTactic() reads the material, so it runs before reSet() releases it, and
// the owner is told after AddTactic() so that the card it gets already holds the new tactic.
void TrainerStudyLayer::learned(int result, const std::string& titles) {
    if (result != 0) {
        showRefusal(result, errorTable());
        return;
    }
    // The balance is lowered locally by the price last shown, and the top bar is refreshed
    // afterwards to match.
    if (pApp->roleInfo) pApp->roleInfo->iMoney -= iStudyCost;
    if (hub) hub->chgTopInfo();
    // The material is gone from the server's list.
    pApp->cleanTrainerCard();
    getCardList();
    showEtAnim();
    AddTactic(iChosenTactic - 1);
    if (owner) owner->doChosePlayByMsg(pTarget);
    reSet();
    showTitles(titles);
}

void TrainerStudyLayer::AddTactic(int materialIndex) {
    const TrainerSkillInfo mine = tacticsOf(m_material.get());
    if (!pTarget || materialIndex < 0 || materialIndex >= mine.iNum) return;
    const TrainerSkillDetail& tactic = mine.arrTactics[materialIndex];
    // The steady preview replaces the pulsing one before the slot below is written. Its row comes
    // from the target's tactic count, which must not include the new tactic yet.
    if (engine::Node* right = getChildByTag(kTagRightCard)) {
        right->removeChildByTag(kTagPreview, true);
        addPreview(right, materialIndex, false);
    }
    // An id of 0 marks a free slot, and the first one is filled: with ids 3, 7, 0, 0 the tactic
    // goes to slot 2. When all slots are taken the target is left as it is.
    for (int s = 0; s < MSG_CARDINFO_RESPONSE::kTacticSlots; ++s) {
        if (pTarget->arrTacticId[s] != 0) continue;
        pTarget->arrTacticId[s] = uint16_t(tactic.id);
        pTarget->arrTacticLv[s] = uint8_t(std::min<int>(tactic.level, pTarget->iLevel));
        return;
    }
}

void TrainerStudyLayer::showEtAnim() {
    addBlocker(this);
    if (engine::Node* left = getChildByTag(kTagLeftCard))
        left->runAction(engine::Sequence::create(engine::MoveTo::create(kStep, centre + kRightAt),
                                                 engine::Call::create(this, &TrainerStudyLayer::EtAnimMid)));
}

void TrainerStudyLayer::EtAnimMid() {
    if (engine::Node* left = getChildByTag(kTagLeftCard)) left->runAction(engine::FadeTo::create(kStep, 0));
    if (engine::Node* node = getChildByTag(kTagMaterialNode)) {
        if (engine::Node* small = node->getChildByTag(kTagMaterialCard))
            small->runAction(engine::Sequence::create(engine::FadeTo::create(kStep, 0), engine::RemoveFromParent::create()));
    }
    // The wait runs on the layer itself, so the chain goes on whether or not the cards being faded
    // still exist.
    runAction(engine::Sequence::create(engine::Delay::create(kStep), engine::Call::create(this, &TrainerStudyLayer::EtAnimEnd)));
}

void TrainerStudyLayer::EtAnimEnd() {
    if (engine::Node* right = getChildByTag(kTagRightCard)) right->runAction(engine::FadeTo::create(kStep, 255));
    runAction(engine::Sequence::create(engine::Delay::create(kStep), engine::Call::create(this, &TrainerStudyLayer::EtAnimOver)));
}

void TrainerStudyLayer::EtAnimOver() {
    removeChildByTag(kTagLeftCard, true);
    removeChildByTag(LoadingLayer::kTag, true);
    engine::Node* right = getChildByTag(kTagRightCard);
    if (!right) return;
    if (engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist")) {
        burst->setScale(0.2f);
        const engine::Size size = right->getContentSize();
        const float scale = right->getScale();
        // The content size is unscaled, so it is multiplied by the card's scale before halving.
        // The burst lands 35 above the point half a card height below the card's position.
        burst->setPosition(right->getPosition() + Vec2(10, -size.height * scale / 2 + 35));
        addChild(burst, kZParticle, kTagParticle);
    }
    // The two moves cancel out, so the card jolts for 0.2 seconds and ends where it began.
    right->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)), engine::MoveBy::create(0.1f, Vec2(10, -10))));
}

void TrainerStudyLayer::reSet() {
    m_material.reset();
    // Taking the button away leaves the player no way to open the picker again from this screen
    // after a success.
    if (engine::Node* menu = getChildByTag(kTagMenu)) menu->removeChildByTag(kTagMaterialButton, true);
    // The loop walks a copy of the child list, because removing a child changes the original. The
    // node itself stays, as EtAnimMid() still looks up the small card in it.
    if (engine::Node* node = getChildByTag(kTagMaterialNode)) {
        // The small card fades out on its own during the animation.
        for (engine::Node* child : std::vector<engine::Node*>(node->getChildren()))
            if (child->getTag() != kTagMaterialCard) child->removeFromParent();
    }
    // Blank labels are harmless to submit(), which stops at the missing material before it reads
    // the price.
    setLabel(kTagCost, "");
    setLabel(kTagName, "");
}
