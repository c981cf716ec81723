/*
 * Builds and runs a paged card picker over a borrowed card list. Setup splits the mode from the
 * lineup slot and ranks the cards once into the order table. After that, each rebuild filters that
 * ranking by mode and by the user's filter, and creates views just for the positions around the
 * shown page. A card's list index ties everything together: it indexes the rank tables, is added
 * to a base to form the child tags, and is what a tap hands to the delegate. Ranking and salary
 * totals must be ready before the first rebuild, which reads both. A closing flag, once set, shuts
 * out further taps and buttons while the panel slides away.
 */
#include "public/cards/PlayerSelectLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "platform/SettingsStore.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/PanelSlide.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpSelectDelegate.h"
#include "public/cards/PlayerSelectDelegate.h"
#include "public/cards/PlayerSelectOwner.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/TextureCache.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr int kCareerType = 255;
constexpr int kWildcard = 10001;
const Rgb kHintYellow(255, 255, 0);

// Both ends are included. These three models are kept out of trainer choice, tactics and trainer
// strengthening, but the other trainer modes do not test for them.
bool isSpecialTrainer(int model) { return model >= 20000 && model <= 20002; }
bool isCareerTemplate(int model) { return PlayerAttributeUtils::getPlayerTypeByModleId(model) == kCareerType; }
int strengthenMax(int model) { return tables::intField(*modelEntry(model), "strengthenMax"); }

// A larger group is shown earlier, because the pages walk the sorted order from its end. For
// example, bUsed 3 gives 2, bUsed 12 gives 1 and an unused card with 0 gives 0.
int lineupGroup(const MSG_CARDINFO_RESPONSE& c) {
    if (c.bUsed >= 1 && c.bUsed <= 5) return 2;
    if (c.bUsed >= 6 && c.bUsed <= 14) return 1;
    return 0;
}

// Trainers have one leading place instead of five, so bUsed 1 alone gives the top group and any
// larger value the middle one.
int trainerGroup(const MSG_CARDINFO_RESPONSE& c) {
    if (c.bUsed == 1) return 2;
    if (c.bUsed >= 2) return 1;
    return 0;
}

}  // namespace

PlayerSelectLayer* PlayerSelectLayer::createWithInfo(MSG_CARDINFO_LIST* list, int mode, PlayerSelectOwner* owner,
                                                     const MSG_CARDINFO_RESPONSE* refCard, int showTurn) {
    return engine::createAutoreleased<PlayerSelectLayer>(list, mode, owner, refCard, showTurn);
}

// A null list fails here before any field is set. The other pointers may be null and are merely
// stored.
bool PlayerSelectLayer::init(MSG_CARDINFO_LIST* list, int pickMode, PlayerSelectOwner* owner,
                             const MSG_CARDINFO_RESPONSE* reference, int turnButton) {
    if (!Layer::init() || list == nullptr) return false;
    mode = pickMode;
    showTurn = turnButton;
    ownerRef = owner;
    refCard = reference;
    // Splits a combined lineup mode: 5003 becomes slot 3 with mode 5000, while a plain 5000 leaves
    // the slot at 0. This must come before initWithInfo, since the later tests compare the mode
    // with kModeLineup itself.
    if (mode > kModeLineup && mode < 6000) {
        slot = mode - kModeLineup;
        mode = kModeLineup;
    }
    return initWithInfo(list);
}

// Decides between the trainer and the player tables, sort keys, badges and card faces. Tactics
// lies outside the 6000 range and so is tested by itself.
bool PlayerSelectLayer::isTrainerMode() const {
    return (mode >= 6000 && mode <= 6005) || mode == kModeTactics;
}

// The loops over the list take their bound from here, which keeps every index within the
// fixed-size order, canNow and power tables.
int PlayerSelectLayer::cardCount() const {
    return std::min<int>(int(cardList->arrCard.size()), kMaxCards);
}

// Gives null outside the shown range. Callers that use an index from order or from a loop below
// cardCount dereference the result without a test.
MSG_CARDINFO_RESPONSE* PlayerSelectLayer::cardAt(int index) const {
    return index >= 0 && index < cardCount() ? &cardList->arrCard[size_t(index)] : nullptr;
}

