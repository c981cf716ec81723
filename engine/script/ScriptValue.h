#pragma once

#include <string>

namespace engine {

class RefCounted;

// One argument for a script handler, or one value a handler returned.
// Numbers cross into scripts as Lua numbers (doubles); an integer stays an
// integer only on the C++ side. An object is a pointer pushed with its
// bound type name, so scripts see it as that class; the script does not own it
// (a view object stays alive while the script holds it).
class ScriptValue {
public:
    enum class Type { Nil, Integer, Number, Boolean, String, Object };

    ScriptValue() = default;
    static ScriptValue integer(int value);
    static ScriptValue number(double value);
    static ScriptValue boolean(bool value);
    static ScriptValue string(std::string value);
    static ScriptValue object(void* pointer, std::string typeName);
    // An object pushed as `typeName` when that class is bound, else as
    // `fallbackTypeName` (a base class every such object has).
    static ScriptValue object(void* pointer, std::string typeName, std::string fallbackTypeName);
    // A view object: the script's handle keeps a reference on it while the
    // script holds it (script/ScriptHandles.h).
    static ScriptValue object(RefCounted* pointer, std::string typeName, std::string fallbackTypeName = "");

    Type type() const { return type_; }
    bool isNil() const { return type_ == Type::Nil; }
    int intValue() const;
    double numberValue() const;
    bool boolValue() const;
    const std::string& stringValue() const { return text_; }
    void* objectValue() const { return object_; }
    // The view object behind objectValue(), or null for other objects.
    RefCounted* countedValue() const { return counted_; }
    // The bound class name of an object, empty for other kinds.
    const std::string& typeName() const { return typeName_; }
    const std::string& fallbackTypeName() const { return fallbackTypeName_; }

private:
    Type type_ = Type::Nil;
    double number_ = 0;
    bool boolean_ = false;
    std::string text_;
    void* object_ = nullptr;
    RefCounted* counted_ = nullptr;
    std::string typeName_;
    std::string fallbackTypeName_;
};

}  // namespace engine
