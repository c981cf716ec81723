/*
 * Shows the dungeon levels as pages of a horizontal pager, each with its attempts, cost, rewards
 * and a row of possible drops, and starts a match on the page in view. The fixed texts come from
 * "Dungeon.plist" while the screen is built; the attempts left, and the drops on player-card days,
 * arrive with the reply that onEnter asks for. Buttons and dialogs send requests, and update polls
 * for the replies and passes each to its handler. The day number in the role record selects one of
 * four drop kinds, which decides the order line, the source of the drops and whether the rows can
 * be moved.
 */
#include "modes/DungeonGameScene.h"

#include <algorithm>
#include <cstdlib>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "modes/ModeLayout.h"
#include "modes/ModeMatchStart.h"
#include "modes/ModeRequests.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "platform/SettingsStore.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/RefusalTexts.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using textformat::formatted;

namespace {

constexpr float kPagerHeight = 480;
// Five slots of 96 with their gaps fill the window exactly: 5 * (96 + 6) = 510. moveDrops shifts
// the row by this same width, so frame width, gap and window have to change together.
constexpr float kDropWindow = 510;
constexpr float kDropHeight = 100;
constexpr float kDropSeconds = 0.5f;
constexpr float kSlotGap = 6;
constexpr int kZHint = 1;
constexpr int kZNoChallenges = 4;
constexpr int kZDetail = 5;
constexpr int kZRefill = 10;
constexpr int kZBought = 10;
constexpr int kCardFace = PlayerCardItem::PLAYERITEM_MODEL_CARDSML;
constexpr int kItemPictureBase = 10000;

// Indexed by the kind of the day, like kDropKeys below, so the two must keep the same order.
const char* const kKindNames[] = {"金币", "球星", "训练师", "百搭"};
// Indexed by level - 1, as is kSlotFrames; another level would need an entry in both.
const char* const kPanels[] = {"lv_bg.png", "lan_bg.png", "zi_bg.png", "cheng_bg.png"};
const char* const kSlotFrames[] = {"lv_dongxi_bg.png", "lan_dongxi_bg.png", "zi_dongxi_bg.png", "cheng_dongxi_bg.png"};
// The "Dungeon.plist" list of each kind (player cards come from the server).
const char* const kDropKeys[] = {"goldbox", nullptr, "trainer", "joker"};

const Rgb kHeading(245, 255, 165);
const Rgb kWhite(255, 255, 255);
const Rgb kValue(255, 246, 0);

// A full card store leaves the screen as it is.
constexpr int kCardStoreFull = 3;
constexpr const char* kHint = "副本挑战失败不扣除体力\n产出每日不同（金币箱、球星卡、训练师、百搭碎片）\n星数越高，掉落越好";

// A card record of a model id alone, as the drop lists show it.
MSG_CARDINFO_RESPONSE cardOfModel(int modelId) {
    // The model id is cut to 16 bits to fit the record. The skill count is clamped to the record's
    // slots before the loop, which keeps the writes to skId inside the array whatever the table
    // says.
    MSG_CARDINFO_RESPONSE card;
    card.modelId = static_cast<uint16_t>(modelId);
    card.color = static_cast<uint8_t>(PlayerAttributeUtils::getQualityByModleId(modelId));
    const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(modelId);
    card.iSkNum = std::clamp(skills.iNum, 0, MSG_CARDINFO_RESPONSE::kSkillSlots);
    for (int i = 0; i < card.iSkNum; ++i) card.skId[i] = static_cast<uint16_t>(skills.skillId[i]);
    return card;
}

// Label after label along a line, each `gap` after the one before.
float follow(const engine::TextLabel* before, float gap) {
    // Works only for labels anchored at their left edge, since the width is added to the x
    // position: a label at 30 that is 100 wide, with a gap of 5, puts the next one at 135. Without
    // a label before it the result is just the gap.
    return before ? before->getPositionX() + before->getContentSize().width + gap : gap;
}

}  // namespace

// The second modulo keeps a negative day in range: -1 % 4 is -1 in C++, and (-1 + 4) % 4 gives 3.
// The result can therefore index the four-entry tables directly.
int DungeonGameScene::kindOfDay(int dungeonDay) { return ((dungeonDay % 4) + 4) % 4; }

