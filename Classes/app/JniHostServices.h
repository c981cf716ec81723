#pragma once

#include <jni.h>

#include <string>

#include "app/HostServices.h"

// The host reached through the JVM: static methods of the activity class
// found at load (JniBridge), instance methods of the object its static
// "rtnActivity" ()Ljava/lang/Object; returns. Each call attaches the calling
// thread when needed, looks the method up, and releases every local
// reference it made. A method that is missing, or that throws, is cleared
// and reported as not available.
class JniHostServices : public HostServices {
public:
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
    std::string callStaticString(const char* name);
    // Calls a void method of the activity object; `call` makes the Java call
    // with the environment, the object and the method id.
    template <typename Call>
    bool callActivity(const char* name, const char* signature, Call call);
};
