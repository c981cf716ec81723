/*
 * Runs the tab that merges five chosen cards into one, from the taps on its buttons to the
 * server's replies. A tap handled in doMenu opens the picker, asks for a preview through
 * refreshCard or raises a confirmation that closeDialog turns into commitSynt. Replies enter at
 * onReply and go on to refreshed, committed or guideAdvanced. The choice is held as indices into
 * the shared pApp->allCardList and resolved afresh by chosenCards for each request, while m_best
 * and m_preview are the tab's own copies. A commit needs a preview on the menu, and doChoseExp
 * takes that preview away once the selection differs.
 */
#include "player/PlayerSyntLayer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/CCMutableData.h"
#include "net/FrameReader.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/RawRecords.h"
#include "player/DevelopmentHub.h"
#include "player/PlayerRecipesLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr int kZMenu = 2;
constexpr int kZFace = 3;
constexpr int kZPanel = 10;
constexpr int kZDetail = 5;
constexpr int kZHelp = 5;
constexpr int kZRefusal = 5;
constexpr int kZTitles = 10;
constexpr int kZMark = 3;

// Both ends belong to the range: isLegend holds for 2001 and 2999, but not for 2000 or 3000.
constexpr int kLegendFirst = 2001, kLegendLast = 2999;
constexpr float kPreviewScale = 0.7f;
constexpr float kBlinkSeconds = 1;
constexpr uint8_t kBlinkOpacity = 70;
// An offset from the centre, used for the frame in init and again for the preview in showPreview,
// so the card lands on its frame.
const Vec2 kFrameAt(50, -23);
// The five slots in the 960 x 640 layout, 2003 to 2007.
const Vec2 kSlotDesign[PlayerSyntLayer::kSlots] = {{130, 410}, {130, 290}, {130, 170}, {245, 360}, {245, 240}};
const engine::Rgb kHint{102, 151, 187};
const engine::Rgb kPale{213, 244, 255};
const engine::Rgb kWhite{255, 255, 255};
const engine::Rgb kUp{134, 255, 0};
const engine::Rgb kDown{255, 0, 0};
const engine::Rgb kChangedTag{162, 255, 0};
const engine::Rgb kNewTag{255, 132, 0};

const char* const kPickFive = "请选择5名球员！";
const char* const kRefreshFirst = "请先刷新结果！";
const char* const kConfirmWorse = "未合成高品质球员, 是否继续?";
const char* const kConfirmBetter = "是否确认合成?";

bool isLegend(int model) { return model >= kLegendFirst && model <= kLegendLast; }

// The result byte of a reply taken by a checked cast: the full record's or
// the short form's; false for anything else.
bool resultOf(const MSG_HEAD* reply, int& result) {
    if (auto* full = dynamic_cast<const MSG_SYNT_REFRESH_RESPONSE*>(reply)) {
        result = full->iResult;
        return true;
    }
    if (auto* titled = dynamic_cast<const MSG_VALIDATEWITHTITLE_RESPONSE*>(reply)) {
        result = titled->ival;
        return true;
    }
    if (auto* bare = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(reply)) {
        result = bare->result;
        return true;
    }
    // result keeps the caller's value here, so the return value has to be tested before result is
    // read.
    return false;
}

// May return null, which is why callers test the label before they place it.
engine::TextLabel* text(const std::string& s, float size, const engine::Rgb& colour) {
    engine::TextLabel* label = engine::TextLabel::create(s, "Arial-BoldMT", size);
    if (label) label->setColor(colour);
    return label;
}

// One cycle takes two seconds: down to opacity 70 in the first, back to 255 in the second,
// repeated until the action is stopped.
void blink(engine::Node* node) {
    node->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kBlinkSeconds, kBlinkOpacity),
                                                                     engine::FadeTo::create(kBlinkSeconds, 255))));
}

}  // namespace

namespace {

// The funds rows: code 1 of the refresh and every code a table lacks.
struct FundsTexts {
    const char* gold;
    const char* diamond;
};
// The two pairs differ only in the exclamation mark: full-width for the refresh, ASCII for the
// commit.
const FundsTexts kRefreshFunds{"您的金币不够！", "您的钻石不够！"};
const FundsTexts kCommitFunds{"您的金币不够!", "您的钻石不够!"};

}  // namespace

