#pragma once

#include <string>

#include "platform/Value.h"

namespace engine {

// Writes a Value as an XML property list that XmlPlistParser reads back
// equal. A text an XML text node cannot hold exactly (NUL and other control
// characters, a carriage return, bytes that are not UTF-8) is written as a
// data block, which reads back as the same text. A dictionary key that
// cannot be written is left out with one log line; nulls are left out of
// containers, and a null root gives "".
class XmlPlistWriter {
public:
    static std::string write(const Value& value);
    // Whether a text can be written as it stands (as a key must be).
    static bool isWritableText(const std::string& text);
};

}  // namespace engine
