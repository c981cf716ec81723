/*
 * Raises the skill levels of one card by spending skill cards. Presses are tried out locally:
 * m_card is the working copy, m_backup the card as last chosen or confirmed, and m_snapshot the
 * stock counts that belong to it. Confirming sends the new levels, and success makes them the new
 * base; undo, choosing another card and leaving the tab put the stock back from the snapshot. A
 * card comes from the picker or is preset by a caller, and either way ends in drawCard. The skill
 * card list has to be loaded first, because both the slots and the snapshot read it.
 */
#include "player/PlayerSkillLayer.h"

#include <algorithm>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "player/DevelopmentHub.h"
#include "player/SkillChooseLayer.h"
#include "player/SkillSyntLayer.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/cards/PlayerSelectOwner.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/SkillDes.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ParticleSystem.h"

using engine::Vec2;

namespace {

constexpr int kZScreen = 10;
// Above the menu, which is added at 1, so that the card's face covers the add button; both stand
// at kFrameAt.
constexpr int kZCard = 2;
constexpr int kZParticle = 3;
constexpr int kZDialog = 5;
constexpr int kCardFace = 3000;
constexpr float kCardScale = 0.52f;
const Vec2 kFrameAt(-290, -6);
const engine::Rgb kPotentialColour{181, 216, 255};
const engine::Rgb kRed{255, 0, 0};
const engine::Rgb kGreen{0, 255, 0};
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kWarnColour{255, 174, 0};

const char* const kPickCard = "请选择需升级技能的卡牌";
const char* const kNothingToUndo = "您没有可以重置的技能。";
const char* const kNoDiamonds = "钻石不足!";
const char* const kResetQuestion = "您确定要将所有的技能重置为1级吗？";
const char* const kResetWarning = "升级消耗的技能卡将不会返还";
// The reset's own refusals.
constexpr int kResetNoDiamonds = 1;
constexpr int kResetDonated = 4;

// Returns null when the label can't be created, which is why the callers test the result before
// placing it.
engine::TextLabel* text(const std::string& s, const char* font, float size, const engine::Rgb& colour) {
    engine::TextLabel* label = engine::TextLabel::create(s, font, size);
    if (label) label->setColor(colour);
    return label;
}

// Grades outside 1 to 7 are pulled to the nearest end before they become an index: 0 gives the
// first colour and 9 the seventh.
engine::Rgb gradeColour(int grade) { return arrQualityRGB[std::clamp(grade, 1, 7) - 1]; }

engine::Action* blinkForever() {
    return engine::Forever::create(
        engine::Sequence::create(engine::FadeTo::create(1, 70), engine::FadeTo::create(1, 255)));
}

}  // namespace

const std::vector<const char*>& PlayerSkillLayer::errorTable() {
    static const std::vector<const char*> table = {
        "升级失败,没有对应的资源", "升级失败,潜力已用光", "升级失败,技能已达到等级上限", "数据验证错误4",
        "数据验证错误5",           "捐献给球会副本的球员不能使用", "目标不能是生涯球员",
    };
    return table;
}

// In this tab a result of 1 means that the next press advances the skill to a new grade; any other
// result means a plain level-up.
int PlayerSkillLayer::getSkBtnShowType(SkillDes skill, int level) {
    // The picker asks the same rule without an owner; it lives there.
    PlayerSelectOwner rule;
    // The qualified name calls the base class's own rule directly, without virtual dispatch.
    return rule.PlayerSelectOwner::getSkBtnShowType(skill, level);
}

// The cap depends on the skill, the slot and the card's strengthening. With strengthening 7, 7 / 3
// is 2, so slots 0 and 1 may reach 8 (or 20 for base quality 4), while slot 2 stays at 7 (or 19).
// Below 3 no slot gains a level.
int PlayerSkillLayer::skillCap(const SkillDes& skill, int slot, int strengthening) {
    int cap = skill.iQuailtyBase == 4 ? 19 : 7;
    // Every three strengthenings open one more level, slot by slot.
    if (slot < strengthening / 3) cap += 1;
    return cap;
}

PlayerSkillLayer* PlayerSkillLayer::create() { return engine::createAutoreleased<PlayerSkillLayer>(); }

