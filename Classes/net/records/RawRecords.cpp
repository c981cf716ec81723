/*
 * Decodes the fixed-size replies in two steps: decodeRaw copies the frame into a zeroed buffer of
 * rawSize() bytes and reads the head, then the virtual readFields takes the rest. Each kSize must
 * therefore equal the four head bytes plus what readFields reads.
 */
#include "net/records/RawRecords.h"

#include <vector>

#include "net/FrameReader.h"

// The buffer is local, so readFields must copy what it keeps. The head is read first, which leaves
// the reader at byte 4.
void MSG_RAW_RESPONSE::decodeRaw(const unsigned char* frame, size_t count) {
    std::vector<unsigned char> image(rawSize(), 0);
    FrameReader source(frame, count);
    source.bytes(image.data(), image.size());
    FrameReader fields = FrameReader::overBytes(image.data(), image.size());
    length = fields.u16();
    id = fields.u16();
    readFields(fields);
}

void MSG_VALIDATE_RESPONSE::readFields(FrameReader& image) {
    result = image.u8();
}

void MSG_HONOR_RESPONSE::readFields(FrameReader& image) {
    for (auto& value : arrValue) value = image.u16();
}

void MSG_RANDOM_TIME::readFields(FrameReader& image) {
    for (auto& value : arrValue) value = image.u32();
}

void MSG_UINT32_RESPONSE::readFields(FrameReader& image) {
    value = image.u32();
}

void MSG_BYTES4_RESPONSE::readFields(FrameReader& image) {
    image.bytes(arrByte, sizeof(arrByte));
}

void MSG_RESULTVALUE_RESPONSE::readFields(FrameReader& image) {
    result = image.u8();
    value = image.u32();
}

// Fields are packed without padding: 4 + 1 + 2 + 4 gives the 11 of kSize.
void MSG_SHOOTINFO_RESPONSE::readFields(FrameReader& image) {
    iValue1 = image.u8();
    iValue2 = image.u16();
    iValue3 = image.u32();
}

void MSG_HANDBOOK_RESPONSE::readFields(FrameReader& image) {
    image.bytes(arrByte, sizeof(arrByte));
}

void MSG_BASKET_RESPONSE::readFields(FrameReader& image) {
    image.bytes(arrByte, sizeof(arrByte));
}
