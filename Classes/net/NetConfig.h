#pragma once

#include <chrono>
#include <string>

// The network settings, read in one place. The two host settings belong to
// the shared name tables: that code points them here with setGateHost /
// setCrossHost at start-up. Until then they are empty, so a request to them
// fails cleanly (no built-in host). Ports and time-outs have the protocol's
// values as defaults; tests shorten the time-out. reset() restores defaults.
//
// Written on the render thread while no request is out; the send threads read
// a copy.
class NetConfig {
public:
    struct Values {
        std::string gateHost;   // GATE_HOST
        std::string crossHost;  // CROSS_HOST
        int gatePort = 5577;
        int nationalPort = 5599;
        // Send and receive time-out of every connection.
        std::chrono::milliseconds ioTimeout{15000};
    };

    static Values get();
    static void setGateHost(const std::string& host);
    static void setCrossHost(const std::string& host);
    static void setGatePort(int port);
    static void setNationalPort(int port);
    static void setIoTimeout(std::chrono::milliseconds timeout);
    static void reset();
};