// Row 1 has no text on purpose of the lookup: refusalOf skips rows with a null text, so code 1
// ends at the funds answer in the currency that was sent.
const std::vector<PlayerSyntLayer::Refusal>& PlayerSyntLayer::refreshRefusals() {
    static const std::vector<Refusal> table = {
        {1, nullptr, true, kActionCommit},
        {2, "无法合成阵容中的球员！", false, kActionHomeLineup},
        {3, "球员数据错误,请重新登入游戏", false, kActionHome},
        {4, "捐献给球会副本的球员不能使用。", false, kActionHome},
        {5, "锁定球员不能使用。", false, kActionHome},
        {6, "球员在3v3阵容中不能合成。", false, kActionHome},
        {7, "百搭卡不能使用。", false, kActionHome},
        {8, "材料不能有生涯球员。", false, kActionHome},
        {9, "材料不能在生涯中。", false, kActionHome},
        {10, "材料不能在特训中。", true, kActionCommit},
    };
    return table;
}

// The codes do not mean the same as in the refresh table: 2 is the line-up refusal there and a
// missing card here. A code must therefore be looked up in the table of the request it answers.
const std::vector<PlayerSyntLayer::Refusal>& PlayerSyntLayer::commitRefusals() {
    static const std::vector<Refusal> table = {
        {1, "无法合成阵容中的球员", false, kActionHomeLineup},
        {2, "缺少对应的球员,请重新登入游戏", false, kActionHome},
        {3, "球员数据错误,请重新登入游戏", false, kActionHome},
        {4, "合成失败", false, kActionHome},
        {5, "捐献给球会副本的球员不能使用。", false, kActionHome},
        {6, "锁定球员不能使用。", false, kActionHome},
        {7, "球员在集训阵容中不能使用。", false, kActionHome},
        {8, "百搭卡不能使用。", false, kActionHome},
        {9, "材料不能有生涯球员。", false, kActionHome},
        {10, "材料不能在生涯中。", false, kActionHome},
        {11, "材料不能在生涯特训中。", true, kActionCommit},
    };
    return table;
}

// Finds the row by code and falls back to a funds toast. Refresh code 1 with gold gives the gold
// text of kRefreshFunds, commit code 1 gives the line-up message, and commit code 12, which has no
// row, gives a funds text of kCommitFunds.
PlayerSyntLayer::Refusal PlayerSyntLayer::refusalOf(const std::vector<Refusal>& table, int code, bool gold) {
    // The table is recognised by its address, so callers must pass the reference from
    // commitRefusals; a copy with the same rows would get the refresh texts.
    const FundsTexts& funds = &table == &commitRefusals() ? kCommitFunds : kRefreshFunds;
    for (const Refusal& row : table) {
        if (row.code == code && row.text) return row;
    }
    return {code, gold ? funds.gold : funds.diamond, true, kActionCommit};
}

const char* PlayerSyntLayer::helpText() {
    return "放入材料球员后，刷新，可以提前查看合成结果。\n只有点击合成后，合成才生效，材料消失，获得结果球员。\n"
           "球员专属特性，传奇球员都能在合成中获得。\n注意每日特定配方，将有意外收获。";
}

// The tags are matched by position and are all plain integers, so two swapped entries would still
// compile and put the wrong tag on a node.
const RefreshCostPanel::Tags PlayerSyntLayer::kCostTags{
    kTagCostLabel, kTagFreeLabel,   kTagRefreshIcon,    kTagPriceIcon, kTagPriceText, kTagGold,
    kTagDiamond,   kTagGoldCaption, kTagDiamondCaption, kTagMark,      kTagSeparator};

PlayerSyntLayer* PlayerSyntLayer::create() { return engine::createAutoreleased<PlayerSyntLayer>(); }

