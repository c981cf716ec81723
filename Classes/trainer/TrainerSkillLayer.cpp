/*
 * Raises, adds and removes the tactics of one trainer, shown as tiles in a two-page scroll view.
 * doChosePlay is the centre: it copies the trainer, resets the pending levels in arrPending and
 * the running cost, then getTacticBychoseCard lays out the tiles and setInfoByChoseCard fills
 * them. Taps on plus change just the pending state; doMenu's confirm sends it, and raised writes
 * it into the records on success. Forgetting goes through a dialog, closeDialog and forgot.
 * Tactics are addressed in two ways, by index in the skill info and by tile, and tileOf turns the
 * first into the second.
 */
#include "trainer/TrainerSkillLayer.h"

#include <algorithm>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/cards/TacticBars.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "trainer/TrainerStudyLayer.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr int kZOverlay = 10;
constexpr int kZFace = 2;
// One page shows three tiles: with a step of 193 they start at x 5, 198 and 391, and the fourth,
// at 584, falls on the second page.
constexpr int kPageWidth = 570;
constexpr int kPages = 2;
constexpr float kTileStep = 193;
constexpr float kTileX = 5;
constexpr float kBlinkSeconds = 1;
constexpr uint8_t kBlinkOpacity = 70;
const Vec2 kFrameAt(190, 265);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kGreen{0, 255, 0};
const engine::Rgb kRed{255, 0, 0};
const engine::Rgb kCostCaption{80, 128, 150};

std::string number(int value) { return textformat::formatted("%d", value); }

engine::TextLabel* addText(engine::Node* on, const std::string& text, float size, const Vec2& at, float anchorX,
                           const engine::Rgb& colour, int tag = -1, int z = 0) {
    engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", size);
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(anchorX, 0.5f));
    label->setPosition(at);
    label->setColor(colour);
    on->addChild(label, z, tag);
    return label;
}

// The level a card holds of its tactic `index` now.
int cardLevel(const TrainerSkillInfo& info, int index) { return info.arrTactics[index].level; }

}  // namespace

// The order follows the refusal codes that raised passes to showRefusal, so entries must keep
// their places. Forgetting has its own table because the same codes mean other things there.
const std::vector<const char*>& TrainerSkillLayer::raiseErrors() {
    static const std::vector<const char*> table = {"升级失败,金币不足", "升级失败,达到等级上限", "升级目标教练不存在"};
    return table;
}

const std::vector<const char*>& TrainerSkillLayer::forgetErrors() {
    static const std::vector<const char*> table = {"目标教练不存在", "目标教练不是自己的", "钻石不足",
                                                   "教练在阵容中",   "参数错误",           "此位置战术已被遗忘过"};
    return table;
}

// Decides how many tiles a trainer gets and which of them carry the "learnable" caption. At colour
// 5 or 6, two innate tactics and one open slot give {3, 2, 1}: three tiles, with the caption on
// tile 2. Lower colours get three plain tiles; an innate count other than 2 or 3 at colour 5 or 6
// gives an empty layout.
TrainerSkillLayer::Layout TrainerSkillLayer::layoutFor(int colour, int innate) {
    const int open = PlayerAttributeUtils::getTacticOpenByColor(colour);
    if (colour == 7) return {kMaxTiles, 3, open};
    if (colour == 5 || colour == 6) {
        if (innate != 2 && innate != 3) return {};
        return {innate + open, innate, open};
    }
    return {3, 0, 0};
}

// The result is the first index in the skill info that gets a delete button: with 2, the tactics
// at indices 0 and 1 have none. The default puts the limit at the tile count, past the last tile.
int TrainerSkillLayer::protectedTactics(int modelId) {
    switch (PlayerAttributeUtils::getTrainerQualityByModelId(modelId)) {
    case 4: return 3;
    case 2:
    case 3: return 2;
    default: return kMaxTiles;
    }
}

