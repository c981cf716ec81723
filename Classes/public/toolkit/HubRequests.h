#pragma once

#include <cstdint>
#include <memory>

#include "net/FrameReader.h"
#include "net/records/MSG_HEAD.h"

namespace engine {
class Node;
}

// What the two hubs share in their load chains: the wait layer, the
// requests with one word after the key, the 300-second refresh gates, and
// the replies taken over as their records.
class HubRequests {
public:
    // The reply as the record its request answers, owned by the caller; null
    // (and the reply left as it was) when the server sent something else.
    template <typename T>
    static std::unique_ptr<T> take(std::unique_ptr<MSG_HEAD>& reply) {
        auto* typed = dynamic_cast<T*>(reply.get());
        if (!typed) return nullptr;
        reply.release();
        return std::unique_ptr<T>(typed);
    }
    // The payload of a reply without a record type of its own, read through
    // the bounded reader: it stops at the frame's own length (a short frame
    // reads as zeros and is marked cut). Nothing for another kind of record.
    static FrameReader payloadOf(const MSG_HEAD& reply);

    // Adds the wait layer (LoadingLayer::kTag) at z unless one is there.
    static void showWaitLayer(engine::Node* screen, int z);
    // The request: its id, the session key, then the word (u32).
    static void sendWithWord(int id, uint32_t word);
    // Whether more than `interval` seconds passed since `stamp`; the stamp
    // is then set to now.
    static bool refreshDue(int& stamp, int interval);
};
