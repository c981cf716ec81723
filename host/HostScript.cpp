/*
 * Turns script text into Command records, or stops at a malformed line and gives the reason. Each
 * line is cleaned in parseScript and goes through parseLine, where parseWords picks the command by
 * its first word and checks the arguments, and keepSource then stores what may be echoed. The
 * number readers refuse what the C conversions alone would let through, so a record that reaches
 * the caller holds values within its command's limits. No state passes from one line to the next
 * but the line count and the list being filled.
 */
#include "HostScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {

const char* const kMaskedToken = "(token)";

const char* const kDefaultScript =
    "wait 1\n"
    "dump\n"
    "wait 0.1\n"
    "dump\n";

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal only: an optional minus, digits, an optional fraction. No
// sign "+", no hexadecimal, exponent, infinity or nan.
bool isDecimal(const std::string& word, bool fraction) {
    // "-.5" and "5." both pass, since one digit on either side of the point is enough; "-" and "."
    // have none and fail. "1.2.3" stops at the second point, short of the end, and fails too.
    std::size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    for (; i < word.size() && isDigit(word[i]); ++i) ++digits;
    if (fraction && i < word.size() && word[i] == '.') {
        for (++i; i < word.size() && isDigit(word[i]); ++i) ++digits;
    }
    return digits > 0 && i == word.size();
}

