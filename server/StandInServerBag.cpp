// The bag: the item lists by kind, selling, using items by their type, the
// team rename and the career lists. What an item is comes from the sample
// item table (SampleItems), which the sample "Tool.plist" lists too.
#include <algorithm>

#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "SampleItems.h"
#include "StandInServer.h"
#include "TextCheck.h"
#include "net/FrameReader.h"

namespace {

constexpr uint8_t kCareerSkillKind = SampleItem::kCareerSkillCards;
// Item types by what a use does.
constexpr int kTypeGoldBox = 3;
constexpr int kTypeJewelBox = 4;
constexpr int kTypeEquipBox = 5;
constexpr int kTypeRandomBox = 6;
constexpr int kTypeWildPlayerPieces = 7;
constexpr int kTypeTrainerBag = 9;
constexpr int kTypeItemBox = 10;
constexpr int kTypeEnergy = 11;
constexpr int kTypeWildTrainerPieces = 17;
constexpr int kTypePlayerPieces = 19;
// Pieces that make one card for the three piece types; rows on the fragments list bring their own
// number in useNums.
constexpr int kPiecesPerCard = 100;
// What the sample boxes give: the random box one training material, the
// item box five fragments of the sample player.
constexpr uint32_t kRandomBoxPrize = 10110;
constexpr uint32_t kItemBoxPrize = 20101;
constexpr uint32_t kItemBoxCount = 5;
// Packs item and amount into one decimal result: 20101 * 10000 + 5 = 201010005, which still fits
// the signed int the reply takes.
constexpr uint32_t kItemBoxScale = 10000;
constexpr uint32_t kTrainerPrize = 2001;
// Lowest role level that may open the trainer bag: 39 is refused, 40 passes.
constexpr int kTrainerLevel = 40;
// Results of a use.
constexpr int kUseNoItem = 1;
constexpr int kUseNotUsable = 2;
constexpr int kUseWrongCount = 4;
constexpr int kUseEnergyFull = 5;
constexpr int kUseCardsFull = 6;
constexpr int kTrainerBagTooEarly = 1;
// Results of a sale: here 1 is the sale.
constexpr int kSold = 1;
constexpr int kNotSold = 0;
// Results of the team rename.
constexpr int kRenameLength = 4;
constexpr int kRenameTaken = 5;
constexpr int kRenameBanned = 6;
constexpr int kRenameNoCard = 7;
constexpr int kRenameSame = 8;
// Both limits are inclusive and count GB2312 bytes, so a name has four to sixteen ASCII characters
// or two to eight two-byte ones.
constexpr int kShortestName = 4;
constexpr int kLongestName = 16;
// The one answer to a career item use: the stand-in has no career player.
constexpr int kNoCareerPlayer = 1;

// The bytes a name takes as the servers count it: one for ASCII, two for
// anything else (a GB2312 character); -1 for text that is not UTF-8.
SampleItem::List listOf(uint32_t id) {
    const SampleItem* item = SampleItem::find(id);
    // An id without a sample row counts as a plain item, so it still shows up in that list instead
    // of vanishing from the bag.
    return item ? item->list : SampleItem::kItems;
}

}  // namespace

// Takes the full count or nothing. With 5 held, spending 6 returns false and leaves 5, and a count
// of zero is refused too, so callers can use the result as their check for ownership.
bool StandInServer::spendItem(ClubState& club, uint32_t item, uint32_t count) {
    auto held = club.items.find(item);
    if (count == 0 || held == club.items.end() || held->second < count) return false;
    held->second -= count;
    // An emptied stack leaves the map, because the list replies write whatever entries they find
    // there and would otherwise show a count of zero.
    if (held->second == 0) club.items.erase(held);
    return true;
}