TrainerSkillLayer* TrainerSkillLayer::create() { return engine::createAutoreleased<TrainerSkillLayer>(); }

bool TrainerSkillLayer::init() {
    if (!TrainerTab::init()) return false;
    engine::FrameCache::getInstance()->loadSheet("trainer_icon.plist");
    iErrorCode = 0;
    iDeleteCost = kDeleteCost;
    addPanelBackdrop(this);
    const Vec2 frameAt = GameUtil::getPointByMid(kFrameAt);
    engine::Sprite* frame = cardview::addSprite(this, "renwukuang_2.png", frameAt);
    if (frame) frame->setTag(kTagFrame);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(TrainerSkillLayer::doMenu))) {
        // The button is enlarged to take taps over a 213 x 318 area. Its images were placed for
        // the old size, so they are moved to the new middle, (106.5, 159).
        add->setContentSize(engine::Size(213, 318));
        for (engine::Node* image : add->getChildren())
            if (dynamic_cast<engine::Sprite*>(image)) image->setPosition(Vec2(213 / 2.0f, 318 / 2.0f));
        add->setPosition(frameAt);
        menu->addChild(add, 0, kTagFrameButton);
        add->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kBlinkSeconds, kBlinkOpacity),
                                                                        engine::FadeTo::create(kBlinkSeconds, 255))));
    }
    if (MyMenuItem* ok = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(TrainerSkillLayer::doMenu))) {
        ok->setPosition(centre + Vec2(314, -271));
        ok->addString("确定");
        menu->addChild(ok, 0, kTagConfirm);
    }
    if (MyMenuItem* learn = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(TrainerSkillLayer::doMenu))) {
        for (engine::Node* image : learn->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setFlipX(true);
        learn->setPosition(centre + Vec2(-314, -271));
        learn->addString("学习", -25.0f);
        menu->addChild(learn, 0, kTagLearn);
    }
    if (engine::TextLabel* caption = addText(this, "消耗金币:", 20, centre + Vec2(-350, 145), 0.5f, engine::Rgb{255, 255, 255}, -1, 2)) {
        // The caption is anchored at its middle, so half its width leads to its right edge; the
        // cost starts 10 points further on and grows to the right.
        const float right = caption->getPosition().x + caption->getContentSize().width / 2;
        addText(this, "", 20, Vec2(right + 10, caption->getPosition().y), 0, kYellow, kTagCost, 2);
    }
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, 360));
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setListener(this);
    view->setContentSize(engine::Size(kPageWidth * kPages, 360));
    // If the frame picture failed to load, its size counts as zero and the view is placed from the
    // frame's centre point instead.
    const float frameRight = frameAt.x + (frame ? frame->getContentSize().width / 2 : 0);
    const float frameBottom = frameAt.y - (frame ? frame->getContentSize().height / 2 : 0);
    view->setPosition(frameRight + 20, frameBottom);
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
    iPageNum = kPages;
    iCurPage = 0;
    // Blank tiles for the time before a trainer is chosen. They use the same tags as the real
    // ones, so getTacticBychoseCard removes them without a special case.
    for (int i = 0; i < 3; ++i) {
        if (engine::Sprite* tile = engine::Sprite::create("trainer_tactics_bg1.png")) {
            tile->setAnchorPoint(Vec2(0, 0));
            tile->setPosition(kTileX + kTileStep * i, 0);
            view->getContainer()->addChild(tile, 0, kTagTile + i);
        }
    }
    chgScrollPoint();
    return true;
}

void TrainerSkillLayer::onEnter() {
    TrainerTab::onEnter();
    if (hub) {
        hub->createTopInfo(true, true, false, true);
        hub->chgTopInfo();
    }
}

