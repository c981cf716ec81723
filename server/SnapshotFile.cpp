/*
 * Turns the server's accounts and reviews into a text of one fact a line and back, and keeps that
 * text in a file. format writes a head line, the reviews, then each account followed by its clubs
 * and their facts, and last an end line with a line count; parse reads the same kinds back, a
 * club's fact going to the club line read last. parse builds everything in locals and hands it
 * over once the whole text has passed, so a refused text changes nothing for the caller. save
 * writes a temporary file beside the target and renames it over the target, removeStale looks for
 * temporaries that a broken-off save left, and load checks the file's type and size before it
 * gives the text to parse. The kinds, word order and ranges in format and parse have to change
 * together.
 */
#include "SnapshotFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>

#include "DecimalWord.h"
#include "TextCheck.h"

namespace {

// A snapshot of the stand-in's few clubs is small; anything far larger is no snapshot.
constexpr std::streamoff kMaxBytes = 16 * 1024 * 1024;
// The most values one stars line may hold, tested on the word count before a value is stored.
constexpr size_t kMaxStars = 300;

// Reads a number that may carry a minus sign by testing its magnitude against the limit of its
// side: up to 2147483648 below zero and 2147483647 above. On failure out is left as it was.
bool signedWord(const std::string& word, int32_t& out) {
    const bool negative = !word.empty() && word[0] == '-';
    uint64_t magnitude = 0;
    if (!decimalWord(negative ? word.substr(1) : word, negative ? 0x80000000ull : 0x7FFFFFFFull, magnitude)) {
        return false;
    }
    // The sign is applied in 64 bits because 2147483648, the magnitude of the lowest int32_t, does
    // not fit an int32_t before it is negated.
    out = int32_t(negative ? -int64_t(magnitude) : int64_t(magnitude));
    return true;
}

// Makes a text one word on one line: blanks, control bytes, the quote and the percent sign become
// a percent sign and two hex digits, so parse can split lines, words and neighbouring texts
// without looking inside. A club named Red "A" is written as "Red%20%22A%22". Bytes from 0x80 up
// pass unchanged, which keeps UTF-8 readable; the loop takes unsigned char because a signed one
// would make those bytes negative and escape them.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F || c == '%' || c == '"') {
            // Room for the percent sign, two digits and the closing zero byte.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Takes capital letters alone, as quoted writes them with %02X; a small "a" gives -1 and the
// escape is refused.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of quoted. The word must include both its quotes, and a bare quote between them is
// refused, so a text cannot end early and leave something behind it. On failure out may hold the
// part read so far, so callers must drop it.
bool unquoted(const std::string& word, std::string& out) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        const char c = word[i];
        if (c == '"') return false;
        if (c != '%') {
            out += c;
            continue;
        }
        // Both digits must lie before the closing quote. In "%41" (5 characters, i = 1) i + 3 is 4
        // and passes; in "%4" (4 characters) it is 4 as well and is refused, as the closing quote
        // would be taken for a digit.
        if (i + 3 >= word.size() || hexDigit(word[i + 1]) < 0 || hexDigit(word[i + 2]) < 0) return false;
        // For %41 this is 4 * 16 + 1 = 65, the letter A.
        out += char(hexDigit(word[i + 1]) * 16 + hexDigit(word[i + 2]));
        i += 2;
    }
    return true;
}

// A name the replies can carry: UTF-8 behind a one-byte length.
bool shortText(const std::string& text) {
    // utf8Characters wants somewhere to put its count, but the length rule here is in bytes: 255
    // at most, however few characters they make.
    size_t characters = 0;
    return text.size() <= 0xFF && textcheck::utf8Characters(text, characters);
}

// Splits at white space, and runs of it count as one gap. An empty line gives an empty list, so
// callers must check the size before they index.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

}  // namespace

