// Writes the sample match report and its tactics into a folder:
//   make_match_report DIR   ->  DIR/sample_report.bin, DIR/Tactics7.plist, DIR/TacticsQuick1.plist
#include <cstdio>
#include <string>
#include <vector>

#include "../SampleReport.h"

namespace {

bool writeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // The close runs even after a short write, and its result counts because buffered data may
    // fail only when it is flushed there.
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_match_report DIR\n");
        return 2;
    }
    // The folder must already exist, since opening a file for writing does not create one.
    const std::string dir = std::string(argv[1]) + "/";
    const std::vector<unsigned char> frame = samplereport::report().frame();
    const std::string tactic = samplereport::tacticXml();
    // Stops at the first failure, leaving files already written in place. Both plists get the same
    // text. The exit code is 1 here and 2 for wrong usage.
    const bool ok = writeFile(dir + "sample_report.bin", frame.data(), frame.size()) &&
                    writeFile(dir + "Tactics7.plist", tactic.data(), tactic.size()) &&
                    writeFile(dir + "TacticsQuick1.plist", tactic.data(), tactic.size());
    if (!ok) std::fprintf(stderr, "make_match_report: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