// Builds the fixed parts of the tab. Most pictures and buttons are optional: one that fails to
// load is left out and the rest still goes up, which is why later code looks nodes up by tag and
// tests for null.
bool PlayerSyntLayer::init() {
    if (!DevelopmentTab::init()) return false;
    addPanelBackdrop(this);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, kZMenu, kTagMenu);
    if (MyMenuItem* recipes = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        recipes->setPosition(centre + Vec2(-313, -271));
        // Both bottom buttons use the same picture; the left one is mirrored to face the commit
        // button on the right.
        if (auto* image = dynamic_cast<engine::Sprite*>(recipes->getNormalImage())) image->setFlipX(true);
        recipes->addString("今日配方", -25.0f);
        menu->addChild(recipes, 0, kTagRecipes);
    }
    if (MyMenuItem* commit = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        commit->setPosition(centre + Vec2(314, -271));
        commit->addString("合成");
        menu->addChild(commit, 0, kTagCommit);
    }
    for (int s = 0; s < kSlots; ++s) {
        const Vec2 at = GameUtil::getPointByMid(kSlotDesign[s]);
        // Layers stack as frame at 1, menu with the slot button at 2 and card face at 3, so a
        // placed card covers the blinking button beneath it.
        if (engine::Sprite* frame = engine::Sprite::create("renwukuang_1.png")) {
            frame->setPosition(at);
            addChild(frame, 1);
        }
        if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
            slot->setPosition(at);
            // Slots get tags 2003 to 2007 in the order of kSlotDesign. doMenu recognises them by
            // that range and slotOf computes them, so the tags must stay consecutive.
            menu->addChild(slot, 0, kTagFirstSlot + s);
            blink(slot);
        }
    }
    const Vec2 frameAt = centre + kFrameAt;
    engine::Sprite* frame = engine::Sprite::create("renwukuang_2.png");
    if (frame) {
        frame->setPosition(frameAt);
        addChild(frame, 1, kTagFrame);
    }
    const struct {
        const char* caption;
        float dy;
    } hints[] = {{"点刷新按钮", 20}, {"预览结果", -20}};
    for (const auto& h : hints) {
        if (engine::TextLabel* hint = text(h.caption, 26, kHint)) {
            hint->setPosition(frameAt + Vec2(0, h.dy));
            addChild(hint, 1);
        }
    }
    for (bool lower : {false, true}) {
        if (engine::Sprite* arrow = engine::Sprite::create("jiantou2.png")) {
            arrow->setFlipY(lower);
            // Each arrow is shifted by half its own height, up or down, so the two meet edge to
            // edge 20 below the centre. With a height of 40 their middles lie at 0 and -40.
            arrow->setPosition(centre + Vec2(-120, -20 + (lower ? -1.0f : 1.0f) * arrow->getContentSize().height / 2));
            addChild(arrow, 1);
        }
    }
    if (MyMenuItem* refresh = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        // Without the frame picture its half width counts as 0, and the button is placed from the
        // frame's middle instead of its right edge.
        const float frameRight = frameAt.x + (frame ? frame->getContentSize().width / 2 : 0);
        refresh->setPosition(frameRight + 20 + refresh->getContentSize().width / 2, frameAt.y + 55);
        if (engine::Sprite* icon = engine::Sprite::create("shuaxin.png")) {
            icon->setPosition(refresh->getContentSize().width / 2, refresh->getContentSize().height / 2);
            refresh->addChild(icon, 1, kTagRefreshIcon);
        }
        menu->addChild(refresh, 0, kTagRefresh);
    }
    // Has to come after the refresh button has joined the menu, because the button is looked up by
    // tag here and would otherwise be passed as null.
    m_cost.attach(this, menu, dynamic_cast<MyMenuItem*>(menuChild(kTagRefresh)), kCostTags,
                  RefreshCostPanel::goldPriceForTitle(kTitleType), this, MENU_HANDLER(DevelopmentTab::doSlot));
    if (engine::TextLabel* cost = text("消耗: ", 20, kWhite)) {
        // Beside the refresh button until reply 20010 tells the price.
        cost->setAnchorPoint(Vec2(0, 0.5f));
        const engine::Node* button = menuChild(kTagRefresh);
        if (button) cost->setPosition(button->getPosition() + Vec2(-button->getContentSize().width / 2, button->getContentSize().height / 2 + 20));
        addChild(cost, 2, kTagCostLabel);
    }
    return true;
}

// Asks on each entry whether a free refresh is left. Until that reply arrives bFreeRefresh keeps
// its former value, which is false on a new tab.
void PlayerSyntLayer::onEnter() {
    DevelopmentTab::onEnter();
    getFirstLogin();
    if (hub) hub->createTopInfo(true, true, false, false);
}

// Buttons and the preview are children of the menu, not of the layer, and getChildByTag does not
// search deeper levels. The result is null if either the menu or the child is missing.
engine::Node* PlayerSyntLayer::menuChild(int tag) const {
    engine::Node* menu = getChildByTag(kTagMenu);
    return menu ? menu->getChildByTag(tag) : nullptr;
}

Vec2 PlayerSyntLayer::refreshAt() const {
    engine::Node* refresh = menuChild(kTagRefresh);
    return refresh ? refresh->getPosition() : centre;
}

void PlayerSyntLayer::initRefresh(bool free) {
    // The currency boxes stand from the first reply on, so that the day's
    // free refresh may be asked for in diamonds too: the paid drawing
    // places them and their mark, the free one then shows the offer.
    m_cost.draw(false);
    if (free) m_cost.draw(true);
}

std::vector<int> PlayerSyntLayer::awaitedIds() const {
    std::vector<int> ids = {kRequestFirstFree, kRequestCommit, kRequestRefresh, kRequestGuide};
    // While the recipes are open their card list is theirs.
    if (!bRecipesOpen) ids.push_back(kRequestCards);
    return ids;
}

void PlayerSyntLayer::update(float dt) {
    DevelopmentTab::update(dt);
    // The flag falls once no child carries the panel tag, so closing the recipes needs no
    // callback. While it stays set, awaitedIds leaves card list replies out and a slot tap could
    // not get its picker opened from one.
    if (bRecipesOpen && !getChildByTag(kTagPanel)) bRecipesOpen = false;
}