// Each id has to be closed by a comma: "101,102," yields 101 and 102, while text after the last
// comma is not read. An empty piece, or one that is not a number, comes out of atoi as 0 and still
// takes a place in the list.
std::vector<int> DungeonGameScene::listedIds(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        ids.push_back(std::atoi(text.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    return ids;
}

engine::Scene* DungeonGameScene::scene() { return ModeLayout::sceneWith<DungeonGameScene>(); }

DungeonGameScene* DungeonGameScene::create() { return engine::createAutoreleased<DungeonGameScene>(); }

DungeonGameScene::~DungeonGameScene() = default;

bool DungeonGameScene::init() {
    if (!engine::Layer::init()) return false;
    ModeLayout::takeTouches(this, kPriorityBlocker);
    buildScreen();
    return true;
}

engine::Node* DungeonGameScene::container() const { return pScrollView ? pScrollView->getContainer() : nullptr; }

// Finds the inner container of a level's drop row, the node that holds the slots. The result is
// null while the pager or that row does not exist, so callers have to check it.
engine::Node* DungeonGameScene::dropContent(int level) const {
    engine::Node* content = container();
    auto* list = content ? dynamic_cast<engine::ScrollView*>(content->getChildByTag(kTagDropList + level)) : nullptr;
    return list ? list->getContainer() : nullptr;
}

// The plist keys its levels by their number from 1 as text, so page 0 reads "1". pDungeonPlist
// must have been loaded before the first call.
const engine::Value& DungeonGameScene::levelTable(int level) const {
    return pDungeonPlist.objectForKey(std::to_string(level));
}

void DungeonGameScene::buildScreen() {
    GameApp* app = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const float band = H - 32;
    ModeLayout::addBackdrop(this);

    const int kind = kindOfDay(app->roleInfo ? app->roleInfo->iDungeonDay : 0);
    ModeLayout::label(this, "顺序 : ", 14, Vec2(30, band));
    std::string order;
    // Starts at today's kind and wraps around: kind 2 gives 训练师>百搭>金币>球星.
    for (int i = 0; i < 4; ++i) order += std::string(i ? ">" : "") + kKindNames[(kind + i) % 4];
    ModeLayout::label(this, order, 18, Vec2(50, band), Rgb(246, 255, 6), Vec2(0, 0.5f));
    if (engine::TextLabel* title = ModeLayout::label(this, std::string(kKindNames[kind]) + "副本", 40, Vec2(W / 2, band + 5), kWhite, Vec2(0.5f, 0.5f), GameUtil::getTTF(), 1)) {
        GameUtil::createStroke(title, Rgb(0, 0, 0), false, 2);
    }

    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    addChild(buttons, 1, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(DungeonGameScene::doMenu);
    ModeLayout::addBottomButtons(this, buttons, this, press, kTagBack, kTagChallenge, "挑战", kTagChallengeBackdrop);
    GameUtil::createEnergyBar(this, buttons, press, Vec2(W - 275, H - 32), true);

    // Has to precede the buildLevel calls, which take their texts and drop lists from it.
    pDungeonPlist = engine::PlistReader::readDictionaryFromFile("Dungeon.plist");

    engine::ScrollView* view = ModeLayout::addPager(this, this, kLevels, kPagerHeight, 240, kTagPager);
    for (int level = 1; level <= kLevels; ++level) buildLevel(view->getContainer(), level);
    // The stored page counts from 0 and is set by doMenu when a match is requested, so the player
    // comes back to the level last played. Clamping keeps a stale value within the pages. The
    // offset is negative because the content moves left: page 2 on a 640 wide screen sits at
    // -1280.
    iCurPage = std::clamp(app->lastDungeonLevel, 0, kLevels - 1);
    view->setContentOffset(Vec2(-W * float(iCurPage), 0));
    ModeLayout::addPageDots(this, kLevels, iCurPage);
}

void DungeonGameScene::buildLevel(engine::Node* content, int level) {
    GameApp* app = GameApp::getInstance();
    const float W = static_cast<float>(iPageWidth);
    const size_t index = static_cast<size_t>(level - 1);
    // Centre of the level's page in the pager's content: with pages 640 wide, level 2 lies at x =
    // 960. The 240 is half of kPagerHeight, and everything below is placed relative to this point.
    const Vec2 at((float(level) - 0.5f) * W, 240);
    ModeLayout::picture(content, kPanels[index], at);
    const engine::Value& table = levelTable(level);
    const float x0 = at.x - 140;
    const float y0 = at.y + 130;
    const float size = 24;
    const Vec2 left(0, 0.5f);

    engine::TextLabel* head = ModeLayout::label(content, "副本次数 : ", size, Vec2(x0, y0), kHeading, left);
    // The "0" stands until the server's reply arrives; onInfo finds the label again by its tag and
    // writes the real number.
    if (engine::TextLabel* remain = ModeLayout::label(content, "0", size, Vec2(follow(head, 5), y0), kValue, left)) {
        remain->setTag(kTagRemain + level);
        if (engine::TextLabel* allowance = ModeLayout::label(content, " /  " + table.valueForKey("times"), size,
                                                             Vec2(follow(remain, 5), y0), kValue, left)) {
            // Tagged because onInfo must shift this label when the number before it changes width.
            allowance->setTag(kTagAllowance + level);
        }
    }
    head = ModeLayout::label(content, "实力 : ", size, Vec2(x0, y0 - 45), kHeading, left);
    ModeLayout::label(content, table.valueForKey("power"), size, Vec2(follow(head, 5), y0 - 45), kWhite, left);
    head = ModeLayout::label(content, "消耗 : ", size, Vec2(x0 + 240, y0 - 45), kHeading, left);
    engine::TextLabel* word = ModeLayout::label(content, "行动力 ", size, Vec2(follow(head, 0), y0 - 45), kWhite, left);
    ModeLayout::label(content, table.valueForKey("cost"), size, Vec2(follow(word, 5), y0 - 45), kValue, left);
    head = ModeLayout::label(content, "获得 : ", size, Vec2(x0, y0 - 90), kHeading, left);
    word = ModeLayout::label(content, "经   验 ", size, Vec2(follow(head, 0), y0 - 90), kWhite, left);
    engine::TextLabel* value =
        ModeLayout::label(content, "x " + table.valueForKey("exp"), size, Vec2(follow(word, 5), y0 - 90), kValue, left);
    word = ModeLayout::label(content, "金   币 ", size, Vec2(follow(value, 20), y0 - 90), kWhite, left);
    ModeLayout::label(content, "x " + table.valueForKey("siver"), size, Vec2(follow(word, 5), y0 - 90), kValue, left);
    head = ModeLayout::label(content, "掉落 : ", size, Vec2(x0, y0 - 135), kHeading, left);
    ModeLayout::label(content, "有极大几率获得", size, Vec2(follow(head, 0), y0 - 135), kWhite, left);

    // The drop row: ten slots, half of them in the window at a time.
    engine::ScrollView* list = engine::ScrollView::create(engine::Size(kDropWindow, kDropHeight));
    list->setDirection(engine::ScrollView::Direction::Horizontal);
    // Dragging is off so that the row moves only through moveDrops. Its offset would otherwise
    // drift from bDropMoved, which decides which cards can be tapped.
    list->setTouchEnabled(false);
    list->setAnchorPoint(Vec2(0, 0.5f));
    list->setPosition(x0, y0 - 275);
    content->addChild(list, 1, kTagDropList + level);
    float slotWidth = 0;
    for (int i = 0; i < kDropSlots; ++i) {
        engine::Sprite* frame = engine::Sprite::create(kSlotFrames[index]);
        // If the frame picture cannot be loaded, a plain node of 96 by 96 takes its place, so the
        // spacing holds and the drop still has a parent to sit on.
        engine::Node* slot = frame ? static_cast<engine::Node*>(frame) : engine::Node::create();
        if (!frame) slot->setContentSize(engine::Size(96, 96));
        const engine::Size box = slot->getContentSize();
        slotWidth = box.width;
        slot->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Slots are anchored at their centre: with frames 96 wide, slot 0 lies at x = 48 and slot
        // 1 at 48 + 102 = 150.
        slot->setPosition(box.width / 2 + float(i) * (box.width + kSlotGap), box.height / 2);
        list->getContainer()->addChild(slot, 0, kTagSlot + i);
        getDropList(table, slot, i);
    }
    // Ten slots of 96 + 6 make 1020, two windows wide, so the row has exactly two positions.
    list->setContentSize(engine::Size(float(kDropSlots) * (slotWidth + kSlotGap), kDropHeight));

    engine::Menu* arrows = engine::Menu::create();
    arrows->setPosition(0, 0);
    arrows->setTouchPriority(kPriorityDialog);
    content->addChild(arrows, 2, kTagArrowMenu + level);
    const engine::MenuHandler press = MENU_HANDLER(DungeonGameScene::doMenu);
    const bool cardDay = kindOfDay(app->roleInfo ? app->roleInfo->iDungeonDay : 0) == kPlayerCards;
    const float rowY = y0 - 275;
    if (MyMenuItem* back = MyMenuItem::createWithFileName("jiantou_bg2.png", this, press)) {
        back->setAnchorPoint(Vec2(1, 0.5f));
        back->setPosition(x0 - 10, rowY);
        arrows->addChild(back, 0, kTagLeftArrow + level);
        if (engine::Sprite* lit = ModeLayout::picture(back, "btn_left_top.png",
                                                      Vec2(back->getContentSize().width / 2, back->getContentSize().height / 2))) {
            lit->setTag(kTagHighlight);
            // The row starts at its first half, so there is nothing to go back to yet.
            lit->setVisible(false);
        }
    }
    if (MyMenuItem* on = MyMenuItem::createWithFileName("jiantou_bg.png", this, press)) {
        on->setAnchorPoint(Vec2(0, 0.5f));
        on->setPosition(x0 + kDropWindow + 10, rowY);
        arrows->addChild(on, 0, kTagRightArrow + level);
        if (engine::Sprite* lit = ModeLayout::picture(on, "btn_right_top.png",
                                                      Vec2(on->getContentSize().width / 2, on->getContentSize().height / 2))) {
            lit->setTag(kTagHighlight);
            // moveDrops refuses an arrow whose highlight is hidden, so this line also settles that
            // rows can be moved on player-card days alone.
            lit->setVisible(cardDay);
        }
    }
}

// Fills one slot from the plist list of today's kind. Trainers are drawn as cards that open their
// details, gold boxes and jokers as plain pictures.
void DungeonGameScene::getDropList(const engine::Value& table, engine::Node* slot, int index) {
    GameApp* app = GameApp::getInstance();
    const int kind = kindOfDay(app->roleInfo ? app->roleInfo->iDungeonDay : 0);
    const char* key = kDropKeys[kind];
    if (!key) return;  // today's player cards come with the server's reply
    const std::vector<int> ids = listedIds(table.valueForKey(key));
    // A list shorter than the row leaves the remaining slots as empty frames.
    if (static_cast<size_t>(index) >= ids.size()) return;
    const int id = ids[static_cast<size_t>(index)];
    const engine::Size box = slot->getContentSize();
    if (kind == kTrainers) {
        getPlayerCard(slot, id, index, true);
        app->cleanCardList();
        return;
    }
    // Picture names count from the base: id 10012 loads "ET12.png".
    ModeLayout::picture(slot, formatted("ET%d.png", id - kItemPictureBase), Vec2(box.width / 2, box.height / 2));
    app->cleanPropsList();
}

// Puts a card face into a slot under a tag made from the slot's index, by which drawPlayerCards
// removes it again. The tap area is a child of the face, so it disappears with it.
void DungeonGameScene::getPlayerCard(engine::Node* slot, int modelId, int index, bool tappable) {
    const MSG_CARDINFO_RESPONSE card = cardOfModel(modelId);
    PlayerCardItem* face = PlayerCardItem::createWithInfo(&card, kCardFace);
    if (!face) return;
    const engine::Size box = slot->getContentSize();
    face->setPosition(box.width / 2, box.height / 2);
    slot->addChild(face, 1, kTagCard + index);
    if (!tappable) return;
    // The tap area sits on the card and carries its model id.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    face->addChild(menu, 1);
    if (engine::MenuItem* area = engine::MenuItem::create(this, MENU_HANDLER(DungeonGameScene::doShow))) {
        area->setContentSize(face->getContentSize());
        area->setAnchorPoint(Vec2(0, 0));
        area->setPosition(0, 0);
        // The item's tag is the model id itself, and doShow has nothing else to identify the card
        // by.
        menu->addChild(area, 0, modelId);
    }
}

// Redraws a level's whole row from the server's list; called when the reply arrives and again
// after each move of the row. Does nothing until there is a reply that covers the level.
void DungeonGameScene::drawPlayerCards(int level) {
    if (!pDungeonInfo || level < 1 || static_cast<size_t>(level) > pDungeonInfo->arrItem.size()) return;
    engine::Node* row = dropContent(level);
    if (!row) return;
    const MSG_DUNGEON_ITEM& item = pDungeonInfo->arrItem[static_cast<size_t>(level - 1)];
    const bool secondHalf = bDropMoved[static_cast<size_t>(level - 1)];
    const size_t count = std::min<size_t>(item.arrCardId.size(), kDropSlots);
    for (size_t j = 0; j < static_cast<size_t>(kDropSlots); ++j) {
        engine::Node* slot = row->getChildByTag(kTagSlot + int(j));
        if (!slot) continue;
        // The old card goes before the count is checked, so a redraw never stacks two faces, and a
        // slot beyond a shorter new list ends up empty.
        slot->removeChildByTag(kTagCard + int(j));
        if (j >= count) continue;
        // Only cards inside the window get a tap area: slots 0 to 4 in the first position, 5 and
        // up in the second. A card scrolled out of sight thus cannot take a tap.
        const bool shown = secondHalf ? j >= static_cast<size_t>(kVisibleDrops) : j < static_cast<size_t>(kVisibleDrops);
        getPlayerCard(slot, item.arrCardId[j], int(j), shown);
    }
}

void DungeonGameScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    schedule(&DungeonGameScene::updateEnergy, 20);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // The count of visits is kept in the settings, so the hint appears on the first kRemindVisits
    // entries over all sessions. It stops growing once that limit is reached.
    const int visits = settings->getIntegerForKey(kRemindKey, 0);
    if (visits < kRemindVisits) {
        if (CCMessageDialog* hint = CCMessageDialog::creatWithModel(kHint, 0)) addChild(hint, kZHint);
        settings->setIntegerForKey(kRemindKey, visits + 1);
    }
    // Asked for on every entry, because buildScreen leaves the attempts at 0 and the player-card
    // rows empty.
    getShowDungeon();
}

void DungeonGameScene::onExit() {
    unscheduleUpdate();
    unschedule(&DungeonGameScene::updateEnergy);
    GameApp::getInstance()->mailCheckTime = 0;
    engine::Layer::onExit();
}

void DungeonGameScene::updateEnergy(float) { GameUtil::updateEnergy(this); }

// ---- Requests ----

void DungeonGameScene::getShowDungeon() {
    ModeRequests::send(this, ModeRequests::start(kRequestInfo), ModeRequests::kZWait);
}

void DungeonGameScene::getGameList() {
    bGameRequest = true;
    auto request = ModeRequests::start(kRequestMatch);
    // The server's levels count from 1: page 0 is sent as 1, in a single byte.
    request->addBytes(static_cast<unsigned int>(iCurPage + 1), 1);
    ModeRequests::send(this, std::move(request), ModeRequests::kZWait);
}

void DungeonGameScene::openRefill() {
    if (AddEnergyLayer* refill = AddEnergyLayer::createLayer()) {
        // Makes this screen the dialog's delegate; its answer comes back through closeDialog,
        // which starts the refill.
        refill->pDelegate = this;
        addChild(refill, kZRefill);
    }
}

void DungeonGameScene::startRefill() {
    MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
    if (!role) return;
    // The price rises with the buy count: at a count of 3 a refill costs three times
    // kRefillPricePerBuy. The product is formed in long long so that it cannot overflow before the
    // comparison. onRefill deducts by the same formula, so the two must be changed together.
    const long long price = static_cast<long long>(AddEnergyLayer::kRefillPricePerBuy) * role->iEnergyBuyCount;
    if (role->iDiamond < price) {
        ModeRequests::toast(this, "钻石不足");
        return;
    }
    // Full energy is checked before sending, so a refill that would add nothing is not paid for.
    if (role->iEnergy >= GameUtil::getMaxEnergy()) {
        ModeRequests::toast(this, "您的体力已满");
        return;
    }
    ModeRequests::send(this, ModeRequests::start(kRequestRefill), kZRefill);
}

// The energy refill dialog's answer: its diamond refill.
void DungeonGameScene::closeDialog(int, int) { startRefill(); }

void DungeonGameScene::refuse(ErrorReaction next, const std::string& text) {
    // Stored before the message opens, so that applyErrorReaction finds it once the message is
    // dealt with.
    reaction = next;
    ModeRequests::message(this, text, ModeRequests::kZReply, &errorListener);
}

void DungeonGameScene::applyErrorReaction() {
    if (reaction == ErrorReaction::None) return;
    // Reset first, so a second call returns at the top instead of changing the scene twice. The
    // role record is dropped before the home screen is built.
    reaction = ErrorReaction::None;
    GameApp::getInstance()->cleanRoleInfo();
    goHome();
}

void DungeonGameScene::goHome() {
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kHomeHub));
}

