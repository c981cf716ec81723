/*
 * Checks the property-list reader and writer and the Value type they pass around. Input comes from
 * a fixed XML text, from the parsing library's own binary output and from hand-built bytes; it
 * goes in as a file, through the search path and the optional decode hook, or straight as bytes.
 * Where readFile or readBytes cannot read, the result is a null Value. The fixture resets the file
 * layer and the hook, which would otherwise carry over between tests; the tests of Value alone and
 * of writing do without it.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <climits>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTestUtil.h"
#include "PlistBuilder.h"
#include "platform/DecodeHook.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"

namespace {

using engine::PlistReader;
using engine::Value;
using Bytes = std::vector<unsigned char>;

// quality and etneed hold numbers as text while count is a real integer, so both ways to an int
// get read. expectNestedShape repeats these values and has to change with them.
const char kNestedXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>1001</key>
  <dict>
    <key>name</key><string>控卫</string>
    <key>quality</key><string>4</string>
    <key>etneed</key><array><string>10</string><string>20</string><string>30</string></array>
  </dict>
  <key>subtitle</key>
  <array>
    <dict><key>notice</key><array><string>a</string><string>b</string></array></dict>
    <dict><key>tips</key><array><string>c</string></array></dict>
  </array>
  <key>count</key><integer>-7</integer>
  <key>ratio</key><real>1.25</real>
  <key>on</key><true/>
</dict>
</plist>
)";

std::string toBinary(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    // The length is passed because the binary form contains zero bytes. The buffer belongs to the
    // library and goes back through its own free call, after the copy.
    std::string out(bin, len);
    plist_to_bin_free(bin);
    plist_free(root);
    return out;
}

std::string xorBytes(const std::string& in, unsigned char key) {
    std::string out(in);
    // XOR with one key is its own inverse: '<' (0x3C) becomes 0x66 under 0x5A and turns back the
    // same way, so the hook below can undo what this makes.
    for (char& c : out) c = static_cast<char>(c ^ key);
    return out;
}

// The hook a game installs: undo the cipher of its shipped files, refuse
// what it cannot decode.
std::optional<Bytes> xorHook(const Bytes& in) {
    // No value means refused; a file holding nothing but the two marker bytes is accepted and
    // decodes to zero bytes.
    if (in.size() < 2 || in[0] != 'X' || in[1] != 'R') return std::nullopt;
    Bytes out(in.begin() + 2, in.end());
    for (unsigned char& c : out) c ^= 0x5A;
    return out;
}

void expectNestedShape(const Value& root) {
    // A failed ASSERT returns from this helper, not from the test that called it.
    ASSERT_TRUE(root.isDictionary());
    const Value& card = root.objectForKey("1001");
    EXPECT_EQ(card.valueForKey("name"), "控卫");
    EXPECT_EQ(card.objectForKey("quality").intValue(), 4);
    EXPECT_EQ(card.objectForKey("etneed").count(), 3u);
    EXPECT_EQ(card.objectForKey("etneed").objectAtIndex(2).intValue(), 30);
    EXPECT_TRUE(card.objectForKey("etneed").objectAtIndex(3).isNull());
    const Value& sub = root.objectForKey("subtitle");
    EXPECT_EQ(sub.objectAtIndex(0).objectForKey("notice").objectAtIndex(1).stringValue(), "b");
    EXPECT_EQ(sub.objectAtIndex(1).objectForKey("tips").objectAtIndex(0).stringValue(), "c");
    EXPECT_EQ(root.objectForKey("count").intValue(), -7);
    EXPECT_DOUBLE_EQ(root.objectForKey("ratio").doubleValue(), 1.25);
    EXPECT_TRUE(root.objectForKey("on").boolValue());
    EXPECT_EQ(root.objectForKey("missing").intValue(), 0);
    // A missing key gives null, a lookup on null gives null again, and its text is empty, so a
    // chain needs no checks in between.
    EXPECT_EQ(root.objectForKey("missing").objectForKey("deeper").valueForKey("x"), "");
}

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override {
        // A hook left installed would refuse the plain files of later tests.
        engine::clearDecodeHook();
        engine::FileUtils::destroyInstance();
    }
    testutil::TempDir dir;
};

TEST_F(PlistTest, NestedXmlAndBinaryThroughTheDecodeHook) {
    const std::string xml = kNestedXml;
    dir.write("plain.plist", xml);
    dir.write("cipher.plist", "XR" + xorBytes(xml, 0x5A));
    dir.write("cipher_bin.plist", "XR" + xorBytes(toBinary(xml), 0x5A));

    expectNestedShape(PlistReader::readFile("plain.plist"));
    expectNestedShape(PlistReader::readBytes(toBinary(xml)));

    // Installed after the plain reads, since the hook refuses data without its marker.
    engine::setDecodeHook(xorHook);
    expectNestedShape(PlistReader::readFile("cipher.plist"));
    expectNestedShape(PlistReader::readFile("cipher_bin.plist"));

    // The hook refuses the plain file: the parse sees nothing, the caller
    // gets the empty dictionary it can chain lookups on.
    testutil::LogCapture log;
    EXPECT_TRUE(PlistReader::readFile("plain.plist").isNull());
    const Value refused = PlistReader::readDictionaryFromFile("plain.plist");
    EXPECT_TRUE(refused.isDictionary());
    EXPECT_EQ(refused.count(), 0u);
    EXPECT_TRUE(log.contains("plain.plist"));
}

TEST_F(PlistTest, BadInputGivesNull) {
    const std::string xml = kNestedXml;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not a plist"},
        {"cut xml", xml.substr(0, xml.size() / 2)},
        {"cut binary", toBinary(xml).substr(0, 40)},
        {"binary head only", "bplist00"},
    };
    // The cuts take away the closing tags in one case and, in the other, the trailer at the end of
    // a binary list that says where its objects lie.
    for (const Case& c : cases) EXPECT_TRUE(PlistReader::readBytes(c.bytes).isNull()) << c.what;

    testutil::LogCapture log;
    EXPECT_TRUE(PlistReader::readFile("absent.plist").isNull());
    // Gives an empty array where readFile gives null, so a caller can loop over it at once.
    EXPECT_EQ(PlistReader::readArrayFromFile("absent.plist").count(), 0u);
    EXPECT_TRUE(log.contains("absent.plist"));
}

using plistbuild::nestedXml;
// Objects refer to each other by their place in the list given to binaryPlist, counted from 0, and
// object 0 is the root.
std::string binaryArray(const std::vector<uint32_t>& refs) { return plistbuild::array(refs); }
std::string binaryText(const std::string& text) { return plistbuild::text(text); }
std::string binaryPlist(const std::vector<std::string>& objects) { return plistbuild::list(objects); }
// A level is an array that holds the next one fanOut times, so the paths multiply: 40 levels of 2
// make 2^40.
std::string binaryChain(uint32_t levels, std::size_t fanOut) { return plistbuild::chain(levels, fanOut); }

TEST_F(PlistTest, DeepNestingIsCutNotFollowed) {
    for (const std::string& bytes : {nestedXml(300), binaryChain(300, 1)}) {
        const Value v = PlistReader::readBytes(bytes);
        const Value* p = &v;
        int depth = 0;
        // Walks down through the one-element arrays and counts them. It ends where the reader cut
        // the nesting; a text there would mean the innermost value had been reached after 300
        // levels.
        while (p->isArray() && p->count() == 1) {
            p = &p->objectAtIndex(0);
            ++depth;
        }
        EXPECT_GE(depth, 250) << bytes.substr(0, 6);
        EXPECT_LE(depth, 257) << bytes.substr(0, 6);
        EXPECT_FALSE(p->isString()) << bytes.substr(0, 6);
    }
}

// The parsing library recurses and expands shared objects: shapes that
// would exhaust its stack or the memory are refused before it sees them.
TEST_F(PlistTest, HostileShapesAreRefusedBeforeParsing) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"xml nested a million deep", nestedXml(1000000)},
        {"binary nested 100000 deep", binaryChain(100000, 1)},
        {"binary sharing one object 2^40 times", binaryChain(40, 2)},
        {"binary reference past the objects", binaryPlist({binaryArray({7})})},
        {"binary count past the end", binaryPlist({std::string("\xAF\x12\x7f\xff\xff\xff", 6)})},
    };
    // The reference row names object 7 in a list of one object. The sharing row is small as bytes
    // but would unfold to about 1.1e12 values.
    for (const Case& c : cases) EXPECT_TRUE(PlistReader::readBytes(c.bytes).isNull()) << c.what;

    // Shared objects within reason, empty containers and comments read as usual.
    const Value shared = PlistReader::readBytes(binaryPlist({binaryArray({1, 1, 2}), binaryText("v"), binaryArray({})}));
    ASSERT_EQ(shared.count(), 3u);
    EXPECT_EQ(shared.objectAtIndex(1).stringValue(), "v");
    EXPECT_TRUE(shared.objectAtIndex(2).isArray());
    // The tags inside the comment must not count as nesting or as values, which leaves two
    // elements.
    const Value commented = PlistReader::readBytes(
        "<plist version=\"1.0\"><array><!-- <array><array> --><array/><string>a</string></array></plist>");
    ASSERT_EQ(commented.count(), 2u);
    EXPECT_EQ(commented.objectAtIndex(1).stringValue(), "a");
}

namespace {

// A binary array of `slots` one-byte references, all to one `true`: each
// input byte becomes a whole slot of the value read.
std::string sharedSlots(uint32_t slots) {
    // Big-endian, highest byte first: be(8, 4) gives 00 00 00 08.
    auto be = [](uint64_t v, int width) {
        std::string out;
        for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    std::string bytes = "bplist00";
    // A marker, a four-byte count, then one byte per slot with the value 1, the index of the
    // second object.
    bytes += "\xAF\x12" + be(slots, 4) + std::string(slots, '\x01');
    // Offsets count from the start of the data: 8 header bytes, 6 of marker and count, then the
    // slots, so 17 for 3 slots. It must be taken before the object is appended.
    const uint64_t second = bytes.size();
    bytes += "\x09";
    const uint64_t table = bytes.size();
    bytes += be(8, 4) + be(second, 4);
    // The trailer has 32 bytes: six zeros, the sizes of an offset (4) and of a reference (1), then
    // object count, root index and table position at 8 bytes each.
    bytes += std::string(6, '\0') + "\x04\x01" + be(2, 8) + be(0, 8) + be(table, 8);
    return bytes;
}

}  // namespace

// What a binary list keeps in memory stays in proportion to its size, for
// containers as for texts.
TEST_F(PlistTest, WhatAListKeepsIsBoundedByItsSize) {
    struct Case {
        const char* what;
        uint32_t slots;
        bool read;
    } cases[] = {
        {"a few slots", 3, true},
        {"200 000 slots sharing one value", 200000, true},
        {"a million slots sharing one value", 1000000, false},
    };
    // The input grows by one byte per slot, so the million-slot list takes about 1 MB and is still
    // refused; the limit lies somewhere between the last two rows.
    for (const Case& c : cases) {
        const Value v = PlistReader::readBytes(sharedSlots(c.slots));
        EXPECT_EQ(v.isArray(), c.read) << c.what;
        if (c.read) {
            ASSERT_EQ(v.count(), c.slots) << c.what;
            EXPECT_TRUE(v.objectAtIndex(c.slots - 1).boolValue()) << c.what;
        }
    }
}

// Whatever the bytes, reading ends in a value or a refusal: shapes that
// once crashed, aborted or ballooned the reader.
TEST_F(PlistTest, HostileListsAreRefusedWhole) {
    using namespace plistbuild;
    // The quoted <!-- is an entity's value, not the start of a comment: a depth check that took it
    // for one would pass over the 300000 levels behind it.
    const std::string deepBehindSubset =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"><!--\">]>" + nestedXml(300000);
    const std::string sharedTwice = chain(20, 2);
    // Under 400 bytes, yet twenty levels of two references unfold to 2^20 = 1048576 values: the
    // size of the input alone gives no warning.
    ASSERT_LT(sharedTwice.size(), 400u);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"deep nesting behind a document type subset", deepBehindSubset},
        {"an entity declared in the subset",
         "<!DOCTYPE plist [<!ENTITY big \"xxxxxxxx\">]><plist><string>&big;</string></plist>"},
        {"a parameter entity", "<!DOCTYPE plist [<!ENTITY % p \"\">]><plist><true/></plist>"},
        {"an undeclared entity", "<plist><string>&nope;</string></plist>"},
        {"a key outside a dictionary", "<plist><array><key>k</key></array></plist>"},
        {"a key without its value", "<plist><dict><key>k</key></dict></plist>"},
        {"two roots", "<plist><true/><false/></plist>"},
        {"markup inside a text", "<plist><string>a<true/></string></plist>"},
        {"an unknown element", "<plist><set/></plist>"},
        {"an integer that is not one", "<plist><integer>12x</integer></plist>"},
        {"data that is not base64", "<plist><data>@@@@</data></plist>"},
        {"binary key: utf-16 holding U+0000", list({dictionary({1}, {2}), utf16Text({0x41, 0x0000}), text("v")})},
        {"binary key: a lone surrogate", list({dictionary({1}, {2}), utf16Text({0xD800}), text("v")})},
        {"binary key: text holding NUL", list({dictionary({1}, {2}), text(std::string("a\0b", 3)), text("v")})},
        {"binary key: an integer", list({dictionary({1}, {2}), integer(5), text("v")})},
        {"binary key: an array", list({dictionary({1}, {2}), array({}), text("v")})},
        {"binary key: past the objects", list({dictionary({9}, {1}), text("v")})},
        {"binary arrays each sharing the next twice, 20 deep", sharedTwice},
        {"binary long text shared thousands of times",
         list({array(std::vector<uint32_t>(3000, 1)), text(std::string(4000, 'x'))})},
        {"binary array holding itself", list({array({0})})},
    };
    // In the binary rows dictionary({1}, {2}) takes object 1 as key and object 2 as value, so the
    // odd object sits in the key. The long text row would keep 3000 * 4000 = 12 million
    // characters.
    for (const Case& c : cases) {
        testutil::LogCapture log;
        EXPECT_TRUE(PlistReader::readBytes(c.bytes).isNull()) << c.what;
    }

    // The well-formed neighbours of those shapes still read.
    const Value named = PlistReader::readBytes(list({dictionary({1}, {2}), utf16Text({0x540D, 0x5B57}), text("v")}));
    EXPECT_EQ(named.valueForKey("名字"), "v");
    const Value noted = PlistReader::readBytes(
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!-- a note -->]><plist><dict><key>k</key><integer>3</integer>"
        "<key>d</key><data>AAF/gA==</data><key>t</key><date>2001-01-02T00:00:01Z</date></dict></plist>");
    EXPECT_EQ(noted.objectForKey("k").intValue(), 3);
    // Data is returned as raw bytes in a string; the length is given because the first byte is
    // zero.
    EXPECT_EQ(noted.valueForKey("d"), std::string("\x00\x01\x7f\x80", 4));
    // Dates read as seconds since 1970: 978307200 is the start of 2001, and 86401 adds one day and
    // one second.
    EXPECT_EQ(noted.objectForKey("t").int64Value(), 978307200 + 86401);
    const Value reused = PlistReader::readBytes(list({array(std::vector<uint32_t>(3000, 1)), text("0")}));
    // As many references as in the refused row, but to a text of one character: the total kept
    // decides, not the count.
    ASSERT_EQ(reused.count(), 3000u);
    EXPECT_EQ(reused.objectAtIndex(2999).stringValue(), "0");
}

TEST(ValueReads, NumericTextReadsLikeAtoiAndAtof) {
    // Text is read as far as it is a decimal number, so " -3x" gives -3 and "0x10" gives 0.
    // Numbers beyond int stop at INT_MIN or INT_MAX. The text "true" is true although its number
    // is 0, and ".5" is true although its int is 0.
    struct Case {
        Value v;
        int i;
        double d;
        bool b;
        std::string s;
    } cases[] = {
        {Value("12"), 12, 12.0, true, "12"},
        {Value("1.5"), 1, 1.5, true, "1.5"},
        {Value(" -3x"), -3, -3.0, true, " -3x"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value("abc"), 0, 0.0, false, "abc"},
        {Value(""), 0, 0.0, false, ""},
        {Value("true"), 0, 0.0, true, "true"},
        {Value("0x10"), 0, 0.0, false, "0x10"},
        {Value(".5"), 0, 0.5, true, ".5"},
        {Value("99999999999"), INT_MAX, 99999999999.0, true, "99999999999"},
        {Value(7), 7, 7.0, true, "7"},
        {Value(int64_t(-5000000000)), INT_MIN, -5000000000.0, true, "-5000000000"},
        {Value(2.75), 2, 2.75, true, "2.75"},
        {Value(-2.75), -2, -2.75, true, "-2.75"},
        {Value(0.1), 0, 0.1, true, "0.1"},
        {Value(1e300), INT_MAX, 1e300, true, "1e+300"},
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value(), 0, 0.0, false, ""},
        {Value(Value::Array{Value(1)}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        // Some rows share a text, such as the word true and the boolean, so the label adds the
        // kind.
        const std::string label = c.s + " #" + std::to_string(static_cast<int>(c.v.getType()));
        EXPECT_EQ(c.v.intValue(), c.i) << label;
        EXPECT_DOUBLE_EQ(c.v.doubleValue(), c.d) << label;
        EXPECT_FLOAT_EQ(c.v.floatValue(), static_cast<float>(c.d)) << label;
        EXPECT_EQ(c.v.boolValue(), c.b) << label;
        EXPECT_EQ(c.v.stringValue(), c.s) << label;
    }
}

TEST(ValueReads, LookupsOnTheWrongKindOrOutOfRangeAreNull) {
    Value dict;
    // Setting a key on a null Value makes it a dictionary; addObject below makes an array the same
    // way.
    dict.setObject("k", Value("v"));
    Value arr;
    arr.addObject(Value(1));
    EXPECT_TRUE(dict.objectAtIndex(0).isNull());
    EXPECT_TRUE(arr.objectForKey("k").isNull());
    EXPECT_TRUE(arr.objectAtIndex(1).isNull());
    // The largest size_t: a bounds check that added 1 to it would wrap to 0 and let it through.
    EXPECT_TRUE(arr.objectAtIndex(static_cast<size_t>(-1)).isNull());
    EXPECT_EQ(Value("x").count(), 0u);
    dict.addObject(Value(2));  // not an array: ignored
    EXPECT_EQ(dict.count(), 1u);
    EXPECT_TRUE(dict.hasKey("k"));
    dict.removeObjectForKey("k");
    EXPECT_FALSE(dict.hasKey("k"));
}

// Screens write marks into cached table entries and remove them again.
TEST(ValueReads, NestedEntriesChangeInPlace) {
    Value table(Value::Dictionary{{"3", Value(Value::Dictionary{{"finish", Value("0")}})}});
    // Points into the table rather than at a copy, so marks set through team show up when read
    // through table.
    Value* team = table.mutableObjectForKey("3");
    ASSERT_NE(team, nullptr);
    team->setObject("teamlvl", Value(-1));
    EXPECT_EQ(table.objectForKey("3").objectForKey("teamlvl").intValue(), -1);
    team->removeObjectForKey("teamlvl");
    EXPECT_FALSE(table.objectForKey("3").hasKey("teamlvl"));
    // An absent key gives a null pointer here, not a null Value as objectForKey does, so the
    // result must be checked before use.
    EXPECT_EQ(table.mutableObjectForKey("4"), nullptr);

    Value list(Value::Array{Value(1), Value(2)});
    *list.mutableObjectAtIndex(1) = Value("two");
    EXPECT_EQ(list.objectAtIndex(1).stringValue(), "two");
    EXPECT_EQ(list.mutableObjectAtIndex(2), nullptr);
    EXPECT_EQ(table.mutableObjectAtIndex(0), nullptr);

    // Every integer type converts without ambiguity.
    EXPECT_EQ(Value(static_cast<unsigned char>(200)).intValue(), 200);
    EXPECT_EQ(Value(size_t(7)).int64Value(), 7);
    EXPECT_EQ(Value(-3LL).intValue(), -3);
    EXPECT_EQ(Value(40000u).intValue(), 40000);
}

TEST(PlistWrite, XmlRoundTripKeepsKindsAndValues) {
    Value::Dictionary inner{{"list", Value(Value::Array{Value("a"), Value(2), Value(false)})}};
    // 2^40 does not fit 32 bits, 0.3 needs enough digits to come back equal, and & and < need
    // escaping in XML.
    Value root(Value::Dictionary{
        {"int", Value(-42)},
        {"big", Value(int64_t(1) << 40)},
        {"real", Value(0.3)},
        {"text", Value("名字 & <tag>")},
        {"flag", Value(true)},
        {"inner", Value(inner)},
    });
    const Value back = PlistReader::readBytes(PlistReader::toXml(root));
    EXPECT_EQ(back, root);
    // A null Value has no form in a property list, so the text is empty.
    EXPECT_EQ(PlistReader::toXml(Value()), "");
}

// Texts an XML text node cannot hold (NUL, control characters, bytes
// that are not UTF-8, a carriage return the parser would fold) are stored
// whole, never cut; keys that cannot be stored are left out, with a line.
TEST(PlistWrite, EveryTextIsStoredWhole) {
    const std::string texts[] = {
        std::string("a\0b", 3), "\x01\x02\x1f", "\xff\xfe latin", "line\r\nend\r", "]]> & <", "  spaced  ", "",
        "\xed\xa0\x80 surrogate", "名字\t\n",
    };
    for (const std::string& text : texts) {
        const Value root(Value::Dictionary{{"k", Value(text)}, {"list", Value(Value::Array{Value(text)})}});
        const Value back = PlistReader::readBytes(PlistReader::toXml(root));
        EXPECT_EQ(back, root) << testing::PrintToString(text);
    }
    // INT64_MIN has no positive counterpart in 64 bits, so reading the digits first and negating
    // afterwards would overflow.
    const Value numbers(Value::Array{Value(INT64_MIN), Value(INT64_MAX), Value(1e300), Value(-1e-300),
                                     Value(-std::numeric_limits<double>::infinity())});
    EXPECT_EQ(PlistReader::readBytes(PlistReader::toXml(numbers)), numbers);

    // Started after the loop above, so the single line counted comes from the key that is left
    // out.
    testutil::LogCapture log;
    const Value keys(Value::Dictionary{{std::string("a\0b", 3), Value(1)}, {"ok", Value(2)}});
    const Value back = PlistReader::readBytes(PlistReader::toXml(keys));
    EXPECT_EQ(back, Value(Value::Dictionary{{"ok", Value(2)}}));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