void PlayerSyntLayer::getFirstLogin() { sendList(kRequestFirstFree); }

void PlayerSyntLayer::getCardList() { sendList(kRequestCards); }

void PlayerSyntLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (tag >= kTagFirstSlot && tag < kTagFirstSlot + kSlots) {
        // Without a card list the tap only sends the request; onReply opens the picker when the
        // list has been stored.
        if (!pApp->allCardList) {
            getCardList();
            return;
        }
        openMaterialPicker();
        return;
    }
    switch (tag) {
    case kTagRefresh:
        // Counts the cards that still resolve, not iChosenNum, so an index that no longer finds a
        // card makes the selection incomplete.
        if (chosenCards().size() < size_t(kSlots)) {
            iDialogAction = kActionCommit;
            iErrorCode = 0;
            toast(kPickFive);
            return;
        }
        refreshCard();
        return;
    case kTagGold:
    case kTagDiamond:
        // The choice is stored first and the cost area redrawn after it, since the drawing depends
        // on the currency.
        m_cost.setPayWithGold(tag == kTagGold);
        initRefresh(bFreeRefresh);
        return;
    case kTagCommit:
        // Clears what an earlier refusal may have left. With a leave action still set, closeDialog
        // would leave the tab on confirmation instead of committing.
        iDialogAction = kActionCommit;
        iErrorCode = 0;
        // The preview item is the proof of a successful refresh for the present selection:
        // showPreview adds it, while doChoseExp and committed take it away.
        if (!menuChild(kTagPreview)) {
            toast(kRefreshFirst);
            return;
        }
        // An equal result gets the warning too, since only kBetter leads to the plain question.
        confirm(iCompare != kBetter ? kConfirmWorse : kConfirmBetter);
        return;
    case kTagPreview:
        if (m_preview) openDetail(*m_preview);
        return;
    case kTagRecipes: openRecipes(); return;
    default: return;
    }
}

void PlayerSyntLayer::openMaterialPicker() { openExpPicker(PlayerExpLayer::kModeSynthesis, nullptr, kTagPanel); }

void PlayerSyntLayer::openRecipes() {
    PlayerRecipesLayer* recipes = PlayerRecipesLayer::create(this);
    if (!recipes) return;
    // Set only after the panel exists; if creation failed with the flag already up, card list
    // replies would be turned away until the next update.
    bRecipesOpen = true;
    // The panel starts one window width to the right of the tab's origin, for example at x = 960
    // in a 960 wide window.
    recipes->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(recipes, kZPanel, kTagPanel);
}

// The result may be shorter than iChosenNum, because indices that find no card are dropped, so a
// position here need not match one in arrChosenIndex. The pointers are borrowed from allCardList
// and must not be kept past a change of that list.
std::vector<const MSG_CARDINFO_RESPONSE*> PlayerSyntLayer::chosenCards() const {
    std::vector<const MSG_CARDINFO_RESPONSE*> chosen;
    if (!pApp->allCardList) return chosen;
    const int count = std::min(iChosenNum, kMaxChosen);
    for (int i = 0; i < count; ++i) {
        // getCard checks the index against the list.
        if (const MSG_CARDINFO_RESPONSE* card = pApp->allCardList->getCard(arrChosenIndex[i])) chosen.push_back(card);
    }
    return chosen;
}

// Redraws the faces from the chosen indices, and drops the preview and comparison if the selection
// differs from the one last placed. Indices are compared in order, so the same cards in another
// order count as a change.
void PlayerSyntLayer::doChoseExp() {
    for (int i = 0; i < kSlots; ++i) removeChildByTag(kTagFirstFace + i, true);
    const int count = std::clamp(iChosenNum, 0, int(kSlots));
    bool changed = count != iPlacedNum;
    for (int i = 0; i < count && !changed; ++i) changed = arrChosenIndex[i] != arrPlacedIndex[i];
    if (changed) {
        // A preview answers for the cards it was asked with. Left standing, it would let doMenu
        // offer a commit for a selection that was never refreshed.
        if (engine::Node* menu = getChildByTag(kTagMenu)) menu->removeChildByTag(kTagPreview, true);
        removeChildByTag(kTagCompare, true);
    }
    // The old values are overwritten only now, after the comparison above has used them.
    iPlacedNum = count;
    for (int i = 0; i < count; ++i) {
        arrPlacedIndex[i] = arrChosenIndex[i];
        const MSG_CARDINFO_RESPONSE* card = pApp->allCardList ? pApp->allCardList->getCard(arrChosenIndex[i]) : nullptr;
        // Slots fill from the highest tag down: with five cards, card 0 goes to 2007 and card 4 to
        // 2003; with four, card 0 goes to 2006 and 2007 stays open.
        engine::Node* slot = menuChild(slotOf(i, count));
        // The index has been recorded already, so iPlacedNum may exceed the number of faces on
        // screen.
        if (!card || !slot) continue;
        if (PlayerCardItem* face = PlayerCardItem::createWithInfo(card, kMaterialFace)) {
            face->setPosition(slot->getPosition());
            addChild(face, kZFace, kTagFirstFace + i);
        }
    }
}

