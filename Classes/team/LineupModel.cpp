/*
 * Turns edits of the two line-ups into changes to bUsed on the cached cards and to the temp maps,
 * which have to agree, and judges saving and leaving by comparing those maps with the saved ones.
 * Positions are loaded by updateListToTemp, edited through resetLineup or doChoseCard, which both
 * go through place, then checked by saveLineup or close and packed by saveFrame. A further
 * updateListToTemp makes the edits the new saved state, while updateTempTolist drops them. The
 * maps hold indexes into the cached list, so they have to be rebuilt whenever its cards are
 * replaced or reordered.
 */
#include "team/LineupModel.h"

#include <algorithm>
#include <tuple>

#include "app/GameApp.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TextFormat.h"

namespace {

// Texts of a refused save by result; 7 and up are shown inside "数据验证错误%s".
const char* const kResultTexts[] = {
    "",
    "验证失败:阵容有空位",
    "验证失败:工资总和超过工资帽",
    "验证失败:阵容位置不匹配",
    "验证失败:有相同球员",
    "数据验证错误5",
    "捐献给球会副本的球员不能设置上场。",
    "5v5中有3v3阵容中的球员",
    "5v5主力阵容中缺少球员",
    "3v3阵容有空位",
    "3v3主力阵容中缺少球员",
    "3v3有重名球员",
    "3v3有已上传球会副本的球员",
    "3v3中有5v5阵容中的球员",
    "3v3阵容中有不是自己球员",
    "集训百搭卡不能在阵容中",
    "生涯球员在生涯模式中不能放入5V5阵型",
    "生涯球员在生涯模式中不能放入3V3阵型",
    "5V5阵容球员有在生涯模式中",
    "3V3阵容球员有在生涯模式中",
    "特训中球员不能放入5V5阵容",
    "特训中球员不能放入3V3阵容",
};
// Index of the last entry of kResultTexts; it has to move with the table, since resultText uses it
// as the bound of its lookup.
constexpr int kLastResult = 21;
constexpr int kLastPlainResult = 6;

// Covers starters and bench alike, 1-10; position 0, a card in no line-up, fails both this test
// and the camp one.
bool isMainPosition(int p) { return p >= 1 && p <= LineupModel::kBenchLast; }
bool isCampPosition(int p) { return p >= LineupModel::kCampFirst && p <= LineupModel::kCampSubstitute; }

// The slots of a picker mode.
std::pair<int, int> modeSlots(int mode) {
    switch (mode) {
    case LineupModel::kModeCamp: return {LineupModel::kCampFirst, LineupModel::kCampLast};
    case LineupModel::kModeCampSubstitute: return {LineupModel::kCampSubstitute, LineupModel::kCampSubstitute};
    default: return {LineupModel::kBenchFirst, LineupModel::kBenchLast};
    }
}

}  // namespace

MSG_CARDINFO_LIST* LineupModel::cardList() { return GameApp::getInstance()->allCardList.get(); }

MSG_CARDINFO_RESPONSE* LineupModel::cardAt(int index) const {
    MSG_CARDINFO_LIST* list = cardList();
    return list ? list->getCard(index) : nullptr;
}

// Leaves saved and temp equal, so both change checks answer false right after it. If two cards
// carry the same position, the later index takes the slot in the maps. The flag is set even
// without a list, leaving four empty but valid maps.
void LineupModel::rebuildDictionaries() {
    mainSaved.clear();
    mainTemp.clear();
    streetSaved.clear();
    streetTemp.clear();
    m_dictionaries = true;
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) return;
    for (size_t i = 0; i < list->arrCard.size(); ++i) {
        const int p = list->arrCard[i].bUsed;
        if (isMainPosition(p)) {
            mainSaved[p] = int(i);
            mainTemp[p] = int(i);
        } else if (isCampPosition(p)) {
            streetSaved[p] = int(i);
            streetTemp[p] = int(i);
        }
    }
}

