/*
 * Checks how a short name becomes a path and what reading it gives. A name is tried in each search
 * path in turn, and inside that path in each resolution folder, and hits are remembered. Many
 * tests therefore change files or paths between two reads to see when the remembered answer is
 * dropped. Missing files are followed in two ways, by log lines and by a recorded list, and a
 * decode hook can transform data on its way out. Files live in a temporary directory, and the
 * singleton is rebuilt for each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTestUtil.h"
#include "platform/DecodeHook.h"
#include "platform/FileUtils.h"

namespace {

using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override {
        // The hook is set through free functions and not through the singleton, so it is cleared
        // separately; left in place it would alter reads in later tests.
        engine::clearDecodeHook();
        FileUtils::destroyInstance();
    }
    FileUtils* fu() { return FileUtils::getInstance(); }
    testutil::TempDir dir;
};

TEST_F(FileUtilsTest, DefaultsAreTheCurrentDirectoryAndAFolderUnderHome) {
    // The one empty entry leaves the name as it is, so it is looked up relative to the current
    // directory.
    EXPECT_EQ(fu()->getSearchPaths(), std::vector<std::string>{""});
    EXPECT_EQ(fu()->getResolutionFolders(), std::vector<std::string>{""});

    const char* home = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string oldHome = home ? home : "";
    setenv("HOME", (dir.path() + "home").c_str(), 1);
    // A new instance is made after HOME has changed, so nothing worked out from the old value can
    // remain.
    FileUtils::destroyInstance();
    const std::string plain = fu()->getWritablePath();
    fu()->setWritableFolderUnderHome(".courtclub");
    const std::string writable = fu()->getWritablePath();
    // HOME is restored before the checks, since the variable is shared by the whole process.
    if (home) {
        setenv("HOME", oldHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    EXPECT_EQ(plain, "./");  // the engine names no folder of its own
    EXPECT_EQ(writable, dir.path() + "home/.courtclub/");
    EXPECT_TRUE(dir.exists("home/.courtclub"));  // ready for writing
}

// Folders added at the front one after the other: the last added is searched
// first, inside every search path in turn.
TEST_F(FileUtilsTest, SearchOrderWithFoldersInsertedAtTheFront) {
    const std::string a = dir.path() + "a", b = dir.path() + "b";
    dir.write("a/only_root.png", "1");
    dir.write("a/image/both.png", "2");
    dir.write("a/login/both.png", "3");
    dir.write("a/image/img.png", "4");
    dir.write("b/login/img.png", "5");
    dir.write("b/login/only_b.png", "6");
    dir.write("b/sub/nested.plist", "7");

    fu()->setSearchPaths({a, b});
    // The list grows from {""} to {"image/", ""} and then {"login/", "image/", ""}; the missing
    // slash is added on the way in.
    for (const char* folder : {"image", "login"}) fu()->addResolutionFolder(folder, true);
    EXPECT_EQ(fu()->getResolutionFolders(), (std::vector<std::string>{"login/", "image/", ""}));
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{a + "/", b + "/"}));

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.png", a + "/login/both.png"},    // later-added folder wins
        {"img.png", a + "/image/img.png"},      // an earlier search path beats any folder of a later one
        {"only_root.png", a + "/only_root.png"},
        {"only_b.png", b + "/login/only_b.png"},
        {"sub/nested.plist", b + "/sub/nested.plist"},
        {"missing.png", "missing.png"},          // a miss comes back unchanged
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fu()->resolve(c.name), c.expected) << c.name;
        // Found names are expected as full paths, so an expectation equal to the name itself marks
        // a miss.
        EXPECT_EQ(fu()->isFileExist(c.name), c.expected != c.name) << c.name;
    }

    // A search path put first later on (a download folder) takes precedence.
    fu()->addSearchPath(b, true);
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{b + "/", a + "/"}));
    // This name was resolved to the copy under a in the loop above, so the new search path must
    // also discard the remembered hit.
    EXPECT_EQ(fu()->resolve("img.png"), b + "/login/img.png");
}

TEST_F(FileUtilsTest, RepeatedEntriesAreKeptOnce) {
    // With the slash added, "x" and "x/" are the same entry, and the first keeps its place.
    fu()->setSearchPaths({"x", "y/", "x/"});
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"x/", "y/"}));
    fu()->addSearchPath("y");
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"x/", "y/"}));
    fu()->addResolutionFolder("hd", true);
    fu()->addResolutionFolder("hd", false);
    // Adding a known folder again moves it: {"hd/", ""} after the first call becomes {"", "hd/"}
    // after the second.
    EXPECT_EQ(fu()->getResolutionFolders(), (std::vector<std::string>{"", "hd/"}));
}

TEST_F(FileUtilsTest, AbsoluteNamesPassThrough) {
    const std::string file = dir.write("abs.txt", "x");
    // This folder does not exist, so a hit can only come from the absolute name itself.
    fu()->setSearchPaths({dir.path() + "elsewhere"});
    EXPECT_EQ(fu()->resolve(file), file);
    EXPECT_TRUE(fu()->isFileExist(file));
    EXPECT_EQ(fu()->resolve("/no/such/file"), "/no/such/file");
    EXPECT_FALSE(fu()->isFileExist("/no/such/file"));
    EXPECT_FALSE(fu()->isFileExist(dir.path()));  // a folder is not a file
}

TEST_F(FileUtilsTest, CachedHitsLastUntilPurgedOrPathsChange) {
    fu()->setSearchPaths({dir.path() + "new", dir.path() + "old"});
    dir.write("old/f.txt", "old");
    EXPECT_EQ(fu()->getStringFromFile("f.txt"), "old");
    dir.write("new/f.txt", "new");
    // The new folder comes first in the search, but the remembered path still leads to the old
    // file until the purge.
    EXPECT_EQ(fu()->getStringFromFile("f.txt"), "old");
    fu()->purgeCachedEntries();
    EXPECT_EQ(fu()->getStringFromFile("f.txt"), "new");

    dir.write("new/image/g.txt", "folder");
    dir.write("new/g.txt", "root");
    EXPECT_EQ(fu()->getStringFromFile("g.txt"), "root");
    fu()->addResolutionFolder("image", true);
    // Here no purge is needed: adding a folder drops the remembered hit on the root copy.
    EXPECT_EQ(fu()->getStringFromFile("g.txt"), "folder");
}

TEST_F(FileUtilsTest, FileDataIsByteExactAndAMissingFileIsEmptyWithALogLine) {
    // The length is given because the literal holds a NUL and would otherwise end after one byte.
    // The 0xff shows that high bytes survive too.
    const std::string bytes("a\0b\xff", 4);
    dir.write("bin.dat", bytes);
    fu()->setSearchPaths({dir.path()});
    EXPECT_EQ(fu()->getFileData("bin.dat"), (std::vector<unsigned char>{'a', 0, 'b', 0xff}));

    testutil::LogCapture log;
    EXPECT_TRUE(fu()->getFileData("nothing.dat").empty());
    EXPECT_EQ(fu()->getStringFromFile("nothing.dat"), "");
    EXPECT_TRUE(log.contains("nothing.dat"));
}

// A missing file is reported at its first read only, each name once,
// until the cache is dropped; one that arrives later is read all the same.
TEST_F(FileUtilsTest, AMissingFileIsReportedOncePerNameUntilTheCacheIsDropped) {
    fu()->setSearchPaths({dir.path()});
    struct Step {
        std::string read;  // "" drops the cache
        bool reported;
    };
    // The fourth step reads a.plist again after b.plist has been reported and must stay quiet, so
    // all reported names are remembered and not just the latest.
    const Step steps[] = {
        {"a.plist", true}, {"a.plist", false}, {"b.plist", true}, {"a.plist", false},
        {"b.plist", false}, {"", false},       {"a.plist", true}, {"a.plist", false},
    };
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        // A new capture for each step, so that only the lines of this read are counted.
        testutil::LogCapture log;
        if (steps[i].read.empty()) {
            fu()->purgeCachedEntries();
            continue;
        }
        EXPECT_TRUE(fu()->getFileData(steps[i].read).empty());
        EXPECT_EQ(log.lines().size(), steps[i].reported ? 1u : 0u);
    }
    // No purge comes before this read: a miss is remembered for reporting, but the file is still
    // looked for each time.
    dir.write("a.plist", "here");
    EXPECT_EQ(fu()->getStringFromFile("a.plist"), "here");
}

// Misses are recorded only while asked for, each name once, found names and
// absolute paths never; taking the list empties it.
TEST_F(FileUtilsTest, RecordedMissesListEachMissedNameOnce) {
    dir.write("here.png", "x");
    fu()->setSearchPaths({dir.path()});
    // Looked up before recording starts, so it must not appear in the list.
    fu()->isFileExist("before.png");
    fu()->setRecordMisses(true);
    for (const char* name : {"a.png", "here.png", "b.plist", "a.png", "/absolute/c.png"}) fu()->isFileExist(name);
    // Reading a file records its miss just as asking for its existence does.
    fu()->getFileData("d.plist");
    EXPECT_EQ(fu()->takeMissedNames(), (std::vector<std::string>{"a.png", "b.plist", "d.plist"}));
    // The same name is listed again, because taking the list also forgets which names it held.
    fu()->isFileExist("a.png");
    EXPECT_EQ(fu()->takeMissedNames(), std::vector<std::string>{"a.png"});
    fu()->setRecordMisses(false);
    fu()->isFileExist("e.png");
    EXPECT_TRUE(fu()->takeMissedNames().empty());
}

TEST_F(FileUtilsTest, DecodedDataPassesThroughTheHook) {
    dir.write("d.plist", "abc");
    fu()->setSearchPaths({dir.path()});
    EXPECT_EQ(fu()->getDecodedFileData("d.plist"), (std::vector<unsigned char>{'a', 'b', 'c'}));

    engine::setDecodeHook([](const std::vector<unsigned char>& in) {
        // Reversing the bytes makes it visible in the result whether the hook ran.
        std::vector<unsigned char> out(in.rbegin(), in.rend());
        return std::optional<std::vector<unsigned char>>(out);
    });
    EXPECT_EQ(fu()->getDecodedFileData("d.plist"), (std::vector<unsigned char>{'c', 'b', 'a'}));
    EXPECT_EQ(fu()->getFileData("d.plist"), (std::vector<unsigned char>{'a', 'b', 'c'}));  // raw reads stay raw

    // An empty optional is the hook's way of reporting failure; the caller then gets no data, not
    // the undecoded bytes, and the log names the file.
    engine::setDecodeHook([](const std::vector<unsigned char>&) { return std::optional<std::vector<unsigned char>>(); });
    testutil::LogCapture log;
    EXPECT_TRUE(fu()->getDecodedFileData("d.plist").empty());
    EXPECT_TRUE(log.contains("d.plist"));
}

TEST_F(FileUtilsTest, WritablePathIsASettingEndingInASlash) {
    fu()->setWritablePath(dir.path() + "store");
    EXPECT_EQ(fu()->getWritablePath(), dir.path() + "store/");
    // Both levels are missing beforehand, so the parent has to be created along the way.
    EXPECT_TRUE(FileUtils::createDirectory(fu()->getWritablePath() + "deep/er"));
    EXPECT_TRUE(dir.exists("store/deep/er"));

    const std::string f = dir.write("store/x.txt", "x");
    EXPECT_TRUE(FileUtils::removeFile(f));
    EXPECT_FALSE(dir.exists("store/x.txt"));
    EXPECT_TRUE(FileUtils::removeFile(f));  // already gone
}

}  // namespace