// rows is a flat array in which row r begins at r * kRowWidth. A null array or a row outside the
// day's formulas leaves the selection untouched.
void PlayerSyntLayer::recipesQuickSelect(const int* rows, int row) {
    if (!rows || row < 0 || row >= MSG_SYNT_FORMULA_RESPONSE::kFormulas) return;
    for (int i = 0; i < RecipesSelectDelegate::kRowWidth; ++i) arrChosenIndex[i] = rows[row * RecipesSelectDelegate::kRowWidth + i];
    // Only the four recipe players: the fifth material is the user's.
    iChosenNum = MSG_SYNT_FORMULA::kMaterialSlots;
    doChoseExp();
}

// Turns a type into a rank for comparison. The legend test comes first, so model 2005 ranks 4 even
// with type 8; otherwise type 8 becomes 12, type 10 becomes 0 and type 3 stays 3.
int PlayerSyntLayer::getTypeCompare(int type, int model) {
    if (isLegend(model)) return 4;
    if (type == 10) return 0;
    if (type == 8) return 12;
    return type;
}

int PlayerSyntLayer::typeRankOf(const MSG_CARDINFO_RESPONSE& card) {
    return getTypeCompare(PlayerAttributeUtils::getTypeByModelId(card.modelId), card.modelId);
}

int PlayerSyntLayer::findBestCard(const std::vector<const MSG_CARDINFO_RESPONSE*>& chosen) {
    if (chosen.empty()) return -1;
    // Tuples compare from left to right, so a later field counts only when all earlier ones are
    // equal. With qualities 5, 5, 4 and tag counts 1, 2, 3 the second card wins: quality rules out
    // the third, then the tags decide.
    auto key = [](const MSG_CARDINFO_RESPONSE& c) {
        return std::make_tuple(PlayerAttributeUtils::getQualityByModleId(c.modelId), int(c.tag), typeRankOf(c), int(c.color));
    };
    int best = 0;
    for (size_t i = 1; i < chosen.size(); ++i) {
        // Strictly greater only: the earliest of equals stays.
        if (key(*chosen[i]) > key(*chosen[size_t(best)])) best = int(i);
    }
    return best;
}

int PlayerSyntLayer::tagSum(const MSG_CARDINFO_RESPONSE& card) {
    int sum = 0;
    // tag is the number of tags held; the cap keeps the loop inside tagId if the number is larger
    // than the array.
    const int count = std::min(int(card.tag), MSG_CARDINFO_RESPONSE::kTagSlots);
    for (int i = 0; i < count; ++i) {
        const TagInfo tag = PlayerAttributeUtils::getPlayerTagById(card.tagId[i]);
        // All three bonuses weigh the same: tags of 3, 0, 2 and 0, 4, 0 give 9 together.
        sum += tag.att_add + tag.def_add + tag.ass_add;
    }
    return sum;
}

// The first differing field decides, so higher quality wins whatever the tags add. The key is not
// that of findBestCard: the tag count is absent, and strengthening and the tag sum break late
// ties. The result is an enum with kBetter as 0, not a sign to test against zero.
int PlayerSyntLayer::compareCard(const MSG_CARDINFO_RESPONSE& preview, const MSG_CARDINFO_RESPONSE& best) {
    auto key = [](const MSG_CARDINFO_RESPONSE& c) {
        return std::make_tuple(PlayerAttributeUtils::getQualityByModleId(c.modelId), typeRankOf(c), int(c.color),
                               int(c.iStrengthenNum), tagSum(c));
    };
    const auto p = key(preview), b = key(best);
    if (p > b) return kBetter;
    if (p < b) return kWorse;
    return kEqual;
}

void PlayerSyntLayer::refreshCard() {
    const std::vector<const MSG_CARDINFO_RESPONSE*> chosen = chosenCards();
    const int best = findBestCard(chosen);
    // Only an empty selection gives -1, and then nothing is sent.
    if (best < 0) return;
    // The best material is fixed at sending time, so the comparison still refers to these cards if
    // the list or the selection changes before the reply.
    m_best = std::make_unique<MSG_CARDINFO_RESPONSE>(*chosen[size_t(best)]);
    // Kept apart from the live choice, because the currency can be switched while the request is
    // under way and a funds refusal must name the one that was sent.
    bSentGold = m_cost.payWithGold();
    bSentFree = bFreeRefresh;
    std::unique_ptr<CCMutableData> request = newRequest(kRequestRefresh);
    // Writes one byte for the currency, one for the count and four per card id, 22 bytes for five
    // cards. The count comes from the same list as the ids, so the two agree.
    request->addBytes(m_cost.currency(), 1);
    request->addBytes(static_cast<unsigned>(chosen.size()), 1);
    for (const MSG_CARDINFO_RESPONSE* card : chosen) request->addBytes(card->cardId, 4);
    send(std::move(request));
}

