/*
 * Checks the decoder that turns signed, enciphered resource files back into plain bytes, and the
 * property list reader that goes through it. A signed file is the sign followed by the XXTEA
 * cipher text; data without that shape passes unchanged, while signed data that fails to decipher
 * gives an empty result and a false flag. signedFile() builds the inputs with the same key and
 * sign that SetUp() gives to the shared decoder, so a change to either must reach both.
 */
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "app/ResourcesDecode.h"
#include "app/Xxtea.h"
#include "Singletons.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// The tests below pass the lengths 13 and 14 as literals, so they must change together with these
// two strings.
const std::string kKey = "TestKeyWord13";
const std::string kSign = "TestSign14Char";

std::vector<uint8_t> bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Only the text is enciphered; the sign stands in front in the clear, where the decoder can
// compare it before deciphering.
std::vector<uint8_t> signedFile(const std::string& plain) {
    auto cipher = xxteaEncrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                       reinterpret_cast<const uint8_t*>(kKey.data()), kKey.size());
    auto file = bytes(kSign);
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

class ResourcesDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resetSingletons();
        decoder = ResourcesDecode::sharedDecode();
        decoder->setXXTeaKey(kKey.data(), int(kKey.size()), kSign.data(), int(kSign.size()));
    }
    void TearDown() override { testutil::resetSingletons(); }

    ResourcesDecode* decoder = nullptr;
};

TEST_F(ResourcesDecodeTest, DecipheresSignedDataAndPassesTheRest) {
    const std::string plist = "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>";
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
        std::vector<uint8_t> expected;
    };
    // Data that is only the sign has nothing to decipher and counts as plain, as does data too
    // short to hold the whole sign. An empty input is a success with an empty result, which is why
    // the flag is checked as well.
    const Case cases[] = {
        {"signed", signedFile(plist), bytes(plist)},
        {"plain", bytes(plist), bytes(plist)},
        {"exactly the sign", bytes(kSign), bytes(kSign)},
        {"shorter than the sign", bytes("TestSign"), bytes("TestSign")},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected value, so the check fails if decodeData() leaves
        // the flag unwritten.
        bool ok = false;
        EXPECT_EQ(decoder->decodeData(c.input, &ok), c.expected) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
}

TEST_F(ResourcesDecodeTest, BrokenSignedDataYieldsNothing) {
    const auto good = signedFile("<plist version=\"1.0\"><array/></plist>");
    std::vector<uint8_t> badLength = good;
    // Changes a byte of the last cipher word, the place of the length word, so the length
    // deciphers to a value that does not fit the data.
    badLength[badLength.size() - 2] ^= 0x11;
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    // The text of 37 bytes takes 10 words plus the length word, 44 cipher bytes. Cutting 4 leaves
    // 40, still whole words, so only the deciphered length can reveal the loss; cutting 3 leaves
    // 41, which is no multiple of four. A single word is also refused, since the cipher needs at
    // least two.
    const Case cases[] = {
        {"cut by a word", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"cut inside a word", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"sign and three bytes", std::vector<uint8_t>(good.begin(), good.begin() + long(kSign.size()) + 3)},
        {"sign and one word", std::vector<uint8_t>(good.begin(), good.begin() + long(kSign.size()) + 4)},
        {"bad length word", badLength},
    };
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_TRUE(decoder->decodeData(c.input, &ok).empty()) << c.name;
        EXPECT_FALSE(ok) << c.name;
    }
}

TEST_F(ResourcesDecodeTest, DisabledUntilKeyAndSignAreBothGiven) {
    const auto file = signedFile("secret table");
    struct Case {
        const char* name;
        const char* key;
        int keyLength;
        const char* sign;
        int signLength;
        bool enabled;
    };
    const Case cases[] = {
        {"both", kKey.data(), 13, kSign.data(), 14, true},
        {"no key", nullptr, 13, kSign.data(), 14, false},
        {"no sign", kKey.data(), 13, nullptr, 14, false},
        {"empty key", kKey.data(), 0, kSign.data(), 14, false},
        {"empty sign", kKey.data(), 13, kSign.data(), 0, false},
    };
    for (const Case& c : cases) {
        // Each call replaces the earlier setting. The first row enables the decoder, so the rows
        // after it also show that an incomplete pair turns it off instead of leaving the old key
        // in force.
        decoder->setXXTeaKey(c.key, c.keyLength, c.sign, c.signLength);
        EXPECT_EQ(decoder->isEnabled(), c.enabled) << c.name;
        // A disabled decoder hands back even a signed file byte for byte, sign included.
        EXPECT_EQ(decoder->decodeData(file), c.enabled ? bytes("secret table") : file) << c.name;
    }
    decoder->cleanupXXTEAKeyAndSign();
    EXPECT_FALSE(decoder->isEnabled());
    EXPECT_EQ(decoder->decodeData(file), file);
}

// A folder of fixture files made by the test, on the search path.
class DataFolder {
public:
    // A new FileUtils instance drops search paths from before, so names resolve in this folder and
    // not in one left by another test.
    DataFolder() {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(dir_.path(), true);
    }
    // The body runs before dir_ is destroyed, so the instance that searches the folder is gone
    // before the folder object is.
    ~DataFolder() { engine::FileUtils::destroyInstance(); }
    void write(const std::string& name, const std::vector<uint8_t>& content) const {
        dir_.write(name, std::string(content.begin(), content.end()));
    }

private:
    testutil::TempDir dir_;
};

TEST_F(ResourcesDecodeTest, PropertyListsAreReadThroughTheDecoder) {
    DataFolder folder;
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>name</key><string>\xe6\x8e\xa7\xe5\x8d\xab</string><key>cost</key><integer>30</integer>"
        "<key>list</key><array><integer>1</integer><integer>2</integer></array></dict></plist>";
    folder.write("Signed.plist", signedFile(plist));
    folder.write("Plain.plist", bytes(plist));
    auto cut = signedFile(plist);
    // Five bytes less leave a cipher length that is not a multiple of four, while the sign stays
    // whole, so the file still counts as signed.
    cut.resize(cut.size() - 5);
    folder.write("Cut.plist", cut);

    // The reader gives the same table for both files, so callers need not know which of their
    // files are enciphered.
    for (const char* name : {"Signed.plist", "Plain.plist"}) {
        SCOPED_TRACE(name);
        const engine::Value table = engine::PlistReader::readDictionaryFromFile(name);
        EXPECT_EQ(table.valueForKey("name"), "\xe6\x8e\xa7\xe5\x8d\xab");
        EXPECT_EQ(table.objectForKey("cost").intValue(), 30);
        EXPECT_EQ(table.objectForKey("list").objectAtIndex(1).intValue(), 2);
    }
    EXPECT_EQ(decoder->getFileData("Signed.plist"), bytes(plist));

    // A damaged enciphered table reads as missing: the caller's fallback.
    EXPECT_TRUE(engine::PlistReader::readFile("Cut.plist").isNull());
    EXPECT_TRUE(decoder->getFileData("Cut.plist").empty());
}

}  // namespace