// Needs mode, slot, owner and reference card already set, because ranking and filtering read them.
// The steps below depend on each other: ranking, then the scroll view, then the salary totals, and
// last sortList, which uses all three.
bool PlayerSelectLayer::initWithInfo(MSG_CARDINFO_LIST* list) {
    pageCards.reset();
    entered = false;
    guideCard = -1;
    rowY = 165;
    cardList = list;
    if (list->arrCard.size() > size_t(kMaxCards))
        engine::log("PlayerSelectLayer: %zu cards, the first %d are shown", list->arrCard.size(), kMaxCards);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    engine::Menu* menu = addListPanel(this, kTagMenu, 103, kTagBackdrop);
    auto button = [&](const char* image, int tag, const Vec2& at, const char* caption, int size) {
        return MyMenuItem::addToMenu(menu, image, this, MENU_HANDLER(PlayerSelectLayer::doMenu), tag, at, caption, size);
    };
    button("btn_green.png", kTagBack, Vec2(w / 2 - 314, h / 2 - 271), "返回", 0);

    // The filter starts from the saved setting, so a choice other than 0 is already in force when
    // the picker opens.
    filterActive = engine::SettingsStore::getInstance()->getIntegerForKey(kSortModelKey, 0) != 0;
    // Every toggle the chooser shows is one of ours.
    iFlagNum = kFlagCount;
    // The whole table starts as the identity. computeOrder then sorts just the part that the list
    // fills.
    for (int i = 0; i < kMaxCards; ++i) order[i] = i;
    computeOrder();

    makePagedView(this, kPageWidth, 335, GameUtil::getPointByMid(76, 85), kTagScroll);
    const int guide = GameApp::getInstance()->guideStep;
    // In these two tutorial steps the list cannot be dragged, so the card the user is led to stays
    // in view.
    pScrollView->setTouchEnabled(guide != 1 && guide != 3);

    button("sort_btn_show.png", kTagSort, GameUtil::getPointByMid(800, 460), "排序:默认", 30);
    MyMenuItem* turn =
        showTurn == 1 ? button("sort_btn_show.png", kTagTurn, GameUtil::getPointByMid(180, 460), "球员翻转", 30) : nullptr;
    if (mode == kModeLineup) {
        // Must run before sortList, because addCardView compares each card's salary with these
        // totals to colour its label.
        calcSalary();
        std::string text = "请选择";
        // Slots 1 to 5 are named by position; any other slot, 0 included, gets the general bench
        // wording.
        text += slot >= 1 && slot <= 5 ? "主力" + positionName(slot) : std::string("替补");
        if (engine::TextLabel* caption = addLabel(this, text, "Arial-BoldMT", 24, Vec2(w / 2 - 210, h / 2 + 140),
                                                  Rgb(203, 217, 255), kTagSlotCaption)) {
            caption->setAnchorPoint(Vec2(0, 0.5f));
            // With a turn button present, the caption moves to 15 points right of its edge so that
            // the two do not overlap.
            if (turn) caption->setPosition(turn->getPositionX() + turn->getContentSize().width / 2 + 15, turn->getPositionY());
        }
    }
    sortList();

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// ---- What is offered, and in which order ----

bool PlayerSelectLayer::materialSelected(int index) const {
    // Asks the owner afresh on each call, so a rebuild follows its current selection. The chosen
    // entries are compared as indices, so they must refer to the same list the picker was given.
    // Without an owner or a selection, nothing counts as chosen.
    const PlayerExpSelectDelegate* chosen = ownerRef ? ownerRef->getMaterialSelection() : nullptr;
    if (!chosen) return false;
    // The clamp keeps the loop inside arrChosenIndex whatever count the owner reports.
    const int n = std::clamp(chosen->iChosenNum, 0, PlayerExpSelectDelegate::kMaxChosen);
    for (int k = 0; k < n; ++k) {
        if (chosen->arrChosenIndex[k] == index) return true;
    }
    return false;
}

// The two material modes ignore the user's filter, so it cannot hide a card that would serve as
// material. Trainers and players take their quality from different tables and pass a different
// first argument.
bool PlayerSelectLayer::passesFilter(const MSG_CARDINFO_RESPONSE& c) {
    if (!filterActive || mode == kModeEvolveMaterial || mode == kModeTrainerEvolveMaterial) return true;
    if (isTrainerMode())
        return getIsSortPlayer(1, PlayerAttributeUtils::getTrainerQualityByModelId(c.modelId), c.color, c.modelId);
    return getIsSortPlayer(0, PlayerAttributeUtils::getQualityByModleId(c.modelId), c.color, c.modelId);
}

// Holds the rule of each mode. The index is needed just to ask whether the owner already took the
// card as material; an unknown mode offers nothing.
bool PlayerSelectLayer::passesMode(int index, const MSG_CARDINFO_RESPONSE& c) {
    const int model = c.modelId;
    switch (mode) {
    case kModeLevelUp:
        return !isCareerTemplate(model) && c.iDivisionUse == 0 && model != kWildcard && !isTeamWildcardModel(model) &&
               !materialSelected(index);
    // The colour must still be below the maximum for the model's quality, so a card that has
    // reached its last colour is not offered.
    case kModeEvolve:
        return c.iDivisionUse == 0 &&
               c.color < PlayerAttributeUtils::getMaxColorByQuality(PlayerAttributeUtils::getQualityByModleId(model)) &&
               model != kWildcard && !isTeamWildcardModel(model) && !isCareerTemplate(model);
    case kModeEvolveMaterial:
    case kModeTrainerEvolveMaterial: {
        // Without a reference card there is nothing to match, so the list stays empty. Cards in
        // use or locked are refused, since a material must be free.
        if (!refCard || c.bUsed != 0 || c.bLock == 1) return false;
        if (mode == kModeEvolveMaterial && (c.iDivisionUse != 0 || isTeamWildcardModel(model) || isCareerTemplate(model)))
            return false;
        // The cardId test stops the target from being offered as its own material. With a target
        // of colour 3 and id 7, a card of the same model and colour with id 8 passes and id 7 does
        // not.
        const bool sameName = model == refCard->modelId && c.color == refCard->color && c.cardId != refCard->cardId;
        // A wildcard stands in for any model but must still match the target's colour.
        const bool wildcard = model == kWildcard && c.color == refCard->color;
        return sameName || wildcard;
    }
    case kModeSkills:
        return c.iDivisionUse == 0 && c.color != 1 && model != kWildcard && !isTeamWildcardModel(model) &&
               !isCareerTemplate(model);
    case kModeLineup: {
        if (c.iDivisionUse != 0) return false;
        const MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
        // Career cards are barred when the role's iCareerModel is 1. If no role record is loaded,
        // this rule does not apply.
        if (c.bCareerCard != 0 && role && role->iCareerModel == 1) return false;
        if (slot >= 1 && slot <= 5) {
            // A model can have two positions, and each may be given as the slot number or that
            // number plus 5. Slot 2 therefore takes positions 2 and 7. A card used in another slot
            // is still offered, but not the one already in this slot.
            const auto pos = PlayerAttributeUtils::getPositionByModelId(model);
            const bool plays = pos.first == slot || pos.first == slot + 5 || pos.second == slot || pos.second == slot + 5;
            return plays && c.bUsed != slot;
        }
        // For the remaining slots a card must be unused or in places 11 to 14; those in places 1
        // to 10 are left out.
        return c.bUsed == 0 || (c.bUsed >= 11 && c.bUsed <= 14);
    }
    case kModeTrainerLevelUp:
        return model != kWildcard && !materialSelected(index);
    case kModeTrainerChoice:
    case kModeTactics:
        return model != kWildcard && !isSpecialTrainer(model);
    case kModeTacticStudy: {
        const MSG_CARDINFO_RESPONSE* target = ownerRef ? ownerRef->getTargetCard() : nullptr;
        // The target cannot be studied by itself, and a trainer with nothing new to teach it is
        // left out by hasNewTactic.
        return c.bUsed == 0 && !(target && target->cardId == c.cardId) && hasNewTactic(c);
    }
    case kModeTrainerEvolve:
        return c.color < PlayerAttributeUtils::getMaxColorByQuality(PlayerAttributeUtils::getTrainerQualityByModelId(model)) &&
               model != kWildcard;
    case kModeTrainerStrengthen:
        // Trainers have a fixed strengthening limit of 10, whereas players read theirs from the
        // model table.
        return model != kWildcard && !isSpecialTrainer(model) && c.iStrengthenNum != 10;
    case kModeStrengthen:
        // The wildcard tests come first, so strengthenMax never looks up the table entry of a
        // wildcard model.
        return c.iDivisionUse == 0 && model != kWildcard && !isTeamWildcardModel(model) &&
               c.iStrengthenNum != strengthenMax(model) && !isCareerTemplate(model);
    default:
        return false;
    }
}

// The mode rule is tested before the user's filter, and an index outside the shown range is simply
// not offered.
bool PlayerSelectLayer::isOffered(int index) {
    const MSG_CARDINFO_RESPONSE* c = cardAt(index);
    return c && passesMode(index, *c) && passesFilter(*c);
}

// One tactic the target lacks is enough. If the card has tactics 4 and 9 and the target has 4, the
// 9 makes this true; if the card has just 4, or none, it is false. Without a target the answer is
// false too.
bool PlayerSelectLayer::hasNewTactic(const MSG_CARDINFO_RESPONSE& c) const {
    const MSG_CARDINFO_RESPONSE* target = ownerRef ? ownerRef->getTargetCard() : nullptr;
    if (!target) return false;
    const TrainerSkillInfo mine = PlayerAttributeUtils::getTrainerSkillInfo(c.modelId, &c);
    const TrainerSkillInfo theirs = PlayerAttributeUtils::getTrainerSkillInfo(target->modelId, target);
    const int cap = int(sizeof mine.arrTactics / sizeof mine.arrTactics[0]);
    // Both counts are held to the array size, so neither loop can read past arrTactics.
    const int n = std::clamp(mine.iNum, 0, cap), m = std::clamp(theirs.iNum, 0, cap);
    for (int a = 0; a < n; ++a) {
        bool known = false;
        for (int b = 0; b < m && !known; ++b) known = mine.arrTactics[a].id == theirs.arrTactics[b].id;
        if (!known) return true;
    }
    return false;
}

// The owner's target is the card only while the owner counts its
// materials; afterwards the owner holds neither target nor material.
bool PlayerSelectLayer::canEvolveNow(const MSG_CARDINFO_RESPONSE& c) {
    const PlayerAttributeUtils::EtNeed need = PlayerAttributeUtils::getEtNeedByColor(c.color);
    // The tool requirement applies to players alone; a trainer goes straight to the test for a
    // same-name card.
    if (mode == kModeEvolve && need.arr[0] != 0) {
        // Each value of arr[0] selects a block of five ids, and the position selects within it.
        // With arr[0] at 2 and position 3 the id is 10000 + 5 + 3 = 10008.
        const int toolId = 10000 + (need.arr[0] - 1) * 5 + PlayerAttributeUtils::getPosByModelId(c.modelId);
        const MSG_TOOLINFO_RESPONSE* tool = ownerRef ? ownerRef->getToolById(toolId) : nullptr;
        if (!tool || tool->toolNum < need.arr[1]) return false;
    }
    // A zero here means that no same-name card is needed, so the tool test above has already
    // settled the answer.
    if (need.arr[2] == 0) return true;
    if (!ownerRef) return false;
    ownerRef->setSameNameTarget(&c);
    const bool found = ownerRef->getSameNameCard(true) > 0;
    ownerRef->setSameNameTarget(nullptr);
    return found;
}

// Fills power and canNow first, because the sort keys read them and hintFor later reads canNow
// too. It runs at setup and not in sortList, so changing the filter keeps the ranking made when
// the picker was opened.
void PlayerSelectLayer::computeOrder() {
    const int n = cardCount();
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        if (!isTrainerMode()) {
            const PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(c.modelId, c.color, c.iLevel, c.iStrengthenNum);
            power[i] = a.iAttack + a.iDefence + a.iAssist;
        }
        if (mode == kModeEvolve || mode == kModeTrainerEvolve) canNow[i] = canEvolveNow(c) ? 1 : 0;
    }
    // Ascending by how early a card is shown; equal cards keep list order, so
    // the pages, walking from the back, show the later of two equal cards first.
    auto key = [this](int i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        std::vector<long long> k;
        // Keys compare field by field from the left, so an earlier field outweighs all later ones:
        // a card in group 2 with colour 1 beats one in group 1 with colour 5. In the evolve modes,
        // being able to evolve now comes before everything else.
        if (isTrainerMode()) {
            k = {mode == kModeTrainerEvolve ? canNow[i] : 0, trainerGroup(c), c.color,
                 PlayerAttributeUtils::getTrainerQualityByModelId(c.modelId), c.iLevel, c.modelId == kWildcard ? 1 : 0,
                 c.modelId};
        } else {
            k = {mode == kModeEvolve ? canNow[i] : 0, lineupGroup(c), c.bCareerCard != 0 ? 1 : 0, c.color, power[i],
                 c.modelId};
        }
        return k;
    };
    // Each key is built once and looked up by list index, so the comparisons do not repeat the
    // table lookups.
    std::vector<std::vector<long long>> sortKeys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sortKeys[size_t(i)] = key(i);
    std::stable_sort(order, order + n, [&](int a, int b) { return sortKeys[size_t(a)] < sortKeys[size_t(b)]; });
}