// The order matters to parse: an account line comes before its clubs, and a club line before the
// facts that belong to it. Role, honours, team training, titles and mails come from c.club, while
// cards, trainers, stars, items, league and career come from the ClubState's own fields, and parse
// puts them back in the same places.
std::string SnapshotFile::format(const std::vector<Account>& accounts, const Reviews& reviews) {
    std::ostringstream out;
    // Starts at 1 for the head line, which is written without the helper below. An empty state
    // gives the head and "end 1".
    int lines = 1;
    // A fact has to go out through this helper: a line written straight to the stream would not be
    // counted, and parse would refuse the snapshot at its end line.
    const auto line = [&](const std::string& text) {
        out << text << '\n';
        ++lines;
    };
    out << kHead << '\n';
    for (const StandInServer::Review& r : reviews) {
        line("review " + std::to_string(r.id) + " " + std::to_string(r.model) + " " + std::to_string(r.praises) + " " +
             std::to_string(r.time) + " " + quoted(r.author) + " " + quoted(r.text));
    }
    for (const Account& account : accounts) {
        line("account " + std::to_string(account.accountId));
        for (const StandInServer::ClubState& c : account.clubs) {
            const Scenario::Role& r = c.club.role;
            line("club " + std::to_string(c.club.id) + " " + std::to_string(c.club.order) + " " +
                 (c.club.hasTeam ? "1 " : "0 ") + std::to_string(c.logo) + " " + quoted(c.club.name));
            line("role " + std::to_string(r.level) + " " + std::to_string(r.experience) + " " + std::to_string(r.energy) +
                 " " + std::to_string(r.diamonds) + " " + std::to_string(r.coins) + " " + std::to_string(r.guide));
            line("energy " + std::to_string(c.energyTime) + " " + std::to_string(c.energyBuys) + " " +
                 std::to_string(c.energyBuyDay) + " " + std::to_string(c.matches));
            // Cards go out in list order and parse appends them in that order, so the list place
            // survives. The position word stands before the record's words and is told from them
            // by having no "=".
            for (size_t i = 0; i < c.cards.size(); ++i) {
                // The position word only once the line-up was saved.
                const std::string position =
                    c.positions.empty() ? std::string() : " " + std::to_string(StandInServer::positionOf(c, i));
                const std::string words = c.cards[i].words();
                line("card " + std::to_string(c.cards[i].model) + " " + std::to_string(c.cards[i].colour) + position +
                     (words.empty() ? "" : " " + words));
            }
            // The trainers and the tactic choice (lines older snapshots lack).
            for (const StandInServer::Trainer& t : c.trainers) {
                const std::string words = t.words();
                line("trainer " + std::to_string(t.model) + " " + std::to_string(t.colour) + " " + std::to_string(t.level) +
                     " " + std::to_string(t.role) + (words.empty() ? "" : " " + words));
            }
            line("tactics " + std::to_string(c.attackTactic) + " " + std::to_string(c.attackOwner) + " " +
                 std::to_string(c.defendTactic) + " " + std::to_string(c.defendOwner));
            // A club needs this line with at least one value: parse refuses a stars line without
            // values and a club that has no stars line.
            std::string stars = "stars";
            for (uint8_t s : c.stars) stars += " " + std::to_string(s);
            line(stars);
            for (uint16_t chest : c.claimedChests) line("chest " + std::to_string(chest));
            // The honour counters, where the club has any.
            const uint16_t* h = c.club.honours;
            // Four zeros are what a new club starts with, so leaving the line out reads back the
            // same.
            if (h[0] || h[1] || h[2] || h[3]) {
                line("honours " + std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]) + " " +
                     std::to_string(h[3]));
            }
            for (const auto& item : c.items) line("item " + std::to_string(item.first) + " " + std::to_string(item.second));
            // The shooting training's day; a game under way is not kept.
            line("shooting " + std::to_string(c.shotTries) + " " + std::to_string(c.shotDay) + " " +
                 std::to_string(c.shotBest));
            // The league, the dungeon and the ladder.
            const Scenario::League& l = c.league;
            // Nine numbers: the eight fields of the League struct in their declared order, then
            // the sign-up time, which the ClubState holds beside it.
            line("league " + std::to_string(l.season) + " " + std::to_string(l.stage) + " " + std::to_string(l.joined) + " " +
                 std::to_string(l.signedUp) + " " + std::to_string(l.tier) + " " + std::to_string(l.round) + " " +
                 std::to_string(l.prestige) + " " + std::to_string(l.reward) + " " + std::to_string(c.leagueSignTime));
            // Eleven numbers in all: the day, four dungeon wins and six ladder values. parse wants
            // exactly that many, so another dungeon or ladder field needs a change on both sides.
            std::string modes = "modes " + std::to_string(c.modesDay);
            for (uint8_t wins : c.dungeonWins) modes += " " + std::to_string(wins);
            line(modes + " " + std::to_string(c.ladderRank) + " " + std::to_string(c.ladderChallenges) + " " +
                 std::to_string(c.ladderCooldownEnd) + " " + std::to_string(c.ladderClaims) + " " +
                 std::to_string(c.ladderBox) + " " + std::to_string(c.ladderBoxReady));
            if (c.reviewDay != 0 || c.lastReviewTime != 0) {
                // "reviews" is the club's own counters, while "review" at the top of the text is
                // an entry on a model's wall. parse compares the whole kind word, so the two do
                // not mix.
                line("reviews " + std::to_string(c.reviewDay) + " " + std::to_string(c.reviewPosts) + " " +
                     std::to_string(c.reviewPraises) + " " + std::to_string(c.lastReviewTime));
            }
            // The day the synthesis refresh was free on (the preview is not kept).
            if (c.synthesisFreeDay != 0) line("synthesis " + std::to_string(c.synthesisFreeDay));
            // The store's part.
            const StandInServer::ClubState::Store& st = c.store;
            // Seven numbers here and six freeAt values behind them, which with the kind word make
            // the fourteen words parse asks for.
            std::string store = "store " + std::to_string(st.recharged) + " " + std::to_string(st.monthCardDays) + " " +
                                std::to_string(st.autoCount) + " " + std::to_string(st.freeDay) + " " +
                                std::to_string(st.freeUsed[0]) + " " + std::to_string(st.freeUsed[1]) + " " +
                                std::to_string(st.draws);
            for (uint32_t at : st.freeAt) store += " " + std::to_string(at);
            line(store);
            // "career" lines are the cards kept in the store's part; the career player's own cards
            // are the "careercard" lines further down.
            for (const auto& card : st.careerCards) line("career " + std::to_string(card.first) + " " + std::to_string(card.second));
            // The career player and his cards.
            const Scenario::Career& cr = c.career;
            if (cr.hasPlayer()) {
                // Fourteen numbers before the two texts: six for the player and his guide step,
                // three skill levels, the strength and four cool-down ends. The ends are server
                // times, so the scenario's offsets from the server's start are not written.
                std::string player = "careerplayer " + std::to_string(cr.model) + " " + std::to_string(cr.colour) + " " +
                                     std::to_string(cr.level) + " " + std::to_string(cr.experience) + " " +
                                     (cr.inCareer ? "1 " : "0 ") + std::to_string(cr.guideStep);
                for (uint8_t level : cr.skillLevels) player += " " + std::to_string(level);
                player += " " + std::to_string(cr.strength);
                for (uint32_t end : cr.cooldownEnds) player += " " + std::to_string(end);
                line(player + " " + quoted(cr.look) + " " + quoted(cr.name));
            }
            for (const Scenario::CareerCard& card : cr.cards) {
                // These lines go out whether or not the club has a career player.
                line("careercard " + std::to_string(card.id) + " " + std::to_string(card.model) + " " +
                     std::to_string(card.colour) + " " + std::to_string(card.level) + " " + std::to_string(card.slot) +
                     (card.locked ? " locked" : ""));
            }
            // Skill-card synthesis: the free refresh's day and the preview offered.
            if (c.skillRefreshDay != 0 || c.skillPreview != 0) {
                line("skillsynt " + std::to_string(c.skillRefreshDay) + " " + std::to_string(c.skillPreview));
            }
            // Team training and titles ("teamtraining": "training" is the training room's).
            for (const auto& [kind, rest] : Scenario::trainingFacts(c.club))
                line((kind == "training" ? "teamtraining" : kind) + " " + rest);
            // The mailbox (lines older snapshots lack).
            for (const Scenario::Mail& mail : c.club.mails) line("mail " + Scenario::mailWords(mail));
            // The training room's day; a run under way is not kept.
            if (c.trainingDay != 0 || c.trainingPoints != 0) {
                line("training " + std::to_string(c.trainingDay) + " " + std::to_string(c.trainingPoints));
            }
        }
    }
    // Written past the helper, so the count leaves this line out: it is the number of lines before
    // it. It lets parse notice a text that was cut short or lost a line.
    out << "end " << lines << '\n';
    return out.str();
}