void LineupModel::updateListToTemp() {
    MSG_CARDINFO_LIST* list = cardList();
    if (list) {
        // Cards past the size of savedPositions get no snapshot, so updateTempTolist leaves their
        // positions as they are.
        for (size_t i = 0; i < list->arrCard.size() && i < savedPositions.size(); ++i) {
            savedPositions[i] = list->arrCard[i].bUsed;
        }
    }
    rebuildDictionaries();
    GameApp* app = GameApp::getInstance();
    // The career player also has a record outside the list; his card's position is copied there so
    // the two agree.
    if (list && app->careerPlayerInfo) {
        if (const MSG_CARDINFO_RESPONSE* career = list->getCareerCard()) app->careerPlayerInfo->bUsed = career->bUsed;
    }
}

void LineupModel::updateTempTolist() {
    MSG_CARDINFO_LIST* list = cardList();
    if (!list) return;
    for (size_t i = 0; i < list->arrCard.size() && i < savedPositions.size(); ++i) {
        list->arrCard[i].bUsed = uint8_t(savedPositions[i]);
    }
    // Has to follow the loop above, because the maps are read back from the restored bUsed values.
    rebuildDictionaries();
}

void LineupModel::releaseDictionaries() {
    mainSaved.clear();
    mainTemp.clear();
    streetSaved.clear();
    streetTemp.clear();
    // With the flag down, both change checks answer false and calcSalary leaves its figures alone.
    m_dictionaries = false;
}

namespace {

// Keys first..first + saved count - 1 compared; a key held by one side only
// is a change (an absent key is not card 0, which is a real card).
bool differ(const LineupModel::Slots& saved, const LineupModel::Slots& temp, int first) {
    if (saved.size() != temp.size()) return true;
    for (int k = first; k < first + int(saved.size()); ++k) {
        auto a = saved.find(k), b = temp.find(k);
        if ((a == saved.end()) != (b == temp.end())) return true;
        if (a != saved.end() && a->second != b->second) return true;
    }
    return false;
}

}  // namespace

bool LineupModel::checkChanged() const { return m_dictionaries && differ(mainSaved, mainTemp, 1); }

bool LineupModel::checkStreetChanged() const { return m_dictionaries && differ(streetSaved, streetTemp, kCampFirst); }

// Empties one slot in the card, the map and the view together; an empty slot is left alone and the
// view is not called.
void LineupModel::takeOut(int position) {
    Slots& slots = isCampPosition(position) ? streetTemp : mainTemp;
    auto it = slots.find(position);
    if (it == slots.end()) return;
    if (MSG_CARDINFO_RESPONSE* card = cardAt(it->second)) card->bUsed = 0;
    slots.erase(it);
    if (views) views->removeSlot(position);
}

void LineupModel::resetLineup(int position, int index) { place(position, index, false); }