// ---- Buttons and touches ----

void DungeonGameScene::moveDrops(int page, bool toSecondHalf) {
    // Until the server's reply is in, the arrows do nothing.
    if (!pDungeonInfo) return;
    const int level = page + 1;
    engine::Node* content = container();
    engine::Node* arrows = content ? content->getChildByTag(kTagArrowMenu + level) : nullptr;
    engine::Node* right = arrows ? arrows->getChildByTag(kTagRightArrow + level) : nullptr;
    engine::Node* left = arrows ? arrows->getChildByTag(kTagLeftArrow + level) : nullptr;
    engine::Node* rightLit = right ? right->getChildByTag(kTagHighlight) : nullptr;
    engine::Node* leftLit = left ? left->getChildByTag(kTagHighlight) : nullptr;
    bool& moved = bDropMoved[static_cast<size_t>(page)];
    engine::Node* pressedLit = toSecondHalf ? rightLit : leftLit;
    // The move is ignored if the row is already there or the pressed arrow is not lit. Passing
    // this test also proves that content is not null, since the highlight was found inside it; the
    // later use of content relies on that.
    if (moved == toSecondHalf || !pressedLit || !pressedLit->isVisible()) return;
    pressedLit->setVisible(false);
    if (engine::Node* other = toSecondHalf ? leftLit : rightLit) other->setVisible(true);
    // Must be set before drawPlayerCards, which reads it through bDropMoved to choose the five
    // cards that can be tapped.
    moved = toSecondHalf;
    drawPlayerCards(level);
    if (auto* list = dynamic_cast<engine::ScrollView*>(content->getChildByTag(kTagDropList + level))) {
        list->scrollToOffset(Vec2(toSecondHalf ? -kDropWindow : 0, 0), kDropSeconds);
    }
}

void DungeonGameScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    GameApp* app = GameApp::getInstance();
    const int tag = item->getTag();
    // Arrow tags carry the level number, so only the arrows of the page in view match below: on
    // page 0 these are kTagRightArrow + 1 and kTagLeftArrow + 1.
    const int p = iCurPage;
    if (tag == kTagBack) {
        goHome();
    } else if (tag == kTagRightArrow + p + 1) {
        moveDrops(p, true);
    } else if (tag == kTagLeftArrow + p + 1) {
        moveDrops(p, false);
    } else if (tag == kTagChallenge) {
        // Without the level data the attempts are unknown, so the press repeats the info request
        // and the player has to press again.
        if (!pDungeonInfo) {
            getShowDungeon();
            return;
        }
        const size_t level = static_cast<size_t>(p);
        // A level the reply does not cover counts as having no attempts left.
        const int remain = level < pDungeonInfo->arrItem.size() ? pDungeonInfo->arrItem[level].bRemain : 0;
        if (remain == 0) {
            ModeRequests::message(this, "今日次数已经用完", kZNoChallenges, nullptr, PollingUi::kTagNetworkDialog);
            return;
        }
        // The cost comes from the plist and the energy from the local role record; a missing
        // record counts as 0 energy. Equal values are enough to play, and a shortfall opens the
        // refill dialog without sending a match request.
        const int cost = levelTable(p + 1).objectForKey("cost").intValue();
        const int energy = app->roleInfo ? app->roleInfo->iEnergy : 0;
        if (cost <= energy) {
            app->lastDungeonLevel = p;
            getGameList();
        } else {
            openRefill();
        }
    } else if (tag == GameUtil::kTagEnergyDrink || tag == GameUtil::kTagEnergyTouch) {
        openRefill();
    }
}