// For callers that want the accounts alone. Review lines are still read and checked, so a bad one
// refuses the text here too, and then they are dropped.
bool SnapshotFile::parse(const std::string& text, std::vector<Account>& out, std::string& error) {
    Reviews reviews;
    return parse(text, out, reviews, error);
}

// Reads one line at a time into the locals below. Each branch sets ok after checking word count,
// ranges and duplicates, and the first line that fails ends the parse with its number in error.
// Some branches store a value before the last check is done, which does no harm because a refusal
// throws all the locals away.
bool SnapshotFile::parse(const std::string& text, std::vector<Account>& out, Reviews& reviewsOut, std::string& error) {
    std::vector<Account> accounts;
    Reviews reviews;
    std::set<uint32_t> reviewIds;
    std::set<uint32_t> accountIds;
    // Shared by all accounts, so a club id may stand once in the whole snapshot and not just once
    // in its account.
    std::set<uint32_t> clubIds;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ended = false;
    bool careerLines = false;  // version 2 on
    // The club that the following facts belong to. It points into a vector that may move when a
    // club is added, so it is taken again after each club line.
    StandInServer::ClubState* club = nullptr;
    // Returns false so that a caller can return the call itself. It reads number when it runs, and
    // the checks after the loop set number first to name another line.
    const auto refuse = [&](const std::string& why) {
        error = "snapshot line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Even a blank line after the end line is refused; the newline that closes the end line
        // itself does not count as one.
        if (ended) return refuse("text after the end");
        if (number == 1) {
            if (line != kHead && line != kHeadVersion1) return refuse("not a stand-in snapshot of this version");
            // In a version 1 text the two career player kinds match no branch, so ok stays false
            // and such a line is refused like an unknown kind.
            careerLines = line == kHead;
            continue;
        }
        const std::vector<std::string> w = wordsOf(line);
        const std::string kind = w.empty() ? "" : w[0];
        uint64_t a = 0, b = 0, c = 0, d = 0, e = 0;
        // Counts the kind word too: count(2) means the kind and one value.
        const auto count = [&w](size_t n) { return w.size() == n; };
        // Stays false for an unknown kind and for a blank line, so both are refused.
        bool ok = false;
        if (kind == "account") {
            // The insert stands last in the chain, so an id is claimed after the rest has been
            // read; a second account of the same id makes it false.
            ok = count(2) && decimalWord(w[1], 0xFFFFFFFF, a) && accountIds.insert(uint32_t(a)).second;
            if (ok) {
                // The line number is kept for the checks after the loop, which have no line of
                // their own to name.
                accounts.push_back({uint32_t(a), number, {}});
                // Club facts between an account line and its first club are refused, instead of
                // landing in the club of the account before.
                club = nullptr;
            }
        } else if (kind == "club") {
            // The name is the rest of the line after four numbers, quoted.
            const size_t quote = line.find('"');
            std::string name;
            // The five words before the first quote are the kind and its four numbers, which also
            // makes w[1] to w[4] present. The id is inserted last, once name and numbers have
            // passed.
            ok = !accounts.empty() && quote != std::string::npos && wordsOf(line.substr(0, quote)).size() == 5 &&
                 unquoted(line.substr(quote), name) && shortText(name) && decimalWord(w[1], 0xFFFFFFFF, a) &&
                 decimalWord(w[2], 0xFFFFFFFF, b) && decimalWord(w[3], 1, c) && decimalWord(w[4], 0xFF, d) &&
                 clubIds.insert(uint32_t(a)).second;
            if (ok) {
                StandInServer::ClubState state;
                state.club.id = uint32_t(a);
                state.club.order = uint32_t(b);
                state.club.hasTeam = c == 1;
                state.club.name = name;
                state.logo = uint8_t(d);
                // An empty list means that no stars line was read yet: the stars branch demands
                // it, and the check after the loop uses it to find a club without one.
                state.stars.clear();
                accounts.back().clubs.push_back(std::move(state));
                club = &accounts.back().clubs.back();
            }
        } else if (kind == "role") {
            int32_t diamonds = 0, coins = 0;
            // Diamonds and coins are signed in the role record and may be below zero, so they go
            // through signedWord.
            ok = club && count(7) && decimalWord(w[1], 0xFF, a) && decimalWord(w[2], 0xFFFFFFFF, b) &&
                 decimalWord(w[3], 0xFF, c) && signedWord(w[4], diamonds) && signedWord(w[5], coins) &&
                 decimalWord(w[6], 0xFF, d);
            if (ok) club->club.role = {uint8_t(a), uint32_t(b), uint8_t(c), diamonds, coins, uint8_t(d)};
        } else if (kind == "energy") {
            ok = club && count(5) && decimalWord(w[1], 0xFFFFFFFF, a) && decimalWord(w[2], 0xFFFF, b) &&
                 decimalWord(w[3], 0xFFFFFFFF, c) && decimalWord(w[4], 0xFFFFFFFF, e);
            if (ok) {
                club->energyTime = uint32_t(a);
                club->energyBuys = uint16_t(b);
                club->energyBuyDay = uint32_t(c);
                club->matches = uint32_t(e);
            }
        } else if (kind == "card") {
            // An optional position word (a club's cards carry it all or none),
            // then the record's words; a card without an id word (an older
            // snapshot's) is numbered by its list place.
            ok = club && w.size() >= 3 && decimalWord(w[1], 0xFFFF, a) && decimalWord(w[2], 0xFF, b);
            const bool placed = ok && w.size() >= 4 && w[3].find('=') == std::string::npos;
            uint64_t p = 0;
            if (ok && placed) {
                // Before this card is added the club must hold as many positions as cards. After
                // one card without a position there are 0 positions and 1 card, so a position on
                // the second is refused.
                ok = decimalWord(w[3], StandInServer::kLineupSlots, p) && club->positions.size() == club->cards.size();
                if (ok) club->positions.push_back(uint8_t(p));
            } else if (ok) {
                // The other half of the rule: once a card had a position, a card without one is
                // refused. Otherwise the positions would no longer match the cards by index.
                ok = club->positions.empty();
            }
            StandInServer::Card card{uint16_t(a), uint8_t(b)};
            // A word that readWord does not take stops the loop and refuses the whole line, so no
            // card is added half read.
            for (size_t i = placed ? 4 : 3; ok && i < w.size(); ++i) ok = card.readWord(w[i]);
            if (ok) club->cards.push_back(std::move(card));
        } else if (kind == "trainer") {
            // Four fixed numbers (model, colour, level, role), then as many key=value words as the
            // trainer has.
            ok = club && w.size() >= 5 && decimalWord(w[1], 0xFFFF, a) && decimalWord(w[2], 0xFF, b) &&
                 decimalWord(w[3], 0xFFFF, c) && decimalWord(w[4], 0xFF, d);
            StandInServer::Trainer trainer{uint16_t(a), uint8_t(b), uint16_t(c), uint8_t(d)};
            for (size_t i = 5; ok && i < w.size(); ++i) ok = trainer.readWord(w[i]);
            if (ok) club->trainers.push_back(std::move(trainer));
        } else if (kind == "tactics") {
            ok = club && count(5) && decimalWord(w[1], 0xFFFF, a) && decimalWord(w[2], 0xFFFFFFFF, b) &&
                 decimalWord(w[3], 0xFFFF, c) && decimalWord(w[4], 0xFFFFFFFF, d);
            if (ok) {
                club->attackTactic = uint16_t(a);
                club->attackOwner = uint32_t(b);
                club->defendTactic = uint16_t(c);
                club->defendOwner = uint32_t(d);
            }
        } else if (kind == "stars") {
            // A club's list must still be empty, so a second stars line is refused. "stars 3 2 0"
            // has four words and gives three values, for clubs 1 to 3.
            ok = club && club->stars.empty() && w.size() >= 2 && w.size() - 1 <= kMaxStars;
            for (size_t i = 1; ok && i < w.size(); ++i) {
                ok = decimalWord(w[i], 3, a);
                club->stars.push_back(uint8_t(a));
            }
        } else if (kind == "honours") {
            ok = club && count(5);
            for (size_t i = 0; ok && i < 4; ++i) {
                ok = decimalWord(w[i + 1], 0xFFFF, a);
                club->club.honours[i] = uint16_t(a);
            }
        } else if (kind == "chest") {
            // The insert fails for a chest already in the set, so a repeated line refuses the
            // snapshot.
            ok = club && count(2) && decimalWord(w[1], 0xFFFF, a) && club->claimedChests.insert(uint16_t(a)).second;
        } else if (kind == "item") {
            // emplace does not overwrite: a second line for the same item is refused and its count
            // is neither added nor swapped in.
            ok = club && count(3) && decimalWord(w[1], 0xFFFFFFFF, a) && decimalWord(w[2], 0xFFFFFFFF, b) &&
                 club->items.emplace(uint32_t(a), uint32_t(b)).second;
        } else if (kind == "shooting") {
            ok = club && count(4) && decimalWord(w[1], 0xFF, a) && decimalWord(w[2], 0xFFFFFFFF, b) &&
                 decimalWord(w[3], 0xFFFF, c);
            if (ok) {
                club->shotTries = uint8_t(a);
                club->shotDay = uint32_t(b);
                club->shotBest = uint16_t(c);
            }
        } else if (kind == "league") {
            // One upper limit for each word, in the order format writes them: season, stage,
            // joined, signed up, tier, round, prestige, reward, sign-up time. A stage of 3 passes
            // and 4 is refused.
            const uint64_t limits[] = {0xFFFF, 3, 1, 1, 4, 14, 0xFFFFFFFF, 2, 0xFFFFFFFF};
            uint64_t v[9] = {};
            ok = club && count(10);
            for (size_t i = 0; ok && i < 9; ++i) ok = decimalWord(w[i + 1], limits[i], v[i]);
            if (ok) {
                // Filled by position, so the order must stay that of the fields in
                // Scenario::League.
                club->league = {uint16_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]),
                                uint8_t(v[4]), uint8_t(v[5]), uint32_t(v[6]), uint8_t(v[7])};
                club->leagueSignTime = uint32_t(v[8]);
            }
        } else if (kind == "modes") {
            // The limits follow the words: the day, four dungeon wins, then rank, challenges,
            // cool-down end, claims, box and the time the box is ready. Each limit is the widest
            // value of the type its field is cast to below, so the casts lose nothing.
            const uint64_t limits[] = {0xFFFFFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF, 0xFF, 0xFFFFFFFF, 0xFFFFFFFF};
            uint64_t v[11] = {};
            ok = club && count(12);
            for (size_t i = 0; ok && i < 11; ++i) ok = decimalWord(w[i + 1], limits[i], v[i]);
            if (ok) {
                club->modesDay = uint32_t(v[0]);
                for (size_t i = 0; i < 4; ++i) club->dungeonWins[i] = uint8_t(v[1 + i]);
                club->ladderRank = uint32_t(v[5]);
                club->ladderChallenges = uint16_t(v[6]);
                club->ladderCooldownEnd = uint32_t(v[7]);
                club->ladderClaims = uint8_t(v[8]);
                club->ladderBox = uint32_t(v[9]);
                club->ladderBoxReady = uint32_t(v[10]);
            }
        } else if (kind == "synthesis") {
            ok = club && count(2) && decimalWord(w[1], 0xFFFFFFFF, a);
            if (ok) club->synthesisFreeDay = uint32_t(a);
        } else if (kind == "training") {
            // The points are held to the training room's own maximum rather than to the width of
            // their field.
            ok = club && count(3) && decimalWord(w[1], 0xFFFFFFFF, a) &&
                 decimalWord(w[2], uint64_t(StandInServer::kTrainingPoints), b);
            if (ok) {
                club->trainingDay = uint32_t(a);
                club->trainingPoints = uint8_t(b);
            }
        } else if (kind == "teamtraining" || kind == "title" || kind == "titles") {
            // Turns format's "teamtraining" back into the word the scenario reader knows. What
            // follows the kind is passed on as it stands, with its leading blank.
            ok = club && Scenario::readTrainingFact(kind == "teamtraining" ? "training" : kind, line.substr(kind.size()),
                                                    club->club);
        } else if (kind == "mail") {
            ok = club && Scenario::readMailFact(line.substr(kind.size()), club->club);
        } else if (kind == "skillsynt") {
            ok = club && count(3) && decimalWord(w[1], 0xFFFFFFFF, a) && decimalWord(w[2], 0xFFFFFFFF, b);
            if (ok) {
                club->skillRefreshDay = uint32_t(a);
                club->skillPreview = uint32_t(b);
            }
        } else if (kind == "reviews") {
            ok = club && count(5) && decimalWord(w[1], 0xFFFFFFFF, a) && decimalWord(w[2], 0xFFFF, b) &&
                 decimalWord(w[3], 0xFFFF, c) && decimalWord(w[4], 0xFFFFFFFF, d);
            if (ok) {
                club->reviewDay = uint32_t(a);
                club->reviewPosts = uint16_t(b);
                club->reviewPraises = uint16_t(c);
                club->lastReviewTime = uint32_t(d);
            }
        } else if (kind == "review") {
            // Two quoted texts after four numbers: the author, then the review.
            const size_t first = line.find('"');
            // Looks for a closing quote, a blank and an opening quote. quoted escapes blanks and
            // quotes, so these three characters cannot occur inside a text it wrote. Starting at
            // first + 1 lets an empty author ("") be found as well.
            const size_t middle = first == std::string::npos ? first : line.find("\" \"", first + 1);
            StandInServer::Review r;
            size_t characters = 0;
            // The first cut includes the author's closing quote and the second starts at the
            // text's opening one. With first = 0 in "Al" "Good", middle is 3, the author is the 4
            // characters from 0 and the text starts at 5. Review ids are unique in the whole
            // snapshot.
            ok = first != std::string::npos && middle != std::string::npos &&
                 wordsOf(line.substr(0, first)).size() == 5 && decimalWord(w[1], 0xFFFFFFFF, a) &&
                 decimalWord(w[2], 0xFFFFFFFF, b) && decimalWord(w[3], 0xFFFF, c) &&
                 decimalWord(w[4], 0xFFFFFFFF, d) && unquoted(line.substr(first, middle + 1 - first), r.author) &&
                 unquoted(line.substr(middle + 2), r.text) && r.author.size() <= 0xFFFF &&
                 textcheck::utf8Characters(r.text, characters) && reviewIds.insert(uint32_t(a)).second;
            if (ok) {
                r.id = uint32_t(a);
                r.model = uint32_t(b);
                r.praises = uint16_t(c);
                r.time = uint32_t(d);
                reviews.push_back(std::move(r));
            }
        } else if (kind == "store") {
            uint64_t v[13] = {};
            ok = club && count(14);
            // Seven limits for the single values and six for the freeAt times, in the order of
            // format's store line; the two of 0xFF belong to the one-byte fields.
            const uint64_t max[13] = {0xFFFFFFFF, 0xFF, 0xFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                      0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
            for (size_t i = 0; ok && i < 13; ++i) ok = decimalWord(w[i + 1], max[i], v[i]);
            if (ok) {
                StandInServer::ClubState::Store& st = club->store;
                st.recharged = uint32_t(v[0]);
                st.monthCardDays = uint8_t(v[1]);
                st.autoCount = uint8_t(v[2]);
                st.freeDay = uint32_t(v[3]);
                st.freeUsed[0] = uint32_t(v[4]);
                st.freeUsed[1] = uint32_t(v[5]);
                st.draws = uint32_t(v[6]);
                for (size_t i = 0; i < 6; ++i) st.freeAt[i] = uint32_t(v[7 + i]);
            }
        } else if (kind == "career") {
            ok = club && count(3) && decimalWord(w[1], 0xFFFF, a) && decimalWord(w[2], 0xFF, b);
            if (ok) club->store.careerCards.push_back({uint16_t(a), uint8_t(b)});
        } else if (kind == "careerplayer" && careerLines) {
            // Fourteen numbers, then the look and the name, quoted.
            const size_t first = line.find('"');
            const size_t middle = first == std::string::npos ? first : line.find("\" \"", first + 1);
            const uint64_t max[14] = {0xFFFF, 0xFF, 0xFFFF, 0xFFFFFFFF, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
            uint64_t v[14] = {};
            Scenario::Career career;
            // A club takes one careerplayer line. The fifteen words before the first quote are the
            // kind and the fourteen numbers, so the loop below can index w[1] to w[14]. The name
            // must fit a one-byte length, while the look may take up to 65535 bytes.
            ok = club && !club->career.hasPlayer() && first != std::string::npos && middle != std::string::npos &&
                 wordsOf(line.substr(0, first)).size() == 15 && unquoted(line.substr(first, middle + 1 - first), career.look) &&
                 career.look.size() <= 0xFFFF && unquoted(line.substr(middle + 2), career.name) && shortText(career.name);
            for (size_t i = 0; ok && i < 14; ++i) ok = decimalWord(w[i + 1], max[i], v[i]);
            if (ok) {
                // The numbers in v: 0 to 5 are the player up to his guide step, 6 to 8 the skill
                // levels, 9 the strength and 10 to 13 the cool-down ends.
                career.present = true;
                career.model = uint16_t(v[0]);
                career.colour = uint8_t(v[1]);
                career.level = uint16_t(v[2]);
                career.experience = uint32_t(v[3]);
                career.inCareer = v[4] == 1;
                career.guideStep = uint8_t(v[5]);
                for (size_t i = 0; i < 3; ++i) career.skillLevels[i] = uint8_t(v[6 + i]);
                career.strength = uint8_t(v[9]);
                for (size_t i = 0; i < Scenario::Career::kCooldowns; ++i) career.cooldownEnds[i] = uint32_t(v[10 + i]);
                // The new record replaces the club's whole career, so cards from careercard lines
                // that came earlier are moved over first; without this they would be lost.
                career.cards = std::move(club->career.cards);
                club->career = std::move(career);
            }
        } else if (kind == "careercard" && careerLines) {
            uint64_t slot = 0;
            // A locked card carries the word "locked" after its slot.
            const bool locked = w.size() == 7 && w[6] == "locked";
            // Six words, or seven when the last is "locked"; another seventh word is refused. The
            // id must be given and not be 0, since the numbering after the loop covers cards and
            // trainers but not career cards.
            ok = club && (count(6) || locked) && club->career.cards.size() < Scenario::Career::kMostCards &&
                 decimalWord(w[1], 0xFFFFFFFF, a) && a != 0 && decimalWord(w[2], 0xFFFF, b) &&
                 decimalWord(w[3], 0xFF, c) && decimalWord(w[4], 0xFFFF, d) && decimalWord(w[5], 5, slot);
            // Career card ids must differ within the club; the list is short enough to be searched
            // for each new card.
            for (size_t i = 0; ok && i < club->career.cards.size(); ++i) ok = club->career.cards[i].id != a;
            if (ok) club->career.cards.push_back({uint32_t(a), uint16_t(b), uint8_t(c), uint16_t(d), uint8_t(slot), locked});
        } else if (kind == "end") {
            // number counts this line too, so the lines before it are number - 1: an end line that
            // comes ninth must say 8. A lost or added line breaks the match, and so does a count
            // cut short, such as "end 12" left as "end 1".
            ok = count(2) && decimalWord(w[1], 0xFFFFFFFF, a) && a == uint64_t(number - 1);
            ended = ok;
        }
        if (!ok) return refuse("cannot read \"" + line + "\"");
    }
    if (number == 0) {
        number = 1;
        return refuse("empty");
    }
    // After the loop number is that of the last line read.
    ++number;  // the line that should have come
    if (!ended) return refuse("missing: the file ends before its last line");
    // These checks need a club's facts complete, so they wait until the end line was seen. Their
    // messages name the account's line, because a club's own line is not kept.
    for (Account& account : accounts) {
        for (StandInServer::ClubState& c : account.clubs) {
            if (c.stars.empty()) {
                number = account.line;
                return refuse("club " + std::to_string(c.club.id) + " of this account has no stars line");
            }
            // Must run before the ids are compared: cards read without an id word all hold 0 until
            // then and would be taken for duplicates.
            StandInServer::numberCards(c);
            std::set<uint32_t> ids;
            for (const StandInServer::Card& card : c.cards) {
                if (!ids.insert(card.id).second) {
                    number = account.line;
                    return refuse("club " + std::to_string(c.club.id) + " holds two cards of id " + std::to_string(card.id));
                }
            }
            // The same order as for the cards: first number the trainers, then look for an id held
            // twice.
            StandInServer::numberTrainers(c);
            std::set<uint32_t> trainerIds;
            for (const StandInServer::Trainer& t : c.trainers) {
                if (!trainerIds.insert(t.id).second) {
                    number = account.line;
                    return refuse("club " + std::to_string(c.club.id) + " holds two trainers of id " + std::to_string(t.id));
                }
            }
        }
    }
    // The first time the caller's lists are touched, after the last check that can refuse.
    out = std::move(accounts);
    reviewsOut = std::move(reviews);
    return true;
}