bool PlayerSkillLayer::init() {
    if (!DevelopmentTab::init()) return false;
    // Only the large background is loaded with 16 bits a pixel, to save memory. The default must
    // go back to RGBA8888 straight after, or every texture loaded later would lose colour depth
    // too.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* back = engine::Sprite::create("player_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (back) {
        back->setPosition(centre + Vec2(0, -60));
        addChild(back);
    }
    if (engine::Sprite* frame = engine::Sprite::create("pskillcard_bg.png")) {
        frame->setPosition(centre + kFrameAt);
        addChild(frame);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        add->setPosition(centre + kFrameAt);
        add->runAction(blinkForever());
        menu->addChild(add, 0, kTagCardButton);
    }
    // The caption of the last button is shifted left by 50 to leave room for the diamond and the
    // price added below. The two hidden buttons appear later: undo after the first press, reset
    // once a card is drawn.
    const struct {
        int tag;
        const char* image;
        const char* caption;
        Vec2 at;
        int size;
        float dx;
        bool shown;
    } buttons[] = {
        {kTagConfirm, "btn_yellow.png", "确定", {314, -271}, 40, 0, true},
        {kTagSynthesis, "btn_yellow.png", "技能合成", {-314, -271}, 38, -25, true},
        {kTagUndo, "btnOrange.png", "重置", {0, -268}, 40, 0, false},
        {kTagReset, "sort_btn.png", "洗点", {-290, -179}, 36, -50, false},
    };
    for (const auto& b : buttons) {
        MyMenuItem* item = MyMenuItem::createWithFileName(b.image, this, MENU_HANDLER(DevelopmentTab::doSlot));
        if (!item) continue;
        item->setPosition(centre + b.at);
        item->addString(b.caption, b.size, b.dx);
        item->setVisible(b.shown);
        menu->addChild(item, 0, b.tag);
    }
    // The button is looked up again because the loop skips any that couldn't be created. The price
    // on it is fixed text, while the check and the charge use kResetPrice, so the two have to be
    // changed together.
    if (MyMenuItem* reset = dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagReset))) {
        if (engine::Sprite* diamond = engine::Sprite::create("home_diamond.png")) {
            diamond->setScale(0.75f);
            diamond->setPosition(reset->getContentSize().width * 0.6f, reset->getContentSize().height / 2);
            reset->addChild(diamond, 1);
        }
        if (engine::TextLabel* price = text("x 100", "Arial-BoldMT", 20, engine::Rgb{255, 255, 255})) {
            price->setAnchorPoint(Vec2(0, 0.5f));
            price->setPosition(reset->getContentSize().width * 0.7f, reset->getContentSize().height / 2);
            reset->addChild(price, 1);
        }
    }
    // Background of the undo button, below the menu in depth; showUndo switches both together.
    if (engine::Sprite* panel = engine::Sprite::create("btn_cbtn_bg.png")) {
        panel->setAnchorPoint(Vec2(0.5f, 1));
        panel->setPosition(centre + Vec2(2, -229));
        panel->setVisible(false);
        addChild(panel, 0, kTagUndoPanel);
    }
    if (engine::Sprite* plate = engine::Sprite::create("skillpotentiality_bg.png")) {
        plate->setPosition(centre + Vec2(-290, 183));
        addChild(plate);
    }
    if (engine::TextLabel* caption = text("技能潜力:", "Arial-BoldMT", 20, engine::Rgb{255, 255, 255})) {
        caption->setAnchorPoint(Vec2(1, 0.5f));
        caption->setPosition(centre + Vec2(-290, 183));
        addChild(caption, 1);
    }
    // The caption ends at x -290 and this value begins at -285, so each can grow outwards without
    // the two meeting.
    if (engine::TextLabel* value = text("0/0", "Arial-BoldMT", 24, kPotentialColour)) {
        value->setAnchorPoint(Vec2(0, 0.5f));
        value->setPosition(centre + Vec2(-285, 183));
        addChild(value, 1, kTagPotential);
    }
    for (int i = 0; i < kSlots; ++i) {
        if (engine::Sprite* slot = engine::Sprite::create("skill_bg.png")) {
            // The slots are 195 apart, at x 405, 600, 795 and so on.
            slot->setPosition(GameUtil::getPointByMid(405 + 195 * float(i), 273));
            addChild(slot, 1, kTagSlot + i);
        }
        drawSlot(i);
    }
    return true;
}

// Takes ownership of the card but draws nothing: the slots need the stock, so drawing waits for
// runPending, which getToolList or the item reply calls. Null is ignored and leaves an earlier
// card in place.
void PlayerSkillLayer::presetCard(std::unique_ptr<MSG_CARDINFO_RESPONSE> card) {
    if (!card) return;
    m_card = std::move(card);
    bPresetPending = true;
}

