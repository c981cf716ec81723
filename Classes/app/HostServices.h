#pragma once

#include <memory>
#include <string>

// The seven texts of a payment, in the order the host's `pay` takes them.
struct HostPayment {
    std::string price;
    std::string partnerLoginId;
    std::string partnerUserName;
    std::string userId;
    std::string clubId;
    std::string productId;
    std::string productName;
};

// The session report the host's `startgame` takes, in its argument order.
struct HostSessionStart {
    std::string accountId;
    std::string clubName;
    int level = 0;
    int partnerId = 0;
    int vip = 0;
    int diamonds = 0;
    int startTime = 0;
    int serverTime = 0;
};

// Every call from the library into the host application. The static methods
// of the host activity class come first; the others are methods of the
// activity object its static `rtnActivity` returns.
//
// A method the host does not offer is "not available": the call logs one
// line and answers false (or the empty text) and nothing else happens; the
// next call asks again. Implementations are safe to call from any thread.
class HostServices {
public:
    virtual ~HostServices() = default;

    // The process's host. Without one set, an in-process host that only
    // records (LocalHostServices) is created on first use.
    static HostServices* getInstance();
    // Replaces the host. Done at library load or before a test or the desktop
    // host starts: a caller may still hold the previous one.
    static void setInstance(std::unique_ptr<HostServices> host);
    // Drops the current host; the next getInstance() creates a fresh local one.
    static void destroyInstance();

    // Static methods of the activity class.
    virtual bool rtnActivity() = 0;  // true when the host hands out its activity
    virtual std::string getUUID() = 0;
    virtual std::string getAddress() = 0;

    // Methods of the activity object.
    virtual bool initKeld() = 0;
    virtual bool login(int partnerLoginId) = 0;
    virtual bool pay(const HostPayment& payment) = 0;
    virtual bool startgame(const HostSessionStart& session) = 0;
    virtual bool doOpenWeb(float scale) = 0;
    virtual bool doRemoveWeb() = 0;
    virtual bool openAddress() = 0;
    virtual bool openAddressByUrl(const std::string& url) = 0;
    virtual bool doServices() = 0;
};