bool readNumber(const std::string& word, double& value) {
    if (!isDecimal(word, true)) return false;
    // strtod reports a value out of range only through errno, which it never clears, so an earlier
    // error would otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The end test also refuses a word the conversion left part-read, as happens with "0.5" under
    // a locale whose decimal point is a comma.
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

// Accepts whatever fits a long, whose width differs between platforms; callers that narrow to int
// check the range themselves. The value may have been written even when the result is false.
bool readInt(const std::string& word, long& value) {
    if (!isDecimal(word, false)) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return errno == 0 && end == word.c_str() + word.size();
}

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both characters of an escape are consumed together, so two backslashes followed by "n"
        // give a backslash and an "n", not a line break. A backslash before any other character,
        // or at the very end, stays as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    // The second search cannot fail, because a non-blank character was already found. For "  a b "
    // the first is at 2 and the last at 4, giving three characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One word with a "/" in it, or of digits and signs, is a tag path (and an
// error when it is not a good one); anything else, or text in quotes, is a
// caption.
bool looksLikeTagPath(const std::vector<std::string>& args) {
    // The words come from stream extraction and so are never empty, which front() needs. A
    // one-word caption such as On/Off or 12 must be quoted to be taken as a caption.
    if (args.size() != 1 || args[0].front() == '"') return false;
    return args[0].find('/') != std::string::npos || args[0].find_first_not_of("0123456789-+") == std::string::npos;
}

// The caption of a tap: the rest of the line, or what stands between quotes.
std::string captionOf(const std::string& rest) {
    const std::string text = trimmed(rest);
    // The size test keeps a lone quote mark from counting as both the opening and the closing one.
    // An empty pair of quotes gives "", which the tap command refuses.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// The command and its comment as written, for the echo. The partner token
// is a secret: it is never shown.
void keepSource(const std::string& line, const std::string& verb, Command& command) {
    // A "#" in typed text is part of the text, so the line is kept whole and no comment is split
    // off.
    if (verb == "type") {
        command.source = trimmed(line);
        return;
    }
    const std::size_t hash = line.find('#');
    command.source = trimmed(line.substr(0, hash));
    if (hash != std::string::npos) command.comment = trimmed(line.substr(hash + 1));
    if (command.kind == Command::Kind::Token && command.words.size() == 4) {
        // Rebuilt from the parsed words instead of edited in place, so "token u s n c" is echoed
        // as "token u (token) n c" whatever the spacing was.
        command.source = "token " + command.words[0] + " " + kMaskedToken + " " + command.words[2] + " " + command.words[3];
    }
}

// Fills the fields that belong to the command's kind. On false, `problem` holds the reason and the
// command may be half filled, so it must not be run.
bool parseWords(const std::string& line, Command& command, std::string& problem) {
    std::string verb;
    std::istringstream(line) >> verb;
    // A "#" starts a comment anywhere, except in the text a type command
    // sends, which is the whole rest of its line.
    const std::string raw = verb == "type" ? line : line.substr(0, line.find('#'));
    std::istringstream words(raw);
    // The first word is read again because a comment can touch it: "dump#now" gives "dump#now"
    // before the cut and "dump" after it.
    words >> verb;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);

    if (verb == "down" || verb == "move" || verb == "up") {
        command.kind = verb == "down" ? Command::Kind::Down : verb == "move" ? Command::Kind::Move : Command::Kind::Up;
        double x = 0;
        double y = 0;
        long id = 0;
        // The count is tested first, so the indexing after it stays in bounds. An omitted finger
        // leaves id at 0.
        if (args.size() < 2 || args.size() > 3 || !readNumber(args[0], x) || !readNumber(args[1], y) ||
            (args.size() == 3 && (!readInt(args[2], id) || id < 0 || id > 9))) {
            problem = verb + " takes X Y and an optional finger 0-9";
            return false;
        }
        command.point = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        command.touchId = static_cast<int>(id);
        return true;
    }
    if (verb == "tap") {
        command.kind = Command::Kind::Tap;
        if (args.empty()) {
            problem = "tap takes a tag path such as 10000/3/7, or a button's caption";
            return false;
        }
        if (!looksLikeTagPath(args)) {
            // Taken from the line and not from the split words, so spaces inside a caption
            // survive. A successful tap fills either the caption or the tag path, never both.
            command.caption = captionOf(raw.substr(raw.find("tap") + 3));
            if (command.caption.empty()) {
                problem = "tap takes a tag path such as 10000/3/7, or a button's caption";
                return false;
            }
            return true;
        }
        std::istringstream path(args[0]);
        // "10000/3/7" gives the tags 10000, 3 and 7 in that order. A leading or doubled slash
        // makes an empty part, which readInt refuses.
        for (std::string part; std::getline(path, part, '/');) {
            long tag = 0;
            // The limits are tested before the cast to int, as a long may be wider and would lose
            // its upper bits.
            if (!readInt(part, tag) || tag < -2147483647L || tag > 2147483647L) {
                problem = "tag path \"" + args[0] + "\" is not a list of whole numbers";
                return false;
            }
            command.tagPath.push_back(static_cast<int>(tag));
        }
        if (command.tagPath.empty()) {
            problem = "empty tag path";
            return false;
        }
        return true;
    }
    if (verb == "type") {
        command.kind = Command::Kind::Type;
        const std::size_t start = raw.find("type") + 4;
        // Only the one separator after the word is dropped; further blanks belong to the text, so
        // two spaces before "a" send " a". When the line ends at the word there is nothing to
        // skip.
        std::string rest = start < raw.size() ? raw.substr(start + 1) : std::string();
        command.text = unescape(rest);
        if (command.text.empty()) {
            problem = "type needs some text";
            return false;
        }
        return true;
    }
    if (verb == "key") {
        command.kind = Command::Kind::Key;
        if (args.size() != 1 || (args[0] != "return" && args[0] != "backspace" && args[0] != "hide")) {
            problem = "key takes return, backspace or hide";
            return false;
        }
        command.text = args[0];
        return true;
    }
    if (verb == "background" || verb == "foreground" || verb == "dump") {
        command.kind = verb == "background"   ? Command::Kind::Background
                       : verb == "foreground" ? Command::Kind::Foreground
                                              : Command::Kind::Dump;
        if (!args.empty()) {
            problem = verb + " takes nothing";
            return false;
        }
        return true;
    }
    if (verb == "wait") {
        command.kind = Command::Kind::Wait;
        if (args.size() != 1 || !readNumber(args[0], command.seconds) || command.seconds < 0 ||
            command.seconds > kMaxWaitSeconds) {
            problem = "wait takes a number of seconds from 0 to 86400";
            return false;
        }
        return true;
    }
    if (verb == "frames") {
        command.kind = Command::Kind::Frames;
        // The limit is the longest wait at 60 frames a second: 86400 * 60 = 5184000.
        if (args.size() != 1 || !readInt(args[0], command.frames) || command.frames < 0 ||
            command.frames > static_cast<long>(kMaxWaitSeconds * 60)) {
            problem = "frames takes a count from 0 to 5184000";
            return false;
        }
        return true;
    }
    if (verb == "token") {
        command.kind = Command::Kind::Token;
        // Words are split at blanks and quotes have no meaning here, so a name with a space makes
        // five words and is refused. The message gives only the form, without repeating the token.
        if (args.size() != 4) {
            problem = "token takes USER TOKEN NAME CHANNEL";
            return false;
        }
        command.words = args;
        return true;
    }
    if (verb == "pay") {
        command.kind = Command::Kind::Pay;
        if (args.size() != 2 || !readInt(args[0], command.code) || !readInt(args[1], command.amount) ||
            command.code < -2147483647L || command.code > 2147483647L || command.amount < -2147483647L ||
            command.amount > 2147483647L) {
            problem = "pay takes CODE AMOUNT, two whole numbers";
            return false;
        }
        return true;
    }
    if (verb == "route") {
        command.kind = Command::Kind::Route;
        long code = 0;
        if (args.size() != 1 || !readInt(args[0], code) || code < -2147483647L || code > 2147483647L) {
            problem = "route takes CODE, a whole number";
            return false;
        }
        command.routeCode = static_cast<int>(code);
        return true;
    }
    problem = "unknown command \"" + verb + "\"";
    return false;
}

bool parseLine(const std::string& line, Command& command, std::string& problem) {
    if (!parseWords(line, command, problem)) return false;
    std::string verb;
    std::istringstream(line) >> verb;
    // Runs after parsing because masking depends on the command's kind and words.
    keepSource(line, verb, command);
    return true;
}

}  // namespace

// Commands are appended to the list, which is not cleared first; those read before a bad line
// remain in it when the result is false.
bool parseScript(std::istream& in, std::vector<Command>& commands, std::string& error) {
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        static const char kByteOrderMark[] = "\xEF\xBB\xBF";
        // Must come before the blank and comment tests, or the mark would count as the start of
        // the first word.
        if (lineNo == 1 && raw.compare(0, 3, kByteOrderMark) == 0) raw.erase(0, 3);
        // getline removes only the line feed, so a file with CR LF endings leaves a carriage
        // return that would end up in typed text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        Command command;
        command.line = lineNo;
        std::string problem;
        // Leading blanks are cut here, so the command word starts at index 0 and the searches for
        // "tap" and "type" find the word itself.
        if (!parseLine(raw.substr(first), command, problem)) {
            error = "line " + std::to_string(lineNo) + ": " + problem;
            return false;
        }
        commands.push_back(command);
    }
    return true;
}

bool parseScript(const std::string& text, std::vector<Command>& commands, std::string& error) {
    std::istringstream in(text);
    return parseScript(in, commands, error);
}

}  // namespace host