// Returns how many files it removed, and 0 when the folder cannot be opened. A save under way has
// a file of the same pattern, so the two must not run at the same time for one path.
int SnapshotFile::removeStale(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // For a base name "snap" the entry "snap.a1B2c3" has 4 + 7 = 11 characters and fits, while
        // "snap.old" has 8 and is passed over. The snapshot itself is shorter than the pattern and
        // never fits.
        const std::string name = entry->d_name;
        // Exactly what save's mkstemp pattern makes: the name, a dot, six
        // letters or digits.
        if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.' ||
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", base.size() + 1) !=
                std::string::npos) {
            continue;
        }
        const std::string full = folder + name;
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link with a fitting name is left alone,
        // as is a folder. An entry that cannot be removed is not counted and does not stop the
        // loop.
        if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// The target is replaced by the rename alone, so a reader finds the old snapshot or the new one
// whole, and a failure before it leaves the old one in place. The temporary stands beside the
// target because rename cannot cross file systems.
bool SnapshotFile::save(const std::string& path, const std::string& text, std::string& error) {
    std::string pattern = path + ".XXXXXX";
    // mkstemp writes the chosen letters into the string itself; from here on pattern is the
    // temporary file's name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // Readable and writable by the owner alone. rename keeps the mode, so the snapshot gets it
    // too.
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may take less than it was given, so each round goes on from the bytes already done. A
    // call broken by a signal is repeated, and an empty text skips the loop.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the snapshot's
    // name on a file without its content.
    ok = ok && ::fsync(fd) == 0;
    // close may change errno, so the reason of a failed write or fsync is kept before it.
    const int saved = errno;
    // close stands on the left so that it runs after a failed write as well; the other way round
    // the descriptor would stay open.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(pattern.c_str(), path.c_str()) == 0) return true;
    // With ok still true it was the rename that failed, and errno is its own. The message is built
    // before unlink, which could change errno.
    error = "cannot write " + path + ": " + std::strerror(ok ? errno : saved);
    ::unlink(pattern.c_str());
    return false;
}

