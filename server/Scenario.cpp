/*
 * Reads a line-based text description of servers, accounts, clubs and their contents into a
 * Scenario, and turns cards and trainers back into key=value words. The load function fetches a
 * file's text and hands it to parse, which takes one line at a time and chooses a branch by its
 * first word. Order matters: many lines describe the club declared last, while career lines name a
 * club that must already stand above them. Card and trainer lines pass their optional words to
 * readWord, whose counterpart words writes the same keys. The first line that cannot be read ends
 * the parse with an error that gives its number.
 */
#include "Scenario.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "DecimalWord.h"

namespace {

// The carriage return is among the stripped characters because the file is opened in binary mode,
// so a line with a Windows ending still carries one after getline.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone must leave here, since the length below is counted from a first
    // character that was found.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "a:b,c:d" or "a,b": at most `most` numbers (pairs when `pairs`), each
// within its maximum.
bool numberList(const std::string& text, size_t most, bool pairs, uint64_t firstMax, uint64_t secondMax,
                std::vector<std::pair<uint64_t, uint64_t>>& out) {
    // The list is cleared first and filled as items pass, so after a false return it may hold the
    // items before the bad one; callers use it only on success.
    out.clear();
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::pair<uint64_t, uint64_t> value;
        const size_t colon = item.find(':');
        // The colon must be there exactly when pairs are wanted, and the size is tested before
        // adding, so one item beyond the limit fails the whole list instead of being dropped.
        if (pairs != (colon != std::string::npos) || out.size() == most) return false;
        // Without a colon its position is npos, and substr(0, npos) is the whole item, so this
        // line serves both forms. With pairs, "12:3" gives 12 here and 3 below.
        if (!decimalWord(item.substr(0, colon), firstMax, value.first)) return false;
        if (pairs && !decimalWord(item.substr(colon + 1), secondMax, value.second)) return false;
        out.push_back(value);
    }
    // The loop does not run for empty text, and getline reports no empty item after a final comma,
    // so "1,2," would look like "1,2". Both cases are refused here.
    return !text.empty() && text.back() != ',';
}

}  // namespace

// The C arrays are compared element by element, since == on them would compare addresses. Tags
// count in order and number, so the same tags in another order make a different card.
bool Scenario::Card::operator==(const Card& o) const {
    return model == o.model && colour == o.colour && id == o.id && level == o.level && experience == o.experience &&
           std::equal(skills, skills + kSkillSlots, o.skills) &&
           std::equal(skillLevels, skillLevels + kSkillSlots, o.skillLevels) && tags == o.tags &&
           strength == o.strength && locked == o.locked;
}

// Compares all slots, used or not, so a value left in an unused slot makes two trainers differ.
bool Scenario::Trainer::operator==(const Trainer& o) const {
    return model == o.model && colour == o.colour && level == o.level && role == o.role && id == o.id &&
           experience == o.experience && std::equal(innateLevels, innateLevels + kSlots, o.innateLevels) &&
           std::equal(learned, learned + kSlots, o.learned) &&
           std::equal(learnedLevels, learnedLevels + kSlots, o.learnedLevels) && strength == o.strength &&
           locked == o.locked;
}

