/*
 * Lets the user pick a head coach with an attack and a defence tactic and saves all three in one
 * request. doMenu notes the pressed button in iOpenedBy before a picker opens, and the tactic
 * callbacks go by that note to know which side was chosen. init replays the cached list through
 * the same callbacks, coach first, because choosing a coach empties both tactics. Coach marks go
 * straight into the shared list, so onEnter copies them and onExit puts them back; tactics wait in
 * m_choice until onReply sees the save accepted.
 */
#include "trainer/PlayerTrainerLayer.h"

#include <algorithm>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "base/Log.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/cards/TacticBars.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "trainer/TacticsSelectLayer.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr int kZPicker = 10;
constexpr int kZCard = 2;
// The same z as the menu: a panel, being added later, draws over its add button, which stays in
// the menu for another tap.
constexpr int kZPanel = 1;
constexpr int kZRefusal = 5;
constexpr float kTacticRowStep = 158;  // the defence row under the attack row
constexpr float kPulseSeconds = 1;
constexpr uint8_t kPulseOpacity = 70;
const Vec2 kTrainerAt(-264, -22);
const engine::Rgb kCaptionColour(203, 233, 255);

// A function-local static is built on first use, so an opener can be registered even during static
// initialisation, whatever the order.
PlayerTrainerLayer::StoreOpener& storeOpener() {
    static PlayerTrainerLayer::StoreOpener opener;
    return opener;
}

// Quality is clamped to 1-7 before it becomes an index, so 0 reads entry 0 and 9 reads entry 6.
engine::Rgb qualityColour(int quality) { return arrQualityRGB[std::clamp(quality, 1, 7) - 1]; }

void pulse(engine::Node* node) {
    node->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kPulseSeconds, kPulseOpacity),
                                                                     engine::FadeTo::create(kPulseSeconds, 255))));
}

engine::TextLabel* text(engine::Node* on, const std::string& s, float size, const Vec2& at, const Vec2& anchor,
                        const engine::Rgb& colour = engine::Rgb(255, 255, 255)) {
    engine::TextLabel* label = engine::TextLabel::create(s, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setColor(colour);
    on->addChild(label);
    return label;
}

engine::Sprite* picture(engine::Node* on, const std::string& name, const Vec2& at) {
    engine::Sprite* s = engine::Sprite::create(name);
    if (!s) return nullptr;
    s->setPosition(at);
    on->addChild(s);
    return s;
}

// An add button whose touch area is `size` with its image in the middle.
MyMenuItem* addButton(engine::RefCounted* target, engine::MenuHandler handler, const engine::Size& size) {
    MyMenuItem* button = MyMenuItem::createWithFileName("btn_add.png", target, handler);
    if (!button) return nullptr;
    button->setContentSize(size);
    if (engine::Node* image = button->getNormalImage()) {
        image->setAnchorPoint(Vec2(0.5f, 0.5f));
        image->setPosition(size.width / 2, size.height / 2);
    }
    return button;
}

}  // namespace

void PlayerTrainerLayer::setStoreOpener(StoreOpener opener) { storeOpener() = std::move(opener); }

PlayerTrainerLayer* PlayerTrainerLayer::create() { return engine::createAutoreleased<PlayerTrainerLayer>(); }

// Fetched anew at each use, since the cached list can be replaced while the tab is open; null
// without an app or a list.
MSG_TRAINER_LIST* PlayerTrainerLayer::list() const { return pApp ? pApp->trainerList.get() : nullptr; }