// Resolves the selection again when the user confirms. The body is that of the refresh without the
// currency byte: 21 bytes for five cards.
void PlayerSyntLayer::commitSynt() {
    const std::vector<const MSG_CARDINFO_RESPONSE*> chosen = chosenCards();
    std::unique_ptr<CCMutableData> request = newRequest(kRequestCommit);
    request->addBytes(static_cast<unsigned>(chosen.size()), 1);
    for (const MSG_CARDINFO_RESPONSE* card : chosen) request->addBytes(card->cardId, 4);
    send(std::move(request));
}

void PlayerSyntLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    int result = 0;
    switch (id) {
    case kRequestFirstFree:
        // A reply of another shape is ignored and leaves the free flag as it was.
        if (!resultOf(reply.get(), result)) return;
        // For this request the result byte is the answer itself: 0 means a free refresh is left,
        // any other value means none.
        bFreeRefresh = result == 0;
        initRefresh(bFreeRefresh);
        if (pApp->guideStep == kGuideStep && pApp->roleInfo && pApp->roleInfo->iLevel > kGuideLevel)
            HomePageScene::setHelp(this);
        return;
    case kRequestCards:
        // Finishes the slot tap that found no card list; the picker opens only once the list has
        // been stored.
        if (!storeCardList(reply)) return;
        openMaterialPicker();
        return;
    case kRequestRefresh: refreshed(std::move(reply)); return;
    case kRequestCommit: committed(std::move(reply)); return;
    case kRequestGuide: guideAdvanced(std::move(reply)); return;
    default: return;
    }
}

void PlayerSyntLayer::refused(const std::vector<Refusal>& table, int code) {
    const Refusal row = refusalOf(table, code, bSentGold);
    // Toasts return before iDialogAction and iErrorCode are set, so the action in a toast row is
    // not applied.
    if (row.toast) {
        toast(row.text);
        return;
    }
    // The message rows of both tables carry a leave action, so closing such a dialog leads to
    // leaveAfterRefusal and cannot reach commitSynt.
    iDialogAction = row.action;
    iErrorCode = code;
    if (CCDialog* dialog = CCDialog::creatWithModel(row.text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZRefusal);
    }
}

void PlayerSyntLayer::refreshed(std::unique_ptr<MSG_HEAD> reply) {
    int result = 0;
    if (!resultOf(reply.get(), result)) return;
    if (result != 0) {
        refused(refreshRefusals(), result);
        return;
    }
    auto* full = dynamic_cast<const MSG_SYNT_REFRESH_RESPONSE*>(reply.get());
    if (!full) {
        // A bare success tells nothing to show or charge.
        engine::logAt(engine::LogLevel::Debug, "合成预览: 回复只有结果 %d, 无预览", result);
        return;
    }
    // The first success uses up the free refresh: nothing is charged, and the redraw shows the
    // price for the next one. Later successes charge first and then update the hub's top bar, so
    // that it can show the new balance.
    if (bFreeRefresh) {
        bFreeRefresh = false;
        initRefresh(false);
    } else {
        m_cost.charge(*pApp);
        if (hub) hub->chgTopInfo();
    }
    showPreview(*full);
    showTitles(full->sText);
}

