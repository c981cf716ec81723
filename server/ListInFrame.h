#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameBuilder.h"

// A counted list of a reply kept to what one reply frame holds. The client
// takes frames of at most 12,000 bytes and the listener never sends a
// longer one, so a list that would not fit loses its last records instead
// of the whole reply going unanswered. Records are offered in list order,
// each written on a FrameBuilder of its own; the first that does not fit
// ends the list.
class ListInFrame {
public:
    // The bytes of a frame's head (its length and id) and the most a frame holds.
    static constexpr size_t kHeadBytes = 4;
    static constexpr size_t kFrameBytes = 12000;

    // `reply` holds the fields before the list, `countBytes` (1, 2 or 4) is
    // the width of the list's count and `tailBytes` what the reply writes
    // after the list.
    ListInFrame(const FrameBuilder& reply, size_t countBytes, size_t tailBytes);

    // Keeps the record when it still fits; false (and nothing kept from
    // then on) when it does not.
    bool add(const FrameBuilder& record);
    // A record that ends the list whatever is dropped before it: its room
    // is taken at once (false, and nothing kept, when even it does not fit).
    bool endWith(const FrameBuilder& record);
    size_t size() const { return m_count; }
    // Writes the count and the records kept.
    void writeTo(FrameBuilder& reply) const;

    // How many records of `recordBytes` each a frame holds beside
    // `otherBytes` (the head, the fixed fields and the count).
    static constexpr size_t most(size_t recordBytes, size_t otherBytes) {
        return (kFrameBytes - otherBytes) / recordBytes;
    }

private:
    size_t m_room = 0;
    size_t m_countBytes = 2;
    size_t m_count = 0;
    bool m_full = false;
    std::vector<unsigned char> m_records;
    std::vector<unsigned char> m_last;
    bool m_hasLast = false;
};