// Walks the ranking from its end, so the largest key comes first. The result is made anew on each
// call; a position in it decides the page, while the value stored there is the list index.
std::vector<int> PlayerSelectLayer::offeredIndices() {
    std::vector<int> shown;
    const int n = cardCount();
    for (int p = n - 1; p >= 0; --p) {
        if (isOffered(order[p])) shown.push_back(order[p]);
    }
    if (mode == kModeLineup && slot >= 1 && slot <= 5) {
        // The sort puts places 6 to 14 in one group, but here 6 to 10 must come before 11 to 14.
        // Both partitions are stable, so the second keeps the starters in front: cards with bUsed
        // 3, 12, 7, 0 end as 3, 7, 12, 0.
        std::stable_partition(shown.begin(), shown.end(), [this](int i) { return lineupGroup(*cardAt(i)) == 2; });
        std::stable_partition(shown.begin(), shown.end(), [this](int i) {
            const int used = cardAt(i)->bUsed;
            return used >= 1 && used <= 10;
        });
    }
    return shown;
}

// ---- Hints ----

bool PlayerSelectLayer::hasStrengthenMaterial(const MSG_CARDINFO_RESPONSE& c, int index) const {
    // Searches the whole shown list, not just the offered cards, because a material need not pass
    // this mode's rules. The card itself is skipped by index and by cardId.
    const int n = cardCount();
    for (int j = 0; j < n; ++j) {
        const MSG_CARDINFO_RESPONSE& m = *cardAt(j);
        if (j == index || m.cardId == c.cardId) continue;
        // Either kind of material needs a colour above 4. A model above 9999 serves any card,
        // while a copy of the same model must also be unused.
        if ((m.modelId > 9999 && m.color > 4) || (m.modelId == c.modelId && m.color > 4 && m.bUsed == 0)) return true;
    }
    return false;
}