// Replaces both page dots, since the picture depends on iCurPage. The factor i - 0.5 puts them 15
// points left and right of the centre.
void TrainerSkillLayer::chgScrollPoint() {
    for (int i = 0; i < kPages; ++i) {
        removeChildByTag(kTagDot + i, true);
        if (engine::Sprite* dot = engine::Sprite::create(i == iCurPage ? "img_point_2_1.png" : "img_point_1_1.png")) {
            dot->setPosition(centre + Vec2((i - 0.5f) * 30, -275));
            addChild(dot, 2, kTagDot + i);
        }
    }
}

std::vector<int> TrainerSkillLayer::awaitedIds() const {
    // The trainer list is ours only while we asked for it: learning over
    // the tab and the hub load it too.
    if (waiting()) return {kRequestTrainers, kRequestRaise, kRequestForget};
    return {kRequestRaise, kRequestForget};
}

// A learned tactic sits at its slot's tile, even when an earlier slot is empty. With two innate
// tactics and just slot 2 filled, the learned one has index 2 but tile 2 + 2 - 1 = 3. Innate
// tactics have slot 0 and use their index.
int TrainerSkillLayer::tileOf(const TrainerSkillInfo& info, int index) const {
    const TrainerSkillDetail& t = info.arrTactics[index];
    return t.slot > 0 ? info.iInnateNum + t.slot - 1 : index;
}

// Price of one step up from the given level, less the title discount in percent. The product is
// formed in long long so that it cannot overflow an int, and the division drops the fraction: 250
// with 5 percent off gives 23750 / 100 = 237.
int TrainerSkillLayer::raiseCost(int level, int quality) const {
    const long long base = PlayerAttributeUtils::getTrainerSkillUpMoney(level, quality);
    return int(base * (100 - GameUtil::getTitleAddByType(kTitleDiscount)) / 100);
}

// Starts over with the trainer at this list index, or with our own record for -1. Raises not yet
// confirmed are discarded. The tiles must exist before setInfoByChoseCard runs, as it looks them
// up by tag and skips missing ones.
void TrainerSkillLayer::doChosePlay(int index) {
    // In place: tactic learning may hold the record.
    if (!copyTarget(index)) return;
    iPendingCost = 0;
    setLabel(kTagCost, number(0));
    // doAddMenu may have turned the cost green for a discount, so the colour is reset along with
    // the number.
    if (engine::Node* cost = getChildByTag(kTagCost)) cost->setColor(kYellow);
    removeChildByTag(kTagCostArrow, true);
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
    // arrPending is indexed by tile, not by tactic index. Tiles without a tactic keep the 1; the
    // bounds check below guards the array against a slot beyond the last tile.
    std::fill(std::begin(arrPending), std::end(arrPending), 1);
    for (int i = 0; i < info.iNum; ++i) {
        const int tile = tileOf(info, i);
        if (tile >= 0 && tile < kMaxTiles) arrPending[tile] = cardLevel(info, i);
    }
    getTacticBychoseCard();
    setInfoByChoseCard();
}

// Takes ownership of the card. Resetting m_target to the pointer it already holds would delete the
// record and leave m_target pointing at freed memory.
void TrainerSkillLayer::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    // Learning hands back the record it was given, which is ours already.
    if (card != m_target.get()) m_target.reset(card);
    doChosePlay(-1);
}

// Lays out empty tiles for the trainer's colour and innate count. Tags up to kMaxTiles are cleared
// first, because the previous trainer may have had more tiles.
void TrainerSkillLayer::getTacticBychoseCard() {
    if (!pScrollView || !m_target) return;
    engine::Node* content = pScrollView->getContainer();
    for (int i = 0; i < kMaxTiles; ++i) content->removeChildByTag(kTagTile + i, true);
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
    const Layout layout = layoutFor(m_target->color, info.iInnateNum);
    for (int i = 0; i < layout.tiles; ++i) {
        engine::Sprite* tile = engine::Sprite::create("trainer_tactics_bg1.png");
        if (!tile) continue;
        tile->setAnchorPoint(Vec2(0, 0));
        tile->setPosition(kTileX + kTileStep * i, 0);
        content->addChild(tile, 0, kTagTile + i);
        if (i >= layout.firstLearnable && i < layout.firstLearnable + layout.learnable)
            addText(tile, "可学习", 20, Vec2(tile->getContentSize().width / 2, 295), 0.5f, engine::Rgb{255, 255, 255});
    }
}