// The blueprint id stays set after the screen has opened, so later openings use it as well until
// resetShow puts it back to -1.
void PlayerSkillLayer::presetSynthesis(int blueprintId) {
    iDrawingId = blueprintId;
    bSynthesisPending = true;
}

void PlayerSkillLayer::onEnter() {
    DevelopmentTab::onEnter();
    changeTopShow(0);
    getToolList();
}

void PlayerSkillLayer::onExit() {
    // Presses not confirmed are given back to the stock.
    writeBackSnapshot();
    DevelopmentTab::onExit();
}

// Unlike the level-up tabs this one takes its replies only while its own
// wait layer is up.
void PlayerSkillLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, awaitedIds());
    if (reply) onReply(std::move(reply));
}

std::vector<int> PlayerSkillLayer::awaitedIds() const {
    return {kRequestItems, kRequestCards, kRequestLevelUp, kRequestReset};
}

// Both ways end in takeSnapshot followed by runPending: at once when the list is cached, otherwise
// in onReply when it arrives.
void PlayerSkillLayer::getToolList() {
    if (!pApp->skillList) {
        std::unique_ptr<CCMutableData> request = newRequest(kRequestItems);
        request->addBytes(1, 1);
        send(std::move(request));
        return;
    }
    takeSnapshot();
    runPending();
}

void PlayerSkillLayer::getCardList() { sendList(kRequestCards); }

// Records which list is cached, with the id and count of each entry in list order.
// writeBackSnapshot depends on that order.
void PlayerSkillLayer::takeSnapshot() {
    m_snapshot = Snapshot();
    const MSG_TOOLINFO_LIST* list = pApp->skillList.get();
    if (!list) return;
    m_snapshot.list = list;
    for (const MSG_TOOLINFO_RESPONSE& t : list->arrTool) m_snapshot.counts.emplace_back(t.toolId, t.toolNum);
}

// Puts the counts back by position, so it first makes sure that the list still has the same
// address, length and ids. The address alone wouldn't do, since a new list may be allocated where
// the old one was. An entry of 5 that two presses brought to 3 becomes 5 again. The snapshot is
// kept, so a second call does no harm.
void PlayerSkillLayer::writeBackSnapshot() {
    MSG_TOOLINFO_LIST* list = pApp->skillList.get();
    const bool same = list && list == m_snapshot.list && list->arrTool.size() == m_snapshot.counts.size() &&
                      std::equal(list->arrTool.begin(), list->arrTool.end(), m_snapshot.counts.begin(),
                                 [](const MSG_TOOLINFO_RESPONSE& t, const std::pair<uint32_t, uint16_t>& s) {
                                     return t.toolId == s.first;
                                 });
    if (!same) {
        // Another list took its place: what was taken from the old one went with it.
        m_snapshot = Snapshot();
        return;
    }
    for (size_t i = 0; i < m_snapshot.counts.size(); ++i) list->arrTool[i].toolNum = m_snapshot.counts[i].second;
}

// A preset card is drawn before the synthesis screen opens over it. Null tells doChosePlayByMsg to
// keep the card that presetCard stored; that method also clears the flag.
void PlayerSkillLayer::runPending() {
    if (bPresetPending) doChosePlayByMsg(nullptr);
    if (bSynthesisPending) {
        bSynthesisPending = false;
        openSynthesis();
    }
}

void PlayerSkillLayer::changeTopShow(int kind) {
    if (!hub) return;
    if (kind == 0) hub->createTopInfo(true, true, false, true);
    if (kind == 1) hub->createTopInfo(true, true, false, false);
}

void PlayerSkillLayer::refreshTopInfo() {
    if (hub) hub->chgTopInfo();
}

// Falls back to the layer itself when it has no parent, so the result is never null.
engine::Node* PlayerSkillLayer::hubNode() { return getParent() ? getParent() : this; }

void PlayerSkillLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Without the stock list no button acts: the press only asks for the list. This also happens
    // after a refusal has dropped the list.
    if (!pApp->skillList) {
        getToolList();
        return;
    }
    switch (button->getTag()) {
    case kTagCardButton:
        // Remembered so that onReply knows that the card list was asked for by this button and may
        // open the picker.
        iPendingAction = kTagCardButton;
        if (!pApp->allCardList) {
            getCardList();
            return;
        }
        openPicker();
        return;
    case kTagConfirm:
        if (!m_card) {
            toast(kPickCard);
            return;
        }
        // bChanged is set by a press that took effect and cleared by drawCard, so an unchanged
        // card sends nothing.
        if (!bChanged) return;
        {
            // The request holds the card id in four bytes, then one byte for each slot with the
            // level it should have, not the number of presses. A skill raised from 3 to 5 is sent
            // as 5.
            std::unique_ptr<CCMutableData> request = newRequest(kRequestLevelUp);
            request->addBytes(m_card->cardId, 4);
            for (int i = 0; i < kSlots; ++i) request->addBytes(m_card->sk[i], 1);
            send(std::move(request));
        }
        return;
    case kTagSynthesis: openSynthesis(); return;
    case kTagUndo:
        if (!m_card) {
            toast(kNothingToUndo);
            return;
        }
        // The stock goes back first, then the levels, and only then is the card drawn, because the
        // slots show both. doChosePlay(-1) also takes a fresh backup and hides the undo button.
        writeBackSnapshot();
        if (m_backup) *m_card = *m_backup;
        doChosePlay(-1);
        return;
    case kTagReset:
        if (!m_card) return;
        // The same as at least kResetPrice: a balance that equals the price is enough. The server
        // can still refuse, which wasReset handles.
        if (pApp->getDiamond() > kResetPrice - 1) {
            confirmReset();
        } else {
            toast(kNoDiamonds);
        }
        return;
    default: return;
    }
}

void PlayerSkillLayer::confirmReset() {
    CCDialog* dialog = CCDialog::creatWithModel(kResetQuestion, CCDialog::DIALOG_SHOWMODE_CONFIRM);
    if (!dialog) return;
    // The answer comes back through closeDialog, which sends the reset.
    dialog->pDelegate = this;
    if (engine::TextLabel* warning = text(kResetWarning, "Arial-BoldMT", 40, kWarnColour)) {
        warning->setAnchorPoint(Vec2(0, 0.5f));
        warning->setPosition(centre + Vec2(-250, 0));
        warning->setScale(0.5f);
        // The warning starts at half size, overshoots to 1.2 and settles at full size within 0.15
        // seconds.
        warning->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.05f, 1.0f)));
        dialog->addChild(warning, 10);
    }
    addChild(dialog, kZDialog, kTagResetDialog);
}

void PlayerSkillLayer::openPicker() {
    PlayerSelectLayer* picker =
        PlayerSelectLayer::createWithInfo(pApp->allCardList.get(), PlayerSelectLayer::kModeSkills, this, nullptr, 1);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZScreen, kTagScreen);
}

void PlayerSkillLayer::openSynthesis() {
    SkillSyntLayer* synthesis = SkillSyntLayer::createByDrawingID(iDrawingId);
    if (!synthesis) return;
    synthesis->pOwner = this;
    synthesis->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(synthesis, kZScreen, kTagScreen);
}

// Opens the screen that replaces the skill in one slot. The screen gets a bare pointer to m_card,
// which this tab goes on owning.
void PlayerSkillLayer::openSkillChoose(int slot) {
    if (!m_card || slot < 0 || slot >= kSlots) return;
    SkillChooseLayer* screen = SkillChooseLayer::createWithInfo(m_card.get(), slot);
    if (!screen) return;
    // Set only once the screen exists; doChooseSkill reads it later to know which slot the answer
    // is for.
    iReplaceSlot = slot;
    screen->pDelegate = this;
    screen->pOwner = this;
    screen->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(screen, kZScreen, kTagScreen);
}

// An index picks a card from allCardList; -1 keeps the present card and makes its current state
// the new base for undo. An index that gives no card changes nothing.
void PlayerSkillLayer::doChosePlay(int index) {
    if (index != -1) {
        const MSG_CARDINFO_RESPONSE* chosen = pApp->allCardList ? pApp->allCardList->getCard(index) : nullptr;
        if (!chosen) return;
        // Presses made on the previous card are given back before it is replaced; afterwards they
        // would count as spent on a card no longer shown.
        writeBackSnapshot();
        // A copy, so that presses don't alter the cached list and the card outlives that list when
        // it is dropped.
        m_card = std::make_unique<MSG_CARDINFO_RESPONSE>(*chosen);
    }
    if (!m_card) return;
    m_backup = std::make_unique<MSG_CARDINFO_RESPONSE>(*m_card);
    drawCard();
}

// Takes ownership of a card that was allocated with new and isn't the one m_card already holds,
// since reset would delete it. Null keeps the present card.
void PlayerSkillLayer::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    if (card) m_card.reset(card);
    bPresetPending = false;
    doChosePlay(-1);
}