// Answers with the stacks whose list matches the requested kind. The session must not be null, and
// a session without a team gets empty bytes instead of a frame.
StandInServer::Bytes StandInServer::itemList(FrameReader& payload, const Session* session) {
    const uint8_t kind = payload.u8();
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kItemList);
    std::vector<std::pair<uint32_t, uint32_t>> listed;
    // A payload too short to hold the kind still gets a well-formed reply, with an empty list.
    if (!payload.cut()) {
        for (const auto& [item, count] : club->items) {
            if (listOf(item) == kind) listed.emplace_back(item, count);
        }
    }
    ListInFrame list(reply, 2, 0);
    for (const auto& [item, count] : listed) {
        // The count field has 16 bits, so a stack of 70000 is written as 65535 rather than
        // wrapping to 4464. The first entry the list refuses ends the loop.
        if (!list.add(FrameBuilder(kItemList).u32(item).u16(std::min<uint32_t>(count, 0xFFFF)))) break;
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::careerSkillCards(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    std::vector<std::pair<uint32_t, uint32_t>> listed;
    for (const auto& [item, count] : club->items) {
        if (listOf(item) == kCareerSkillKind) listed.emplace_back(item, count);
    }
    // One owned card an entry: its bag id is the item id.
    FrameBuilder reply(kCareerSkillCards);
    ListInFrame list(reply, 2, 0);
    for (const auto& [item, count] : listed) {
        if (!list.add(FrameBuilder(kCareerSkillCards).u32(item).u32(item).u16(std::min<uint32_t>(count, 0xFFFF)))) break;
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::sellItem(FrameReader& payload, const Session* session) {
    const uint32_t item = payload.u32();
    const uint16_t count = payload.u16();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const SampleItem* row = SampleItem::find(item);
    // The order matters: spendItem comes last in the chain, so the stack shrinks only after the
    // payload, the row and its price have passed. A price of zero or less marks an item that can't
    // be sold.
    if (payload.cut() || !row || row->price <= 0 || !spendItem(*club, item, count)) return resultReply(kSellItem, kNotSold);
    // The price is per piece: 3 pieces at a price of 50 add 150 coins.
    club->club.role.coins += int32_t(row->price) * count;
    changed();
    return resultReply(kSellItem, kSold);
}

StandInServer::Bytes StandInServer::sellCareerSkillCard(FrameReader& payload, const Session* session) {
    const uint32_t bagId = payload.u32();
    const uint16_t count = payload.u16();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    // The bag id can go straight to listOf and spendItem because careerSkillCards sends the item
    // id as the bag id. Here 1 is the refusal and 0 the sale, the reverse of sellItem.
    if (payload.cut() || listOf(bagId) != kCareerSkillKind || !spendItem(*club, bagId, count)) {
        return FrameBuilder(kSellCareerSkillCard).u8(1).frame();
    }
    // A career skill card sells for one coin.
    club->club.role.coins += count;
    changed();
    return FrameBuilder(kSellCareerSkillCard).u8(0).frame();
}

StandInServer::Bytes StandInServer::useCareerItem(FrameReader&, const Session* session) {
    if (!teamOf(*session)) return {};
    return FrameBuilder(kUseCareerItem).u8(kNoCareerPlayer).frame();
}

// Runs the general checks, lets the item's type decide the effect, and spends the stack at the
// end. Each refusal returns before that, so a refused use costs no items. The result is 0 for a
// plain success, a larger number naming the prize for some boxes, or a small refusal code.
StandInServer::Bytes StandInServer::useItem(FrameReader& payload, const Session* session) {
    const uint32_t item = payload.u32();
    const uint16_t count = payload.u16();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const SampleItem* row = SampleItem::find(item);
    auto held = club->items.find(item);
    if (payload.cut() || !row || held == club->items.end()) return resultReply(kUseItem, kUseNoItem);
    if (!row->usable) return resultReply(kUseItem, kUseNotUsable);
    if (count == 0 || held->second < count) return resultReply(kUseItem, kUseWrongCount);
    Scenario::Role& role = club->club.role;
    uint32_t result = 0;
    switch (row->type) {
    case kTypeEnergy:
        // Energy is brought up to date first, so that the test for full and the sum below work on
        // the current value.
        settleEnergy(*club);
        if (role.energy >= kEnergyMax) return resultReply(kUseItem, kUseEnergyFull);
        // The sum is capped as an int before it is narrowed to eight bits; narrowing first could
        // wrap a large gain to a small value. The full count is spent even if the cap cuts the
        // gain.
        role.energy = uint8_t(std::min(kEnergyMax, role.energy + kEnergyPerDrink * count));
        break;
    case kTypeGoldBox: role.coins += int32_t(row->effects) * count; break;
    case kTypeJewelBox: role.diamonds += int32_t(row->effects) * count; break;
    case kTypeEquipBox:
        // Each box gives one of every listed piece, so 3 boxes add 3 of each.
        for (uint32_t piece : row->equips) club->items[piece] += count;
        break;
    case kTypeRandomBox:
        // The result has room for one prize only, so these boxes are opened one at a time.
        if (count != 1) return resultReply(kUseItem, kUseWrongCount);
        club->items[kRandomBoxPrize] += 1;
        result = kRandomBoxPrize;
        break;
    case kTypeItemBox:
        if (count != 1) return resultReply(kUseItem, kUseWrongCount);
        club->items[kItemBoxPrize] += kItemBoxCount;
        result = kItemBoxPrize * kItemBoxScale + kItemBoxCount;
        break;
    case kTypeTrainerBag:
        if (role.level < kTrainerLevel) return resultReply(kUseItem, kTrainerBagTooEarly);
        if (count != 1) return resultReply(kUseItem, kUseWrongCount);
        result = kTrainerPrize;
        break;
    case kTypeWildPlayerPieces:
    case kTypeWildTrainerPieces:
    case kTypePlayerPieces:
    // Fragments are known by their list and not by their type, so types without a case of their
    // own must come through here before they can be called not usable.
    default: {
        // A combination: one card from a stack of pieces.
        const bool combination = row->type == kTypeWildPlayerPieces || row->type == kTypeWildTrainerPieces ||
                                 row->type == kTypePlayerPieces || row->list == SampleItem::kFragments;
        if (!combination) return resultReply(kUseItem, kUseNotUsable);
        const int pieces = row->list == SampleItem::kFragments ? row->useNums : kPiecesPerCard;
        // One use makes exactly one card: where 100 pieces are needed, 200 are refused just as 99
        // are.
        if (count != pieces) return resultReply(kUseItem, kUseWrongCount);
        if (club->cards.size() >= kMostCards) return resultReply(kUseItem, kUseCardsFull);
        const bool wild = row->type == kTypeWildPlayerPieces || row->type == kTypeWildTrainerPieces;
        // Wild pieces share one model and take their colour from the low byte of the item id;
        // other pieces name their model in effects and their colour in quality.
        const uint16_t model = wild ? kWildcardModel : uint16_t(row->effects);
        const uint8_t colour = row->type == kTypeWildPlayerPieces ? uint8_t((item + 117) & 0xFF)
                               : row->type == kTypeWildTrainerPieces ? uint8_t((item - 79) & 0xFF)
                                                                     : uint8_t(row->quality);
        // A trainer card joins no line-up: only player cards are kept.
        if (row->type != kTypeWildTrainerPieces) addCard(*club, model, colour);
        break;
    }
    }
    // This looks the stack up again, after the cases above may have added entries to the same map.
    // It can't fail, since the count was checked against the stack and no case reduces it.
    spendItem(*club, item, count);
    changed();
    return resultReply(kUseItem, int(result));
}

// Returns 0 if the name may be used, otherwise the code of the first check that fails.
int StandInServer::renameRefusal(const ClubState& club, const std::string& name) const {
    const int bytes = textcheck::gb2312Bytes(name);
    if (bytes < kShortestName || bytes > kLongestName) return kRenameLength;
    // Tested before the taken names, so a club's own name is reported as the same even if those
    // lists contain it.
    if (name == club.club.name) return kRenameSame;
    for (const std::string& word : m_bannedWords) {
        // A banned word counts anywhere inside the name, compared byte by byte. Empty words are
        // skipped because find reports an empty string in every name, which would ban them all.
        if (!word.empty() && name.find(word) != std::string::npos) return kRenameBanned;
    }
    if (std::find(m_takenNames.begin(), m_takenNames.end(), name) != m_takenNames.end()) return kRenameTaken;
    for (const Account& a : m_accounts) {
        for (const ClubState& c : a.clubs) {
            // Only clubs that have a team reserve their name.
            if (c.club.hasTeam && c.club.name == name) return kRenameTaken;
        }
    }
    return 0;
}

StandInServer::Bytes StandInServer::renameTeam(FrameReader& payload, const Session* session) {
    const uint32_t card = payload.u32();
    const uint16_t cards = payload.u16();
    const uint16_t length = payload.u16();
    std::string name;
    // Stops once the payload runs out, so an overstated length can't keep the loop going; the
    // partial name is then refused by the cut test below.
    for (uint16_t i = 0; i < length && !payload.cut(); ++i) name.push_back(char(payload.u8()));
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut() || card != kRenameCard || cards != 1) return resultReply(kRenameTeam, kRenameNoCard);
    auto held = club->items.find(kRenameCard);
    if (held == club->items.end() || held->second == 0) return resultReply(kRenameTeam, kRenameNoCard);
    // The card is checked before the name, so a club without one gets kRenameNoCard whatever name
    // it sends. A refused name leaves the card in the bag.
    const int refusal = renameRefusal(*club, name);
    if (refusal != 0) return resultReply(kRenameTeam, refusal);
    spendItem(*club, kRenameCard, 1);
    club->club.name = name;
    changed();
    return resultReply(kRenameTeam, 0);
}