// Moves one card and keeps bUsed, map and view in step. A starter slot can swap: if card A on
// bench slot 7 goes to slot 2 held by B, slots 7 and 2 are emptied, B is placed at 7 by the nested
// call, then A is written at 2. Camp and bench slots do not swap; their former holder is left with
// position 0. An unknown card or position changes nothing.
void LineupModel::place(int position, int index, bool keepSlot) {
    MSG_CARDINFO_RESPONSE* card = cardAt(index);
    if (!card) return;
    const int old = card->bUsed;
    int p = position;
    if (p >= 1 && p <= kStarters) {
        if (views) views->removeSlot(p);
        if (p != old) {
            if (old >= 1 && old <= kSlots) {
                if (views) views->removeSlot(old);
                (isCampPosition(old) ? streetTemp : mainTemp).erase(old);
            }
            auto held = mainTemp.find(p);
            if (held != mainTemp.end()) {
                const int displaced = held->second;
                mainTemp.erase(held);
                MSG_CARDINFO_RESPONSE* other = cardAt(displaced);
                // Zeroed before the swap is decided, so a starter who cannot play at the old slot,
                // or whose replacement came from outside, ends up in no line-up. It also stops the
                // nested call from swapping again, as that needs an old position.
                if (other) other->bUsed = 0;
                if (other && old >= 1 && old <= kSlots) {
                    const auto [primary, secondary] = PlayerAttributeUtils::getPositionByModelId(other->modelId);
                    // A displaced starter swaps in only where he can play; a
                    // bench or camp slot takes him as it is.
                    if (old == primary || old == secondary || old > kStarters) place(old, displaced, true);
                }
            }
        }
    } else if (isCampPosition(p)) {
        if (views) views->removeSlot(p);
        if (p != old && old != 0) {
            if (views) views->removeSlot(old);
            // The old key goes from whichever line-up holds it, so no key
            // outlives its card.
            (isCampPosition(old) ? streetTemp : mainTemp).erase(old);
        }
        auto held = streetTemp.find(p);
        // Placing a card on the slot it already holds must not count as displacing it; the map
        // entry of another holder is overwritten at the end.
        if (held != streetTemp.end() && held->second != index) {
            if (MSG_CARDINFO_RESPONSE* other = cardAt(held->second)) other->bUsed = 0;
        }
    } else if (p >= kBenchFirst && p <= kBenchLast) {
        // While fewer than five cards have been counted, the requested bench position gives way to
        // the next one in the fill: with benchPlaced at 2 the card goes to 8. A swapped-out
        // starter passes keepSlot, so he takes exactly the slot that was vacated and is not
        // counted.
        if (!keepSlot && benchPlaced < kBenchLast - kBenchFirst + 1) {
            p = kBenchFirst + benchPlaced;
            ++benchPlaced;
        }
        if (views) views->removeSlot(p);
        if (old != 0 && old != p) {
            if (views) views->removeSlot(old);
            (isCampPosition(old) ? streetTemp : mainTemp).erase(old);
        }
        auto held = mainTemp.find(p);
        if (held != mainTemp.end() && held->second != index) {
            if (MSG_CARDINFO_RESPONSE* other = cardAt(held->second)) other->bUsed = 0;
        }
    } else {
        return;
    }
    card->bUsed = uint8_t(p);
    (p <= kBenchLast ? mainTemp : streetTemp)[p] = index;
    if (views) views->showSlot(p, index);
}

// Compares the cards held with those chosen, ignoring order. With cards 4 and 9 in the slots, a
// choice of 9, 4 is no change; 4, 9, 12 passes the loop but differs in count, 2 against 3.
bool LineupModel::isBenchChanged(int mode, const std::vector<int>& chosen) const {
    const auto [first, last] = modeSlots(mode);
    const Slots& slots = mode == kModeBench ? mainTemp : streetTemp;
    int held = 0;
    for (int p = first; p <= last; ++p) {
        auto it = slots.find(p);
        if (it == slots.end()) continue;
        ++held;
        if (std::find(chosen.begin(), chosen.end(), it->second) == chosen.end()) return true;
    }
    return held != int(chosen.size());
}

void LineupModel::doChoseCard(int mode, const std::vector<int>& chosen) {
    if (isBenchChanged(mode, chosen)) {
        const auto [first, last] = modeSlots(mode);
        // Every slot of the mode is emptied before any is filled, so a card chosen again starts
        // from position 0 and cannot be pushed out by one placed before it.
        for (int p = first; p <= last; ++p) takeOut(p);
        // Restarts the fill at slot 6; without this the new cards would continue from the previous
        // choice's count.
        if (mode == kModeBench) benchPlaced = 0;
        const int room = last - first + 1;
        for (int k = 0; k < int(chosen.size()) && k < room; ++k) place(first + k, chosen[size_t(k)], mode != kModeBench);
    }
    calcSalary(mode == kModeBench ? kMainPage : kCampPage);
}

// A position of 0 means the career record is rated with the position it already has; a missing
// career record counts as 0.
int LineupModel::powerOf(const MSG_CARDINFO_RESPONSE& card, int position) const {
    GameApp* app = GameApp::getInstance();
    if (!isCareerCardModel(card.modelId)) return PlayerAttributeUtils::getPower(&card, 1);
    if (!app->careerPlayerInfo) return 0;
    // The career player counts with his own record, standing at the card's slot.
    const uint8_t stored = app->careerPlayerInfo->bUsed;
    if (position > 0) app->careerPlayerInfo->bUsed = uint8_t(position);
    const int value = PlayerAttributeUtils::getCareerPower(app->careerPlayerInfo.get(), 1);
    // The record is shared through GameApp, so the borrowed position is undone before returning.
    app->careerPlayerInfo->bUsed = stored;
    return value;
}

