/*
 * Turns a Value tree into the text of an XML property list, one element to a line and indented
 * with tabs. write() adds the header and the <plist> element, and writeValue() calls itself for
 * the contents of arrays and dictionaries. One character check decides how text is treated: a
 * string that XML cannot carry unchanged goes out as base64 <data>, which XmlPlistParser reads
 * back as the same bytes, while such a key is skipped with a log line. Null entries are not
 * written, as the format has no element for them.
 */
#include "platform/XmlPlistWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/Log.h"

namespace engine {
namespace {

// Length of the UTF-8 sequence at s[i] when it is a character XML 1.0 may
// hold in a text node as it stands (0 otherwise): no overlong forms, no
// surrogates, no NUL or control characters but tab and line feed, no
// carriage return (parsers fold it into a line feed), no U+FFFE or U+FFFF.
std::size_t xmlCharAt(const std::string& s, std::size_t i) {
    const auto b = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return c >= 0x20 || c == '\t' || c == '\n' ? 1 : 0;
    std::size_t n;
    uint32_t cp;
    // Lead bytes C0 and C1 could only begin overlong forms, and those above F4 lie past U+10FFFF,
    // so they fall through to the refusal.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The text ends in the middle of the sequence.
    if (s.size() - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds its low 6 bits: E2 82 AC goes 2, 130, 8364, which is U+20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Indexed by sequence length: the smallest code point that needs that many bytes. E0 80 80
    // decodes to 0, below 0x800, and is refused as overlong.
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[n] || cp > 0x10FFFF) return 0;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return 0;
    return n;
}

// Escaping '>' too keeps "]]>" out of the text, where XML forbids it. Quotes can stay, since the
// result is used only between tags and not in attributes.
void escaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

void base64(std::string& out, const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts matter: where char is signed, a byte above 0x7F would otherwise extend its
        // sign over the other two.
        const uint32_t g = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[g >> 18];
        out += kDigits[(g >> 12) & 63];
        out += kDigits[(g >> 6) & 63];
        out += kDigits[g & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left over gives two digits and "==", two bytes give three digits and "=". "M" is
    // 77, which splits into 19 and 16 and is written as "TQ==".
    if (rest > 0) {
        uint32_t g = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) g |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[g >> 18];
        out += kDigits[(g >> 12) & 63];
        out += rest == 2 ? kDigits[(g >> 6) & 63] : '=';
        out += '=';
    }
}

// to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale. NaN and the infinities are spelled so that strtod in the parser accepts
// them.
void real(std::string& out, double d) {
    if (std::isnan(d)) {
        out += "nan";
    } else if (std::isinf(d)) {
        out += d > 0 ? "+infinity" : "-infinity";
    } else {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        // to_chars writes no terminating NUL, so the end comes from r.ptr.
        out.append(buf, r.ptr);
    }
}

// Recurses once per level of nesting, so a deeper tree takes more stack. Null values are to be
// filtered out by the caller, since the indent is written before the kind is looked at.
void writeValue(std::string& out, const Value& v, int indent) {
    out.append(static_cast<std::size_t>(indent), '\t');
    switch (v.getType()) {
        case Value::Type::Boolean: out += v.boolValue() ? "<true/>\n" : "<false/>\n"; return;
        case Value::Type::Integer: out += "<integer>" + std::to_string(v.int64Value()) + "</integer>\n"; return;
        case Value::Type::Real:
            out += "<real>";
            real(out, v.doubleValue());
            out += "</real>\n";
            return;
        case Value::Type::String: {
            const std::string& text = v.stringValue();
            if (XmlPlistWriter::isWritableText(text)) {
                out += "<string>";
                escaped(out, text);
                out += "</string>\n";
            } else {
                out += "<data>";
                base64(out, text);
                out += "</data>\n";
            }
            return;
        }
        case Value::Type::Array:
            if (v.count() == 0) {
                out += "<array/>\n";
                return;
            }
            out += "<array>\n";
            for (const Value& item : v.asArray()) {
                // Items after a null move up: 1, null, 2 is read back as 1, 2.
                if (!item.isNull()) writeValue(out, item, indent + 1);
            }
            out.append(static_cast<std::size_t>(indent), '\t');
            out += "</array>\n";
            return;
        case Value::Type::Dictionary:
            if (v.count() == 0) {
                out += "<dict/>\n";
                return;
            }
            out += "<dict>\n";
            for (const auto& entry : v.asDictionary()) {
                // The key has to be skipped along with its null value, because the parser refuses
                // a key with no value after it. A lookup after reading back still gives null.
                if (entry.second.isNull()) continue;
                if (!XmlPlistWriter::isWritableText(entry.first)) {
                    log("PlistWriter: a key a property list cannot hold is left out");
                    continue;
                }
                out.append(static_cast<std::size_t>(indent + 1), '\t');
                out += "<key>";
                escaped(out, entry.first);
                out += "</key>\n";
                writeValue(out, entry.second, indent + 1);
            }
            out.append(static_cast<std::size_t>(indent), '\t');
            out += "</dict>\n";
            return;
        case Value::Type::Null: return;
    }
}

}  // namespace

// Steps over whole UTF-8 sequences, so a continuation byte is not mistaken for the start of a
// character. Empty text is writable.
bool XmlPlistWriter::isWritableText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = xmlCharAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string XmlPlistWriter::write(const Value& value) {
    // With no value to put inside <plist>, the result is empty text rather than an empty document.
    if (value.isNull()) return std::string();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace engine