void PlayerSkillLayer::doChooseSkill(int skillId) {
    if (!m_card) return;
    const int slot = std::clamp(iReplaceSlot, 0, kSlots - 1);
    // Backup and working copy both get the new skill at level 1, so undo can't bring the replaced
    // skill back.
    for (MSG_CARDINFO_RESPONSE* c : {m_card.get(), m_backup.get()}) {
        if (!c) continue;
        c->skId[slot] = uint16_t(skillId);
        c->sk[slot] = 1;
    }
    patchCachedCard(true);
    refreshTopInfo();
    drawCard();
}

// The card's records in the cached lists follow the copy's skills; a list
// that is not cached is left alone.
void PlayerSkillLayer::patchCachedCard(bool allCards) {
    if (!m_card) return;
    std::vector<MSG_CARDINFO_LIST*> lists;
    // leveledUp passes false here because it drops the full card list right afterwards.
    if (allCards) lists.push_back(pApp->allCardList.get());
    // A card with bUsed set has a second record in the lineup list, which has to follow as well.
    if (m_card->bUsed != 0) lists.push_back(pApp->lineList.get());
    for (MSG_CARDINFO_LIST* list : lists) {
        if (!list) continue;
        for (MSG_CARDINFO_RESPONSE& c : list->arrCard) {
            // Only skill ids and levels are copied; the other fields of the cached record stay as
            // they are.
            if (c.cardId != m_card->cardId) continue;
            std::copy(std::begin(m_card->skId), std::end(m_card->skId), std::begin(c.skId));
            std::copy(std::begin(m_card->sk), std::end(m_card->sk), std::begin(c.sk));
        }
    }
}

// Each level costs one point, the first included: levels 3, 5 and 1 use 9 points. The skill count
// is clamped so that the sum never reads past the slots.
int PlayerSkillLayer::usedPotential() const {
    if (!m_card) return 0;
    int used = 0;
    const int skills = std::clamp<int>(m_card->iSkNum, 0, kSlots);
    for (int i = 0; i < skills; ++i) used += m_card->sk[i];
    return used;
}

// Shows points left over total: with 9 of 12 used the label reads 3/12, and it turns red when none
// are left. iPotential is stored for drawSlot and doAddMenu, so this has to run before them. The
// total is asked for again each time because, as the hint in drawCard says, an advance adds
// points.
void PlayerSkillLayer::updatePotential() {
    iPotential = m_card ? PlayerAttributeUtils::getSkillPotentialityByQuality(m_card.get()) : 0;
    const int used = usedPotential();
    auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPotential));
    if (!label) return;
    label->setString(textformat::formatted("%d/", iPotential - used) + textformat::formatted("%d", iPotential));
    label->setColor(used < iPotential ? kPotentialColour : kRed);
}

// An advance is looked up under the next level, a plain level-up under the present one: an advance
// at level 7 asks for 8, a level-up at 5 asks for 5. It needs a card and a valid slot, which both
// callers check first.
int PlayerSkillLayer::neededCard(int slot) const {
    const int id = m_card->skId[slot];
    const int level = m_card->sk[slot];
    const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(id, level);
    return PlayerAttributeUtils::getUseIdBySkillId(id, getSkBtnShowType(des, level) == 1 ? level + 1 : level);
}

// What the slot shows is the stock of every entry of that card: a press
// takes from the first entry that still has one.
int PlayerSkillLayer::stockOf(int toolId) const {
    int stock = 0;
    if (!pApp->skillList) return 0;
    for (const MSG_TOOLINFO_RESPONSE& t : pApp->skillList->arrTool) {
        if (int(t.toolId) == toolId) stock += t.toolNum;
    }
    return stock;
}