// Bench cards count in full here, unlike in the power figure. A map entry whose card is not found
// adds nothing.
std::pair<int, int> LineupModel::mainSalary() const {
    int total = 0;
    for (const auto& [p, index] : mainTemp) {
        if (const MSG_CARDINFO_RESPONSE* card = cardAt(index)) total += PlayerAttributeUtils::getSalaryByColor(card->color);
    }
    return {total, PlayerAttributeUtils::getSalaryCapByLevel(GameApp::getInstance()->getLv())};
}

void LineupModel::calcSalary(int page) {
    if (!cardList() || !m_dictionaries) return;
    int starters = 0, others = 0;
    if (page == kMainPage) {
        for (const auto& [p, index] : mainTemp) {
            const MSG_CARDINFO_RESPONSE* card = cardAt(index);
            if (!card) continue;
            (p <= kStarters ? starters : others) += powerOf(*card, p);
        }
        // The bench is halved as a sum, not card by card, and the division drops the remainder:
        // starters 400 and bench 55 give 427 before the trainer bonus.
        power = starters + others / 2 + PlayerAttributeUtils::getAddAbByTrainer();
        std::tie(salary, salaryCap) = mainSalary();
        return;
    }
    for (const auto& [p, index] : streetTemp) {
        const MSG_CARDINFO_RESPONSE* card = cardAt(index);
        if (!card) continue;
        (p <= kCampLast ? starters : others) += powerOf(*card, 0);
    }
    power = starters + others / 2;
    // The camp page has no salary. The save and leave checks call mainSalary instead of reading
    // these fields, so these zeros cannot hide an overrun.
    salary = 0;
    salaryCap = 0;
}

// Slots count as filled when the keys run unbroken from the first. Keys 1-5 and 7 are six entries,
// so 1-6 are looked up and the missing 6 is a gap. Keys 1-4 alone, or an empty map, show no gap,
// which is why callers also test the size.
bool LineupModel::hasGap(const Slots& slots, int first) {
    for (int k = first; k < first + int(slots.size()); ++k) {
        if (!slots.count(k)) return true;
    }
    return false;
}

// Walks as many keys as there are entries, which reaches the whole line-up because callers rule
// out gaps first. Two different models can still be the same player, hence the second comparison.
bool LineupModel::hasSamePlayer(const Slots& slots, int first) const {
    std::vector<int> models;
    for (int k = first; k < first + int(slots.size()); ++k) {
        auto it = slots.find(k);
        const MSG_CARDINFO_RESPONSE* card = it == slots.end() ? nullptr : cardAt(it->second);
        if (card) models.push_back(card->modelId);
    }
    for (size_t a = 0; a < models.size(); ++a) {
        for (size_t b = a + 1; b < models.size(); ++b) {
            if (models[a] == models[b] || PlayerAttributeUtils::comparePlayerSame(models[a], models[b])) return true;
        }
    }
    return false;
}

std::string LineupModel::saveMainLine() const {
    if (mainTemp.size() < size_t(kStarters) || hasGap(mainTemp, 1)) return "阵容有空位，无法保存阵容！";
    if (hasSamePlayer(mainTemp, 1)) return "阵容中有同名球员，无法保存阵容！";
    // An untouched or emptied camp does not block a save, but once it holds a card its three
    // starters are required.
    if (!streetTemp.empty()) {
        if (streetTemp.size() < size_t(kCampLast - kCampFirst + 1)) return "集训营主力阵容有空位，无法保存阵容！";
        if (hasGap(streetTemp, kCampFirst)) return "集训营阵容有空位，无法保存阵容！";
        if (hasSamePlayer(streetTemp, kCampFirst)) return "集训营阵容中有同名球员，无法保存阵容！";
    }
    return "";
}