// The load for callers that want no reviews; they are still checked, and a bad one gives Refused.
SnapshotFile::Read SnapshotFile::load(const std::string& path, std::vector<Account>& out, std::string& error) {
    Reviews reviews;
    return load(path, out, reviews, error);
}

// Missing is the one answer for a path that does not exist, and it leaves error as it was. Every
// other failure is Refused with a message. The caller's lists change on Loaded alone.
SnapshotFile::Read SnapshotFile::load(const std::string& path, std::vector<Account>& out, Reviews& reviews,
                                      std::string& error) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is read like the file, and a link
    // to nothing counts as Missing.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return Read::Missing;
        error = "cannot read the snapshot " + path + ": " + std::strerror(errno);
        return Read::Refused;
    }
    // The type is checked before the open: opening a FIFO would wait for a
    // writer that never comes, a device could be endless. The open cannot
    // block either, and what was opened is checked again.
    if (!S_ISREG(info.st_mode)) {
        error = "the snapshot " + path + " is not a regular file";
        return Read::Refused;
    }
    if (info.st_size > kMaxBytes) {
        error = "the snapshot " + path + " is too large to be one";
        return Read::Refused;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read the snapshot " + path;
        if (fd >= 0) ::close(fd);
        return Read::Refused;
    }
    std::string text;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the file, a negative result an error; ok keeps the two apart for the
        // check after the loop.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, size_t(n));
        // The size is tested again while reading because the file may have grown since it was
        // measured. Leaving at the first block beyond the limit keeps text at no more than the
        // limit and one buffer.
        if (std::streamoff(text.size()) > kMaxBytes) break;
    }
    ::close(fd);
    if (!ok || std::streamoff(text.size()) > kMaxBytes) {
        error = "cannot read the snapshot " + path + " whole";
        return Read::Refused;
    }
    if (!parse(text, out, reviews, error)) {
        // parse names the line, and the path is put before it so the message tells which file was
        // refused.
        error = path + ": " + error;
        return Read::Refused;
    }
    return Read::Loaded;
}
