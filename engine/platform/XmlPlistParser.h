#pragma once

#include <cstddef>

#include "platform/Value.h"

namespace engine {

// Reads an XML property list with a streaming parser, building the Value
// without recursion. Entity declarations (and so any expansion) refuse the
// document, as do markup the format does not have, a document nested
// deeper than PlistLimits::kMaxDocumentDepth, and anything not well-formed.
// Entries deeper than PlistLimits::kMaxDepth read as null.
class XmlPlistParser {
public:
    // False (and `out` untouched) when the bytes are refused.
    static bool parse(const unsigned char* data, std::size_t size, Value& out);
};

}  // namespace engine
