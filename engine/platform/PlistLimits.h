#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// What the property-list readers accept. The settings and credential files
// and the game's design tables are shallow and barely share objects; the
// limits sit well above them and far below what would exhaust the stack or
// the memory on a hostile downloaded list.
struct PlistLimits {
    // Entries nested deeper than this read as null.
    static constexpr int kMaxDepth = 256;
    // A document nested deeper than this is refused whole.
    static constexpr int kMaxDocumentDepth = 1024;
    // A binary list's shared objects are expanded once per reference. What
    // the expanded value keeps in memory (each array slot, each dictionary
    // entry with its key, the bytes of each text) may not pass a floor plus
    // a few times the list's own size: a list read costs memory in
    // proportion to its file, however its objects are shared.
    static constexpr std::size_t kKeptFloor = std::size_t(8) << 20;
    static constexpr std::size_t kKeptPerInputByte = 32;
    // What one dictionary entry keeps besides its key's text: the tree
    // node, the key object and the value.
    static constexpr std::size_t kEntryBytes = 120;
    // Seconds from 1970-01-01 to the property-list epoch 2001-01-01.
    static constexpr int64_t kEpochOffset = 978307200;
};

}  // namespace engine
