#include "platform/PlistReader.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// Nesting beyond this is not data anyone writes by hand: deeper entries
// read as null.
constexpr int kMaxDepth = 256;
// The parsing library builds, and frees, its tree recursively, and expands
// a binary list's shared objects once per use. A document nested deeper
// than this, or whose binary form would expand to more objects than this,
// is refused before the library sees it, so a hostile downloaded list can
// neither exhaust the stack nor grow a shared object into millions.
constexpr int kMaxParseDepth = 1024;
constexpr std::size_t kMaxExpandedObjects = std::size_t(1) << 21;
// Seconds from 1970-01-01 to the property-list epoch 2001-01-01.
constexpr int64_t kPlistEpochOffset = 978307200;

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

Value fromNode(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return Value();
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            // Negative integers arrive as their 64-bit two's complement.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return Value(static_cast<int64_t>(u));
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            return Value(static_cast<int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t len = 0;
            const char* p = plist_get_string_ptr(node, &len);
            return Value(p ? std::string(p, static_cast<size_t>(len)) : std::string());
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* p = plist_get_data_ptr(node, &len);
            return Value(p ? std::string(p, static_cast<size_t>(len)) : std::string());
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return Value(static_cast<int64_t>(sec) + kPlistEpochOffset);
        }
        case PLIST_ARRAY: {
            Value::Array items;
            const uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i) items.push_back(fromNode(plist_array_get_item(node, i), depth + 1));
            return Value(std::move(items));
        }
        case PLIST_DICT: {
            Value::Dictionary entries;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return Value(std::move(entries));
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                std::string k = key ? key : "";
                std::free(key);
                entries[k] = fromNode(item, depth + 1);
            }
            std::free(it);
            return Value(std::move(entries));
        }
        default: return Value();
    }
}

plist_t toNode(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Boolean: return plist_new_bool(v.boolValue() ? 1 : 0);
        case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.int64Value()));
        case Value::Type::Real: return plist_new_real(v.doubleValue());
        case Value::Type::String: return plist_new_string(v.stringValue().c_str());
        case Value::Type::Array: {
            plist_t a = plist_new_array();
            for (const Value& item : v.asArray()) {
                if (plist_t n = toNode(item)) plist_array_append_item(a, n);
            }
            return a;
        }
        case Value::Type::Dictionary: {
            plist_t d = plist_new_dict();
            for (const auto& entry : v.asDictionary()) {
                if (plist_t n = toNode(entry.second)) plist_dict_set_item(d, entry.first.c_str(), n);
            }
            return d;
        }
        default: return nullptr;
    }
}

bool startsWith(const unsigned char* p, const unsigned char* end, const char* text) {
    const std::size_t n = std::strlen(text);
    return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, text, n) == 0;
}

// Skips to just after `terminator`; the end when it never comes.
const unsigned char* skipPast(const unsigned char* p, const unsigned char* end, const char* terminator) {
    const std::size_t n = std::strlen(terminator);
    for (; p < end; ++p) {
        if (startsWith(p, end, terminator)) return p + n;
    }
    return end;
}

// XML: only <array> and <dict> nest. Counts their open tags (not the empty
// <array/> form) against their close tags, outside comments and markup
// declarations.
bool xmlNestingFits(const unsigned char* p, const unsigned char* end) {
    int depth = 0;
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (startsWith(p, end, "<!--")) {
            p = skipPast(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            p = skipPast(p + 9, end, "]]>");
        } else if (startsWith(p, end, "<?") || startsWith(p, end, "<!")) {
            p = skipPast(p + 2, end, ">");
        } else if (startsWith(p, end, "</array") || startsWith(p, end, "</dict")) {
            if (depth > 0) --depth;
            p = skipPast(p + 2, end, ">");
        } else if (startsWith(p, end, "<array") || startsWith(p, end, "<dict")) {
            const unsigned char* close = skipPast(p + 1, end, ">");
            const bool empty = close - p >= 2 && close[-1] == '>' && close[-2] == '/';
            if (!empty && ++depth > kMaxParseDepth) return false;
            p = close;
        } else {
            ++p;
        }
    }
    return true;
}

uint64_t readBigEndian(const unsigned char* p, std::size_t width) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

