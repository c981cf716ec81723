/*
 * Collects a list's records while counting down the bytes left in the reply's frame, then writes
 * the count and the records together. A closing record has to be offered before the others to be
 * sure of its place, since endWith takes its room from what add has left.
 */
#include "ListInFrame.h"

#include <cstdint>

#include "FrameListener.h"

static_assert(ListInFrame::kFrameBytes == FrameListener::kFrameLimit, "a list is kept to the frames the listener sends");

ListInFrame::ListInFrame(const FrameBuilder& reply, size_t countBytes, size_t tailBytes) : m_countBytes(countBytes) {
    const size_t taken = kHeadBytes + reply.payload().size() + countBytes + tailBytes;
    // A reply already at or over the limit leaves no room, where the unsigned subtraction could
    // wrap to a huge one.
    m_room = taken < kFrameBytes ? kFrameBytes - taken : 0;
}

bool ListInFrame::add(const FrameBuilder& record) {
    const std::vector<unsigned char>& bytes = record.payload();
    // The count's own width bounds the list too.
    const size_t widest = m_countBytes >= 4 ? SIZE_MAX : (size_t(1) << (8 * m_countBytes)) - 1;
    // Once a record is refused, shorter later ones are too, so the list has no gaps. A one-byte
    // count stops at 255.
    if (m_full || bytes.size() > m_room || m_count >= widest) {
        m_full = true;
        return false;
    }
    m_records.insert(m_records.end(), bytes.begin(), bytes.end());
    m_room -= bytes.size();
    ++m_count;
    return true;
}

bool ListInFrame::endWith(const FrameBuilder& record) {
    const std::vector<unsigned char>& bytes = record.payload();
    if (m_hasLast || bytes.size() > m_room) return false;
    m_last = bytes;
    m_hasLast = true;
    m_room -= bytes.size();
    ++m_count;
    return true;
}

void ListInFrame::writeTo(FrameBuilder& reply) const {
    const uint32_t count = uint32_t(m_count);
    if (m_countBytes == 1) reply.u8(count);
    if (m_countBytes == 2) reply.u16(count);
    if (m_countBytes == 4) reply.u32(count);
    reply.append(m_records);
    reply.append(m_last);
}