// The skill cap: 7, or 19 for a skill of base quality 4, one more for each
// slot the strengthening has opened.
bool PlayerSelectLayer::canRaiseSkill(const MSG_CARDINFO_RESPONSE& c) {
    int levels = 0;
    const int skills = std::clamp<int>(c.iSkNum, 0, MSG_CARDINFO_RESPONSE::kSkillSlots);
    for (int i = 0; i < skills; ++i) levels += c.sk[i];
    // The total over all skills has its own limit. Once it is reached, no single skill can rise,
    // whatever its own cap allows.
    if (levels >= PlayerAttributeUtils::getSkillPotentialityByQuality(&c)) return false;
    const MSG_TOOLINFO_LIST* skillCards = GameApp::getInstance()->skillList.get();
    if (!skillCards) return false;
    // With no owner given, a default one on the stack answers getSkBtnShowType, so the loop below
    // needs no null test.
    PlayerSelectOwner fallback;
    PlayerSelectOwner* owner = ownerRef ? ownerRef : &fallback;
    for (int i = 0; i < skills; ++i) {
        const SkillDes des = PlayerAttributeUtils::getSkNameBySkillId(c.skId[i], c.sk[i]);
        // A skill at its own cap is passed over, not treated as a failure, since another skill may
        // still be able to rise.
        if (c.sk[i] >= PlayerAttributeUtils::getSkillLevelCap(des.iQuailtyBase, i, c.iStrengthenNum)) continue;
        // Show type 1 looks for the item of the next level, any other type for that of the current
        // level. Owning one such item for any one skill is enough.
        const int need = owner->getSkBtnShowType(des, c.sk[i]) == 1
                             ? PlayerAttributeUtils::getUseIdBySkillId(c.skId[i], c.sk[i] + 1)
                             : PlayerAttributeUtils::getUseIdBySkillId(c.skId[i], c.sk[i]);
        for (const MSG_TOOLINFO_RESPONSE& t : skillCards->arrTool) {
            if (int(t.toolId) == need && t.toolNum != 0) return true;
        }
    }
    return false;
}