// Rebuilds one slot from the working copy, so presses not yet confirmed show as well. The stock
// list and iPotential must be up to date beforehand.
void PlayerSkillLayer::drawSlot(int i) {
    engine::Node* slot = getChildByTag(kTagSlot + i);
    if (!slot) return;
    slot->removeAllChildren();
    const engine::Size size = slot->getContentSize();
    if (!m_card || i >= m_card->iSkNum) {
        if (engine::Sprite* empty = engine::Sprite::create("skill_bgtop1.png")) {
            empty->setPosition(size.width / 2, size.height / 2);
            slot->addChild(empty);
        }
        return;
    }
    const int level = m_card->sk[i];
    const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(m_card->skId[i], level);
    const bool advance = getSkBtnShowType(des, level) == 1;
    engine::Sprite* plate = engine::Sprite::create("skill_bgtop2.png");
    if (plate) {
        plate->setPosition(size.width / 2, size.height * 0.7f);
        slot->addChild(plate, 0, kTagPlate);
        const engine::Size p = plate->getContentSize();
        if (engine::TextLabel* name = text(des.sName, "Arial-BoldMT", 24, gradeColour(des.iQuailty))) {
            name->setPosition(p.width / 2, p.height - 20);
            plate->addChild(name);
        }
        if (engine::TextLabel* about = text(des.sDes, "Helvetica", 18, engine::Rgb{255, 255, 255})) {
            about->setDimensions(engine::Size(150, 53));
            about->setPosition(p.width / 2, p.height / 2);
            plate->addChild(about);
        }
        // For an advance the preview is the image of the next grade, named by skill id and quality
        // plus one: skill 12 of quality 3 would load 12_4.png.
        const std::string icon = advance ? textformat::formatted("%d_", int(m_card->skId[i])) + textformat::formatted("%d.png", des.iQuailty + 1)
                                         : des.sImg;
        if (engine::Sprite* preview = engine::Sprite::create(icon)) {
            preview->setScale(0.8f);
            preview->setPosition(p.width / 2, 30);
            plate->addChild(preview, 1, kTagPreview);
        }
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    slot->addChild(menu, 1, kTagSlotMenu + i);
    if (MyMenuItem* face = MyMenuItem::createWithFileName("skill_bgtop1.png")) {
        face->setPosition(size.width / 2, size.height * 0.3f);
        // The face only displays the skill and is given no handler; the button below it takes the
        // presses.
        face->setEnabled(false);
        if (engine::Sprite* icon = engine::Sprite::create(des.sImg)) {
            icon->setScale(0.9f);
            icon->setPosition(face->getContentSize().width / 2, face->getContentSize().height / 2);
            face->addChild(icon);
        }
        if (engine::Sprite* badge = engine::Sprite::create("skill_bgtop3.png")) {
            badge->setPosition(face->getContentSize().width - 10, 10);
            face->addChild(badge, 1);
        }
        if (engine::TextLabel* lv = text(textformat::formatted("%d", level), "Arial-BoldMT", 24, kYellow)) {
            lv->setPosition(face->getContentSize().width - 10, 10);
            face->addChild(lv, 2, kTagLevel);
        }
        menu->addChild(face, 0, kTagSkillFace + i);
    }
    const int stock = stockOf(neededCard(i));
    if (engine::TextLabel* count = text(textformat::formatted("%d/1", stock), "Arial-BoldMT", 18,
                                        stock > 0 ? kGreen : kRed)) {
        count->setPosition(size.width / 2, 40);
        slot->addChild(count, 2, kTagCount);
    }
    if (MyMenuItem* plus = MyMenuItem::createWithFileName("btnOrange.png", this,
                                                          MENU_HANDLER(PlayerSkillLayer::doAddMenu))) {
        const char* caption = advance ? "进阶" : "升级";
        plus->setPosition(size.width / 2, -20);
        // doAddMenu tests these same three conditions before it spends anything; a change to one
        // place has to be made in the other, or a button would look open and do nothing.
        const bool open = stock > 0 && level < skillCap(des, i, m_card->iStrengthenNum) && usedPotential() < iPotential;
        if (open) {
            plus->addString(caption);
        } else {
            // In spite of its name, setBtnEnabled is the call this tab makes for the closed look.
            plus->setBtnEnabled(caption, 40, 0);
        }
        // The slot number serves as the tag, and doAddMenu reads it to know which skill to raise.
        menu->addChild(plus, 0, i);
    }
}

// Draws the face, the buttons and all slots for m_card. Clearing bChanged means that confirm sends
// nothing until the next press.
void PlayerSkillLayer::drawCard() {
    bChanged = false;
    removeChildByTag(kTagCard, true);
    if (!m_card) return;
    if (PlayerCardItem* face = PlayerCardItem::createWithInfo(m_card.get(), kCardFace)) {
        face->setScale(kCardScale);
        face->setPosition(centre + kFrameAt);
        addChild(face, kZCard, kTagCard);
    }
    if (auto* reset = dynamic_cast<MyMenuItem*>(getChildByTag(kTagMenu)->getChildByTag(kTagReset))) {
        reset->setVisible(true);
        // With these levels at 1 a reset would change nothing and still cost diamonds, so the
        // button is closed.
        const bool allOne = m_card->sk[0] == 1 && m_card->sk[1] == 1 && m_card->sk[2] == 1;
        if (allOne) {
            reset->setBtnEnabled("洗点", 36, -50);
        } else {
            reset->resetBtnEnabled("洗点", 36, -50);
        }
    }
    showUndo(false);
    // The mark and the hint are built with the first card and kept for later ones; resetShow
    // removes them.
    if (!getChildByTag(kTagHint)) {
        if (engine::Sprite* mark = engine::Sprite::create("skill_mark.png")) {
            mark->setPosition(centre + Vec2(-60, -205));
            addChild(mark, 1, kTagMark);
        }
        if (engine::TextLabel* hint = text("技能进阶后,潜力点增加3点", "Arial-BoldMT", 16, kYellow)) {
            hint->setAnchorPoint(Vec2(0, 0.5f));
            hint->setPosition(centre + Vec2(-45, -205));
            addChild(hint, 1, kTagHint);
        }
    }
    // This must come before the slots, whose buttons open or close by the stored potential.
    updatePotential();
    for (int i = 0; i < kSlots; ++i) drawSlot(i);
}

// Counts on the menu that init creates; only the button and its panel are tested for null.
void PlayerSkillLayer::showUndo(bool shown) {
    if (engine::Node* undo = getChildByTag(kTagMenu)->getChildByTag(kTagUndo)) undo->setVisible(shown);
    if (engine::Node* panel = getChildByTag(kTagUndoPanel)) panel->setVisible(shown);
}

// One press spends one skill card and raises one skill by a level, on the local copy alone. At
// level 4 with a stock of 2 it leaves level 5 and a stock of 1.
void PlayerSkillLayer::doAddMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !m_card || !pApp->skillList) return;
    const int i = button->getTag();
    if (i < 0 || i >= kSlots || i >= m_card->iSkNum) return;
    const int level = m_card->sk[i];
    const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(m_card->skId[i], level);
    // Worked out before the level is raised, because the card needed depends on the present level.
    const int need = neededCard(i);
    MSG_TOOLINFO_RESPONSE* entry = nullptr;
    for (MSG_TOOLINFO_RESPONSE& t : pApp->skillList->arrTool) {
        if (int(t.toolId) == need && t.toolNum > 0) {
            entry = &t;
            break;
        }
    }
    if (level < skillCap(des, i, m_card->iStrengthenNum) && entry && usedPotential() < iPotential) {
        bChanged = true;
        // Nothing is sent here. The count is lowered in the cached list itself, so that other
        // slots needing the same card see it, and the snapshot can restore it.
        entry->toolNum -= 1;
        m_card->sk[i] += 1;
        updatePotential();
        drawSlot(i);
        // Looked up only after drawSlot, which has replaced the plate and preview with new nodes.
        // The preview hops up by 10 and returns to where it stood.
        if (engine::Node* plate = getChildByTag(kTagSlot + i)->getChildByTag(kTagPlate)) {
            if (engine::Node* preview = plate->getChildByTag(kTagPreview)) {
                const Vec2 at = preview->getPosition();
                preview->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, at + Vec2(0, 10)),
                                                            engine::MoveTo::create(0.1f, at)));
            }
        }
        showUndo(true);
    }
    // Once the last point is used, the other slots have to be drawn again so that their buttons
    // close too; the pressed slot already has been.
    if (usedPotential() >= iPotential) {
        updatePotential();
        for (int k = 0; k < kSlots; ++k) {
            if (k != i) drawSlot(k);
        }
    }
}

