#include "net/ReplyDecoder.h"

#include "net/MSG_BASE.h"

std::vector<std::unique_ptr<MSG_HEAD>> decodeReplyFrame(const unsigned char* frame, size_t count) {
    std::vector<std::unique_ptr<MSG_HEAD>> records;
    auto record = std::make_unique<MSG_BASE>();
    record->decodeBase(frame, count);
    records.push_back(std::move(record));
    return records;
}
