#pragma once

#include <cstdint>

#include "script/ScriptWatch.h"

// The common base of every reply record, decoded or raw: the frame head in
// host order. The reply queue holds records through this type; records are
// told apart by their message id.
struct MSG_HEAD {
    virtual ~MSG_HEAD() = default;

    uint16_t getMsLength() const { return length; }
    uint16_t getMsId() const { return id; }

    uint16_t length = 0;  // the frame length from the head (counts itself)
    uint16_t id = 0;      // the message id
    // Empties the scripts' handles to this record and its entries when it
    // is freed, whoever frees it.
    engine::ScriptWatch scriptWatch;
};