bool PlayerTrainerLayer::init() {
    if (!DevelopmentTab::init()) return false;
    engine::FrameCache::getInstance()->loadSheet("trainer_icon.plist");
    engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");
    iErrorCode = 0;
    buildViews();

    // -1 stands for no coach; doChosePlay and doSure hand it to getCard and count on null coming
    // back.
    iChosenTrainer = -1;
    m_choice = Choice();
    const MSG_TRAINER_LIST* trainers = list();
    if (trainers) {
        // These two levels last only if no head coach is found below, since doChosePlay resets
        // m_choice; the tactics loop then sets the level of each side that has a tactic.
        m_choice.attackLevel = trainers->iAttackTacticLv;
        m_choice.defenceLevel = trainers->iDefendTacticLv;
        for (size_t i = 0; i < trainers->arrCard.size(); ++i) {
            if (trainers->arrCard[i].bUsed != 1) continue;
            iOpenedBy = kTagTrainerButton;
            doChosePlay(int(i));
            break;
        }
        // Each row pairs the button that doChoseTacticse reads from iOpenedBy with the saved
        // values of that side. The loop must follow the coach replay, which would otherwise wipe
        // the panels and the choice.
        const struct {
            int button;
            int id;
            int level;
            uint32_t owner;
            int Choice::*ownerField;
        } sides[] = {
            {kTagAttackButton, trainers->iAttackTacticId, trainers->iAttackTacticLv, trainers->iAttackTacticOwner,
             &Choice::attackOwner},
            {kTagDefenceButton, trainers->iDefendTacticId, trainers->iDefendTacticLv, trainers->iDefendTacticOwner,
             &Choice::defenceOwner},
        };
        for (const auto& side : sides) {
            if (side.id == 0) continue;
            // The lookup knows only the id, so the club's saved level is put over whatever level
            // the result carries.
            TrainerSkillDetail tactic = PlayerAttributeUtils::getTacticsInfo(side.id);
            tactic.id = side.id;
            tactic.level = side.level;
            iOpenedBy = side.button;
            doChoseTacticse(tactic);
            m_choice.*side.ownerField = int(side.owner);
        }
    }
    // The replay raised bChanged through the pick handlers; clearing it keeps the save button idle
    // until something is really picked.
    bChanged = false;
    return true;
}

void PlayerTrainerLayer::buildViews() {
    // The default format is global: 16-bit RGBA4444 halves the memory of the background, and
    // RGBA8888 must be back before the next texture loads.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* back = engine::Sprite::create("player_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (back) {
        back->setPosition(centre + Vec2(0, -60));
        addChild(back);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* save = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        save->setPosition(centre + Vec2(314, -271));
        save->addString("保存");
        menu->addChild(save, 0, kTagSave);
    }
    if (MyMenuItem* buy = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        if (auto* image = dynamic_cast<engine::Sprite*>(buy->getNormalImage())) image->setFlipX(true);
        buy->setPosition(centre + Vec2(-314, -271));
        buy->addString("购买", -25.0f);
        menu->addChild(buy, 0, kTagBuy);
    }

    if (engine::Sprite* frame = engine::Sprite::create("renwukuang_4.png")) {
        frame->setPosition(centre + kTrainerAt);
        addChild(frame, 0, kTagTrainerFrame);
    }
    if (MyMenuItem* add = addButton(this, MENU_HANDLER(DevelopmentTab::doSlot), engine::Size(173, 255))) {
        add->setPosition(centre + kTrainerAt);
        menu->addChild(add, 0, kTagTrainerButton);
        pulse(add);
    }

    for (int i = 0; i < 2; ++i) {
        picture(this, "line.png", centre + Vec2(-46, 150 - kTacticRowStep * float(i)));
        text(this, i == 0 ? "进攻战术:" : "防守战术:", 22, centre + Vec2(-46, 124 - kTacticRowStep * float(i)),
             Vec2(0, 0.5f), kCaptionColour);
        const Vec2 at = centre + Vec2(-44, 55 - kTacticRowStep * float(i));
        if (engine::Sprite* frame = picture(this, "renwukuang_1.png", at)) {
            const engine::Size size = frame->getContentSize();
            for (int k = 0; k < 3; ++k) picture(frame, "trainer_item2.png", Vec2(size.width, size.height / 4 * float(k + 1)));
            picture(frame, "trainer_item3.png", Vec2(size.width + 40, size.height / 2));
        }
        MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot));
        if (!add) continue;
        // Widens the touch area to the row. The anchor at 0.11 of 445 leaves about 49 units left
        // of the frame's centre and 396 to its right.
        add->setContentSize(engine::Size(445, add->getContentSize().height));
        add->setAnchorPoint(Vec2(0.11f, 0.5f));
        add->setPosition(at);
        menu->addChild(add, 0, kTagAttackButton + i);
        pulse(add);
    }
}

// Copying after init is sound: the replay only marked a coach who already had a 1, so the list
// still carries its original marks.
void PlayerTrainerLayer::onEnter() {
    DevelopmentTab::onEnter();
    updateListToTemp();
}

// After an unsaved switch from coach A to coach B, A gets its 1 back and B whatever mark it had
// before. After a save the copy already holds the new marks, so nothing changes.
void PlayerTrainerLayer::onExit() {
    updateTempToList();
    DevelopmentTab::onExit();
}

void PlayerTrainerLayer::updateListToTemp() {
    m_mirror.clear();
    m_mirrorList = list();
    if (!m_mirrorList) return;
    for (const MSG_CARDINFO_RESPONSE& card : m_mirrorList->arrCard) m_mirror.push_back({card.cardId, card.bUsed});
}

