#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "net/records/MSG_HEAD.h"

// The one place where a complete reply frame becomes its reply records
// (usually one; two for some ids), oldest first, ready to push on the queue.
// The frame is untrusted: `count` is the number of bytes actually received.
std::vector<std::unique_ptr<MSG_HEAD>> decodeReplyFrame(const unsigned char* frame, size_t count);