// Null means no label. In level-up mode the text marks a card that can go no further, while in the
// other modes it marks one that can be developed now.
const char* PlayerSelectLayer::hintFor(int index, const MSG_CARDINFO_RESPONSE& c) {
    switch (mode) {
    case kModeLevelUp:
        return c.iLevel == PlayerAttributeUtils::getMaxLevel(c.color, c.iStrengthenNum) ? "已升至满级" : nullptr;
    case kModeEvolve:
    case kModeTrainerEvolve:
        return canNow[index] ? "可进化" : nullptr;
    case kModeSkills:
        return canRaiseSkill(c) ? "可升级" : nullptr;
    case kModeStrengthen:
        return hasStrengthenMaterial(c, index) && c.iStrengthenNum < strengthenMax(c.modelId) ? "可强化" : nullptr;
    case kModeTrainerStrengthen:
        return hasStrengthenMaterial(c, index) && c.iStrengthenNum < 10 ? "可强化" : nullptr;
    default:
        return nullptr;
    }
}

// ---- Pages ----

void PlayerSelectLayer::calcSalary() {
    // The card now in the slot is left out, because the new choice replaces it. If slots 1, 2 and
    // 3 cost 10, 20 and 30 and slot 3 is being filled, the sum is 30, and an unused candidate
    // costing 25 would bring it to 55.
    salaryUsed = 0;
    const int n = cardCount();
    for (int i = 0; i < n; ++i) {
        const MSG_CARDINFO_RESPONSE& c = *cardAt(i);
        if (c.bUsed != 0 && c.bUsed != slot) salaryUsed += PlayerAttributeUtils::getSalaryByColor(c.color);
    }
    salaryCap = PlayerAttributeUtils::getSalaryCapByLevel(GameApp::getInstance()->getLv());
}