void DungeonGameScene::doShow(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const MSG_CARDINFO_RESPONSE card = cardOfModel(item->getTag());
    if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(&card, false, false)) {
        addChild(detail, kZDetail);
    }
}

bool DungeonGameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The touch point and the pager's offset are noted together at the start, because the offset
    // may have changed by the time the touch ends.
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void DungeonGameScene::onTouchEnded(engine::Touch*, engine::Event*) { adjustScrollView(); }

// ---- Replies ----

void DungeonGameScene::update(float) {
    std::vector<int> awaited = {kRequestInfo, kRequestRefill};
    // Once bStartGame is set, this screen no longer asks the poller for match replies.
    if (!bStartGame) awaited.push_back(kRequestMatch);
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, awaited, pollingUi);
    if (reply) {
        switch (reply->getMsId()) {
        case kRequestInfo: onInfo(std::move(reply)); break;
        case kRequestMatch: onMatch(std::move(reply)); break;
        case kRequestRefill: onRefill(std::move(reply)); break;
        default: break;
        }
    }
    GameApp* app = GameApp::getInstance();
    // The flag is cleared as it is consumed, so one change leads to one refresh of the energy
    // display.
    if (app->energyDirty) {
        app->energyDirty = false;
        updateEnergy(0);
    }
}

