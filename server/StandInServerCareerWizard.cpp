// The career player wizard: creating the career player (55000), and his
// rename (55019), position change (55020) and face change (55022).
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "TextCheck.h"
#include "net/FrameReader.h"

namespace {

// Creates a club's career player and changes his name, position and face. Each request reads its
// whole payload first, then checks the club, the player and the values, and only then writes to
// the career and calls changed(). The player's model doubles as his position, so a move rewrites
// the model and hands his old slot to a career card. His looks are kept as one text, which is
// built from a list of numbers and parsed back when the face changes. The three changes need a
// player who exists and is in career mode.
constexpr int kBodyValues = 11;
constexpr uint16_t kFirstTemplate = 3001;
constexpr uint16_t kLastTemplate = 3005;
// Both limits count GB2312 bytes, where a Han character takes two: a name of Han characters alone
// has two to eight.
constexpr int kShortestName = 4;
constexpr int kLongestName = 16;
constexpr uint8_t kSlots = 5;

// 55000's refusals.
constexpr int kCreateLength = 1;
constexpr int kCreateBanned = 2;
constexpr int kCreateExists = 3;
constexpr int kCreateCharacters = 4;
constexpr int kCreateModel = 6;
// The changes' refusals.
constexpr int kNoPlayer = 1;
constexpr int kRenameLength = 3;
constexpr int kRenameCharacters = 4;
constexpr int kRenameBanned = 5;
constexpr int kRenameNotInCareer = 6;
constexpr int kMoveSamePosition = 3;
constexpr int kMoveNoCard = 4;
constexpr int kMoveCardCannotPlay = 5;
constexpr int kMoveCardInLineup = 12;
constexpr int kMoveNotInCareer = 17;
constexpr int kFaceNotInCareer = 3;

// The avatar text: the eleven body values, the team logo and the number.
std::string lookText(const std::vector<uint16_t>& values) {
    // A comma follows the last value too, so 7 and 12 become "[7,12,]". lookValues reads that back
    // without an extra value.
    std::string text = "[";
    for (uint16_t v : values) text += std::to_string(v) + ",";
    return text + "]";
}

std::vector<uint16_t> lookValues(const std::string& text) {
    std::vector<uint16_t> values;
    std::string inner = text;
    inner.erase(std::remove_if(inner.begin(), inner.end(), [](char c) { return c == '[' || c == ']'; }), inner.end());
    std::istringstream in(inner);
    for (std::string field; std::getline(in, field, ',');) {
        const bool digits = std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The empty test is needed because all_of holds for an empty field, on which stoul would
        // throw. A skipped field leaves no gap: the values after it move one place forward.
        if (field.empty() || field.size() > 5 || !digits) continue;
        // Five digits can still pass 16 bits, so 70000 is kept as 65535 and does not wrap.
        values.push_back(uint16_t(std::min(std::stoul(field), 0xFFFFul)));
    }
    return values;
}

// The sample table's positions of a model (as the career card requests read it).
bool playsSlot(uint16_t model, uint8_t slot) {
    // A career template plays its own position only: 3002 fits slot 2 and nothing else.
    if (model >= kFirstTemplate && model <= kLastTemplate) return model - kFirstTemplate + 1 == slot;
    const int p = model % 10;
    if (p < 1 || p > kSlots) return false;
    // The second position is the next one round: model 103 plays 3 and 4, model 105 plays 5 and 1.
    // samplePositions applies the same rule to careerSlot, so the two must change together.
    const int s = p % kSlots + 1;
    return p == slot || s == slot || p == slot + kSlots || s == slot + kSlots;
}

}  // namespace

// The caller passes its own result codes, since creation and rename number the same refusals
// differently. Length is tested first, then characters, then banned words; 0 means the name is
// accepted.
int StandInServer::careerNameRefusal(const std::string& name, int length, int characters, int banned) const {
    const int bytes = textcheck::gb2312Bytes(name);
    if (bytes < kShortestName || bytes > kLongestName) return length;
    if (!textcheck::lettersDigitsOrHan(name)) return characters;
    for (const std::string& word : m_bannedWords) {
        // An empty word is skipped because find would match it in any name and refuse them all. A
        // banned word counts anywhere inside the name.
        if (!word.empty() && name.find(word) != std::string::npos) return banned;
    }
    return 0;
}