// Clears all that may hang on one index. The tag bases lie at least 10000 apart and indices stay
// below 1000, so the ranges cannot collide.
void PlayerSelectLayer::removeCard(int index) {
    engine::Node* content = pScrollView->getContainer();
    for (int base : {kTagCard, kTagCardBack, kTagHint, kTagArrow}) content->removeChildByTag(base + index);
}

// Finer than lineupGroup for players: places 6 to 10 and 11 to 14 share a sort group but get
// different badges.
void PlayerSelectLayer::addLineupBadge(PlayerCardItem* view, const MSG_CARDINFO_RESPONSE& c) {
    const char* badge = nullptr;
    if (isTrainerMode()) {
        badge = c.bUsed == 1 ? "mainforce_tag.png" : c.bUsed >= 2 ? "other_tag.png" : nullptr;
    } else if (c.bUsed >= 1 && c.bUsed <= 5) {
        badge = "mainforce_tag.png";
    } else if (c.bUsed >= 6 && c.bUsed <= 10) {
        badge = "bench_tag.png";
    } else if (c.bUsed >= 11 && c.bUsed <= 14) {
        badge = "street_tag.png";
    }
    if (!badge) return;
    const engine::Size s = view->getContentSize();
    if (engine::Sprite* tag = addSprite(view, badge, Vec2(s.width / 2 - 169, s.height / 2 + 68))) {
        tag->setAnchorPoint(Vec2(0, 0.5f));
        // Undoes the card's scale so the badge keeps its own size: a view at 0.8 gives the badge
        // 1.25. A scale of 0 is left out to avoid dividing by it.
        if (view->getScale() != 0) tag->setScale(1 / view->getScale());
    }
}

// k is the position among the offered cards and fixes the place on the page; index is the list
// index and fixes the tags. Mixing them up would make a tap report the wrong card.
void PlayerSelectLayer::addCardView(int index, int k) {
    engine::Node* content = pScrollView->getContainer();
    const MSG_CARDINFO_RESPONSE& c = *cardAt(index);
    const Vec2 at(PickerPage::placeX(k, kPageWidth), float(rowY));
    if (mode == kModeLineup) {
        if (engine::Sprite* frame = addSprite(content, "renwukuang_3.png", at)) {
            // The salary frame uses the hint's tag range, which is free because lineup mode has no
            // hint text. removeCard thus clears it along with the card.
            frame->setTag(kTagHint + index);
            const int salary = PlayerAttributeUtils::getSalaryByColor(c.color);
            // Red means that choosing this card would exceed the cap; landing exactly on it stays
            // white. This is a warning and does not stop the choice.
            if (engine::TextLabel* cap = addLabel(frame, "工资", "Helvetica", 20, Vec2(12, 20),
                                                  salaryUsed + salary > salaryCap ? Rgb(255, 0, 0) : Rgb::WHITE))
                cap->setAnchorPoint(Vec2(0, 0.5f));
            if (engine::TextLabel* v = addLabel(frame, fmt("%d万", salary), "Arial-BoldMT", 22, Vec2(160, 20), kHintYellow))
                v->setAnchorPoint(Vec2(1, 0.5f));
        }
        PlayerCardItem* view = PlayerCardItem::createWithInfo(&c, PlayerCardItem::PLAYERITEM_MODEL_SELECTMAIN);
        if (!view) return;
        view->compareCard = refCard;
        view->setPosition(at + Vec2(0, 20));
        content->addChild(view, 1, kTagCard + index);
        addLineupBadge(view, c);
        if (PlayerAttributeUtils::getAbilityCompare(refCard, &c) > 0 && GameApp::getInstance()->guideStep > 6) {
            if (engine::Sprite* arrow = addSprite(content, "line_arr_up.png", view->getPosition() + Vec2(0, 105))) {
                arrow->setTag(kTagArrow + index);
                arrow->setZOrder(1);
                arrow->runAction(engine::Forever::create(engine::Sequence::create(
                    engine::MoveBy::create(0.2f, Vec2(0, 8)), engine::MoveBy::create(0.2f, Vec2(0, -8)))));
            }
        }
        return;
    }
    PlayerCardItem* view = PlayerCardItem::createWithInfo(
        &c, isTrainerMode() ? PlayerCardItem::PLAYERITEM_MODEL_TRAINERBIG : PlayerCardItem::PLAYERITEM_MODEL_CARDBIG);
    if (!view) return;
    view->setPosition(at);
    content->addChild(view, 1, kTagCard + index);
    addLineupBadge(view, c);
    if (const char* hint = hintFor(index, c))
        addLabel(content, hint, "Arial-BoldMT", 22, at + Vec2(0, 145), kHintYellow, kTagHint + index);
}