// Fills the tiles from the held record and the pending levels. It runs again after each tap on
// plus, because one raise changes the running cost and with it what the other tiles can still
// afford.
void TrainerSkillLayer::setInfoByChoseCard() {
    if (!pScrollView || !m_target) return;
    // Recomputed on each run: it becomes true when a pending level differs from the one the card
    // holds, and confirm sends nothing without it.
    bChanged = false;
    removeChildByTag(kTagCardFace, true);
    if (PlayerCardItem* face = PlayerCardItem::createWithInfo(m_target.get(), PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG)) {
        face->setPosition(GameUtil::getPointByMid(kFrameAt));
        face->setScale(0.7f);
        addChild(face, kZFace, kTagCardFace);
    }
    engine::Node* content = pScrollView->getContainer();
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
    // Emptying a tile also removes its "learnable" caption, so the caption survives just on tiles
    // without a tactic.
    for (int i = 0; i < info.iNum; ++i) {
        if (engine::Node* tile = content->getChildByTag(kTagTile + tileOf(info, i))) tile->removeAllChildren();
    }
    const int gold = pApp->getMoney();
    const int firstDeletable = protectedTactics(m_target->modelId);
    for (int i = 0; i < info.iNum; ++i) {
        const TrainerSkillDetail& tactic = info.arrTactics[i];
        const int t = tileOf(info, i);
        engine::Node* tile = content->getChildByTag(kTagTile + t);
        if (!tile || t >= kMaxTiles) continue;
        const engine::Size size = tile->getContentSize();
        if (engine::Sprite* icon = engine::Sprite::createWithFrameName(textformat::formatted("tactic_%d.png", tactic.id))) {
            icon->setPosition(30, 295);
            icon->setScale(0.5f);
            tile->addChild(icon);
        }
        const int pending = arrPending[t];
        if (engine::TextLabel* level = addText(tile, number(pending), 15, Vec2(45, 283), 0.5f, engine::Rgb{255, 255, 255},
                                               kTagLevel, 1))
            GameUtil::createStroke(level, engine::Rgb{0, 0, 0}, false, 1);
        if (pending != cardLevel(info, i)) bChanged = true;
        addText(tile, tactic.name, 17, Vec2(90, 295), 0.5f, cardview::qualityColor(tactic.quality));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        tile->addChild(menu, 1, kTagTileMenu);
        engine::ImageMenuItem* plus =
            engine::ImageMenuItem::create("plus.png", "plus.png", "plus_uable.png", this, MENU_HANDLER(TrainerSkillLayer::doAddMenu));
        if (plus) {
            plus->setPosition(size.width / 2, 45);
            // The tag is the tile number, since doAddMenu uses it as an index into arrPending.
            menu->addChild(plus, 0, t);
        }
        TacticBars::Origin origin;
        origin.top = 251;
        origin.barX = 57;
        origin.captionX = 12;
        TacticBars::drawValues(tile, tactic, pending, origin);
        TacticBars::drawBonuses(tile, tactic, 145, 12, 0, 57);
        // The price of the next step, starting from the pending level rather than the level held.
        const int cost = raiseCost(pending, tactic.quality);
        addText(tile, "消耗金币:", 15, Vec2(size.width / 2 - 50, 340), 0.5f, kCostCaption);
        engine::TextLabel* costLabel = addText(tile, number(cost), 15, Vec2(size.width / 2 + 10, 340), 0, kYellow);
        // The balance is the record's signed value: a negative one buys nothing.
        const bool affordable = static_cast<long long>(cost) + iPendingCost <= gold;
        if (!affordable && costLabel) costLabel->setColor(kRed);
        // Plus is also disabled once the pending level reaches the trainer's own level. On the
        // gold side the running cost counts in: with 1000 gold, 700 pending and a next step of
        // 400, the sum of 1100 is too much.
        if (plus && (!affordable || pending >= m_target->iLevel)) plus->setEnabled(false);
        if (i >= firstDeletable) {
            if (MyMenuItem* forget = MyMenuItem::createWithFileName("btn_deletetactic.png", this,
                                                                   MENU_HANDLER(TrainerSkillLayer::doMenu))) {
                forget->setAnchorPoint(Vec2(1, 1));
                forget->setPosition(size.width, size.height - 2);
                // Unlike the plus button, this tag carries the index in the skill info, because
                // forgottenSlot looks the tactic up there.
                menu->addChild(forget, 0, kTagDelete + i);
            }
        }
    }
}

