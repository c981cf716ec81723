// Feeds the stand-in's snapshot parser arbitrary text. What it accepts must
// write back to a text it reads as the same state (format, parse, format
// again gives the same text), so a resumed run resumes what was saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SnapshotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<SnapshotFile::Account> accounts;
    std::string error;
    if (!SnapshotFile::parse(text, accounts, error)) {
        if (error.empty() || !accounts.empty()) std::abort();
        return 0;
    }
    const std::string written = SnapshotFile::format(accounts);
    std::vector<SnapshotFile::Account> again;
    if (!SnapshotFile::parse(written, again, error)) std::abort();
    if (SnapshotFile::format(again) != written) std::abort();
    return 0;
}