// Binary: walks the object graph from the top object as the library would
// expand it (a shared object once per reference), without recursion.
// Anything malformed is refused here too; the library would refuse it.
bool binaryShapeFits(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kHeader = 8;
    constexpr std::size_t kTrailer = 32;
    if (size < kHeader + kTrailer) return false;
    const unsigned char* trailer = data + size - kTrailer;
    const std::size_t offsetWidth = trailer[6];
    const std::size_t refWidth = trailer[7];
    const uint64_t objectCount = readBigEndian(trailer + 8, 8);
    const uint64_t top = readBigEndian(trailer + 16, 8);
    const uint64_t tableStart = readBigEndian(trailer + 24, 8);
    const std::size_t tableEnd = size - kTrailer;
    if (offsetWidth < 1 || offsetWidth > 8 || refWidth < 1 || refWidth > 8) return false;
    if (objectCount == 0 || top >= objectCount || tableStart < kHeader || tableStart > tableEnd) return false;
    if (objectCount > (tableEnd - tableStart) / offsetWidth) return false;

    struct Pending {
        uint64_t object;
        int depth;
    };
    std::vector<Pending> pending{{top, 1}};
    std::size_t expanded = 1;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (next.depth > kMaxParseDepth) return false;
        const uint64_t offset = readBigEndian(data + tableStart + next.object * offsetWidth, offsetWidth);
        if (offset < kHeader || offset >= tableStart) return false;
        const unsigned char* p = data + offset;
        const unsigned char* objectsEnd = data + tableStart;
        const unsigned kind = *p >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue;  // no references inside
        uint64_t count = *p & 0x0F;
        ++p;
        if (count == 0x0F) {
            // The count follows as an integer object: marker 0x1n, then 2^n bytes.
            if (p >= objectsEnd || (*p >> 4) != 0x1 || (*p & 0x0F) > 3) return false;
            const std::size_t width = std::size_t(1) << (*p & 0x0F);
            ++p;
            if (static_cast<std::size_t>(objectsEnd - p) < width) return false;
            count = readBigEndian(p, width);
            p += width;
        }
        const uint64_t refs = kind == 0xD ? count * 2 : count;
        if (count > kMaxExpandedObjects || refs > static_cast<uint64_t>(objectsEnd - p) / refWidth) return false;
        if (refs > kMaxExpandedObjects - expanded) return false;
        expanded += static_cast<std::size_t>(refs);
        for (uint64_t i = 0; i < refs; ++i, p += refWidth) {
            const uint64_t ref = readBigEndian(p, refWidth);
            if (ref >= objectCount) return false;
            pending.push_back({ref, next.depth + 1});
        }
    }
    return true;
}

// Whether the library may parse these bytes without exhausting the stack
// or the memory.
bool shapeFits(const std::vector<unsigned char>& bytes) {
    const unsigned char* data = bytes.data();
    if (startsWith(data, data + bytes.size(), "bplist")) return binaryShapeFits(data, bytes.size());
    return xmlNestingFits(data, data + bytes.size());
}

}  // namespace

Value PlistReader::readBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return Value();
    if (!shapeFits(bytes)) return Value();
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
    PlistPtr owner(root);
    return fromNode(root, 0);
}

Value PlistReader::readBytes(const std::string& bytes) {
    return readBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

Value PlistReader::readFile(const std::string& filename) {
    std::vector<unsigned char> data = FileUtils::getInstance()->getDecodedFileData(filename);
    if (data.empty()) return Value();
    Value v = readBytes(data);
    if (v.isNull()) log("PlistReader: \"%s\" is not a property list", filename.c_str());
    return v;
}

Value PlistReader::readDictionaryFromFile(const std::string& filename) {
    Value v = readFile(filename);
    return v.isDictionary() ? v : Value(Value::Dictionary());
}

Value PlistReader::readArrayFromFile(const std::string& filename) {
    Value v = readFile(filename);
    return v.isArray() ? v : Value(Value::Array());
}

std::string PlistReader::toXml(const Value& value) {
    PlistPtr root(toNode(value));
    if (!root) return std::string();
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root.get(), &xml, &len);
    std::string out = xml ? std::string(xml, len) : std::string();
    if (xml) plist_to_xml_free(xml);
    return out;
}

}  // namespace engine
