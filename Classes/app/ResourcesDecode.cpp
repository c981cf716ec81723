/*
 * Holds the single decoder instance and connects it to the engine's parsing through a decode hook.
 * decodeData does the work for both the hook and getFileData: it compares the start of the data
 * with the sign, and deciphers what follows the sign or hands the data back as it came. The key
 * and sign set by setXXTeaKey decide whether that check happens at all.
 */
#include "app/ResourcesDecode.h"

#include "platform/DecodeHook.h"
#include "platform/FileUtils.h"
#include "app/Xxtea.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<ResourcesDecode>& instanceSlot() {
    static std::unique_ptr<ResourcesDecode> slot;
    return slot;
}

void wipe(std::vector<uint8_t>& bytes) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as useless
    // just before the memory is freed.
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
    bytes.clear();
    bytes.shrink_to_fit();
}

}  // namespace

ResourcesDecode* ResourcesDecode::sharedDecode() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new ResourcesDecode());
        // From now on every property list and XML file the engine parses
        // comes through this decoder.
        engine::setDecodeHook([](const std::vector<unsigned char>& data) -> std::optional<std::vector<unsigned char>> {
            bool ok = true;
            std::vector<unsigned char> plain = sharedDecode()->decodeData(data, &ok);
            // nullopt tells the engine that decoding failed, which an empty vector alone could
            // not.
            if (!ok) return std::nullopt;
            return plain;
        });
    }
    return slot.get();
}

void ResourcesDecode::destroyInstance() {
    // The hook goes first, because it calls sharedDecode, which would create a new instance if the
    // slot were already empty.
    engine::clearDecodeHook();
    instanceSlot().reset();
}

ResourcesDecode::~ResourcesDecode() {
    cleanupXXTEAKeyAndSign();
}

void ResourcesDecode::setXXTeaKey(const char* key, int keyLength, const char* sign, int signLength) {
    // Runs before the arguments are checked, so a call with a missing key or sign also leaves the
    // decoder disabled.
    cleanupXXTEAKeyAndSign();
    if (!key || !sign || keyLength <= 0 || signLength <= 0) return;
    m_key.assign(key, key + keyLength);
    m_sign.assign(sign, sign + signLength);
    m_enabled = true;
}

void ResourcesDecode::cleanupXXTEAKeyAndSign() {
    wipe(m_key);
    wipe(m_sign);
    m_enabled = false;
}

std::vector<uint8_t> ResourcesDecode::decodeData(std::vector<uint8_t> data, bool* ok) const {
    if (ok) *ok = true;
    // The size test comes first so that std::equal never reads past the data. Data of exactly the
    // sign's length has nothing to decipher and passes through unchanged.
    const bool signedData = m_enabled && data.size() > m_sign.size() &&
                            std::equal(m_sign.begin(), m_sign.end(), data.begin());
    if (!signedData) return data;

    std::vector<uint8_t> plain;
    const size_t offset = m_sign.size();
    if (!xxteaDecrypt(data.data() + offset, data.size() - offset, m_key.data(), m_key.size(), plain)) {
        if (ok) *ok = false;
        return {};
    }
    return plain;
}

std::vector<uint8_t> ResourcesDecode::getFileData(const std::string& filename) const {
    return decodeData(engine::FileUtils::getInstance()->getFileData(filename));
}

