/*
 * Builds tagged values for the trip between C++ and scripts and reads them back without failing. A
 * factory sets type_ and the payload field that belongs to it, leaving the rest at their defaults.
 * The numeric readers branch on type_ and convert where they can, so asking a string or an object
 * for a number gives 0 rather than an error.
 */
#include "script/ScriptValue.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

ScriptValue ScriptValue::integer(int value) {
    ScriptValue v;
    v.type_ = Type::Integer;
    v.number_ = value;
    return v;
}

ScriptValue ScriptValue::number(double value) {
    ScriptValue v;
    v.type_ = Type::Number;
    v.number_ = value;
    return v;
}

ScriptValue ScriptValue::boolean(bool value) {
    ScriptValue v;
    v.type_ = Type::Boolean;
    v.boolean_ = value;
    return v;
}

ScriptValue ScriptValue::string(std::string value) {
    ScriptValue v;
    v.type_ = Type::String;
    v.text_ = std::move(value);
    return v;
}

ScriptValue ScriptValue::object(void* pointer, std::string typeName) {
    // A null pointer becomes Nil, so a value of type Object never holds null.
    if (pointer == nullptr) {
        return ScriptValue();
    }
    ScriptValue v;
    v.type_ = Type::Object;
    v.object_ = pointer;
    v.typeName_ = std::move(typeName);
    return v;
}

ScriptValue ScriptValue::object(void* pointer, std::string typeName, std::string fallbackTypeName) {
    ScriptValue v = object(pointer, std::move(typeName));
    v.fallbackTypeName_ = std::move(fallbackTypeName);
    return v;
}

ScriptValue ScriptValue::object(RefCounted* pointer, std::string typeName, std::string fallbackTypeName) {
    // The cast selects the void* overload; passing the RefCounted pointer as it is would call this
    // function again without end. For null, the result is Nil and counted_ stays null.
    ScriptValue v = object(static_cast<void*>(pointer), std::move(typeName), std::move(fallbackTypeName));
    v.counted_ = pointer;
    return v;
}

int ScriptValue::intValue() const {
    if (type_ == Type::Boolean) {
        return boolean_ ? 1 : 0;
    }
    if (type_ != Type::Integer && type_ != Type::Number) {
        return 0;
    }
    // Scripts hand back any double; truncate toward zero like every binding,
    // and keep out-of-range values from being undefined behaviour.
    if (!std::isfinite(number_)) {
        return 0;
    }
    double t = std::trunc(number_);
    // The limits are tested before the cast: 3e9 gives 2147483647, while -2.7 has become -2 and
    // passes through.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(t);
}

double ScriptValue::numberValue() const {
    if (type_ == Type::Boolean) {
        return boolean_ ? 1 : 0;
    }
    return (type_ == Type::Integer || type_ == Type::Number) ? number_ : 0;
}

bool ScriptValue::boolValue() const {
    // The number 0 and the empty string count as true.
    switch (type_) {
    case Type::Nil: return false;
    case Type::Boolean: return boolean_;
    default: return true;  // Lua truth: everything but nil and false
    }
}

}  // namespace engine
