#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The process-wide resource decoder. Shipped property lists and XML files
// that begin with the sign are enciphered (XXTEA under the key); the file
// loader passes every such file through decodeData before parsing. Until a
// key and a sign are set the decoder is disabled and passes data unchanged.
class ResourcesDecode {
public:
    // Created on first use; creating it installs it as the engine's decode
    // hook for property-list and XML files.
    static ResourcesDecode* sharedDecode();
    // Drops the process instance (and its key) and the hook; tests start
    // clean with it.
    static void destroyInstance();

    ~ResourcesDecode();

    // Copies key and sign; the decoder is enabled only when both are given
    // with a non-zero length.
    void setXXTeaKey(const char* key, int keyLength, const char* sign, int signLength);
    // Forgets key and sign (their bytes are wiped) and disables the decoder.
    void cleanupXXTEAKeyAndSign();
    bool isEnabled() const { return m_enabled; }

    // Signed data (longer than the sign and starting with it) is deciphered
    // and returned with `ok` true; a signed file that does not decipher
    // cleanly (cut, bad length word, wrong key) yields no bytes and `ok`
    // false, so the parse sees no data and the caller takes its fallback.
    // Anything else comes back unchanged.
    std::vector<uint8_t> decodeData(std::vector<uint8_t> data, bool* ok = nullptr) const;

    // Reads a file (found through the search paths) and decodes it; empty
    // when the file cannot be read or does not decode.
    std::vector<uint8_t> getFileData(const std::string& filename) const;

private:
    ResourcesDecode() = default;

    bool m_enabled = false;
    std::vector<uint8_t> m_key;
    std::vector<uint8_t> m_sign;
};
