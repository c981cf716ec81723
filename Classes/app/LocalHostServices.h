#pragma once

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/HostServices.h"

class HostNatives;

// The host of the desktop program and the tests: it records every call that
// reached it, in order, with its arguments as texts, and answers from its
// configuration. A method marked unavailable behaves as on a host that lacks
// it: not recorded, answered with false or the empty text.
//
// With a login answer set, a recorded `login` is answered as the partner
// platform would: the four texts reach the natives' setToken from a thread
// of the host's own, after the call has returned. The texts are never
// recorded or logged (the token is a secret).
class LocalHostServices : public HostServices {
public:
    struct LoginAnswer {
        std::string userId;
        std::string token;
        std::string userName;
        std::string channelId;
    };

    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call& other) const {
            return method == other.method && args == other.args;
        }
    };

    // Configuration.
    void setUUID(const std::string& uuid);
    void setAddress(const std::string& address);
    void setAvailable(const std::string& method, bool available);
    // Answers every later login through `natives` (not owned; it must
    // outlive the answers). clearLoginAnswer stops answering.
    void setLoginAnswer(HostNatives* natives, const LoginAnswer& answer);
    void clearLoginAnswer();
    // Answers every later `pay` through `natives` (not owned) with
    // payResult(code, the payment's price), from a thread of the host's
    // own, as the partner platform's payment would. clearPayAnswer stops it.
    void setPayAnswer(HostNatives* natives, int code);
    void clearPayAnswer();
    // Waits until every answer given so far has been delivered.
    void waitForAnswers();

    LocalHostServices() = default;
    ~LocalHostServices() override;
    LocalHostServices(const LocalHostServices&) = delete;
    LocalHostServices& operator=(const LocalHostServices&) = delete;

    std::vector<Call> calls() const;
    void clearCalls();

    bool rtnActivity() override;
    std::string getUUID() override;
    std::string getAddress() override;
    bool initKeld() override;
    bool login(int partnerLoginId) override;
    bool pay(const HostPayment& payment) override;
    bool startgame(const HostSessionStart& session) override;
    bool doOpenWeb(float scale) override;
    bool doRemoveWeb() override;
    bool openAddress() override;
    bool openAddressByUrl(const std::string& url) override;
    bool doServices() override;

private:
    // Records the call unless the method (or, for activity methods, the
    // activity itself) is unavailable; answers whether it was recorded.
    bool record(const std::string& method, std::vector<std::string> args, bool onActivity);

    mutable std::mutex mutex_;
    std::string uuid_;
    std::string address_;
    std::set<std::string> unavailable_;
    std::vector<Call> calls_;
    HostNatives* answerTo_ = nullptr;
    LoginAnswer answer_;
    HostNatives* payTo_ = nullptr;
    int payCode_ = 0;
    std::vector<std::thread> answers_;
};
