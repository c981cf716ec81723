#pragma once

#include <memory>

#include "net/CCMutableData.h"
#include "net/records/MSG_HEAD.h"

// A decoded reply record: the head plus a byte copy of the whole frame.
// Records for ids without a decoder are plain MSG_BASE; their awaiting screen
// reads the payload from `data` itself.
struct MSG_BASE : MSG_HEAD {
    MSG_BASE() = default;
    MSG_BASE(const MSG_BASE&) = delete;
    MSG_BASE& operator=(const MSG_BASE&) = delete;

    // Copies the frame into `data` and reads the head again from it.
    void decodeBase(const unsigned char* frame, size_t count);

    // The frame's own copy, owned by the record (and freed with it).
    std::unique_ptr<CCMutableData> data;

    // Set when the frame ended before its decoder did: the missing fields
    // read as 0 and the missing texts as empty.
    bool bCut = false;
};