void PlayerSkillLayer::closeDialog(int cancelled, int tag) {
    if (leaveAfterRefusal()) return;
    // Only a confirmed question gets past this line; closing a plain notice must not start a
    // reset. The level-up doesn't pass through here, as it is sent without a question.
    if (cancelled != 0 || tag == CCDialog::kSourceWarn || !m_card) return;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestReset);
    request->addBytes(m_card->cardId, 4);
    send(std::move(request));
}

void PlayerSkillLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    if (id == kRequestItems) {
        auto* list = dynamic_cast<MSG_TOOLINFO_LIST*>(reply.get());
        if (!list) return;
        pApp->cleanSkillList();
        // The cast comes first and ownership moves only when it succeeds; a reply of another type
        // is still freed by its own pointer.
        reply.release();
        pApp->skillList.reset(list);
        // The snapshot has to describe the new list before runPending draws a card that can be
        // pressed.
        takeSnapshot();
        runPending();
        return;
    }
    if (id == kRequestCards) {
        // The list is stored whatever was pressed; the stored action only decides whether the
        // picker opens.
        if (storeCardList(reply) && iPendingAction == kTagCardButton) openPicker();
        return;
    }
    auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
    if (!result) return;
    if (id == kRequestLevelUp) leveledUp(result->ival, result->sText);
    if (id == kRequestReset) wasReset(result->ival, result->sText);
}

