/*
 * Builds binary property lists byte by byte, plus a nested XML one, as test input. The object
 * helpers each return one encoded object, and the list function joins them, adding the header,
 * offset table and trailer. References are indexes into the vector given to it, and nothing checks
 * them, so malformed or cyclic lists can be built too.
 */
#include "PlistBuilder.h"

namespace plistbuild {
namespace {

// A marker with its count: inline below 15, else followed by an integer object.
std::string head(unsigned kind, std::size_t count) {
    // Kind 5 with count 4 gives 54; with count 20 it gives 5F 12 00 00 00 14.
    if (count < 15) return std::string(1, char((kind << 4) | count));
    return std::string(1, char((kind << 4) | 0x0F)) + "\x12" + be32(uint32_t(count));
}

}  // namespace

std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string array(const std::vector<uint32_t>& refs) {
    std::string out = head(0xA, refs.size());
    for (uint32_t ref : refs) out += be32(ref);
    return out;
}

std::string dictionary(const std::vector<uint32_t>& keyRefs, const std::vector<uint32_t>& valueRefs) {
    // The count comes from the keys alone, so a well-formed dictionary needs as many values.
    std::string out = head(0xD, keyRefs.size());
    for (uint32_t ref : keyRefs) out += be32(ref);
    for (uint32_t ref : valueRefs) out += be32(ref);
    return out;
}

std::string text(const std::string& ascii) { return head(0x5, ascii.size()) + ascii; }

std::string utf16Text(const std::vector<uint16_t>& units) {
    std::string out = head(0x6, units.size());
    for (uint16_t u : units) {
        out += char(u >> 8);
        out += char(u & 0xFF);
    }
    return out;
}

std::string integer(int64_t value) {
    // Marker for an 8-byte big-endian integer; negative values go out in two's complement.
    std::string out = "\x13";
    for (int shift = 56; shift >= 0; shift -= 8) out += char(uint64_t(value) >> shift);
    return out;
}

std::string boolean(bool value) { return std::string(1, value ? '\x09' : '\x08'); }

std::string list(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::string table;
    for (const std::string& object : objects) {
        // Taken before the object is appended, so it is the object's own offset; the first is 8,
        // just after the header.
        table += be32(uint32_t(out.size()));
        out += object;
    }
    const uint32_t tableStart = uint32_t(out.size());
    out += table;
    // Offsets and references are both 4 bytes wide, matching be32. The trailer comes to 32 bytes.
    out += std::string(6, '\0') + "\x04\x04";
    out += std::string(4, '\0') + be32(uint32_t(objects.size()));  // object count
    out += std::string(8, '\0');                                    // top object
    out += std::string(4, '\0') + be32(tableStart);
    return out;
}

std::string chain(uint32_t levels, std::size_t fanOut) {
    std::vector<std::string> objects;
    // Each array points fanOut times at the next object: 3 levels with a fan-out of 2 take 4
    // objects, yet expand to 8 texts.
    for (uint32_t i = 0; i < levels; ++i) objects.push_back(array(std::vector<uint32_t>(fanOut, i + 1)));
    objects.push_back(text("deep"));
    return list(objects);
}

std::string nestedXml(int levels) {
    std::string xml = "<plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i) xml += "<array>";
    xml += "<string>deep</string>";
    for (int i = 0; i < levels; ++i) xml += "</array>";
    return xml + "</plist>";
}

}  // namespace plistbuild
