#include "platform/PlistReader.h"

#include <plist/plist.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// Nesting beyond this is not data anyone writes by hand; refusing it keeps
// a hostile downloaded list from exhausting the stack.
constexpr int kMaxDepth = 256;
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

}  // namespace

Value PlistReader::readBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return Value();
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
