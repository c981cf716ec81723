#pragma once

#include <string>

// The game server of the session and its key, as the send path needs them.
// The application fills it (the login screens choose the server and receive
// the key; the key goes with the session); the network client only reads it,
// on the thread that starts a request. The request threads get copies.
class NetSession {
public:
    struct Values {
        std::string host;
        int port = 0;
        // The 32-character session key every request after login carries.
        std::string key;
    };

    static Values get();
    static void setServer(const std::string& host, int port);
    static void setKey(const std::string& key);
    // No server and no key (a new process).
    static void reset();
};