// Builds a card record from the reply so that the face, the detail view and compareCard can treat
// the result like an owned card.
void PlayerSyntLayer::showPreview(const MSG_SYNT_REFRESH_RESPONSE& reply) {
    auto card = std::make_unique<MSG_CARDINFO_RESPONSE>();
    card->iBuffAdd = 0;
    card->modelId = reply.modelId;
    card->color = reply.color;
    card->iLevel = reply.iLevel;
    card->iSkNum = 0;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card->skId[i] = reply.skId[i];
        card->sk[i] = reply.sk[i];
        // Counts filled slots without closing gaps: skill ids 7, 0, 9 give 2 and stay in slots 0
        // and 2.
        if (reply.skId[i] != 0) ++card->iSkNum;
    }
    // Capped before the copy below, which uses it as its bound for both tag arrays.
    card->tag = std::min<uint8_t>(reply.tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    for (int i = 0; i < card->tag; ++i) card->tagId[i] = reply.tagId[i];
    card->iStrengthenNum = reply.iStrengthenNum;
    m_preview = std::move(card);

    engine::Node* menu = getChildByTag(kTagMenu);
    if (!menu) return;
    menu->removeChildByTag(kTagPreview, true);
    if (PlayerCardItem* face = PlayerCardItem::createWithInfo(m_preview.get(), kPreviewFace)) {
        // The face serves as the picture of a menu item, so a tap on it comes with kTagPreview and
        // doMenu opens the detail view.
        if (engine::MenuItem* item = engine::SpriteMenuItem::create(face, nullptr, this, MENU_HANDLER(DevelopmentTab::doSlot))) {
            item->setAnchorPoint(Vec2(0.5f, 0.5f));
            item->setPosition(centre + kFrameAt);
            item->setScale(kPreviewScale);
            menu->addChild(item, 0, kTagPreview);
        }
    }
    // A legend or a result with at least one tag disables refresh and commit for two seconds, so a
    // quick second tap can neither replace nor commit it. Other results leave both buttons usable.
    if (isLegend(m_preview->modelId) || m_preview->tag >= 1) {
        setGrey(true);
        scheduleOnce(&PlayerSyntLayer::chgRefresh, kGreySeconds);
    }
    // Must precede initCompare, which draws its verdict from iCompare.
    if (m_best) iCompare = compareCard(*m_preview, *m_best);
    initCompare();
}

void PlayerSyntLayer::setGrey(bool grey) {
    const struct {
        int tag;
        const char* normal;
        const char* greyed;
    } buttons[] = {{kTagRefresh, "sort_btn.png", "hc_btn_hui.png"}, {kTagCommit, "btn_yellow.png", "hc_btn_hui2.png"}};
    for (const auto& b : buttons) {
        auto* item = dynamic_cast<MyMenuItem*>(menuChild(b.tag));
        if (!item) continue;
        // Picture and enabled state change together, so a grey button is also one that takes no
        // taps.
        item->changeSprite(grey ? b.greyed : b.normal);
        item->setEnabled(!grey);
    }
}

void PlayerSyntLayer::chgRefresh(float) { setGrey(false); }

