#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "net/CCQueueItem.h"
#include "net/records/MSG_HEAD.h"

class SocketClient;

// The hand-over point between the network threads and the screens: decoded
// reply records, oldest first, the process-wide failure flag, and the set of
// requests in flight. One lock guards all three.
//
// Records are told apart by their message id. A record returned by a look-up
// (getCurrentMsg, getMsgById) stays owned by the queue and is valid until some
// render-thread caller takes it; a record taken off (popMsg,
// getMsgByIdAndPop) belongs to the taker, who deletes it or hands it to
// GameApp's cache.
class CCQueue {
public:
    static CCQueue* shareCCQueue();

    // Receive thread: appends at the newest end.
    void pushMsg(std::unique_ptr<MSG_HEAD> record);

    MSG_HEAD* getCurrentMsg();  // newest, or null
    // Removes and returns the newest record (null on an empty queue).
    std::unique_ptr<MSG_HEAD> popMsg();
    // Removes exactly `inspected` (a record a look-up returned), wherever it
    // stands; null when it is no longer queued. Use this after a look-up:
    // a reply pushed in between would otherwise be taken in its place.
    std::unique_ptr<MSG_HEAD> popMsg(const MSG_HEAD* inspected);

    MSG_HEAD* getMsgById(int id);  // oldest with that id, or null
    std::unique_ptr<MSG_HEAD> getMsgByIdAndPop(int id);
    // Oldest record whose id passes the test, or null; not removed.
    MSG_HEAD* findOldest(const std::function<bool(int id)>& matches);

    bool getBeFailed();
    void setBeFailed(bool failed);

    size_t size();
    // Deletes every queued record (GameApp::cleanCache). The flag is kept.
    void removeAllMsg();
    // For tests: empties the queue and clears the flag.
    void reset();

    // --- Requests in flight (the network client's bookkeeping) ---
    // The connection of the newest request still awaiting its outcome, or
    // null. Never returns a connection that is being or has been destroyed.
    std::shared_ptr<SocketClient> currentConnection();
    // Connection objects still alive, answered or not (tests wait for 0).
    int requestsInFlight();
    void beginRequest(const std::shared_ptr<SocketClient>& connection);
    // Pushes the records of a completed request (in order), raises the flag
    // when `failed`, and ends the request of `connection` (may be null), in
    // one step under the lock: whoever sees the outcome sees no request out.
    // A request delivers one outcome: a later call for the same connection
    // is ignored.
    void finishRequest(std::vector<std::unique_ptr<MSG_HEAD>> records, bool failed,
                       const SocketClient* connection);
    // Called when a connection object is destroyed.
    void endRequest(const SocketClient* connection);

private:
    CCQueue() = default;

    struct InFlight {
        const SocketClient* key;
        std::weak_ptr<SocketClient> connection;
        bool finished = false;  // outcome delivered; the threads are ending
    };

    std::mutex m_mutex;
    std::deque<CCQueueItem> m_items;
    bool m_failed = false;
    std::vector<InFlight> m_inFlight;  // oldest first
};
