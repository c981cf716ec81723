/*
 * Drives the line-up frame through its buttons and checks what leaving, saving, uploading,
 * switching tabs, the lesson and a lost server do to the scene, the cached cards and the server.
 * The screen is reached in two ways: openLineup runs it as the normal scene, which closes to the
 * hub, while openFromScript pushes it over a marked script screen, to which it pops back. Request
 * counts are read just before an action and compared after it, because opening the screen sends
 * requests of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../script/ScriptFixture.h"
#include "LineupFixture.h"
#include "node/Scene.h"

namespace {

using namespace lineuptest;

constexpr int kScriptScreen = 5151;

class LineupFrameTest : public LineupTest {
public:
    // A script screen that pushes `lua` (a LineupTabLayer builder) over itself.
    void openFromScript(const std::string& lua) {
        // The marked scene has to run first: the script pushes the line-up over it, and
        // onScriptScreen() later proves the pop by finding that tag again.
        open([] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(engine::Layer::create(), 0, kScriptScreen);
            return scene;
        });
        GameApp::getInstance()->luaScreenRunning = true;
        ScriptRuntime script;
        ASSERT_TRUE(script.run("Director:getInstance():pushScene(LineupTabLayer:" + lua + "())")) << script.error;
        frames(2);
        settle();
        settleLineup();
        ASSERT_NE(editor(), nullptr) << dump();
    }
    bool onScriptScreen() const { return running() && running()->getChildByTag(kScriptScreen); }
    // A bench change the server accepts: card 10 (outside) replaces the bench.
    void benchTheTenth() {
        // The picker opens with the present bench, 5 and 6, ticked, so their taps untick them.
        // Card 10 is then the only choice and takes slot 6.
        pressSlot(LineupLayer::kTagBenchButton);
        tickCard(5);
        tickCard(6);
        tickCard(10);
        pressPicker(BenchSelectLayer::kTagConfirm);
    }
    void tapDialogButton(int button) {
        CCDialog* dialog = firstDialog(running());
        ASSERT_NE(dialog, nullptr);
        tapNode(find<engine::Node>(dialog, {CCDialog::kTagBackground, CCDialog::kTagMenu, button}));
        // An OK may start a save or an upload, so the replies are awaited, and the further frames
        // give a change of scene time to finish.
        settleLineup();
        frames(3);
    }
};

TEST_F(LineupFrameTest, AnUnchangedLineupClosesAtOnce) {
    openLineup();
    pressFrame(LineupTabLayer::kTagClose);
    EXPECT_TRUE(onHub());
}

TEST_F(LineupFrameTest, CancellingTheLeaveDialogKeepsTheEditsAndOkSavesThenLeaves) {
    openLineup();
    benchTheTenth();
    pressFrame(LineupTabLayer::kTagClose);
    EXPECT_TRUE(shows("阵容已经修改，是否保存?")) << dump();
    tapDialogButton(CCDialog::kTagCancel);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->model.checkChanged());
    EXPECT_EQ(cachedPositions(), std::vector<int>({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 0}));

    const size_t saves = count(42000);
    pressFrame(LineupTabLayer::kTagClose);
    tapDialogButton(CCDialog::kTagOk);
    EXPECT_EQ(count(42000), saves + 1);
    EXPECT_TRUE(onHub()) << dump();
    EXPECT_EQ(serverPositions(), std::vector<int>({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 0}));
    ASSERT_NE(GameApp::getInstance()->lineList, nullptr);
    // Five starters and one bench card are placed, hence 6.
    EXPECT_EQ(GameApp::getInstance()->lineList->arrCard.size(), 6u);
}

TEST_F(LineupFrameTest, AConfirmedLeaveSaveStillRunsTheChecks) {
    openLineup();
    pressSlot(LineupLayer::kTagBenchButton);
    tickCard(11);  // the first starter's player again
    pressPicker(BenchSelectLayer::kTagConfirm);
    // Leaving finds the pair by "sameid" too, so no save is offered ...
    pressFrame(LineupTabLayer::kTagClose);
    EXPECT_TRUE(shows("阵容中有同名球员，阵容未保存，是否退出！")) << dump();
    // ... and the frame's own save (what an OK on its dialogs runs) refuses
    // the pair before anything is sent.
    const size_t saves = count(42000);
    // Raised by hand, because no dialog offered the save. The refusal has to lower it, or a later
    // good save could close the screen.
    editor()->leaveAfterSave = true;
    frame()->saveLineup();
    frames(2);
    EXPECT_EQ(count(42000), saves);
    EXPECT_FALSE(editor()->leaveAfterSave);
    EXPECT_TRUE(shows("阵容中有同名球员，无法保存阵容！")) << dump();
}

TEST_F(LineupFrameTest, ScriptEntriesSaveOnLeavingThenUploadOrPopBack) {
    // Script mode: the save is followed by the upload; its dialog pops back.
    result[46002] = 3;
    openFromScript("sceneWithLua");
    benchTheTenth();
    pressFrame(LineupTabLayer::kTagClose);
    // This one OK runs the whole chain: the save, its reply, then the upload.
    tapDialogButton(CCDialog::kTagOk);
    EXPECT_EQ(count(46002), 1u);
    // The reply's 3 is shown as 3 - 1 = 2 uploads left.
    EXPECT_TRUE(shows("上传成功,剩余上传次数2次")) << dump();
    tapDialogButton(CCDialog::kTagOk);
    EXPECT_TRUE(onScriptScreen()) << dump();
    EXPECT_EQ(GameApp::getInstance()->getInt(LineupLayer::kUploadFlag), 1);
}

TEST_F(LineupFrameTest, TheCampEntryOpensOnTheCampAndPopsBackWithTheReturnFlag) {
    openFromScript("sceneWithLuaByStreet");
    EXPECT_EQ(editor()->iCurPage, 1);
    EXPECT_TRUE(find<engine::Node>(editor(), {LineupLayer::kTagButtonMenu, LineupLayer::kTagBack})->isVisible());
    pressSlot(6112);
    ASSERT_EQ(benchPicker()->getMode(), BenchSelectLayer::kModeCamp);
    // The order of the ticks sets the slots: card 11 goes to 11, 10 to 12 and 9 to 13, so the
    // server's list ends in 13, 12, 11. Card 11 is the same player as starter 0, which is allowed
    // between the camp and the five-a-side.
    for (int index : {11, 10, 9}) tickCard(index);
    pressPicker(BenchSelectLayer::kTagConfirm);
    pressFrame(LineupTabLayer::kTagClose);
    EXPECT_TRUE(shows("集训营阵容已经修改，是否保存?")) << dump();
    tapDialogButton(CCDialog::kTagOk);
    EXPECT_TRUE(onScriptScreen()) << dump();
    EXPECT_EQ(GameApp::getInstance()->getInt(LineupTabLayer::kReturnFlag), 1);
    EXPECT_EQ(serverPositions(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 0, 0, 13, 12, 11}));
}

TEST_F(LineupFrameTest, UploadRepliesByTheirCount) {
    struct Case {
        // The byte of the reply. 0 means no uploads left and 11 a failure; the other values here
        // are successes that show one less, so 1 is a success with 0 left.
        unsigned count;
        const char* text;
        // Whether the client asks for the card list (20000) again after the reply.
        bool refetch;
    };
    const Case cases[] = {
        {0, "上传次数已用尽！", true},
        {1, "上传成功,剩余上传次数0次", false},
        {11, "上传阵容失败！", true},
        {255, "上传成功,剩余上传次数254次", false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        result[46002] = c.count;
        if (first) {
            openFromScript("sceneWithLua");
            first = false;
        } else {
            openLineup(&LineupTabLayer::sceneWithLua);
        }
        const size_t fetches = count(20000), uploads = count(46002);
        pressEditor(LineupLayer::kTagSave);  // unchanged: uploaded at once
        EXPECT_EQ(count(46002), uploads + 1);
        EXPECT_TRUE(shows(c.text)) << dump();
        EXPECT_TRUE(editor()->uploadReplied);
        // Kept in the editor, it has the card list again, so the save works.
        EXPECT_EQ(count(20000), fetches + (c.refetch ? 1 : 0));
        if (c.refetch) {
            EXPECT_NE(GameApp::getInstance()->allCardList, nullptr);
        }
    }
}

TEST_F(LineupFrameTest, ATabRoundTripKeepsTheEditsAndOpensNoPicker) {
    // The factory is static and outlives the test, so it is cleared at the end; later tests would
    // otherwise get this plain layer.
    LineupTabLayer::setWarehouse([](WarehouseFrame*) { return engine::Layer::create(); });
    openLineup();
    benchTheTenth();
    LineupLayer* kept = editor();
    pressFrame(1);
    EXPECT_EQ(frame()->currentTab(), 1);
    // Detached but alive: while the warehouse shows, the frame has to keep the editor, which holds
    // the unsaved edits.
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_NE(frame()->getChildByTag(LineupTabLayer::kTagWarehouse), nullptr);
    pressFrame(0);
    EXPECT_EQ(editor(), kept);
    EXPECT_EQ(frame()->getChildByTag(LineupTabLayer::kTagEditor), kept);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(kept->model.checkChanged());
    EXPECT_EQ(cachedPositions(), std::vector<int>({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 0}));
    // The warehouse drops the kept editor through the frame; the next visit builds a new one.
    frame()->dropEditor();
    // From here on `kept` may point at a destroyed layer, so it is not used again.
    EXPECT_EQ(editor(), nullptr);
    LineupTabLayer::setWarehouse(nullptr);
}

TEST_F(LineupFrameTest, TheSceneForACardOpensThatCardsPicker) {
    struct Case {
        uint32_t card;
        int benchMode;  // -1 the single picker, -2 none
        int slot;
    };
    // 705 is place 5, on the bench, so the bench picker opens. 702 is place 2, the starter in slot
    // 3, so the single picker opens for that slot. 709 is place 9, outside, and opens none.
    const Case cases[] = {{705, 0, 0}, {702, -1, 3}, {709, -2, 0}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Static, so the lambda needs no capture. It is read when make() runs and therefore has to
        // be set before the scene is built.
        static uint32_t preset;
        preset = c.card;
        auto make = [] { return LineupTabLayer::sceneWithCardID(int(preset)); };
        if (first) {
            open(make);
            first = false;
        } else {
            GameApp::getInstance()->cleanCardList();
            engine::Director::getInstance()->replaceScene(make());
            frames(1);
        }
        settleLineup();
        ASSERT_TRUE(play("wait 0.5\n"));
        if (c.benchMode == -2) {
            EXPECT_EQ(picker(), nullptr);
        } else if (c.benchMode == -1) {
            auto* single = dynamic_cast<PlayerSelectLayer*>(picker());
            ASSERT_NE(single, nullptr) << dump();
            EXPECT_EQ(single->getSlot(), c.slot);
        } else {
            ASSERT_NE(benchPicker(), nullptr) << dump();
            EXPECT_EQ(benchPicker()->getMode(), c.benchMode);
        }
    }
}

TEST_F(LineupFrameTest, TheLessonLeadsFromTheGuideCardsSlotToTheSaveAndTheClose) {
    GameApp* app = GameApp::getInstance();
    app->guideStep = LineupModel::kLessonStep;
    cards[9].colour = 2;  // the green card outside the lineup: model 110, a centre
    const int diamonds = app->roleInfo->iDiamond;
    openLineup();
    ASSERT_NE(app->guideCard, nullptr);
    EXPECT_EQ(app->guideCard->cardId, 709u);
    // The arrow stands over the centre's slot; other buttons do nothing.
    EXPECT_NE(slots()->getChildByTag(LineupLayer::kTagHelp), nullptr);
    pressSlot(3000);
    pressSlot(2001);
    EXPECT_EQ(picker(), nullptr);
    // Until the lesson's save is done, even the close button does nothing.
    pressFrame(LineupTabLayer::kTagClose);
    EXPECT_FALSE(onHub());
    // Model 110 plays 5, hence the button of slot 5.
    pressSlot(2005);
    auto* single = dynamic_cast<PlayerSelectLayer*>(picker());
    ASSERT_NE(single, nullptr) << dump();
    EXPECT_EQ(editor()->guideSubStep, 1);
    // A tap in the single picker places the card at once, with no confirm button.
    tapNode(single->pScrollView->getContainer()->getChildByTag(PlayerSelectLayer::kTagCard + 9));
    ASSERT_TRUE(play("wait 1\n"));
    EXPECT_EQ(cachedPositions()[9], 5);
    EXPECT_NE(editor()->getChildByTag(LineupLayer::kTagHelp), nullptr);  // now over the save button
    const size_t lessonSaves = count(12003);
    pressEditor(LineupLayer::kTagSave);
    // The lesson saves through 12003, and the ordinary 42000 has to stay unsent.
    EXPECT_EQ(count(12003), lessonSaves + 1);
    EXPECT_TRUE(sent(42000).empty());
    EXPECT_EQ(app->roleInfo->iDiamond, diamonds + 100);
    EXPECT_EQ(editor()->guideSubStep, 2);
    EXPECT_EQ(frame()->guideCloseOnly, 1);
    // Only the close button works now, and it ends the lesson.
    pressFrame(1);
    EXPECT_EQ(frame()->currentTab(), 0);
    pressFrame(LineupTabLayer::kTagClose);
    EXPECT_EQ(app->guideStep, 4);
    EXPECT_TRUE(onHub()) << dump();
}

}  // namespace

namespace {

using namespace lineuptest;

class LineupFailureTest : public LineupTest {};

TEST_F(LineupFailureTest, ALostServerTakesDownTheWaitLayersAndKeepsTheEdits) {
    openLineup();
    pressSlot(LineupLayer::kTagBenchButton);
    tickCard(10);
    pressPicker(BenchSelectLayer::kTagConfirm);
    // The save waits on the frame; a request of the editor's own waits on it.
    editor()->addChild(engine::Layer::create(), 3, 21000);
    // With the server gone the save below can only fail.
    server.reset();
    // Tapped directly, because pressEditor goes on to settle for replies; this test waits for the
    // failure's own node instead.
    tapNode(find<engine::Node>(editor(), {LineupLayer::kTagButtonMenu, LineupLayer::kTagSave}));
    until("the failure to show", [this] { return editor()->getChildByTag(1234567) != nullptr; });
    EXPECT_EQ(frame()->getChildByTag(21000), nullptr);
    EXPECT_EQ(editor()->getChildByTag(21000), nullptr);
    EXPECT_TRUE(shows("请检查网络环境"));
    EXPECT_TRUE(editor()->model.checkChanged());
    // 5 and 6 stayed ticked, so card 10 became the third on the bench, in slot 8.
    EXPECT_EQ(cachedPositions()[10], 8);
}

}  // namespace
