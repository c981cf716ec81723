#pragma once

#include <cstddef>

#include "platform/Value.h"

namespace engine {

// Reads a binary property list ("bplist00") with a bounded reader of its
// own, without recursion: every offset, count and reference is checked
// against the bytes that are there, dictionary keys must be texts without
// NUL, and the expansion of shared objects is capped (PlistLimits).
// Entries deeper than PlistLimits::kMaxDepth read as null; a document
// deeper than PlistLimits::kMaxDocumentDepth, or one that refers to
// itself, is refused.
class BinaryPlistParser {
public:
    static bool isBinary(const unsigned char* data, std::size_t size);
    // False (and `out` untouched) when the bytes are refused.
    static bool parse(const unsigned char* data, std::size_t size, Value& out);
};

}  // namespace engine
