/*
 * Copies a frame into the record, then reads length and id from that copy, in that order.
 */
#include "net/records/MSG_BASE.h"

void MSG_BASE::decodeBase(const unsigned char* frame, size_t count) {
    if (!data) data = std::make_unique<CCMutableData>();
    data->setFrame(frame, count);
    length = static_cast<uint16_t>(data->getBytes(2));
    id = static_cast<uint16_t>(data->getBytes(2));
}
