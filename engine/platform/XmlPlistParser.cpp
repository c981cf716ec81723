/*
 * Builds a Value tree from the bytes of an XML property list as expat reports its elements.
 * parse() feeds the bytes to expat in pieces, and the static callbacks pass each event to a
 * Builder held as expat's user data. The Builder keeps a stack of open elements: a start tag
 * pushes one after checking that its parent allows it, text is gathered in the top one, and an end
 * tag pops it, converts it and hands the result to its parent. The first refusal sets a flag that
 * silences later events and stops expat. The caller's value is assigned only once the whole
 * document is accepted.
 */
#include "platform/XmlPlistParser.h"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/PlistLimits.h"

namespace engine {
namespace {

enum class Tag { Plist, Array, Dict, Key, String, Integer, Real, True, False, Date, Data };

struct TagName {
    const char* name;
    Tag tag;
};
constexpr TagName kTags[] = {
    {"plist", Tag::Plist},     {"array", Tag::Array}, {"dict", Tag::Dict}, {"key", Tag::Key},
    {"string", Tag::String},   {"integer", Tag::Integer}, {"real", Tag::Real}, {"true", Tag::True},
    {"false", Tag::False},     {"date", Tag::Date},   {"data", Tag::Data},
};

// Names match exactly, case included; on false, tag is left unset and must not be read.
bool tagOf(const char* name, Tag& tag) {
    for (const TagName& t : kTags) {
        if (std::strcmp(t.name, name) == 0) {
            tag = t.tag;
            return true;
        }
    }
    return false;
}

bool isContainer(Tag t) { return t == Tag::Array || t == Tag::Dict; }
bool isValue(Tag t) { return t != Tag::Plist && t != Tag::Key; }
// True for <true> and <false> as well, though they may hold nothing but blanks; text() singles
// them out.
bool holdsText(Tag t) { return !isContainer(t) && t != Tag::Plist; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool allBlank(const char* s, int len) {
    for (int i = 0; i < len; ++i) {
        if (!isBlank(s[i])) return false;
    }
    return true;
}

// Text of blanks alone gives the empty string, since the second loop stops at b.
std::string trimmed(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Decimal, with an optional sign. Values above the int64 range up to 2^64-1
// wrap, as the format's unsigned integers always have here.
bool parseInteger(const std::string& raw, Value& out) {
    const std::string s = trimmed(raw);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Refuses empty text and a sign with no digits.
    if (i == s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
        // Tests for overflow before multiplying, because afterwards the wrapped result would look
        // valid. 18446744073709551615 just passes; with a last digit of 6 the limit drops to
        // 1844674407370955160, below v, and the number is refused.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    if (negative) {
        // A negative number may reach 2^63 in size, one more than a positive int64, so that
        // INT64_MIN can be read. The negation is done unsigned, where it cannot overflow.
        if (v > uint64_t(1) << 63) return false;
        out = Value(static_cast<int64_t>(0 - v));
    } else {
        // 18446744073709551615 becomes -1 here.
        out = Value(static_cast<int64_t>(v));
    }
    return true;
}

// The whole trimmed text has to be a number, so "1.5x" is refused, unlike in Value's lenient
// reads. strtod also takes "nan" and "+infinity", the forms XmlPlistWriter produces.
bool parseReal(const std::string& raw, Value& out) {
    const std::string s = trimmed(raw);
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    out = Value(d);
    return true;
}

// Days from 1970-01-01 in the Gregorian calendar. Years are counted from March, which puts the
// leap day last, and grouped in eras of 400 years, each 146097 days long. For 1970-01-01, y
// becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Numbers the months from March = 0 to February = 11; (153 * month + 2) / 5 is the number of
    // days before that month.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// "YYYY-MM-DDTHH:MM:SSZ", read as seconds since 1970-01-01 UTC.
bool parseDate(const std::string& raw, Value& out) {
    const std::string s = trimmed(raw);
    // A 'd' stands for any digit; the other characters must match as they are.
    static const char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != sizeof kShape - 1) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (kShape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != kShape[i]) return false;
    }
    // The shape check has already proved these characters to be digits, so stoi cannot throw.
    auto num = [&s](std::size_t at, std::size_t n) { return std::stoi(s.substr(at, n)); };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), se = num(17, 2);
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return false;
    const int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // 1970-01-02T00:00:01Z gives 86401, stored as an integer: the tree has no date kind.
    out = Value(days * 86400 + h * 3600 + mi * 60 + se);
    return true;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Each digit adds 6 bits to group, and four digits make three bytes. Blanks are skipped, so the
// data may be broken over lines. The result is stored as a string, the same kind a <string>
// element gives.
bool parseData(const std::string& s, Value& out) {
    std::string bytes;
    uint32_t group = 0;
    int digits = 0;
    bool padded = false;
    for (char c : s) {
        if (isBlank(c)) continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        const int v = base64Digit(c);
        // Once a '=' has been seen, only blanks and further '=' may follow.
        if (v < 0 || padded) return false;
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++digits == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            digits = 0;
        }
    }
    // A single leftover digit holds 6 bits, too few for a byte.
    if (digits == 1) return false;
    // Two digits hold 12 bits, of which the low 4 are filler: "TQ==" gives 19 and 16, so group is
    // 1232 and 1232 >> 4 is 77, the letter M.
    if (digits == 2) bytes += static_cast<char>(group >> 4);
    // Three digits hold 18 bits: two bytes and 2 bits of filler.
    if (digits == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    out = Value(std::move(bytes));
    return true;
}

// One open element.
struct Open {
    Tag tag;
    bool kept;          // false: nested too deep, its content is dropped
    Value value;        // array or dictionary being built; the plist's value
    std::string text;   // scalars and keys
    std::string key;    // dictionary: the key awaiting its value
    bool hasKey = false;
    int values = 0;     // plist: values seen (one at most)
};

// The state that lives between expat's callbacks. It borrows the parser and has to stay in place
// while expat runs, since expat holds its address. root() is meaningful only when finished() is
// true and failed() is false.
class Builder {
public:
    explicit Builder(XML_Parser parser) : parser_(parser) {}