// Only into the list the marks came from: once it is dropped (a refusal, a
// reload) the marks mean nothing for what replaced it.
void PlayerTrainerLayer::updateTempToList() {
    MSG_TRAINER_LIST* trainers = list();
    if (!trainers || trainers != m_mirrorList) return;
    // Matched by card id, not position, so the marks find their cards even if the list has been
    // reordered.
    for (const auto& [cardId, used] : m_mirror) {
        for (MSG_CARDINFO_RESPONSE& card : trainers->arrCard) {
            if (card.cardId == cardId) card.bUsed = used;
        }
    }
}

// The tactics on offer come from the coaches in office, so choosing a coach drops both picks
// first, even if the index finds no card or the coach is already shown.
void PlayerTrainerLayer::doChosePlay(int index) {
    removeChildByTag(kTagAttackPanel, true);
    removeChildByTag(kTagDefencePanel, true);
    m_choice = Choice();
    bChanged = true;
    MSG_TRAINER_LIST* trainers = list();
    MSG_CARDINFO_RESPONSE* card = trainers ? trainers->getCard(index) : nullptr;
    if (!card) return;
    auto* shown = dynamic_cast<PlayerCardItem*>(getChildByTag(kTagTrainerCard));
    if (shown && shown->getCard().cardId == card->cardId) return;
    // Unmark before marking: should both be the same card, as when its view could not be made, the
    // reverse order would leave it at 0.
    if (MSG_CARDINFO_RESPONSE* former = trainers->getCard(iChosenTrainer)) former->bUsed = 0;
    card->bUsed = 1;
    removeChildByTag(kTagTrainerCard, true);
    if (PlayerCardItem* view = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG)) {
        engine::Node* frame = getChildByTag(kTagTrainerFrame);
        view->setPosition(frame ? frame->getPosition() : centre + kTrainerAt);
        addChild(view, kZCard, kTagTrainerCard);
    }
    iChosenTrainer = index;
}

void PlayerTrainerLayer::doChoseTacticsBack(int index) {
    bChanged = true;
    if (index < 0 || size_t(index) >= arrTactics.size()) return;
    const TrainerSkillDetail tactic = arrTactics[size_t(index)];
    doChoseTacticse(tactic);
    // The picker reports only an index; iOpenedBy, set by doMenu when the picker opened, tells
    // which side the owner belongs to.
    if (iOpenedBy == kTagAttackButton) m_choice.attackOwner = tactic.owner;
    if (iOpenedBy == kTagDefenceButton) m_choice.defenceOwner = tactic.owner;
}

void PlayerTrainerLayer::doChoseTacticse(TrainerSkillDetail tactic) {
    if (iOpenedBy != kTagAttackButton && iOpenedBy != kTagDefenceButton) return;
    bChanged = true;
    // Tag 2002 gives panel 4000 and 2003 gives 4001. Removing the old panel first makes a repeated
    // pick replace it instead of stacking a second one.
    const int tag = iOpenedBy + kPanelOffset;
    removeChildByTag(tag, true);
    const bool attack = iOpenedBy == kTagAttackButton;
    (attack ? m_choice.attackId : m_choice.defenceId) = tactic.id;
    (attack ? m_choice.attackLevel : m_choice.defenceLevel) = tactic.level;

    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(450, 155));
    // Attack lies at y 9, defence at 9 - 158 = -149. The icon frame at 60, 46 inside the attack
    // panel thus lands at -44, 55 from the centre, right over the empty frame of buildViews.
    panel->setPosition(centre + Vec2(-104, 9 - kTacticRowStep * float(iOpenedBy - kTagAttackButton)));
    addChild(panel, kZPanel, tag);
    const engine::Rgb colour = qualityColour(tactic.quality);
    if (engine::TextLabel* name = text(panel, tactic.name, 22, Vec2(110, 115), Vec2(0, 0.5f), colour))
        text(panel, textformat::formatted("(%d)", tactic.level), 22, Vec2(110 + name->getContentSize().width + 5, 115),
             Vec2(0, 0.5f), colour);
    picture(panel, "renwukuang_1.png", Vec2(60, 46));
    if (engine::Sprite* image = engine::Sprite::createWithFrameName(textformat::formatted("tactic_%d.png", tactic.id))) {
        image->setPosition(60, 46);
        panel->addChild(image);
    }
    TacticBars::drawValues(panel, tactic, tactic.level, {78, 32, 182, 132, 15, 13, 0});
    if (tactic.buffNum > 0) text(panel, "战术效果", 15, Vec2(380, 77), Vec2(0.5f, 0.5f), colour);
    TacticBars::drawBonuses(panel, tactic, 42, 337, 0.5f, 370);
}

void PlayerTrainerLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
    case kTagSave:
        // Nothing is sent before a pick, and a second press after an accepted save is ignored as
        // well.
        if (bChanged) doSure();
        return;
    case kTagBuy:
        if (storeOpener()) {
            if (engine::Scene* store = storeOpener()()) engine::Director::getInstance()->replaceScene(store);
        }
        return;
    case kTagTrainerButton:
        iOpenedBy = kTagTrainerButton;
        openTrainerPicker();
        return;
    case kTagAttackButton:
    case kTagDefenceButton:
        iOpenedBy = button->getTag();
        openTacticPicker(iOpenedBy == kTagAttackButton ? TacticsSelectLayer::kKindAttack : TacticsSelectLayer::kKindDefence);
        return;
    default:
        return;
    }
}

void PlayerTrainerLayer::openTrainerPicker() {
    // A picker keeps kTagPicker until it is removed, so a second tap cannot stack another on top.
    if (!list() || getChildByTag(kTagPicker)) return;
    PlayerSelectLayer* picker =
        PlayerSelectLayer::createWithInfo(list(), PlayerSelectLayer::kModeTrainerChoice, this, nullptr, 0);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, kTagPicker);
}

void PlayerTrainerLayer::openTacticPicker(int kind) {
    if (getChildByTag(kTagPicker)) return;
    TacticsSelectLayer* picker = TacticsSelectLayer::createWithInfo(list(), kind, this);
    if (!picker) return;
    // Starts beyond the right edge; the picker slides itself in on its first onEnter. It also
    // accepts a null list and then shows no tiles.
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, kTagPicker);
}

void PlayerTrainerLayer::doSure() {
    const MSG_TRAINER_LIST* trainers = list();
    const MSG_CARDINFO_RESPONSE* trainer = trainers ? trainers->getCard(iChosenTrainer) : nullptr;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestSave);
    // The field order and widths are fixed: coach id in 4 bytes, attack id in 2, defence id in 2.
    // A missing coach goes out as 0, as does an unset tactic.
    request->addBytes(trainer ? trainer->cardId : 0u, 4);
    request->addBytes(static_cast<unsigned>(m_choice.attackId), 2);
    request->addBytes(static_cast<unsigned>(m_choice.defenceId), 2);
    engine::log("%d", m_choice.attackId);
    engine::log("%d", m_choice.defenceId);
    send(std::move(request));
}

void PlayerTrainerLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    auto* answer = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    if (!answer) return;
    const int result = answer->getValidate();
    // Any non-zero result is a refusal: the list's tactics stay untouched, and the dialog's end
    // reaches closeDialog through pDelegate.
    if (result != 0) {
        iErrorCode = result;
        if (CCDialog* dialog = CCDialog::creatWithModel(kRefusal, CCDialog::DIALOG_SHOWMODE_WARN)) {
            dialog->pDelegate = this;
            addChild(dialog, kZRefusal);
        }
        return;
    }
    // The casts narrow to the list's field widths. An owner is a 32-bit card id kept as int in
    // m_choice, and converting it back restores the same value.
    if (MSG_TRAINER_LIST* trainers = list()) {
        trainers->iAttackTacticId = uint16_t(m_choice.attackId);
        trainers->iDefendTacticId = uint16_t(m_choice.defenceId);
        trainers->iAttackTacticLv = uint8_t(m_choice.attackLevel);
        trainers->iDefendTacticLv = uint8_t(m_choice.defenceLevel);
        trainers->iAttackTacticOwner = uint32_t(m_choice.attackOwner);
        trainers->iDefendTacticOwner = uint32_t(m_choice.defenceOwner);
    }
    toast("保存成功！");
    // The new head coach is now what the server holds: it stays when the tab goes.
    updateListToTemp();
    // Comes after the list is updated, so whatever the hub reads from it is already the saved
    // state.
    if (hub) hub->chgTopInfo();
    bChanged = false;
}

void PlayerTrainerLayer::closeDialog(int, int) { leaveAfterRefusal(); }

// Result code 1 is the only one that cleans the trainer cache here; other codes keep it.
void PlayerTrainerLayer::dropStaleCaches(int code) {
    if (code == 1) pApp->cleanTrainerCard();
}
