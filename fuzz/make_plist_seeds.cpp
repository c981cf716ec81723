// Writes small property lists of both forms into the given folder: shapes
// the readers accept and shapes they must refuse, as the tests make them.
#include <cstdio>
#include <string>
#include <vector>

#include "PlistBuilder.h"
#include "platform/XmlPlistWriter.h"

namespace {

using engine::Value;

// Binary mode keeps the bytes as they are, since on some platforms text mode would rewrite the
// line ends inside a binary list.
bool writeSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close stands first so that it also runs after a short write; its result counts because
    // buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

// A table of one card and a negative count, mixing a number kept as text, a nested array, a real
// and a flag. The "raw" text gives its length, 4, because a plain literal would end at the zero
// byte and lose "b" and the carriage return.
Value sampleTable() {
    Value card(Value::Dictionary{{"name", Value("控卫")},
                                 {"quality", Value("4")},
                                 {"etneed", Value(Value::Array{Value(10), Value(20), Value(30)})},
                                 {"ratio", Value(1.25)},
                                 {"on", Value(true)},
                                 {"raw", Value(std::string("a\0b\r", 4))}});
    return Value(Value::Dictionary{{"1001", card}, {"count", Value(-7)}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_plist_seeds FOLDER\n");
        return 2;
    }
    using namespace plistbuild;
    const std::string folder = argv[1];
    // The numbers inside dictionary and array are positions in the surrounding list, counted from
    // 0. In dict.bin the dictionary is object 0, its keys are objects 1 and 2 and its values 3 and
    // 4, so "name" leads to -5. Adding an object in the middle shifts the numbers after it. In
    // shared.bin, object 1 is used twice.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"table.xml", engine::XmlPlistWriter::write(sampleTable())},
        {"dates-data.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!-- note -->]><plist><dict><key>d</key><data>AAF/gA==</data>"
         "<key>t</key><date>2001-01-02T00:00:01Z</date><key>r</key><real>-1e-3</real></dict></plist>"},
        {"nested.xml", nestedXml(6)},
        {"entity.xml", "<!DOCTYPE plist [<!ENTITY a \"x\">]><plist><string>&a;</string></plist>"},
        {"dict.bin", list({dictionary({1, 2}, {3, 4}), text("name"), utf16Text({0x540D, 0x5B57}), integer(-5),
                           boolean(true)})},
        {"shared.bin", list({array({1, 1, 2}), text("v"), array({})})},
        {"chain.bin", chain(4, 2)},
        {"bad-key.bin", list({dictionary({1}, {2}), utf16Text({0x41, 0x0000}), text("v")})},
    };
    // Stops at the first failure; seeds written before it stay in the folder.
    for (const auto& seed : seeds) {
        if (!writeSeed(folder, seed.first, seed.second)) {
            std::fprintf(stderr, "make_plist_seeds: cannot write %s\n", seed.first.c_str());
            return 1;
        }
    }
    return 0;
}