void PlayerSyntLayer::initCompare() {
    // The old panel goes first; otherwise each refresh would stack another one on top.
    removeChildByTag(kTagCompare, true);
    if (!m_preview || !m_best) return;
    engine::Layer* panel = engine::Layer::create();
    addChild(panel, 2, kTagCompare);
    engine::Node* refresh = menuChild(kTagRefresh);
    const engine::Size button = refresh ? refresh->getContentSize() : engine::Size();
    const Vec2 at = refreshAt();
    engine::Sprite* rule = engine::Sprite::create("hc_hengxian.png");
    float ruleWidth = 0, ruleY = at.y - button.height / 2 - 10;
    // The panel hangs from the refresh button's left edge: at x = 700 with a width of 100,
    // everything starts at 650. Without the rule picture its width is 0 and mid falls on this
    // edge.
    const float left = at.x - button.width / 2;
    if (rule) {
        rule->setAnchorPoint(Vec2(0, 0.5f));
        rule->setPosition(left, ruleY);
        panel->addChild(rule);
        ruleWidth = rule->getContentSize().width;
    }
    const float mid = left + ruleWidth / 2;
    const float rowY = ruleY - 20;
    engine::TextLabel* quality = text("品质:", 20, kPale);
    float boxTop = rowY - 10;
    if (quality) {
        quality->setAnchorPoint(Vec2(0, 0.5f));
        quality->setPosition(left, rowY);
        panel->addChild(quality);
        boxTop = rowY - quality->getContentSize().height / 2 - 5;
    }
    const struct {
        const char* word;
        engine::Rgb colour;
        const char* arrow;
    } verdicts[] = {{"上升", kUp, "hc_jiantou1.png"}, {"下降", kDown, "hc_jiantou2.png"}, {"持平", kPale, nullptr}};
    // The rows follow the values of Compare: 0 better, 1 worse, 2 equal. Reordering either one
    // alone would show the wrong verdict.
    const auto& v = verdicts[std::clamp(iCompare, 0, 2)];
    if (engine::TextLabel* word = text(v.word, 24, v.colour)) {
        word->setPosition(mid, rowY);
        panel->addChild(word);
        if (v.arrow) {
            if (engine::Sprite* arrow = engine::Sprite::create(v.arrow)) {
                arrow->setAnchorPoint(Vec2(0, 0.5f));
                arrow->setPosition(mid + word->getContentSize().width / 2 + 4, rowY);
                panel->addChild(arrow);
            }
        }
    }
    engine::Sprite* box = engine::Sprite::create("hc_kuang.png");
    if (!box) return;
    // Anchored at the middle of its top edge, so boxTop is the upper border and the centre lies
    // half a height lower.
    box->setAnchorPoint(Vec2(0.5f, 1));
    box->setPosition(mid, boxTop);
    panel->addChild(box);
    const Vec2 boxCentre(mid, boxTop - box->getContentSize().height / 2);
    const float boxRight = mid + box->getContentSize().width / 2;
    const int bestTags = std::min<int>(m_best->tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    const int previewTags = std::min<int>(m_preview->tag, MSG_CARDINFO_RESPONSE::kTagSlots);
    // Runs to the larger of the two counts, with rows at 36, 3 and -30 from the centre. With two
    // old tags and three new ones, rows 0 and 1 show old, arrow and new, and row 2 shows just the
    // new tag with its marker at the right edge.
    for (int r = 0; r < std::max(bestTags, previewTags); ++r) {
        const float y = boxCentre.y + 36 - 33.0f * float(r);
        const bool hasBest = r < bestTags;
        if (hasBest) {
            if (engine::TextLabel* name = text(PlayerAttributeUtils::getPlayerTagById(m_best->tagId[r]).sName, 16, kWhite)) {
                name->setPosition(boxCentre.x - 50, y);
                panel->addChild(name);
            }
        }
        // A material with more tags than the preview leaves these rows with the old name alone.
        if (r >= previewTags) continue;
        if (engine::Sprite* marker = engine::Sprite::create(hasBest ? "hc_jiantou3.png" : "hc_new.png")) {
            marker->setPosition(hasBest ? boxCentre.x : boxRight, y);
            panel->addChild(marker);
        }
        // Tags are compared row by row, not as sets, so the same two tags in swapped order are
        // both coloured as changed.
        const engine::Rgb colour = !hasBest ? kNewTag : (m_best->tagId[r] == m_preview->tagId[r] ? kWhite : kChangedTag);
        if (engine::TextLabel* name = text(PlayerAttributeUtils::getPlayerTagById(m_preview->tagId[r]).sName, 16, colour)) {
            name->setPosition(boxCentre.x + 50, y);
            panel->addChild(name);
        }
    }
}

void PlayerSyntLayer::committed(std::unique_ptr<MSG_HEAD> reply) {
    int result = 0;
    if (!resultOf(reply.get(), result)) return;
    if (result != 0) {
        refused(commitRefusals(), result);
        return;
    }
    // The player is shown from the stored preview; from the reply itself only the result and a
    // title text are used.
    if (m_preview) openDetail(*m_preview);
    for (int i = 0; i < kSlots; ++i) removeChildByTag(kTagFirstFace + i, true);
    if (engine::Node* menu = getChildByTag(kTagMenu)) menu->removeChildByTag(kTagPreview, true);
    // The materials are gone, so old indices would point at the wrong cards. Dropping the list
    // makes the next slot tap fetch a new one, and clearing the count keeps the old indices from
    // being resolved against it.
    if (pApp->allCardList) pApp->cleanCardList();
    iChosenNum = 0;
    if (auto* titled = dynamic_cast<const MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get())) showTitles(titled->sText);
}

void PlayerSyntLayer::guideAdvanced(std::unique_ptr<MSG_HEAD> reply) {
    auto* record = dynamic_cast<MSG_BASE*>(reply.get());
    if (!record || !record->data) return;
    FrameReader reader = FrameReader::payload(record->data->getBuffer(), CCMutableData::kFrameBytes);
    // The first payload byte becomes the new guide step, set before the help opens and even if the
    // dialog cannot be created.
    pApp->guideStep = reader.u8();
    if (CCMessageDialog* help = CCMessageDialog::creatWithModel(helpText(), 0)) addChild(help, kZHelp);
}

void PlayerSyntLayer::showTitles(const std::string& titles) {
    // The limit is in bytes, not characters: an empty text or one of two bytes opens nothing,
    // while a single Chinese character in UTF-8 has three and passes.
    if (titles.size() <= 2) return;
    if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZTitles);
}

void PlayerSyntLayer::openDetail(const MSG_CARDINFO_RESPONSE& card) {
    if (PlayerCardDetailListLayerNew* detail = PlayerCardDetailListLayerNew::createWithList(&card, false, false))
        addChild(detail, kZDetail);
}

// Confirmations and refusals both end here. After a refusal the tab is left whichever button was
// pressed; otherwise cancelled being 0 means yes, and other values do nothing.
void PlayerSyntLayer::closeDialog(int cancelled, int) {
    if (iDialogAction != kActionCommit) {
        leaveAfterRefusal();
        return;
    }
    if (cancelled == 0) commitSynt();
}

// The code is ignored: the card list is dropped for whichever value comes in.
void PlayerSyntLayer::dropStaleCaches(int) { pApp->cleanCardList(); }