// Reads one key=value word into this trainer. Each branch tests both key and value, so a known key
// with a bad value falls through to the final false just like an unknown key. Members are assigned
// only after the value has been read in full, so a refused word leaves the trainer as it was. A
// repeated key replaces the earlier value.
bool Scenario::Trainer::readWord(const std::string& word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) return false;
    const std::string key = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    uint64_t n = 0;
    std::vector<std::pair<uint64_t, uint64_t>> list;
    // Zero is refused because words() leaves the id out when it is 0, which makes 0 mean no id.
    if (key == "id" && decimalWord(value, 0xFFFFFFFF, n) && n != 0) {
        id = uint32_t(n);
    } else if (key == "exp" && decimalWord(value, 0xFFFFFFFF, n)) {
        experience = uint32_t(n);
    } else if (key == "innate" && numberList(value, kSlots, false, 0xFF, 0, list)) {
        // Slots beyond the list go back to level 1, so "innate=3" gives 3, 1, 1. This matches
        // words(), which omits the key when all levels are 1.
        for (size_t i = 0; i < kSlots; ++i) innateLevels[i] = i < list.size() ? uint8_t(list[i].first) : 1;
    } else if (key == "learned" && numberList(value, kSlots, true, 0xFFFF, 0xFF, list)) {
        // All slots are written, not only those listed, so a shorter list clears what an earlier
        // word put in the later ones. Here the filler is 0 for both the tactic and its level.
        for (size_t i = 0; i < kSlots; ++i) {
            learned[i] = i < list.size() ? uint16_t(list[i].first) : 0;
            learnedLevels[i] = i < list.size() ? uint8_t(list[i].second) : 0;
        }
    } else if (key == "strength" && decimalWord(value, 0xFF, n)) {
        strength = uint8_t(n);
    } else if (key == "lock" && decimalWord(value, 1, n)) {
        locked = n == 1;
    } else {
        return false;
    }
    return true;
}

// Writes the words readWord takes, separated by single spaces and leaving out values that equal
// the defaults, so a trainer with nothing special gives an empty string. Model, colour, level and
// role are not among the words; whoever stores the text must keep them separately, as the trainer
// line does with its leading numbers.
std::string Scenario::Trainer::words() const {
    std::string out;
    const auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    if (id != 0) add("id=" + std::to_string(id));
    if (experience != 0) add("exp=" + std::to_string(experience));
    // One level other than 1 writes all three, because the list has no way to name a slot except
    // by its place.
    if (std::any_of(innateLevels, innateLevels + kSlots, [](uint8_t l) { return l != 1; })) {
        add("innate=" + std::to_string(innateLevels[0]) + "," + std::to_string(innateLevels[1]) + "," +
            std::to_string(innateLevels[2]));
    }
    // The slots up to the last one used, so that their places stay.
    size_t used = kSlots;
    while (used > 0 && learned[used - 1] == 0 && learnedLevels[used - 1] == 0) --used;
    std::string list;
    // If only the second slot is used, with tactic 7 at level 2, used stops at 2 and the list
    // becomes "0:0,7:2". The leading 0:0 keeps the 7 from moving to the first slot when it is read
    // back.
    for (size_t i = 0; i < used; ++i) list += (i ? "," : "") + std::to_string(learned[i]) + ":" + std::to_string(learnedLevels[i]);
    if (used > 0) add("learned=" + list);
    if (strength != 0) add("strength=" + std::to_string(strength));
    if (locked) add("lock=1");
    return out;
}

// Compares the stored cooldown ends; cooldownGiven and cooldownFromStart, which the cooldown lines
// fill, take no part.
bool Scenario::Career::operator==(const Career& o) const {
    return present == o.present && model == o.model && colour == o.colour && level == o.level &&
           experience == o.experience && inCareer == o.inCareer && guideStep == o.guideStep && look == o.look &&
           name == o.name && std::equal(skillLevels, skillLevels + 3, o.skillLevels) && strength == o.strength &&
           std::equal(cooldownEnds, cooldownEnds + kCooldowns, o.cooldownEnds) && cards == o.cards;
}

