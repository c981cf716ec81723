#pragma once

#include <string>

// The two account secrets ("KEY_PASSWORD", the password digest, and
// "KEY_KELDTOKEN", the partner token) live in the platform's protected
// credential store, never in the plain settings store. Every screen reads
// and writes them through here. A value an earlier version left in the
// plain settings store is still read, and moved to protected storage (and
// out of the settings file) on that first read.
class SecureSettings {
public:
    SecureSettings() = delete;

    static constexpr const char* kPassword = "KEY_PASSWORD";
    static constexpr const char* kPartnerToken = "KEY_KELDTOKEN";

    static std::string getString(const char* key);
    // False when the protected store refused the value (logged): nothing of
    // it was kept, so the caller may tell the user instead of carrying on.
    static bool setString(const char* key, const std::string& value);
};
