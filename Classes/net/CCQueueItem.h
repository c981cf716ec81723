#pragma once

#include <memory>

#include "net/records/MSG_HEAD.h"

// One entry of the reply queue. While the record is queued the item owns it;
// taking the record off the queue hands it to the taker.
class CCQueueItem {
public:
    explicit CCQueueItem(std::unique_ptr<MSG_HEAD> record) : m_record(std::move(record)) {}

    MSG_HEAD* getMsg() const { return m_record.get(); }
    std::unique_ptr<MSG_HEAD> take() { return std::move(m_record); }

private:
    std::unique_ptr<MSG_HEAD> m_record;
};