// Works like the trainer's readWord: a branch is taken only when key and value both fit, and a
// refused word changes nothing. Unlike a trainer, a card takes its level as a word, so a card line
// needs only model and colour.
bool Scenario::Card::readWord(const std::string& word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) return false;
    const std::string key = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    uint64_t n = 0;
    std::vector<std::pair<uint64_t, uint64_t>> list;
    if (key == "id" && decimalWord(value, 0xFFFFFFFF, n) && n != 0) {
        id = uint32_t(n);
    } else if (key == "level" && decimalWord(value, 0xFFFF, n)) {
        level = uint16_t(n);
    } else if (key == "exp" && decimalWord(value, 0xFFFFFFFF, n)) {
        experience = uint32_t(n);
    } else if (key == "skills" && numberList(value, kSkillSlots, true, 0xFFFF, 0xFF, list)) {
        // A list shorter than the slots empties the rest, so "skills=5:2" sets the first slot to
        // skill 5 at level 2 and zeroes the others.
        for (size_t i = 0; i < kSkillSlots; ++i) {
            skills[i] = i < list.size() ? uint16_t(list[i].first) : 0;
            skillLevels[i] = i < list.size() ? uint8_t(list[i].second) : 0;
        }
    } else if (key == "tags" && numberList(value, kTagSlots, false, 0xFF, 0, list)) {
        // The new list replaces the old one rather than adding to it, so repeating the key cannot
        // push the count past kTagSlots.
        tags.clear();
        for (const auto& t : list) tags.push_back(uint8_t(t.first));
    } else if (key == "strength" && decimalWord(value, 0xFF, n)) {
        strength = uint8_t(n);
    } else if (key == "lock" && decimalWord(value, 1, n)) {
        locked = n == 1;
    } else {
        return false;
    }
    return true;
}

// Counterpart of the card's readWord, with defaults left out. Level is skipped at 1, not at 0, so
// a level of 0 is written and survives being read back.
std::string Scenario::Card::words() const {
    std::string out;
    const auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    if (id != 0) add("id=" + std::to_string(id));
    if (level != 1) add("level=" + std::to_string(level));
    if (experience != 0) add("exp=" + std::to_string(experience));
    // The slots up to the last one used, so that their places stay.
    size_t used = kSkillSlots;
    while (used > 0 && skills[used - 1] == 0 && skillLevels[used - 1] == 0) --used;
    std::string list;
    for (size_t i = 0; i < used; ++i) {
        list += (i ? "," : "") + std::to_string(skills[i]) + ":" + std::to_string(skillLevels[i]);
    }
    if (used > 0) add("skills=" + list);
    list.clear();
    // The cut at kTagSlots keeps the text readable, since readWord refuses a longer list outright.
    for (size_t i = 0; i < tags.size() && i < kTagSlots; ++i) list += (i ? "," : "") + std::to_string(tags[i]);
    if (!tags.empty()) add("tags=" + list);
    if (strength != 0) add("strength=" + std::to_string(strength));
    if (locked) add("lock=1");
    return out;
}

