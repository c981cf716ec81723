/*
 * Plays the host's side of the bridge without a real platform behind it. Each host method passes
 * through record, which refuses it if it is marked unavailable and otherwise appends it to calls_.
 * login and pay go one step further: with an answer configured, they start a thread that calls
 * back into the natives and keep it in answers_ until waitForAnswers joins it. mutex_ guards the
 * configuration, the call list and the thread list; it is not recursive, so record has to release
 * it before its callers lock again.
 */
#include "app/LocalHostServices.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/HostNatives.h"
#include "base/Log.h"

LocalHostServices::~LocalHostServices() {
    // Destroying a std::thread that is still joinable ends the program, so the threads are joined
    // before answers_ goes.
    waitForAnswers();
}

void LocalHostServices::setLoginAnswer(HostNatives* natives, const LoginAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answerTo_ = natives;
    answer_ = answer;
}

void LocalHostServices::clearLoginAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Affects later logins only. A thread already started holds its own copy of the pointer, so
    // the natives must stay alive until waitForAnswers has returned.
    answerTo_ = nullptr;
}

void LocalHostServices::setPayAnswer(HostNatives* natives, int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    payTo_ = natives;
    payCode_ = code;
}

void LocalHostServices::clearPayAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    payTo_ = nullptr;
}

void LocalHostServices::waitForAnswers() {
    std::vector<std::thread> pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The threads are taken out under the lock but joined after it is released: a callback
        // that calls this host needs mutex_, and joining while holding it would deadlock.
        pending.swap(answers_);
    }
    for (std::thread& t : pending) t.join();
}

void LocalHostServices::setUUID(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mutex_);
    uuid_ = uuid;
}

void LocalHostServices::setAddress(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    address_ = address;
}

void LocalHostServices::setAvailable(const std::string& method, bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (available) {
        unavailable_.erase(method);
    } else {
        unavailable_.insert(method);
    }
}

std::vector<LocalHostServices::Call> LocalHostServices::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void LocalHostServices::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

bool LocalHostServices::record(const std::string& method, std::vector<std::string> args,
                               bool onActivity) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With only "rtnActivity" marked unavailable, login is refused because it passes
        // onActivity as true, while getUUID still succeeds.
        bool missing = unavailable_.count(method) != 0 ||
                       (onActivity && unavailable_.count("rtnActivity") != 0);
        if (!missing) {
            calls_.push_back(Call{method, std::move(args)});
            return true;
        }
    }
    // Logged after the lock is released, and with the method's name only, never its arguments.
    engine::log("host: %s not available", method.c_str());
    return false;
}

bool LocalHostServices::rtnActivity() {
    return record("rtnActivity", {}, false);
}

std::string LocalHostServices::getUUID() {
    if (!record("getUUID", {}, false)) {
        return std::string();
    }
    // record has already released the mutex, so this is a second, separate lock.
    std::lock_guard<std::mutex> lock(mutex_);
    return uuid_;
}

std::string LocalHostServices::getAddress() {
    if (!record("getAddress", {}, false)) {
        return std::string();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

bool LocalHostServices::initKeld() {
    return record("initKeld", {}, true);
}

bool LocalHostServices::login(int partnerLoginId) {
    if (!record("login", {std::to_string(partnerLoginId)}, true)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (answerTo_ != nullptr) {
        HostNatives* natives = answerTo_;
        // Copied under the lock, so a later setLoginAnswer cannot change an answer already on its
        // way.
        const LoginAnswer a = answer_;
        answers_.emplace_back([natives, a] { natives->setToken(a.userId, a.token, a.userName, a.channelId); });
    }
    return true;
}

bool LocalHostServices::pay(const HostPayment& p) {
    if (!record("pay", {p.price, p.partnerLoginId, p.partnerUserName, p.userId, p.clubId, p.productId, p.productName},
                true)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (payTo_ != nullptr) {
        HostNatives* natives = payTo_;
        const int code = payCode_;
        // atoi reads the leading whole number: "30" gives 30, "6.5" gives 6, and a text that does
        // not start with a number gives 0.
        const int price = std::atoi(p.price.c_str());
        answers_.emplace_back([natives, code, price] { natives->payResult(code, price); });
    }
    return true;
}

bool LocalHostServices::startgame(const HostSessionStart& s) {
    return record("startgame",
                  {s.accountId, s.clubName, std::to_string(s.level), std::to_string(s.partnerId),
                   std::to_string(s.vip), std::to_string(s.diamonds), std::to_string(s.startTime),
                   std::to_string(s.serverTime)},
                  true);
}

bool LocalHostServices::doOpenWeb(float scale) {
    char text[32];
    // %g keeps up to six significant digits and drops trailing zeros, so 1.0 is recorded as "1"
    // and 0.75 as "0.75".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
    return record("doOpenWeb", {text}, true);
}

bool LocalHostServices::doRemoveWeb() {
    return record("doRemoveWeb", {}, true);
}

bool LocalHostServices::openAddress() {
    return record("openAddress", {}, true);
}

bool LocalHostServices::openAddressByUrl(const std::string& url) {
    return record("openAddressByUrl", {url}, true);
}

bool LocalHostServices::doServices() {
    return record("doServices", {}, true);
}