    bool failed() const { return failed_; }
    bool finished() const { return finished_; }
    Value& root() { return root_; }

    // expat is a C library and takes plain functions, so the object comes back through the user
    // data pointer.
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<Builder*>(self)->start(name);
    }
    static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<Builder*>(self)->end(); }
    static void XMLCALL onText(void* self, const XML_Char* s, int len) { static_cast<Builder*>(self)->text(s, len); }
    // No entity is ever expanded: a declaration refuses the document.
    static void XMLCALL onEntityDecl(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Builder*>(self)->refuse();
    }
    // A reference to an entity expat has no declaration for would otherwise vanish from the text
    // unnoticed.
    static void XMLCALL onSkippedEntity(void* self, const XML_Char*, int) { static_cast<Builder*>(self)->refuse(); }

private:
    // XML_FALSE makes the stop final, so XML_Parse returns an error. expat may still deliver a few
    // events after it, which is why the handlers test failed_ first.
    void refuse() {
        if (failed_) return;
        failed_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    void start(const char* name) {
        if (failed_) return;
        Tag tag;
        if (!tagOf(name, tag)) return refuse();
        bool kept = true;
        if (stack_.empty()) {
            // The outermost element need not be <plist>: a bare <dict> or other value is accepted,
            // but a <key> is not.
            if (tag == Tag::Key || finished_) return refuse();
        } else {
            Open& parent = stack_.back();
            // Whatever sits inside a dropped element is dropped with it.
            kept = parent.kept;
            switch (parent.tag) {
                case Tag::Plist:
                    if (!isValue(tag) || ++parent.values > 1) return refuse();
                    break;
                case Tag::Array:
                    if (!isValue(tag)) return refuse();
                    break;
                case Tag::Dict:
                    // Keys and values must alternate: with a key waiting only a value fits,
                    // otherwise only a key.
                    if (parent.hasKey ? !isValue(tag) : tag != Tag::Key) return refuse();
                    break;
                default: return refuse();  // nothing nests inside a text
            }
        }
        // containerDepth_ does not count this element yet, so this tests the containers around it.
        // Keys are exempt: a kept dictionary still learns the key, and the dropped value is then
        // stored under it as null.
        if (containerDepth_ > PlistLimits::kMaxDepth && tag != Tag::Key) kept = false;
        // Dropped containers are counted too, so this limit also bounds the stack.
        if (isContainer(tag) && ++containerDepth_ > PlistLimits::kMaxDocumentDepth) return refuse();
        Open open{tag, kept, Value(), std::string(), std::string()};
        if (kept && tag == Tag::Array) open.value = Value(Value::Array());
        if (kept && tag == Tag::Dict) open.value = Value(Value::Dictionary());
        stack_.push_back(std::move(open));
    }

    // expat may deliver one run of text in several calls, so the pieces are appended and converted
    // only in end().
    void text(const char* s, int len) {
        if (failed_ || stack_.empty()) return;
        Open& top = stack_.back();
        if (!holdsText(top.tag) || top.tag == Tag::True || top.tag == Tag::False) {
            // Blanks between elements are layout; any other text there refuses the document.
            if (!allBlank(s, len)) refuse();
            return;
        }
        if (top.kept) top.text.append(s, static_cast<std::size_t>(len));
    }

    void end() {
        if (failed_ || stack_.empty()) return;
        // Popped before anything else, so that stack_.back() is the parent from here on.
        Open open = std::move(stack_.back());
        stack_.pop_back();
        if (isContainer(open.tag)) --containerDepth_;
        Value v;
        if (open.kept) {
            bool ok = true;
            switch (open.tag) {
                // An empty <plist> gives a null value, and the document is still accepted.
                case Tag::Plist: v = std::move(open.value); break;
                case Tag::Array: v = std::move(open.value); break;
                case Tag::Dict:
                    // A key still waiting here has no value, which refuses the document.
                    ok = !open.hasKey;
                    v = std::move(open.value);
                    break;
                case Tag::Key: break;
                case Tag::String: v = Value(std::move(open.text)); break;
                case Tag::Integer: ok = parseInteger(open.text, v); break;
                case Tag::Real: ok = parseReal(open.text, v); break;
                case Tag::True: v = Value(true); break;
                case Tag::False: v = Value(false); break;
                case Tag::Date: ok = parseDate(open.text, v); break;
                case Tag::Data: ok = parseData(open.text, v); break;
            }
            // Dropped dictionaries get the same check for a key without a value, although their
            // contents are not stored.
            if (!ok) return refuse();
        } else if (open.tag == Tag::Dict && open.hasKey) {
            return refuse();
        }
        // The outermost element has closed, so its value is the result.
        if (stack_.empty()) {
            root_ = std::move(v);
            finished_ = true;
            return;
        }
        Open& parent = stack_.back();
        // Handled before the test for a dropped parent, because start() relies on hasKey there as
        // well.
        if (open.tag == Tag::Key) {
            parent.key = std::move(open.text);
            parent.hasKey = true;
            return;
        }
        // Nothing to store, but the key is used up so that the next one is accepted.
        if (!parent.kept) {
            parent.hasKey = false;
            return;
        }
        switch (parent.tag) {
            case Tag::Plist: parent.value = std::move(v); break;
            case Tag::Array: parent.value.addObject(std::move(v)); break;
            case Tag::Dict:
                // When a key occurs twice, the later value replaces the earlier one.
                parent.value.setObject(parent.key, std::move(v));
                parent.hasKey = false;
                break;
            default: break;
        }
    }

    // Borrowed: parse() owns it and frees it.
    XML_Parser parser_;
    std::vector<Open> stack_;
    // Arrays and dictionaries open at the moment, dropped ones included; raised in start() and
    // lowered in end().
    int containerDepth_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    Value root_;
};

// Lets unique_ptr free the parser on each way out of parse().
struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

bool XmlPlistParser::parse(const unsigned char* data, std::size_t size, Value& out) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return false;
    Builder builder(parser.get());
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &Builder::onStart, &Builder::onEnd);
    XML_SetCharacterDataHandler(parser.get(), &Builder::onText);
    XML_SetEntityDeclHandler(parser.get(), &Builder::onEntityDecl);
    XML_SetSkippedEntityHandler(parser.get(), &Builder::onSkippedEntity);
    // Parameter entities and an external DTD are not read.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // The parser takes an int length: large documents go in pieces.
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    std::size_t at = 0;
    // The loop body runs at least once, so empty input still gets a final call, and expat reports
    // it as an error. A document of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with only the third call
    // marked last.
    do {
        const std::size_t n = std::min(kPiece, size - at);
        const bool last = at + n == size;
        if (XML_Parse(parser.get(), reinterpret_cast<const char*>(data + at), static_cast<int>(n),
                      last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            return false;
        }
        at += n;
    } while (at < size);
    // A stopped parser and a document without a finished outer element both end here, before out
    // is touched.
    if (builder.failed() || !builder.finished()) return false;
    out = std::move(builder.root());
    return true;
}

}  // namespace engine
