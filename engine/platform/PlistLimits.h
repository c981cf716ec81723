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
    // A binary list's shared objects are expanded once per reference: the
    // expanded objects and the bytes of their texts may not pass a small
    // floor plus a few times the list's own size.
    static constexpr std::size_t kObjectFloor = 32768;
    static constexpr std::size_t kObjectsPerInputByte = 2;
    static constexpr std::size_t kTextFloor = std::size_t(1) << 20;
    static constexpr std::size_t kTextPerInputByte = 4;
    // Seconds from 1970-01-01 to the property-list epoch 2001-01-01.
    static constexpr int64_t kEpochOffset = 978307200;
};

}  // namespace engine