StandInServer::Bytes StandInServer::createCareer(FrameReader& payload, const Session* session) {
    const uint32_t model = payload.u32();
    std::vector<uint16_t> look;
    for (int i = 0; i < kBodyValues; ++i) look.push_back(payload.u16());
    const uint16_t team = payload.u16();
    const uint16_t number = payload.u16();
    const std::string name = payload.text16();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    auto refuse = [](int result) { return FrameBuilder(kCareerCreate).u8(uint32_t(result)).frame(); };
    Scenario::Career& career = club->career;
    if (career.hasPlayer()) return refuse(kCreateExists);
    // Checked while still 32 bits wide: 68537 would be cut to 3001 by the later cast and pass as a
    // template.
    if (model < kFirstTemplate || model > kLastTemplate) return refuse(kCreateModel);
    if (const int refusal = careerNameRefusal(name, kCreateLength, kCreateCharacters, kCreateBanned)) return refuse(refusal);
    // Team and number go behind the eleven body values, thirteen in all; changeCareerFace relies
    // on this order.
    look.push_back(team);
    look.push_back(number);
    Scenario::Career made;
    made.present = true;
    made.model = uint16_t(model);
    made.colour = 1;
    made.level = 1;
    made.inCareer = true;
    made.guideStep = 0;
    made.look = lookText(look);
    made.name = name;
    // The club may hold career cards before it has a player. They are moved over first, because
    // the next assignment replaces the whole career.
    made.cards = std::move(career.cards);
    career = std::move(made);
    // Gives an id to the cards that still have 0 and leaves the other ids alone.
    numberCareer(*club);
    changed();
    return FrameBuilder(kCareerCreate).u8(0).u32(careerPlayerId(*club)).frame();
}

StandInServer::Bytes StandInServer::renameCareer(FrameReader& payload, const Session* session) {
    const std::string name = payload.text16();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    Scenario::Career& career = club->career;
    if (!career.hasPlayer()) return resultReply(kCareerRename, kNoPlayer);
    if (!career.inCareer) return resultReply(kCareerRename, kRenameNotInCareer);
    // A result of 0 is false here, so an accepted name falls through to the assignment.
    if (const int refusal = careerNameRefusal(name, kRenameLength, kRenameCharacters, kRenameBanned))
        return resultReply(kCareerRename, refusal);
    career.name = name;
    changed();
    return resultReply(kCareerRename, 0);
}

// Swaps the player with a card from outside the lineup. Moving from 2 to 4 with card model 102:
// the card in slot 4 goes to 0, the picked card takes slot 2, and the player's model becomes 3004.
StandInServer::Bytes StandInServer::moveCareer(FrameReader& payload, const Session* session) {
    const uint8_t position = payload.u8();
    const uint32_t cardId = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    Scenario::Career& career = club->career;
    if (!career.hasPlayer()) return resultReply(kCareerPosition, kNoPlayer);
    if (!career.inCareer) return resultReply(kCareerPosition, kMoveNotInCareer);
    // Read before the model changes, since the position is worked out from it.
    const uint8_t old = careerPosition(career);
    if (position < 1 || position > kSlots || position == old) return resultReply(kCareerPosition, kMoveSamePosition);
    // Has to precede the search, as adding cards could invalidate the iterator it returns.
    adoptBoughtCareerCards(*club);
    auto card = std::find_if(career.cards.begin(), career.cards.end(),
                             [cardId](const Scenario::CareerCard& c) { return c.id == cardId; });
    if (card == career.cards.end()) return resultReply(kCareerPosition, kMoveNoCard);
    if (card->slot != 0) return resultReply(kCareerPosition, kMoveCardInLineup);
    // The card is tested against the slot he leaves, not the one he moves to.
    if (!playsSlot(card->model, old)) return resultReply(kCareerPosition, kMoveCardCannotPlay);
    // He takes the new position's slot: a card there leaves it; the picked
    // card takes his old one.
    for (Scenario::CareerCard& c : career.cards) {
        if (c.slot == position) c.slot = 0;
    }
    card->slot = old;
    // This alone moves him, as careerPosition reads the position back from the model.
    career.model = uint16_t(kFirstTemplate + position - 1);
    changed();
    return resultReply(kCareerPosition, 0);
}

StandInServer::Bytes StandInServer::changeCareerFace(FrameReader& payload, const Session* session) {
    std::vector<uint16_t> body;
    for (int i = 0; i < kBodyValues; ++i) body.push_back(payload.u16());
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    Scenario::Career& career = club->career;
    if (!career.hasPlayer()) return resultReply(kCareerFace, kNoPlayer);
    if (!career.inCareer) return resultReply(kCareerFace, kFaceNotInCareer);
    std::vector<uint16_t> look = lookValues(career.look);
    // A stored text with fewer than eleven values is filled up with zeros; otherwise the copy
    // below would write past the end.
    if (look.size() < size_t(kBodyValues)) look.resize(size_t(kBodyValues), 0);
    // Only the first eleven values are replaced, so the team and number behind them stay as they
    // were.
    std::copy(body.begin(), body.end(), look.begin());
    career.look = lookText(look);
    changed();
    return resultReply(kCareerFace, 0);
}
