#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FigureFixture.h"
#include "HostRunner.h"
#include "HostScript.h"
#include "net/records/CardRecords.h"

namespace {

using Item = CareerPlayerItem;

// Figures on stage hold GameApp's ten slots; the app's pause strips them and
// its return has each live figure rebuild once.
class FigureRegistry : public careertest::FigureTest {
protected:
    // Runs script lines through the desktop host, with the library's own
    // background and foreground steps; the start step puts eleven figures on stage.
    bool run(const std::string& script) {
        std::vector<host::Command> commands;
        std::string error;
        EXPECT_TRUE(host::parseScript(script, commands, error)) << error;
        return runner->run(commands);
    }
    void SetUp() override {
        FigureTest::SetUp();
        host::HostOptions options;
        options.searchRoots = {res.path()};
        options.writablePath = res.path() + "writable/";
        host::HostHooks hooks = host::libraryHooks();
        hooks.start = [this](int, int) {
            CareerPlayerInfo look;
            look.arrLook[0] = 2;
            for (int i = 0; i < 10; ++i) {
                figures.push_back(Item::createWithInfo(look, i % 2 ? Item::kModeSmallCard : Item::kModeMatchHead));
                scene->addChild(figures.back());
            }
            own = std::make_unique<MSG_CAREERPLAYER_INFO>();
            own->color = 7;
            own->sLook = "[1,0,0,2,0,0,0,0,0,0,0,0,9,]";
            figures.push_back(Item::createWithInfo(own.get(), true, true));
            scene->addChild(figures.back());
        };
        runner = std::make_unique<host::HostRunner>(options, hooks, out, err);
    }

    std::vector<engine::Node*> firstChildren() const {
        std::vector<engine::Node*> out;
        for (Item* f : figures) out.push_back(f->getChildren().empty() ? nullptr : f->getChildren().back());
        return out;
    }

    std::unique_ptr<MSG_CAREERPLAYER_INFO> own;
    std::vector<Item*> figures;  // held by the scene
    std::ostringstream out, err;
    std::unique_ptr<host::HostRunner> runner;
};

TEST_F(FigureRegistry, PauseStripsRegisteredFiguresAndTheReturnRebuildsEachOnce) {
    ASSERT_TRUE(run("frames 1\n"));
    ASSERT_EQ(figures.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(figures[std::size_t(i)]->getSlot(), i);
        EXPECT_EQ(app()->arrCareerItemUsed[std::size_t(i)], 1);
        EXPECT_EQ(app()->arrCareerItem[std::size_t(i)], figures[std::size_t(i)]);
    }
    Item* eleventh = figures[10];
    EXPECT_EQ(eleventh->getSlot(), -1);  // all ten taken

    const std::size_t eleventhChildren = eleventh->getChildrenCount();
    ASSERT_TRUE(run("background\nframes 2\n"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(figures[std::size_t(i)]->getChildrenCount(), 0u) << i;
    EXPECT_EQ(eleventh->getChildrenCount(), eleventhChildren);  // not registered: not stripped
    const std::vector<engine::Node*> before = firstChildren();

    ASSERT_TRUE(run("foreground\nframes 1\n"));
    EXPECT_EQ(app()->iCareerRedraw, 2);
    const std::vector<engine::Node*> rebuilt = firstChildren();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rebuilt[i], nullptr);
        EXPECT_NE(rebuilt[i], before[i]);  // the eleventh too: it drew within the window
    }
    EXPECT_NE(figures[0]->getChildByTag(Item::kTagBase), nullptr);
    EXPECT_NE(eleventh->getChildByTag(Item::kTagBadge), nullptr);

    // Within the window nothing rebuilds twice; after it the flag is down.
    ASSERT_TRUE(run("frames 5\n"));
    EXPECT_EQ(firstChildren(), rebuilt);
    ASSERT_TRUE(run("wait 0.3\n"));
    EXPECT_EQ(app()->iCareerRedraw, 0);
    EXPECT_EQ(firstChildren(), rebuilt);

    // Leaving the stage frees the slot; the next figure takes the first free one.
    figures[3]->removeFromParent();
    EXPECT_EQ(app()->arrCareerItemUsed[3], 0);
    EXPECT_EQ(app()->arrCareerItem[3], nullptr);
    Item* next = Item::createWithInfo(CareerPlayerInfo(), Item::kModeBigCard);
    scene->addChild(next);
    EXPECT_EQ(next->getSlot(), 3);
    EXPECT_EQ(app()->arrCareerItem[3], next);

    // The host's dump names the figure and its recoloured parts.
    ASSERT_TRUE(run("dump\n"));
    EXPECT_NE(out.str().find("CareerPlayerItem tag="), std::string::npos);
    EXPECT_NE(out.str().find("ChangeColorSprite tag="), std::string::npos);
    EXPECT_NE(out.str().find("texture=\"st1.png\""), std::string::npos);
}

}  // namespace