// Adds one level to the tapped tile's pending state. Neither the record nor the gold balance is
// touched until raised confirms it.
void TrainerSkillLayer::doAddMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !m_target) return;
    const int t = button->getTag();
    if (t < 0 || t >= kMaxTiles) return;
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
    int quality = 0;
    for (int i = 0; i < info.iNum; ++i)
        if (tileOf(info, i) == t) quality = info.arrTactics[i].quality;
    // The step is priced at the level before the increment below. Going from 5 to 7 takes two taps
    // and adds the price at 5, then the price at 6.
    iPendingCost += raiseCost(arrPending[t], quality);
    setLabel(kTagCost, number(iPendingCost));
    removeChildByTag(kTagCostArrow, true);
    if (engine::Node* label = getChildByTag(kTagCost)) {
        if (GameUtil::getTitleAddByType(kTitleDiscount) > 0) {
            label->setColor(kGreen);
            if (engine::Sprite* arrow = engine::Sprite::create("hc_jiantou1.png")) {
                arrow->setFlipY(true);
                arrow->setAnchorPoint(Vec2(0, 0.5f));
                // The arrow goes at the right edge of the cost text, so the new number must
                // already be set when the width is read.
                arrow->setPosition(label->getPosition().x + label->getContentSize().width + 5, label->getPosition().y);
                addChild(arrow, 2, kTagCostArrow);
            }
        } else {
            label->setColor(kYellow);
        }
    }
    ++arrPending[t];
    // The redraw takes the tapped button off its tile as well, which is why its tag is read at the
    // start and the redraw comes last.
    setInfoByChoseCard();
}

void TrainerSkillLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    switch (tag) {
    case kTagFrameButton:
        if (!pApp->trainerList) {
            getCardList();
            return;
        }
        // The picker and the learning screen share this tag, so the check here and the one under
        // kTagLearn keep a second overlay from opening over the first.
        if (!getChildByTag(kTagOverlay)) openTrainerPicker(PlayerSelectLayer::kModeTactics, nullptr, kTagOverlay);
        return;
    case kTagConfirm:
        if (!m_target) {
            toast("请选择需升级战术的教练。");
            return;
        }
        if (bChanged) sendRaise();
        return;
    case kTagLearn: {
        if (!m_target) {
            toast("请选择需学习战术的教练。");
            return;
        }
        // Trainer cards carry no skill count: the tactics are counted.
        const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
        if (info.iNum >= kMaxTiles) {
            toast("教练战术已满，不可再学习。");
            return;
        }
        if (getChildByTag(kTagOverlay)) return;
        // The learning screen works on our record itself, not on a copy, so m_target must not be
        // freed while it is open.
        TrainerStudyLayer* study = TrainerStudyLayer::createByInfo(m_target.get());
        if (!study) return;
        study->owner = this;
        study->hub = hub;
        study->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
        addChild(study, kZOverlay, kTagOverlay);
        return;
    }
    default:
        // The tag is kept because the forget request is sent later, from closeDialog, when the
        // button is no longer at hand.
        if (tag >= kTagDelete && tag < kTagDelete + 10) {
            iDeleteTag = tag;
            if (pApp->getDiamond() < iDeleteCost) {
                toast("钻石不足!");
                return;
            }
            confirm(textformat::formatted("您确定要花费%d钻石删除此战术吗？", iDeleteCost));
        }
        return;
    }
}

