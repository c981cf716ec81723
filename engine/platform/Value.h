#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// A property-list value: null, boolean, integer, real, string, array or
// dictionary. Copies are deep.
//
// Every scalar read works on any kind, the way the game's data tables are
// written (numbers are often stored as text):
//   intValue     integer as is; real truncated toward zero (clamped to the
//                int range); boolean 0/1; text: its leading decimal integer
//                after optional blanks and sign ("12" -> 12, "1.5" -> 1,
//                "x" -> 0), clamped to the int range; anything else 0.
//   doubleValue  text read as a leading decimal number ("1.5" -> 1.5,
//                "x" -> 0); boolean 0/1; anything else 0.
//   boolValue    boolean as is; numbers: not zero; text: "true"/"yes" in
//                any case, or a leading number that is not zero; else false.
//   stringValue  text as is; integers in decimal; reals in the shortest
//                form that reads back equal; booleans "true"/"false";
//                null, arrays and dictionaries give the empty text.
// Lookups never fail: a missing key, an index out of range, or a lookup
// on a value of another kind gives a null Value, which reads as 0 / empty.
class Value {
public:
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;

    enum class Type { Null, Boolean, Integer, Real, String, Array, Dictionary };

    Value() = default;
    Value(bool v) : data_(v) {}
    // Any integer type (an unsigned value above the int64 range wraps).
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T v) : data_(static_cast<int64_t>(v)) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Array v) : data_(std::move(v)) {}
    Value(Dictionary v) : data_(std::move(v)) {}

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isArray() const { return getType() == Type::Array; }
    bool isDictionary() const { return getType() == Type::Dictionary; }
    bool isString() const { return getType() == Type::String; }

    int intValue() const;
    int64_t int64Value() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    double doubleValue() const;
    bool boolValue() const;
    std::string stringValue() const;

    // Dictionary access.
    const Value& objectForKey(const std::string& key) const;
    std::string valueForKey(const std::string& key) const { return objectForKey(key).stringValue(); }
    bool hasKey(const std::string& key) const;
    // Makes this value a dictionary when it is null; ignored on other kinds.
    void setObject(const std::string& key, Value value);
    void removeObjectForKey(const std::string& key);
    // The stored value itself, for changes in place; null when missing.
    Value* mutableObjectForKey(const std::string& key);
    std::vector<std::string> allKeys() const;

    // Array access.
    const Value& objectAtIndex(size_t index) const;
    // Makes this value an array when it is null; ignored on other kinds.
    void addObject(Value value);
    Value* mutableObjectAtIndex(size_t index);

    // Elements of an array or entries of a dictionary; 0 for scalars.
    size_t count() const;

    // The container itself, or an empty one when this is another kind.
    const Array& asArray() const;
    const Dictionary& asDictionary() const;

    bool operator==(const Value& other) const { return data_ == other.data_; }
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Dictionary> data_;
};

}  // namespace engine