void PlayerSelectLayer::buildPage() {
    if (!pScrollView) return;
    const int page = shownPage();
    // Repeated calls for the same page end here. A caller that wants a real rebuild has to set
    // builtPage to -1 first, as sortList does.
    if (page == builtPage) return;
    builtPage = page;
    engine::Node* content = pScrollView->getContainer();
    pageCards.leavePage(content);
    // In these four modes no card is handed to pageCards, and neither hint nor arrow is made, so
    // dropping a card means removing just its view.
    const bool keepsPage = !(mode == kModeTrainerLevelUp || mode == kModeTrainerChoice || mode == kModeTacticStudy ||
                             mode == kModeTactics);
    const std::vector<int> shown = offeredIndices();
    int k = 0;
    bool dropped = false;
    for (int index : shown) {
        // Views outside the range kept around the page are removed, so a long list never has all
        // its cards built at once.
        if (!PickerPage::keeps(k, page)) {
            if (content->getChildByTag(kTagCard + index)) {
                if (keepsPage) removeCard(index);
                else content->removeChildByTag(kTagCard + index);
                dropped = true;
            }
        } else {
            // Removes a back face left from an earlier turn before the card's view is kept or made
            // anew.
            content->removeChildByTag(kTagCardBack + index);
            if (!content->getChildByTag(kTagCard + index)) addCardView(index, k);
            if (PickerPage::onPage(k, page) && keepsPage) pageCards.take(content, kTagCard + index, kTagArrow + index);
        }
        ++k;
    }
    // Runs after the views are gone, since a texture still held by a view would not count as
    // unused.
    if (dropped) engine::TextureCache::getInstance()->purgeUnused();
    // k has now counted every offered card, not just the built ones, so the content gets its full
    // width: three pages make 2400.
    iPageNum = pagesFor(k, kCardsPerPage);
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), 335));
    // buildPage runs again for each new page, so the tag test keeps the caption from being added
    // twice.
    if (mode == kModeTacticStudy && !getChildByTag(kTagStudyCaption)) {
        if (engine::TextLabel* l = addLabel(this, "被选中的教练将作为学习材料被消耗", "Arial-BoldMT", 22,
                                            GameUtil::getPointByMid(100, 460), kHintYellow, kTagStudyCaption))
            l->setAnchorPoint(Vec2(0, 0.5f));
    }
}

// Rebuilds from nothing, and the order matters. The views go first, and pageCards is reset because
// it refers to them. builtPage is cleared so that buildPage does not return early, the list is
// rewound before buildPage asks for the shown page, and the page count comes last because
// buildPage sets it.
void PlayerSelectLayer::sortList() {
    pScrollView->getContainer()->removeAllChildren();
    pageCards.reset();
    builtPage = -1;
    rewindList();
    buildPage();
    showPageCount(this);
}

// ---- Sort and filter ----

void PlayerSelectLayer::doChoseSortArr() {
    // Only the filter changes here; the cards that pass keep their relative ranking.
    filterActive = takeFilter(this, kTagMenu, kTagSort);
    sortList();
}

void PlayerSelectLayer::doChoseSort(int index) {
    if (takeStage(index, this, kTagMenu, kTagSort)) sortList();
}

// ---- Touches, choosing, buttons ----

void PlayerSelectLayer::onEnter() {
    Layer::onEnter();
    // The slide belongs to the first entry alone. A later onEnter of the same layer refreshes the
    // tutorial arrow without moving the panel again.
    if (!entered) {
        entered = true;
        PanelSlide::slideIn(this);
    }
    showHelp();
}

void PlayerSelectLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