void TrainerSkillLayer::sendRaise() {
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
    // Positions 1-3 are the model's keys "tactic1".."tactic3", 4-6 the
    // learned slots; a missing key says 1, an empty slot 0.
    int values[kMaxTiles] = {1, 1, 1, 0, 0, 0};
    const engine::Value& model = tables::entryOf(PLIST_TRAINER, m_target->modelId);
    int innate = 0;
    for (int key = 1; key <= 3; ++key) {
        // innate moves on only for keys that exist, because the tiles are packed without gaps
        // while the request keeps the key positions.
        if (!model.hasKey(textformat::formatted("tactic%d", key))) continue;
        values[key - 1] = arrPending[innate++];
    }
    for (int i = 0; i < info.iNum; ++i) {
        const int slot = info.arrTactics[i].slot;
        if (slot >= 1 && slot <= 3) values[3 + slot - 1] = arrPending[tileOf(info, i)];
    }
    // Kept for raised, which writes these levels into the records; it takes just a result code and
    // the title text from the reply.
    std::copy(std::begin(values), std::end(values), std::begin(arrRequest));
    std::unique_ptr<CCMutableData> request = newRequest(kRequestRaise);
    request->addBytes(m_target->cardId, 4);
    // Each level goes out as one byte, so it is limited to 0-255 instead of wrapping around.
    for (int v : values) request->addBytes(unsigned(std::clamp(v, 0, 255)), 1);
    send(std::move(request));
}

// Turns the stored delete tag into a learned slot. The result is 0 without a target, for an index
// out of range and for an innate tactic, and sendForget then sends nothing.
int TrainerSkillLayer::forgottenSlot() const {
    if (!m_target) return 0;
    const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
    const int index = iDeleteTag - kTagDelete;
    if (index < 0 || index >= info.iNum) return 0;
    return info.arrTactics[index].slot;
}

void TrainerSkillLayer::sendForget() {
    const int slot = forgottenSlot();
    if (slot < 1) return;
    // Remembered for forgot, which has to clear this same slot when the reply arrives.
    iForgetSlot = slot;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestForget);
    request->addBytes(m_target->cardId, 4);
    request->addBytes(unsigned(slot), 1);
    send(std::move(request));
}

void TrainerSkillLayer::closeDialog(int cancelled, int tag) {
    // Comes first because a refusal's dialog is closed through here too; that must not be taken
    // for a yes to the deletion question.
    if (leaveAfterRefusal()) return;
    if (cancelled == 0 && tag != CCDialog::kSourceWarn && m_target) sendForget();
}

void TrainerSkillLayer::dropStaleCaches(int code) {
    if (code == 1) {
        pApp->cleanRoleInfo();
        return;
    }
    pApp->cleanTrainerCard();
}

// A raise or forget reply whose record is not of the expected type is dropped by the failed cast,
// without a message.
void TrainerSkillLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    if (id == kRequestTrainers) {
        if (storeTrainerList(reply) && !getChildByTag(kTagOverlay))
            openTrainerPicker(PlayerSelectLayer::kModeTrainerLevelUp, nullptr, kTagOverlay);
        return;
    }
    if (id == kRequestRaise) {
        if (auto* result = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get())) raised(result->ival, result->sText);
        return;
    }
    if (id == kRequestForget) {
        if (auto* result = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get())) forgot(result->iResult);
    }
}