void DungeonGameScene::onInfo(std::unique_ptr<MSG_HEAD> reply) {
    auto* info = dynamic_cast<MSG_DUNGEON_RESPONSE*>(reply.get());
    // A reply of another type is discarded and the previous level data stays in use.
    if (!info) return;
    // Ownership passes from reply to pDungeonInfo. The release waits until the cast has succeeded,
    // since before that reply is the only owner. Replacing the old record also ends any reference
    // into its items.
    reply.release();
    pDungeonInfo.reset(info);
    engine::Node* content = container();
    // Levels past the fourth are not this screen's; missing ones stay at 0.
    const size_t levels = std::min<size_t>(info->arrItem.size(), kLevels);
    for (size_t i = 0; i < levels; ++i) {
        const int level = int(i) + 1;
        auto* remain = dynamic_cast<engine::TextLabel*>(content->getChildByTag(kTagRemain + level));
        if (remain) {
            remain->setString(std::to_string(info->arrItem[i].bRemain));
            if (engine::Node* allowance = content->getChildByTag(kTagAllowance + level)) {
                // Keeps the gap of 5 that buildLevel used: when "0" becomes "10" the number grows
                // wider and would run into the allowance.
                allowance->setPositionX(remain->getPositionX() + remain->getContentSize().width + 5);
            }
        }
        // Levels without cards, as on days of another kind, keep what getDropList drew.
        if (info->arrItem[i].bCardNum > 0) drawPlayerCards(level);
    }
}