void PlayerSelectLayer::doTouchSprite(engine::Node* cell) {
    if (closing || cell == nullptr) return;
    // The view's tag gives back the list index: tag 10007 is card 7.
    const int index = cell->getTag() - kTagCard;
    const int guide = GameApp::getInstance()->guideStep;
    // Steps 1 and 5 accept just the first offered card, the one the fixed arrow points to. Step 3
    // accepts just guideCard, and while that is still -1 every tap is ignored.
    if (guide == 1 || guide == 5) {
        const std::vector<int> shown = offeredIndices();
        if (shown.empty() || shown.front() != index) return;
    } else if (guide == 3 && index != guideCard) {
        return;
    }
    setTouchEnabled(false);
    close(0, true, index);
}

// The owner slides back behind a blocker, then the picker goes. The delegate
// hears of the choice first, while the list is as the user saw it.
void PlayerSelectLayer::close(float wait, bool chose, int index) {
    // Makes closing a one-time event, so the delegate cannot be told twice and a second slide
    // cannot start.
    if (closing) return;
    closing = true;
    if (chose && selectDelegate) selectDelegate->doChosePlay(index);
    // The callback holds its own reference, so the layer stays alive until the slide has ended and
    // it removes itself.
    engine::Retained<PlayerSelectLayer> self(this);
    PanelSlide::slideBack(this, [self] { self->removeFromParent(); }, wait);
}

void PlayerSelectLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Buttons wait until cards have stopped turning and the built page matches the current one.
    // During tutorial steps 1, 3 and 5 they do nothing at all, which leaves picking the indicated
    // card as the way on.
    if (!item || pageCards.isTurning() || closing || builtPage != iCurPage) return;
    const int guide = GameApp::getInstance()->guideStep;
    if (guide == 1 || guide == 3 || guide == 5) return;
    switch (item->getTag()) {
    case kTagBack:
        setTouchEnabled(false);
        // Going back passes chose as false, so the picker closes without calling the delegate.
        close(0.1f, false, -1);
        break;
    case kTagSort:
        openSortChooser(this, filterActive ? 1 : 0, isTrainerMode() ? 2 : 3);
        break;
    case kTagTurn:
        doTurnCard(0.2f);
        break;
    default:
        break;
    }
}

// ---- Turning ----

// A back made for the first time shows its card against the reference card.
void PlayerSelectLayer::doTurnCard(float t) {
    pageCards.turn(pScrollView->getContainer(), t, [this](PlayerCardItem* face) { face->compareCard = refCard; });
}

// ---- Tutorial ----

void PlayerSelectLayer::showHelp() {
    const int guide = GameApp::getInstance()->guideStep;
    if (guide > 6) return;
    // Clears the arrow of an earlier call, since this runs on every entry and arrows would
    // otherwise pile up.
    removeChildByTag(kTagHelp);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto bobbing = [](engine::Node* n) {
        // The moves of 5, -10 and 5 add up to 0, so the arrow does not drift as the sequence
        // repeats.
        n->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, 5)),
                                                                      engine::MoveBy::create(0.1f, Vec2(0, -10)),
                                                                      engine::MoveBy::create(0.1f, Vec2(0, 5)))));
    };
    if (guide == 1 || guide == 5) {
        if (engine::Sprite* arrow = addSprite(this, "help_dir.png", Vec2(win.width / 2 - 300, win.height / 2))) {
            arrow->setTag(kTagHelp);
            arrow->setZOrder(5);
            bobbing(arrow);
        }
    } else if (guide == 3) {
        engine::Node* content = pScrollView->getContainer();
        // Looks for an unused card of colour 2 whose view is already built. The loop does not stop
        // at a match, so the last one in display order becomes guideCard.
        for (int index : offeredIndices()) {
            const MSG_CARDINFO_RESPONSE& c = *cardAt(index);
            engine::Node* view = content->getChildByTag(kTagCard + index);
            if (!view || c.color != 2 || c.bUsed != 0) continue;
            guideCard = index;
        }
        if (guideCard < 0) return;
        engine::Node* view = content->getChildByTag(kTagCard + guideCard);
        // An x of 800 or more lies past the first page. Pages count from 0, so the list jumps to
        // page 1 without animation, and the page number is set by hand to match.
        if (view->getPositionX() >= kPageWidth) {
            pScrollView->setContentOffset(Vec2(-kPageWidth, 0), false);
            iCurPage = 1;
            updatePageCount(this);
        }
        // Has to follow the jump above, because scrolling changes the card's place on screen. The
        // arrow is a child of this layer, so the point is converted through world space.
        const Vec2 at = convertToNodeSpace(view->convertToWorldSpaceAR(Vec2())) + Vec2(0, 80);
        if (engine::Sprite* arrow = addSprite(this, "help_dir.png", at)) {
            arrow->setTag(kTagHelp);
            arrow->setZOrder(5);
            bobbing(arrow);
        }
    }
}
