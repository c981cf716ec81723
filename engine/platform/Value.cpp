/*
 * Converts a property-list value between its kinds and gives access to its containers, with a
 * fallback where the kind does not fit. Scalar reads switch on the held kind; text goes through
 * the two leading-number helpers, and the narrower reads build on the wider ones. Container reads
 * hand out references, to the stored element or to shared static empties, so lookups can be
 * chained without checks. Writers turn a null value into the container they need and leave other
 * kinds alone.
 */
#include "platform/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace engine {
namespace {

// strtoll skips leading blanks and stops at the first character that is not a digit, so "12px"
// gives 12 and "px" gives 0.
int64_t leadingInteger(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int64_t>(v);  // strtoll saturates on overflow
}

// Screens the start of the text before strtod sees it, because strtod alone would also accept the
// forms excluded below.
double leadingNumber(const std::string& text) {
    // Decimal only: hexadecimal, "inf" and "nan" are not numbers in our data.
    const char* p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    // q looks past the sign while p stays in front of it, so strtod still reads "-1.5" as
    // negative.
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    // A point counts only with a digit after it: ".5" goes on to strtod, while "." and "-inf" give
    // 0.
    if (!std::isdigit(static_cast<unsigned char>(*q)) && !(*q == '.' && std::isdigit(static_cast<unsigned char>(q[1])))) {
        return 0.0;
    }
    // strtod would read "0x10" as 16; here it gives 0.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return 0.0;
    return std::strtod(p, nullptr);
}

int clampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Casting a double outside the int64 range is undefined, so the limits (2^63 either way) are
// tested first. NaN has its own test because it fails both comparisons.
int64_t realToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// Tries more digits until the text reads back equal: 0.1 is done at 6 digits, 0.1234567 needs 7.
// 17 digits are enough for any finite double; NaN equals nothing, so it runs to the end of the
// loop.
std::string formatReal(double d) {
    char buf[64];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

// A static object, so that asArray() can return a reference that does not dangle.
const Value::Array& emptyArray() {
    static const Value::Array a;
    return a;
}

const Value::Dictionary& emptyDictionary() {
    static const Value::Dictionary d;
    return d;
}

}  // namespace

const Value& Value::null() {
    static const Value v;
    return v;
}

int64_t Value::int64Value() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(data_);
        case Type::Real: return realToInt64(std::get<double>(data_));
        case Type::String: return leadingInteger(std::get<std::string>(data_));
        default: return 0;
    }
}

// Clamps after the 64-bit read, so the text "3000000000" gives 2147483647 instead of a wrapped
// number.
int Value::intValue() const { return clampToInt(int64Value()); }

double Value::doubleValue() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(std::get<int64_t>(data_));
        case Type::Real: return std::get<double>(data_);
        case Type::String: return leadingNumber(std::get<std::string>(data_));
        default: return 0.0;
    }
}

bool Value::boolValue() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_);
        case Type::Integer: return std::get<int64_t>(data_) != 0;
        case Type::Real: return std::get<double>(data_) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            if (strcasecmp(s.c_str(), "true") == 0 || strcasecmp(s.c_str(), "yes") == 0) return true;
            // Other texts count by their number: "1" is true, "0.0" and "no" are false.
            return leadingNumber(s) != 0.0;
        }
        default: return false;
    }
}

std::string Value::stringValue() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<int64_t>(data_));
        case Type::Real: return formatReal(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        default: return std::string();
    }
}

// The reference points into the dictionary or at the shared null, so it must not be used after the
// entry is removed or this value is replaced.
const Value& Value::objectForKey(const std::string& key) const {
    if (!isDictionary()) return null();
    const Dictionary& d = std::get<Dictionary>(data_);
    auto it = d.find(key);
    return it == d.end() ? null() : it->second;
}

bool Value::hasKey(const std::string& key) const {
    return isDictionary() && std::get<Dictionary>(data_).count(key) != 0;
}

// An existing entry under the key is replaced. The new value arrives as its own copy, so it may
// come from this same dictionary.
void Value::setObject(const std::string& key, Value value) {
    if (isNull()) data_ = Dictionary();
    if (!isDictionary()) return;
    std::get<Dictionary>(data_)[key] = std::move(value);
}

void Value::removeObjectForKey(const std::string& key) {
    if (isDictionary()) std::get<Dictionary>(data_).erase(key);
}

Value* Value::mutableObjectForKey(const std::string& key) {
    if (!isDictionary()) return nullptr;
    Dictionary& d = std::get<Dictionary>(data_);
    auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
}

// The keys come in the map's sorted order, not in the order they were added.
std::vector<std::string> Value::allKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : asDictionary()) keys.push_back(entry.first);
    return keys;
}

const Value& Value::objectAtIndex(size_t index) const {
    if (!isArray()) return null();
    const Array& a = std::get<Array>(data_);
    return index < a.size() ? a[index] : null();
}

void Value::addObject(Value value) {
    if (isNull()) data_ = Array();
    if (!isArray()) return;
    std::get<Array>(data_).push_back(std::move(value));
}

// The pointer goes stale when addObject() makes the array reallocate.
Value* Value::mutableObjectAtIndex(size_t index) {
    if (!isArray()) return nullptr;
    Array& a = std::get<Array>(data_);
    return index < a.size() ? &a[index] : nullptr;
}

size_t Value::count() const {
    if (isArray()) return std::get<Array>(data_).size();
    if (isDictionary()) return std::get<Dictionary>(data_).size();
    return 0;
}

const Value::Array& Value::asArray() const { return isArray() ? std::get<Array>(data_) : emptyArray(); }

const Value::Dictionary& Value::asDictionary() const {
    return isDictionary() ? std::get<Dictionary>(data_) : emptyDictionary();
}

}  // namespace engine
