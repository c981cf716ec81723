#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "PlatformTestUtil.h"
#include "platform/AtomicFile.h"

using engine::AtomicFile;

namespace {

// The writer's failures, each made by the file system itself: the old
// content (or whatever stood there) must survive, no temporary file may be
// left behind, and the failure must be reported.
TEST(AtomicFileTest, RealFailuresLeaveWhatStoodThereAndReportFalse) {
    struct Case {
        const char* name;
        const char* plant;  // a file written under this name before the write
        bool plantFolder;   // ... or a folder (with a file inside, so it cannot be replaced)
        const char* target;
    };
    const Case cases[] = {
        {"a file where the folder should be", "conf", false, "conf/settings.xml"},
        {"a folder where the file should be", "settings.xml", true, "settings.xml"},
        {"a folder where the temporary file goes", "settings.xml.tmp", true, "settings.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        dir.write(c.plantFolder ? std::string(c.plant) + "/keep" : c.plant, c.plantFolder ? "kept" : "old");
        testutil::LogCapture log;

        EXPECT_FALSE(AtomicFile::write(dir.path() + c.target, "new", 0600));

        EXPECT_EQ(dir.read(c.plantFolder ? std::string(c.plant) + "/keep" : c.plant), c.plantFolder ? "kept" : "old");
        EXPECT_FALSE(std::filesystem::is_regular_file(dir.path() + c.target + ".tmp")) << "a temporary file left";
        EXPECT_FALSE(log.lines().empty()) << "the failure is logged";
    }
}

TEST(AtomicFileTest, ReplacesTheFileWithExactlyTheModeAndNoTemporaryLeft) {
    testutil::TempDir dir;
    dir.write("a/settings.xml", "old");
    const mode_t previous = ::umask(0077);
    EXPECT_TRUE(AtomicFile::write(dir.path() + "a/settings.xml", "new", 0644));
    EXPECT_TRUE(AtomicFile::write(dir.path() + "b/c/fresh.xml", "made", 0600));  // folders made on the way
    ::umask(previous);

    EXPECT_EQ(dir.read("a/settings.xml"), "new");
    EXPECT_EQ(dir.read("b/c/fresh.xml"), "made");
    EXPECT_FALSE(dir.exists("a/settings.xml.tmp"));
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() + "a/settings.xml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // The simulated crash before the rename keeps the old content too.
    EXPECT_FALSE(AtomicFile::write(dir.path() + "a/settings.xml", "lost", 0644, AtomicFile::Stop::BeforeRename));
    EXPECT_EQ(dir.read("a/settings.xml"), "new");
}

}  // namespace