void PlayerSkillLayer::leveledUp(int result, const std::string& titles) {
    if (result != 0) {
        showRefusal(result, errorTable());
        return;
    }
    if (!m_card) return;
    // The spent cards are now really gone: backup and snapshot move to the present state, so that
    // a later undo or exit doesn't hand them back. If 5 had fallen to 3, the snapshot now holds 3.
    m_backup = std::make_unique<MSG_CARDINFO_RESPONSE>(*m_card);
    takeSnapshot();
    drawCard();
    // The top bar is refreshed only for a card with bUsed set, after its lineup record has the new
    // levels.
    if (m_card->bUsed != 0) {
        patchCachedCard(false);
        refreshTopInfo();
    }
    // The picker reloads the cards when it next opens.
    pApp->cleanCardList();
    if (engine::Node* face = getChildByTag(kTagCard)) {
        if (engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist")) {
            burst->setDuration(0.2f);
            // Places the burst near the lower edge of the scaled face: a height of 400 at scale
            // 0.52 gives 104 down, less 35, so 69 below the face's position.
            burst->setPosition(face->getPosition().x + 10,
                               face->getPosition().y - face->getContentSize().height * face->getScale() / 2 + 35);
            addChild(burst, kZParticle, kTagParticle);
        }
        face->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(-10, 10)),
                                                 engine::MoveBy::create(0.1f, Vec2(10, -10))));
    }
    showTitles(titles);
}

void PlayerSkillLayer::wasReset(int result, const std::string& titles) {
    if (result == kResetNoDiamonds) {
        toast("钻石不足！");
        return;
    }
    if (result == kResetDonated) {
        // A plain notice: it reports to nobody, so nothing is kept for it.
        if (CCDialog* dialog = CCDialog::creatWithModel("捐献给球会副本的球员不能使用。", CCDialog::DIALOG_SHOWMODE_WARN))
            addChild(dialog, kZDialog);
        return;
    }
    if (result != 0) {
        showRefusal(result, {});
        return;
    }
    toast("洗点成功！");
    // Returns only the cards of presses not yet confirmed; those confirmed earlier are no longer
    // in the snapshot and stay spent.
    writeBackSnapshot();
    // The levels are set to 1 before the card is drawn and the cached lists are patched, since
    // both take them from the working copy.
    for (MSG_CARDINFO_RESPONSE* c : {m_card.get(), m_backup.get()}) {
        if (c) std::fill(std::begin(c->sk), std::end(c->sk), uint8_t(1));
    }
    doChosePlayByMsg(nullptr);
    patchCachedCard(true);
    // The balance is lowered locally, and before the refresh, so that the top bar is updated after
    // the charge.
    pApp->chgDiamond(-kResetPrice);
    refreshTopInfo();
    showTitles(titles);
}

void PlayerSkillLayer::showTitles(const std::string& titles) {
    // A text of two characters or fewer counts as no title.
    if (titles.size() <= 2) return;
    if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, TitleGetLayer::kZOrder);
}

void PlayerSkillLayer::dropStaleCaches(int code) {
    // Code 1 means that the skill card was missing, so only the stock list is out of date; the
    // next button press loads it again. Other codes concern the card, so both card lists go.
    if (code == 1) {
        pApp->cleanSkillList();
        return;
    }
    pApp->cleanCardList();
    pApp->cleanLineList();
}

// Returns the tab to its state without a card. The pending flags and the card are cleared before
// getToolList, because with a cached list that call goes straight on to runPending.
void PlayerSkillLayer::resetShow() {
    iReplaceSlot = 0;
    bPresetPending = false;
    bSynthesisPending = false;
    iDrawingId = -1;
    iErrorCode = 0;
    iPotential = 0;
    m_card.reset();
    m_backup.reset();
    m_snapshot = Snapshot();
    getToolList();
    removeChildByTag(kTagCard, true);
    removeChildByTag(kTagHint, true);
    removeChildByTag(kTagMark, true);
    // With m_card already empty, this draws the blank plate in each slot.
    for (int i = 0; i < kSlots; ++i) drawSlot(i);
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPotential))) {
        label->setString("0/0");
        label->setColor(kPotentialColour);
    }
    showUndo(false);
    if (engine::Node* reset = getChildByTag(kTagMenu)->getChildByTag(kTagReset)) reset->setVisible(false);
}