std::string LineupModel::saveRefusal() const {
    const auto [total, cap] = mainSalary();
    if (cap < total) return "工资总和超出工资帽，无法保存阵容！";
    return saveMainLine();
}

LineupModel::Save LineupModel::saveLineup(bool scriptMode) const {
    Save out;
    if (!cardList()) return out;
    const auto [total, cap] = mainSalary();
    // Tested before looking for changes, so a line-up over the cap is refused even if nothing was
    // edited.
    if (cap < total) {
        out.kind = Save::kToast;
        out.text = saveRefusal();
    } else if (checkChanged() || checkStreetChanged()) {
        out.text = saveMainLine();
        out.kind = out.text.empty() ? Save::kSend : Save::kToast;
    } else if (scriptMode) {
        // Reached in script mode when there is nothing to send; outside it the user is told the
        // save succeeded without a request.
        out.kind = Save::kUpload;
    } else {
        out.kind = Save::kToast;
        out.text = "保存成功";
    }
    return out;
}

LineupModel::Leave LineupModel::close() const {
    Leave out;
    if (!cardList()) return out;
    out.kind = Leave::kDialog;
    // Changes to the main line-up are answered first; if both line-ups changed, only the main
    // one's dialog is returned.
    if (checkChanged()) {
        const auto [total, cap] = mainSalary();
        if (mainTemp.size() < size_t(kStarters) || hasGap(mainTemp, 1)) {
            out.text = "阵容有空位未保存,是否退出！";
            out.tag = kTagGapLeave;
        } else if (cap < total) {
            out.text = "工资总和超出工资帽，阵容未保存，是否退出！";
            out.tag = kTagSalaryLeave;
        } else if (hasSamePlayer(mainTemp, 1)) {
            // The tag stays 0 and frameAnswers false, so this dialog offers no save.
            out.text = "阵容中有同名球员，阵容未保存，是否退出！";
        } else {
            out.text = "阵容已经修改，是否保存?";
            out.tag = kTagSaveMain;
            out.frameAnswers = true;
        }
        return out;
    }
    if (checkStreetChanged()) {
        const bool whole = streetTemp.size() >= size_t(kCampLast - kCampFirst + 1) && !hasGap(streetTemp, kCampFirst);
        if (whole && hasSamePlayer(streetTemp, kCampFirst)) {
            out.kind = Leave::kToast;
            out.text = "集训营阵容中有同名球员，无法保存阵容！";
        } else if (whole) {
            out.text = "集训营阵容已经修改，是否保存?";
            out.tag = kTagSaveCamp;
            out.frameAnswers = true;
        } else {
            out.text = "集训营阵容有空位未保存,是否退出！";
            out.tag = kTagGapLeave;
        }
        return out;
    }
    out.kind = Leave::kNone;
    return out;
}

uint32_t LineupModel::cardIdAt(int position) const {
    const Slots& slots = position <= kBenchLast ? mainTemp : streetTemp;
    auto it = slots.find(position);
    const MSG_CARDINFO_RESPONSE* card = it == slots.end() ? nullptr : cardAt(it->second);
    return card ? card->cardId : 0;
}

std::unique_ptr<CCMutableData> LineupModel::saveFrame(int guideStep) const {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(unsigned(guideStep == kLessonStep ? kRequestGuideSave : kRequestSave), 2);
    SocketClient::addSessionKey(*request);
    // Each request carries both line-ups, 14 ids of 4 bytes or 56 bytes in position order. An
    // empty slot still writes a 0, which keeps later ids in their places.
    for (int p = 1; p <= kSlots; ++p) request->addBytes(cardIdAt(p), 4);
    // Added last because the length is measured from the content already written.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    return request;
}

// Result 4 gives its table text alone, 9 gives the prefix followed by its text, and 30, outside
// the table, gives the prefix and the number.
std::string LineupModel::resultText(int result) {
    if (result >= 1 && result <= kLastPlainResult) return kResultTexts[result];
    if (result > kLastPlainResult && result <= kLastResult) return std::string("数据验证错误") + kResultTexts[result];
    return textformat::formatted("数据验证错误%d", result);
}