// Fills the scenario from text, one entry a line. Each branch checks its fields into local
// variables and stores them only when all of them fit, so a bad line adds nothing of its own.
bool Scenario::parse(const std::string& text, Scenario& out, std::string& error) {
    // Starting from an empty scenario keeps entries of an earlier parse from mixing in. After a
    // failure it holds what the lines above the bad one gave, so callers should go by the return
    // value.
    out = Scenario();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // The club that role, card, stars and item lines describe: the last one declared.
    Club* current = nullptr;
    // A club of any account declared above, by its id (career lines name theirs).
    const auto clubById = [&out](const std::string& word) -> Club* {
        uint64_t id = 0;
        // Remote and rival clubs are not searched, so lines that name a club by id reach only
        // those under accounts. If ids repeat, the first one declared is found.
        if (!decimalWord(word, 0xFFFFFFFF, id)) return nullptr;
        for (Account& account : out.accounts) {
            for (Club& club : account.clubs) {
                if (club.id == id) return &club;
            }
        }
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Everything from the first # is dropped, wherever it stands, so names and other free text
        // cannot contain that character. Without one, find gives npos and the line stays whole.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // The fields before the last one, then the rest of the line.
        const auto fields = [&words](size_t count, std::vector<std::string>& into, std::string& rest) {
            // A line with too few words fails, and so does one with nothing after them. The
            // remainder keeps its inner spaces, which lets club and player names have several
            // words; with a count of 0 it is everything after the kind.
            into.resize(count);
            for (std::string& w : into) {
                if (!(words >> w)) return false;
            }
            std::getline(words, rest);
            rest = trimmed(rest);
            return !rest.empty();
        };
        // Null before the first club and again after an account line, so the branches test it
        // first and a club's details with no club above them make the line fail.
        const auto lastClub = [&current]() { return current; };
        std::vector<std::string> f;
        std::string rest;
        uint64_t a = 0, b = 0, c = 0;
        // Stays false when no branch matches, which turns a misspelt kind into an error instead of
        // a skipped line.
        bool ok = false;
        if (kind == "server") {
            ok = fields(3, f, rest) && decimalWord(f[0], 0xFFFF, a) && decimalWord(f[1], 0xFF, b) && decimalWord(f[2], 0xFFFFFFFF, c);
            if (ok) out.servers.push_back({uint16_t(a), uint8_t(b), uint32_t(c), rest});
        } else if (kind == "account") {
            ok = fields(2, f, rest) && decimalWord(rest, 0xFFFFFFFF, a);
            if (ok) out.accounts.push_back({f[0], f[1], uint32_t(a), {}});
            // A new account has no club yet, so details must wait for its own club line. Clearing
            // the pointer also keeps it from outliving a move of the accounts when the list grows.
            if (ok) current = nullptr;
        } else if (kind == "club") {
            ok = !out.accounts.empty() && fields(3, f, rest) && decimalWord(f[0], 0xFFFFFFFF, a) &&
                 decimalWord(f[1], 0xFFFFFFFF, b) && decimalWord(f[2], 1, c);
            if (ok) {
                Club club;
                club.id = uint32_t(a);
                club.order = uint32_t(b);
                club.hasTeam = c == 1;
                club.name = rest;
                out.accounts.back().clubs.push_back(std::move(club));
                // Taken after the push, since adding an element may move the clubs already stored.
                // The remote and rival branches set the pointer at the same point for the same
                // reason.
                current = &out.accounts.back().clubs.back();
            }
        } else if (kind == "remote") {
            ok = fields(2, f, rest) && decimalWord(f[0], 0xFFFFFFFF, a) && decimalWord(f[1], 0xFFFFFFFF, b);
            if (ok) {
                RemoteClub remote;
                remote.club.id = uint32_t(a);
                // The line has no field for this, unlike a club line: a remote club counts as
                // having a team. The card, role and other detail lines that follow then describe
                // it until the next declaration.
                remote.club.hasTeam = true;
                remote.club.name = rest;
                remote.strength = uint32_t(b);
                out.remoteClubs.push_back(std::move(remote));
                current = &out.remoteClubs.back().club;
            }
        } else if (kind == "rival") {
            ok = fields(2, f, rest) && decimalWord(f[0], 0xFFFFFFFF, a) && decimalWord(f[1], 0xFFFFFFFF, b);
            if (ok) {
                RemoteClub rival;
                rival.club.id = uint32_t(a);
                rival.club.hasTeam = true;
                rival.club.name = rest;
                rival.strength = uint32_t(b);
                out.rivalClubs.push_back(std::move(rival));
                current = &out.rivalClubs.back().club;
            }
        } else if (kind == "honours") {
            uint64_t v[4] = {};
            // Here the last number is what remains of the line, so it is read from rest and the
            // first three from the fields. All four are checked before any is stored.
            ok = lastClub() && fields(3, f, rest) && decimalWord(rest, 0xFFFF, v[3]);
            for (size_t i = 0; ok && i < 3; ++i) ok = decimalWord(f[i], 0xFFFF, v[i]);
            for (size_t i = 0; ok && i < 4; ++i) lastClub()->honours[i] = uint16_t(v[i]);
        } else if (kind == "national") {
            NationalPlayer player;
            uint64_t values[18] = {};
            // The limits follow the order of the fields: role id, colour, hit rate, five averages,
            // five highs and five totals. Each matches the width of its member or a tighter range,
            // so the casts below lose nothing.
            const uint64_t limits[18] = {0xFFFFFFFF, 7, 1000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
            ok = fields(18, f, rest);
            for (size_t i = 0; ok && i < 18; ++i) ok = decimalWord(f[i], limits[i], values[i]);
            // The table of limits holds only maxima, so the lower bound of the colour needs its
            // own test; together they allow 1 to 7.
            ok = ok && values[1] >= 1;
            if (ok) {
                player.roleId = uint32_t(values[0]);
                player.colour = uint8_t(values[1]);
                player.hitRate = uint16_t(values[2]);
                // The three groups of five start at 3, 8 and 13. For i = 2 this reads values 5, 10
                // and 15.
                for (int i = 0; i < 5; ++i) {
                    player.averages[i] = uint16_t(values[3 + i]);
                    player.highs[i] = uint8_t(values[8 + i]);
                    player.totals[i] = uint32_t(values[13 + i]);
                }
                player.name = rest;
                out.nationalPlayers.push_back(std::move(player));
            }
        } else if (kind == "careerstats") {
            // <club> <league tier> <career seconds> <hit rate> <5 averages> <5 highs> <5 totals>
            CareerStats stats;
            uint64_t v[18] = {};
            const uint64_t limits[18] = {0xFF, 0xFFFFFFFF, 1000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
            Club* club = nullptr;
            ok = fields(18, f, rest) && (club = clubById(f[0])) != nullptr;
            // The club takes field 0, so number i sits in field i + 1. The eighteenth number, at i
            // = 17, is the last on the line and comes from rest.
            for (size_t i = 0; ok && i < 18; ++i) ok = decimalWord(i < 17 ? f[i + 1] : rest, limits[i], v[i]);
            if (ok) {
                // Stores the id rather than the pointer, which later club lines could leave out of
                // date.
                stats.club = club->id;
                stats.leagueTier = uint8_t(v[0]);
                stats.careerSeconds = uint32_t(v[1]);
                stats.figures.hitRate = uint16_t(v[2]);
                for (int i = 0; i < 5; ++i) {
                    stats.figures.averages[i] = uint16_t(v[3 + i]);
                    stats.figures.highs[i] = uint8_t(v[8 + i]);
                    stats.figures.totals[i] = uint32_t(v[13 + i]);
                }
                out.careerStats.push_back(stats);
            }
        } else if (kind == "role") {
            uint64_t d = 0, e = 0, g = 0;
            // The two values limited to 0x7FFFFFFF end up as int32_t, so the limit keeps them from
            // turning negative.
            ok = lastClub() && fields(5, f, rest) && decimalWord(f[0], 0xFF, a) && decimalWord(f[1], 0xFFFFFFFF, b) &&
                 decimalWord(f[2], 0xFF, c) && decimalWord(f[3], 0x7FFFFFFF, d) && decimalWord(f[4], 0x7FFFFFFF, e) &&
                 decimalWord(rest, 0xFF, g);
            if (ok) lastClub()->role = {uint8_t(a), uint32_t(b), uint8_t(c), int32_t(d), int32_t(e), uint8_t(g)};
        } else if (kind == "card") {
            std::string colour, word;
            ok = lastClub() && words >> word && decimalWord(word, 0xFFFF, a) && words >> colour && decimalWord(colour, 0xFF, b);
            // Built even if the line has already failed, but then neither extended nor stored. The
            // loop below refuses "id=" although readWord knows that key, so a scenario line cannot
            // set a card's id; the first bad word ends it.
            Card card{uint16_t(a), uint8_t(b)};
            while (ok && words >> word) ok = word.compare(0, 3, "id=") != 0 && card.readWord(word);
            if (ok) lastClub()->cards.push_back(std::move(card));
        } else if (kind == "trainer") {
            std::string word;
            uint64_t d = 0;
            // The word variable is reused, which works because && checks each number before the
            // next word is read. All four numbers are required, and optional words follow as on a
            // card line, again without "id=".
            ok = lastClub() && words >> word && decimalWord(word, 0xFFFF, a) && words >> word && decimalWord(word, 0xFF, b) &&
                 words >> word && decimalWord(word, 0xFFFF, c) && words >> word && decimalWord(word, 0xFF, d);
            Trainer trainer{uint16_t(a), uint8_t(b), uint16_t(c), uint8_t(d)};
            while (ok && words >> word) ok = word.compare(0, 3, "id=") != 0 && trainer.readWord(word);
            if (ok) lastClub()->trainers.push_back(std::move(trainer));
        } else if (kind == "recipe") {
            Recipe recipe;
            std::string word;
            ok = out.recipes.size() < Recipe::kMostRecipes && words >> word && decimalWord(word, 0xFFFF, a);
            recipe.result = uint16_t(a);
            while (ok && words >> word) {
                // The count is tested before the push, so one model too many fails the line. A
                // refused word is still pushed, but that recipe is then thrown away. A result with
                // no models after it is accepted.
                ok = recipe.models.size() < Recipe::kMostPlayers && decimalWord(word, 0xFFFF, b);
                recipe.models.push_back(uint16_t(b));
            }
            if (ok) out.recipes.push_back(std::move(recipe));
        } else if (kind == "stars") {
            std::vector<uint8_t> stars;
            std::string word;
            ok = lastClub() != nullptr;
            while (ok && words >> word) {
                ok = decimalWord(word, 3, a);
                stars.push_back(uint8_t(a));
            }
            // The line must give between 1 and 300 values, each from 0 to 3. It replaces an
            // earlier stars line of the same club instead of extending it.
            ok = ok && !stars.empty() && stars.size() <= 300;
            if (ok) lastClub()->stars = stars;
        } else if (kind == "training" || kind == "title" || kind == "titles") {
            // This rest hides the outer one and is neither trimmed nor required to be non-empty,
            // so readTrainingFact judges the text itself. The kind goes along because three kinds
            // share this branch.
            std::string rest;
            std::getline(words, rest);
            ok = lastClub() && readTrainingFact(kind, rest, *lastClub());
        } else if (kind == "mail") {
            ok = lastClub() && readMailFact(line.substr(kind.size()), *lastClub());
        } else if (kind == "item") {
            ok = lastClub() && fields(1, f, rest) && decimalWord(f[0], 0xFFFFFFFF, a) && decimalWord(rest, 0xFFFF, b);
            // Assigns rather than adds, so a second line for the same item replaces the count.
            if (ok) lastClub()->items[uint32_t(a)] = uint32_t(b);
        } else if (kind == "league") {
            const uint64_t limits[] = {0xFFFF, 3, 1, 1, 4, 14, 0xFFFFFFFF, 2};
            uint64_t v[8] = {};
            // Seven fields and the remainder make eight numbers; the last is checked first, then
            // the others against the limits in the same order as the members they fill.
            ok = lastClub() && fields(7, f, rest) && decimalWord(rest, limits[7], v[7]);
            for (size_t i = 0; ok && i < 7; ++i) ok = decimalWord(f[i], limits[i], v[i]);
            if (ok) {
                lastClub()->league = {uint16_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]),
                                      uint8_t(v[4]), uint8_t(v[5]), uint32_t(v[6]), uint8_t(v[7])};
            }
        } else if (kind == "taken" || kind == "banned") {
            ok = fields(0, f, rest);
            // The whole remainder is one entry, so a taken name or banned word may contain spaces.
            if (ok) (kind == "taken" ? out.takenNames : out.bannedWords).push_back(rest);
        } else if (kind == "review") {
            ok = fields(2, f, rest) && decimalWord(f[0], 0xFFFFFFFF, a) && decimalWord(f[1], 0xFFFF, b) && !rest.empty();
            if (ok) {
                // The remainder is split at its first space: "x1 good match" gives "x1" and "good
                // match". A remainder of a single word has nothing for the second part and fails.
                const size_t space = rest.find(' ');
                ok = space != std::string::npos && space > 0 && space + 1 < rest.size();
                if (ok) out.reviews.push_back({uint32_t(a), uint16_t(b), rest.substr(0, space), rest.substr(space + 1)});
            }
        } else if (kind == "career") {
            uint64_t v[6] = {};
            const uint64_t limits[6] = {0xFFFF, 0xFF, 0xFFFF, 0xFFFFFFFF, 1, 0xFF};
            Club* club = nullptr;
            // Field 0 is the club, fields 1 to 6 the numbers, field 7 the look, and the remainder
            // the name, which may hold spaces. The lengths of name and look are limited in bytes,
            // not in characters.
            ok = fields(8, f, rest) && (club = clubById(f[0])) != nullptr && rest.size() <= 0xFF;
            for (size_t i = 0; ok && i < 6; ++i) ok = decimalWord(f[i + 1], limits[i], v[i]);
            ok = ok && f[7].size() <= 0xFFFF;
            if (ok) {
                // Writes into the club's existing career, so cards and cooldowns from lines above
                // are kept, and a second career line overwrites only the members set here.
                Career& career = club->career;
                career.present = true;
                career.model = uint16_t(v[0]);
                career.colour = uint8_t(v[1]);
                career.level = uint16_t(v[2]);
                career.experience = uint32_t(v[3]);
                career.inCareer = v[4] == 1;
                career.guideStep = uint8_t(v[5]);
                career.look = f[7];
                career.name = rest;
            }
        } else if (kind == "careercard") {
            uint64_t v[4] = {};
            const uint64_t limits[4] = {0xFFFF, 0xFF, 0xFFFF, 5};
            Club* club = nullptr;
            // The number of cards is tested before adding, so a line beyond kMostCards is an
            // error. The career itself need not have been declared, as only the club is looked up.
            ok = fields(4, f, rest) && (club = clubById(f[0])) != nullptr &&
                 club->career.cards.size() < Career::kMostCards && decimalWord(rest, limits[3], v[3]);
            for (size_t i = 0; ok && i < 3; ++i) ok = decimalWord(f[i + 1], limits[i], v[i]);
            if (ok) club->career.cards.push_back({0, uint16_t(v[0]), uint8_t(v[1]), uint16_t(v[2]), uint8_t(v[3])});
        } else if (kind == "cooldown") {
            Club* club = nullptr;
            // The sign is taken off before the digits are read into an unsigned number, so "-30"
            // is read as 30 and negated later.
            const bool negative = fields(2, f, rest) && !rest.empty() && rest[0] == '-';
            uint64_t seconds = 0;
            ok = !f.empty() && (club = clubById(f[0])) != nullptr && decimalWord(f[1], Career::kCooldowns - 1, a) &&
                 decimalWord(negative ? rest.substr(1) : rest, 0x7FFFFFFF, seconds);
            if (ok) {
                club->career.cooldownGiven[a] = true;
                // Widened to a signed 64-bit value before negating, because negating the unsigned
                // number would wrap. With the limit of 0x7FFFFFFF either sign fits int32_t.
                club->career.cooldownFromStart[a] = int32_t(negative ? -int64_t(seconds) : int64_t(seconds));
            }
        } else if (kind == "unread") {
            Club* club = nullptr;
            uint64_t v[6] = {};
            ok = fields(6, f, rest) && (club = clubById(f[0])) != nullptr && decimalWord(rest, 0xFF, v[5]);
            for (size_t i = 0; ok && i < 5; ++i) ok = decimalWord(f[i + 1], 0xFF, v[i]);
            if (ok) {
                // Copied only after all six have passed, so a bad value leaves the earlier counts
                // in place.
                for (size_t i = 0; i < 6; ++i) club->unread[i] = uint8_t(v[i]);
            }
        } else if (kind == "seed") {
            ok = fields(0, f, rest) && decimalWord(rest, 0xFFFFFFFF, a);
            if (ok) out.seed = uint32_t(a);
        } else if (kind == "fail") {
            ok = fields(1, f, rest) && decimalWord(f[0], 0xFFFF, a) && decimalWord(rest, 0xFF, b);
            // The first number is the key, so "fail 1200 3" stores 3 under 1200 and a later line
            // with the same key replaces it.
            if (ok) out.failures[int(a)] = int(b);
        }
        if (!ok) {
            // Quotes the line as it was parsed, without comment and outer blanks. The number
            // counts blank and comment lines too, so it matches what an editor shows.
            error = "scenario line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

// A file that cannot be opened returns before parse, so the scenario passed in stays untouched,
// whereas a bad line leaves it reset and partly filled. An empty file gives empty text, which
// parse accepts as a scenario with nothing in it.
bool Scenario::load(const std::string& path, Scenario& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the scenario " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), out, error);
}