void DungeonGameScene::onMatch(std::unique_ptr<MSG_HEAD> reply) {
    bGameRequest = false;
    if (ModeMatchStart::handOver(this, reply, ModeMatchStart::kDungeon, bStartGame)) return;
    // handOver receives the reply itself and may have taken it even when it reports false, so the
    // pointer is checked before the refusal code is read.
    if (!reply) return;
    const int code = ModeRequests::shortResult(*reply);
    if (code == kCardStoreFull) {
        ModeRequests::message(this, refusals::kDungeonMatch.textFor(code), ModeRequests::kZReply, nullptr);
        return;
    }
    // Every refusal but the full card store drops the role record and ends at the home screen.
    refuse(ErrorReaction::DropRoleRecord, refusals::kDungeonMatch.textFor(code));
}

void DungeonGameScene::onRefill(std::unique_ptr<MSG_HEAD> reply) {
    auto* answer = dynamic_cast<MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get());
    if (!answer) return;
    const int result = answer->ival;
    if (result == 0) {
        ModeRequests::message(this, "购买成功", kZBought, nullptr);
        if (MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get()) {
            // Uses the count as it was when the purchase was made, so it must run before the count
            // is raised: at a count of 3 three units are deducted, and only then does the count
            // become 4, the price of the next refill.
            role->iDiamond -= AddEnergyLayer::kRefillPricePerBuy * role->iEnergyBuyCount;
            role->iEnergy = GameUtil::getMaxEnergy();
            role->iEnergyBuyCount = static_cast<uint16_t>(role->iEnergyBuyCount + 1);
        }
        updateEnergy(0);
    } else {
        refuse(ErrorReaction::DropRoleRecord, refusals::kEnergyRefill.textFor(result));
    }
    // Runs after a success and a refusal alike, since the text comes with both.
    ModeRequests::showTitles(this, answer->sText);
}