void TrainerSkillLayer::raised(int result, const std::string& titles) {
    if (result != 0) {
        showRefusal(result, raiseErrors());
        return;
    }
    toast("升级成功！");
    removeChildByTag(kTagCostArrow, true);
    if (!m_target) return;
    // Undoes the request's layout: positions 1-3 go back to sk, 4-6 to the learned slots' levels.
    auto patch = [this](MSG_CARDINFO_RESPONSE& card) {
        for (int i = 0; i < 3; ++i) {
            card.sk[i] = uint8_t(arrRequest[i]);
            card.arrTacticLv[i] = uint8_t(arrRequest[3 + i]);
        }
    };
    patch(*m_target);
    MSG_TRAINER_LIST* list = pApp->trainerList.get();
    if (list) {
        // The list's copy needs the same change, because showAgain copies the trainer from there
        // and would otherwise bring the old levels back.
        for (MSG_CARDINFO_RESPONSE& card : list->arrCard)
            if (card.cardId == m_target->cardId) patch(card);
        // Read after the patch, so levelOf finds the new levels. The list stores the chosen attack
        // and defence tactics' levels separately; they are updated if this trainer provides them,
        // and keep their value if the tactic is not found.
        const TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(m_target->modelId, m_target.get());
        auto levelOf = [&info](int tacticId, uint8_t fallback) {
            for (int i = 0; i < info.iNum; ++i)
                if (info.arrTactics[i].id == tacticId) return uint8_t(info.arrTactics[i].level);
            return fallback;
        };
        if (list->iAttackTacticId != 0 && list->iAttackTacticOwner == m_target->cardId)
            list->iAttackTacticLv = levelOf(list->iAttackTacticId, list->iAttackTacticLv);
        if (list->iDefendTacticId != 0 && list->iDefendTacticOwner == m_target->cardId)
            list->iDefendTacticLv = levelOf(list->iDefendTacticId, list->iDefendTacticLv);
    }
    // Must come before showAgain, which runs doChosePlay and sets iPendingCost back to 0.
    if (pApp->roleInfo) pApp->roleInfo->iMoney -= iPendingCost;
    if (hub) hub->chgTopInfo();
    showAgain();
    showTitles(titles);
}

void TrainerSkillLayer::forgot(int result) {
    if (result != 0) {
        showRefusal(result, forgetErrors());
        return;
    }
    // Shown on the server's word only, so no refusal can follow it.
    toast("删除成功！");
    if (pApp->roleInfo) pApp->roleInfo->iDiamond -= kDeleteCost;
    if (hub) hub->chgTopInfo();
    if (!m_target) return;
    const int slot = iForgetSlot;
    // Slots count from 1, the arrays from 0. Id and level are zeroed together, which marks the
    // slot as empty; a slot number out of range changes nothing.
    auto clear = [slot](MSG_CARDINFO_RESPONSE& card) {
        if (slot < 1 || slot > MSG_CARDINFO_RESPONSE::kTacticSlots) return;
        card.arrTacticId[slot - 1] = 0;
        card.arrTacticLv[slot - 1] = 0;
    };
    clear(*m_target);
    if (pApp->trainerList) {
        for (MSG_CARDINFO_RESPONSE& card : pApp->trainerList->arrCard)
            if (card.cardId == m_target->cardId) clear(card);
    }
    showAgain();
}

// Redraws the trainer after a change. The index is searched by card id on each call, since the
// list may have been reloaded or reordered since the trainer was chosen.
void TrainerSkillLayer::showAgain() {
    if (!m_target) return;
    if (const MSG_TRAINER_LIST* list = pApp->trainerList.get()) {
        for (size_t i = 0; i < list->arrCard.size(); ++i) {
            if (list->arrCard[i].cardId == m_target->cardId) {
                doChosePlay(int(i));
                return;
            }
        }
    }
    // Gone from the list (or no list): our own, already patched, record.
    doChosePlay(-1);
}
