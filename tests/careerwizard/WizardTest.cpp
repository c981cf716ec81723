// The career player wizard: its checks, the requests it sends, what each
// reply leads to, and the look editor's pages under touches.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../more/MoreFixture.h"
#include "FrameBuilder.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "career/CCCreateCareer.h"
#include "career/CareerPlayerItem.h"
#include "net/records/CardRecords.h"
#include "platform/Random.h"
#include "public/toolkit/JumpTable.h"
#include "widgets/ScrollView.h"

namespace {

using moretest::Bytes;
using moretest::payloadOf;

// Tag of an empty layer in the substitute career hub. Finding it under the running scene proves
// that the wizard has left.
constexpr int kCareerHubMarker = 4343;

// Fixture that gives the wizard small resource tables, a substitute hub to leave for and a server
// with canned replies. Tests set the replies with answerWith, open a step with openWizard, then
// drive it through taps or direct calls and compare its state with what the server received.
class WizardTest : public moretest::MoreTest {
public:
    // The tables, the hub scene and the server handler are all in place before a test opens the
    // wizard. One test also calls this itself, after TearDown, to start each row afresh.
    void SetUp() override {
        MoreTest::SetUp();
        // Hairstyles with 14 pictures (option 14 is "none"), 7 eyes (two
        // pages of options), 30 logos, name halves that fit.
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
        // Indexed by body part. The tests' page counts and random limits rest on these sizes:
        // changing entries 0, 1, 4, 7 or 8 means changing the expectations in the look editor
        // test.
        const int sizes[CCCreateCareer::kBodyParts] = {14, 6, 4, 5, 7, 5, 5, 8, 5, 6, 6};
        for (int part = 0; part < CCCreateCareer::kBodyParts; ++part) {
            body += "<key>" + std::to_string(part) + "</key><array>";
            for (int i = 0; i < sizes[part]; ++i) body += "<string>part" + std::to_string(part) + "_" + std::to_string(i) + ".png</string>";
            body += "</array>";
        }
        resources.write("Body.plist", body + "</dict></plist>");
        // Logo ids start at 1 while the wizard's index starts at 0, so the last logo is index 29
        // and goes out as 30.
        std::vector<std::pair<std::string, std::string>> logos;
        for (int r = 1; r <= 30; ++r)
            logos.push_back({std::to_string(r), "<key>ID</key><string>" + std::to_string(r) + "</string><key>name</key><string>球队" +
                                                    std::to_string(r) + "</string>"});
        addTable("TeamLogo.plist", logos);
        resources.write("TeamName.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>1</key><array>"
                        "<string>飞</string></array><key>2</key><array><string>天侠</string></array></dict></plist>");
        std::vector<std::pair<std::string, std::string>> models;
        // Each attribute has its own tens digit and each position its own last digit. Position 3,
        // for example, gives 53, 63 and 73, so a bar fed from the wrong field or model shows a
        // wrong number.
        for (int p = 1; p <= 5; ++p)
            models.push_back({std::to_string(3000 + p), "<key>attack_r</key><integer>" + std::to_string(50 + p) +
                                                            "</integer><key>defense_r</key><integer>" + std::to_string(60 + p) +
                                                            "</integer><key>assist_r</key><integer>" + std::to_string(70 + p) +
                                                            "</integer><key>type</key><integer>255</integer><key>p_pos</key><integer>" +
                                                            std::to_string(p) + "</integer>"});
        addTable("PlayerModel.plist", models);
        for (const char* name : {"career_left_faceitem.png", "toolkuang.png", "btn_yellow_1.png", "btn_green_1.png",
                                 "store_btn_1.png", "create_btn_random.png", "btn_left_top.png", "btn_right_top.png"})
            addPicture(name, 100, 80);
        addPicture("career_right_itemboard.png", 620, 380);
        addPicture("career_buttonboard.png", 400, 80);
        addPicture("create_namebg.png", 500, 90);
        // Replaces the real career home, so leaving the wizard needs none of the hub's own data.
        JumpTable::setScene(JumpTable::kCareerHome, [] {
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(engine::Layer::create(), 0, kCareerHubMarker);
            return hub;
        });
        GameApp* app = GameApp::getInstance();
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        app->careerModeFlag = 1;
        // An id without a prepared answer gets empty bytes. The lock is needed because the test
        // fills the map while the server's handler may be reading it.
        serve([this](unsigned id, const Bytes&) {
            std::lock_guard<std::mutex> lock(answersMutex);
            auto it = answers.find(id);
            return it == answers.end() ? Bytes{} : it->second;
        });
    }
    // Sets the whole reply frame for an id, replacing an earlier one. It stays in force for later
    // requests with that id, so it must be set before the request goes out.
    void answerWith(unsigned id, const Bytes& frame) {
        std::lock_guard<std::mutex> lock(answersMutex);
        answers[id] = frame;
    }
    void openWizard(int mode, int step) {
        open([mode, step] { return CCCreateCareer::sceneWithMode(mode, step); });
        // The welcome message of the first creation step.
        if (CCCreateCareer* w = wizard()) w->removeChildByTag(CCCreateCareer::kTagWelcome);
    }
    // Looked up from the running scene at each call, and null once another scene has taken over.
    // The pointer should not be kept across a jump.
    CCCreateCareer* wizard() const { return childOf<CCCreateCareer>(running()); }
    engine::Node* pageNode() const { return wizard()->getChildByTag(CCCreateCareer::kTagPage); }
    // A button of the wizard's menu, its page's, or a board's on the page.
    void press(int tag) {
        // The first match wins: the wizard's own menu, then the page's, then the boards'. When the
        // tag is not in the wizard's menu, the page must have a menu of its own for the search to
        // go on.
        engine::Node* button = wizard()->getChildByTag(CCCreateCareer::kTagMenu)->getChildByTag(tag);
        if (!button) button = pageNode()->getChildByTag(CCCreateCareer::kTagMenu)->getChildByTag(tag);
        // Not each page has all three boards, and a board may lack a menu, so both are tested
        // before the lookup.
        for (int board : {CCCreateCareer::kTagButtonBoard, CCCreateCareer::kTagPositionButtons, CCCreateCareer::kTagLogoButtons}) {
            engine::Node* b = pageNode()->getChildByTag(board);
            if (!button && b && b->getChildByTag(CCCreateCareer::kTagMenu)) button = b->getChildByTag(CCCreateCareer::kTagMenu)->getChildByTag(tag);
        }
        tapNode(button);
        frames(2);
    }
    // A board tag of 0 means that the list sits directly on the page. The result is null if the
    // board or the list is absent, or if the node is not a scroll view.
    engine::ScrollView* list(int boardTag, int viewTag) const {
        engine::Node* board = boardTag ? pageNode()->getChildByTag(boardTag) : pageNode();
        return board ? dynamic_cast<engine::ScrollView*>(board->getChildByTag(viewTag)) : nullptr;
    }
    // Taps a cell of a list where it shows (the lists are paged by code).
    void tapCell(engine::ScrollView* view, int tag) {
        // A failed ASSERT leaves this helper but not the test that called it. Cells are children
        // of the scroll view's container, and the wanted one must already be on the page in view.
        ASSERT_NE(view, nullptr);
        tapNode(view->getContainer()->getChildByTag(tag));
        frames(2);
    }
    void typeInto(int boxTag, const std::string& text) {
        engine::Node* plate = nullptr;
        // The box is looked for one level below the page's children, since it sits on a plate and
        // not on the page itself.
        for (engine::Node* child : pageNode()->getChildren()) {
            if (child->getChildByTag(boxTag)) plate = child->getChildByTag(boxTag);
        }
        ASSERT_NE(plate, nullptr);
        tapNode(plate);
        // Ten backspaces empty the box before typing, so old text of up to ten characters is
        // replaced and not added to. The text becomes part of a script line and must not hold a
        // line break.
        ASSERT_TRUE(play("key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
                         "key backspace\nkey backspace\nkey backspace\nkey backspace\ntype " + text + "\nframes 2\n"));
    }
    // Ids in the order in which the server lists its requests, so a comparison with a whole vector
    // also catches an extra or repeated request.
    std::vector<unsigned> sentIds() const {
        std::vector<unsigned> ids;
        for (const Bytes& r : server->requests()) ids.push_back(moretest::idOf(r));
        return ids;
    }

    // Guards answers, which the test writes and the server's handler reads.
    std::mutex answersMutex;
    // Maps a request id to the complete reply frame, header included.
    std::map<unsigned, Bytes> answers;
};

TEST(WizardRules, NamesAndShirtNumbersAreCheckedAsTheGameChecksThem) {
    struct Row {
        std::string text;
        bool name;
    };
    // Sixteen letters pass and seventeen fail, while eight Chinese characters pass and nine fail.
    // A Chinese character thus counts as two, 8 x 2 = 16, whatever its byte length. The last row
    // ends in the middle of a UTF-8 character, hence the explicit length of 4.
    const Row names[] = {
        {"abc", false}, {"张", false}, {std::string(16, 'a'), true}, {std::string(17, 'a'), false},
        {"张三李四王五赵六", true}, {"张三李四王五赵六钱", false}, {"张三。", false}, {"ab cd", false},
        {"ab_cd", false}, {std::string("ab\xE5\xBC", 4), false},
    };
    for (const Row& row : names) EXPECT_EQ(CCCreateCareer::isName(row.text), row.name) << row.text;
    // The flag called name serves here as the expected answer for a shirt number. One or two ASCII
    // digits pass, with a leading zero allowed. The row of escaped bytes is a full-width digit,
    // which must not count as one.
    const Row numbers[] = {{"0", true}, {"07", true}, {"99", true}, {"", false}, {"100", false}, {"a", false},
                           {"\xEF\xBC\x91", false}, {"-1", false}};
    for (const Row& row : numbers) EXPECT_EQ(CCCreateCareer::isShirtNumber(row.text), row.name) << row.text;
}

TEST_F(WizardTest, CreationWalksTheThreeStepsAndSendsTheChoices) {
    // Status 0 with a player id is the reply that lets the wizard leave for the hub at the end. It
    // has to be ready before the last Forward sends the request.
    answerWith(CCCreateCareer::kRequestCreate, FrameBuilder(55000).u8(0).u32(77).frame());
    auto* host = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
    ASSERT_NE(host, nullptr);
    // Drops calls recorded earlier, so that the getUUID count at the end covers this walk alone.
    host->clearCalls();
    openWizard(CCCreateCareer::kModeCreate, 1);
    ASSERT_NE(wizard(), nullptr) << dump();
    // The name: a bad one is refused on the spot.
    typeInto(CCCreateCareer::kTagNameBox, "a b");
    press(CCCreateCareer::kTagForward);
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{"球队名称过长或格式错误"});
    EXPECT_EQ(wizard()->iNowStep, 1);
    // The dialog is taken off by hand before the page is used again. The box still holds the bad
    // name, which typeInto erases.
    wizard()->removeChild(childOf<CCDialog>(wizard()));
    typeInto(CCCreateCareer::kTagNameBox, "飞天侠客");
    press(CCCreateCareer::kTagForward);
    EXPECT_EQ(wizard()->iNowStep, 2);
    // The centre.
    tapNode(pageNode()->getChildByTag(CCCreateCareer::kTagFirstPosition + 4));
    frames(2);
    EXPECT_EQ(wizard()->iPosIndex, 4);
    press(CCCreateCareer::kTagForward);
    EXPECT_EQ(wizard()->iNowStep, 3);
    // The last logo: the third page, by swipes of 30 points on the list.
    engine::ScrollView* logos = list(CCCreateCareer::kTagLogoBoard, CCCreateCareer::kTagLogoView);
    ASSERT_NE(logos, nullptr);
    // The swipe starts at a point given in the list's own coordinates. Each upward drag of 30
    // turns one page, from 0 to 2, and the wait lets the list come to rest before a cell is
    // tapped.
    const engine::Vec2 at = logos->convertToWorldSpace(engine::Vec2(264, 120));
    touch(at, at + engine::Vec2(0, 30));
    touch(at, at + engine::Vec2(0, 30));
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(wizard()->iLogoNowPage, 2);
    tapCell(logos, CCCreateCareer::kTagFirstLogo + 29);
    EXPECT_EQ(wizard()->iTeamIndex, 29);
    typeInto(CCCreateCareer::kTagNumberBox, "07");
    press(CCCreateCareer::kTagForward);
    until("the creation's reply", [this] { return idle() && CCQueue::shareCCQueue()->size() == 0; });
    // Exactly one request is expected, so the first two steps must not send anything themselves.
    ASSERT_EQ(sentIds(), std::vector<unsigned>{55000});
    // Numbers travel with the high byte first: 0x0B x 256 + 0xBD = 2816 + 189 = 3005.
    Bytes expected = {0, 0, 0x0B, 0xBD};  // 3005
    // No look option was touched, so each part goes out as option 0 in two bytes.
    for (int i = 0; i < CCCreateCareer::kBodyParts; ++i) expected.insert(expected.end(), {0, 0});
    // Logo index 29 goes out as id 30, and the typed 07 as the number 7.
    expected.insert(expected.end(), {0, 30, 0, 7});
    const std::string name = "飞天侠客";
    // The length counts bytes, not characters: four Chinese characters of three bytes make 12. The
    // high byte is fixed at 0, which suits names below 256 bytes.
    expected.insert(expected.end(), {0, uint8_t(name.size())});
    expected.insert(expected.end(), name.begin(), name.end());
    EXPECT_EQ(payloadOf(server->requests()[0]), expected);
    int uuids = 0;
    for (const LocalHostServices::Call& call : host->calls()) uuids += call.method == "getUUID";
    EXPECT_EQ(uuids, 1);
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_TRUE(running()->getChildByTag(kCareerHubMarker));
}

// Calls the sending methods directly instead of walking the pages, so that each row tests one
// reply. A refusal must keep the wizard open with its text, and a success must reach the hub with
// the cached data dropped.
TEST_F(WizardTest, EachReplyShowsItsBlocksTextOrLeavesWithItsCleans) {
    struct Row {
        int mode, step;
        unsigned id;
        int status;
        const char* text;  // "" none
        bool message;      // else a toast
        bool leaves;
        bool cardsCleaned;
    };
    // The same status means different things per request: 3 is an unchanged position for 55020 and
    // a wrong mode for 55022. Codes 7 and 20 show the general text with the code appended.
    // Creation and a position change also drop the card list, while a new face or name leaves it.
    const Row rows[] = {
        {0, 3, 55000, 5, "球员卡库剩余空间不足10个", true, false, false},
        {0, 3, 55000, 7, "数据验证错误7", true, false, false},
        {0, 3, 55000, 0, "", false, true, true},
        {1, 2, 55020, 3, "位置没有发生变化", false, false, false},
        {1, 2, 55020, 20, "数据验证错误20", false, false, false},
        {1, 2, 55020, 0, "", false, true, true},
        {1, 1, 55022, 3, "不在生涯模式", false, false, false},
        {1, 1, 55022, 0, "", false, true, false},
        {1, 3, 55019, 0, "", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " " + std::to_string(row.status));
        GameApp* app = GameApp::getInstance();
        // Both caches are filled first, so that a null pointer afterwards proves that the reply
        // cleared them.
        app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
        app->careerPlayerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
        // A creation reply carries the new player's id after the status; the other replies are the
        // status byte alone.
        answerWith(row.id, row.id == 55000 ? FrameBuilder(55000).u8(unsigned(row.status)).u32(1).frame()
                                           : FrameBuilder(uint16_t(row.id)).u8(unsigned(row.status)).frame());
        openWizard(row.mode, row.step);
        CCCreateCareer* w = wizard();
        // What each page's confirmation would send.
        w->strChoseName = "飞天侠客";
        w->strNumber = "9";
        switch (row.id) {
        case 55000: w->doCreate(); break;
        case 55019: w->doChangeName("飞天侠客"); break;
        case 55020: w->doChangePos(3, 42); break;
        default: w->doChangeFace(); break;
        }
        until("the reply", [this] { return idle() && CCQueue::shareCCQueue()->size() == 0; });
        ASSERT_TRUE(play("wait 0.5\n"));
        EXPECT_EQ(running()->getChildByTag(kCareerHubMarker) != nullptr, row.leaves);
        if (!row.leaves) {
            EXPECT_EQ(dialogTexts(), std::vector<std::string>{row.text});
            CCDialog* dialog = childOf<CCDialog>(wizard());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->iShowMode, row.message ? CCDialog::DIALOG_SHOWMODE_WARN : CCDialog::DIALOG_SHOWMODE_TOAST);
            // A refused request changed nothing, so the cached player must still be there.
            EXPECT_NE(app->careerPlayerInfo, nullptr);
        } else {
            EXPECT_EQ(app->careerPlayerInfo, nullptr);
            EXPECT_EQ(app->allCardList == nullptr, row.cardsCleaned);
        }
        // Rebuilds the whole fixture by hand, so the next row has a new server and scene. The last
        // SetUp is matched by the TearDown that the test runner calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(WizardTest, TheLookEditorZoomsPagesAndStoresTheNoneOption) {
    openWizard(CCCreateCareer::kModeCreate, 1);
    CCCreateCareer* w = wizard();
    auto* figure = dynamic_cast<CareerPlayerItem*>(w->getChildByTag(CCCreateCareer::kTagFigure));
    ASSERT_NE(figure, nullptr);
    engine::ScrollView* parts = list(0, CCCreateCareer::kTagPartView);
    engine::ScrollView* options = list(CCCreateCareer::kTagRightBoard, CCCreateCareer::kTagOptionView);
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(play("wait 0.5\n"));
    // Hairstyles: 14 pictures and "none", three pages of six.
    EXPECT_EQ(w->iBodyIndex, 0);
    EXPECT_EQ(w->iFaceRightPageNum, 3);
    // The scale with a head part chosen, taken after the opening wait. The figure must return to
    // exactly this value later.
    const float headScale = figure->getScale();
    // The tattoo, a part below the head (two pages down the list), zooms
    // out; the face shape zooms back in.
    press(CCCreateCareer::kTagPageDown);
    press(CCCreateCareer::kTagPageDown);
    ASSERT_TRUE(play("wait 0.5\n"));
    tapCell(parts, CCCreateCareer::kTagFirstPart + 8);
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(w->iBodyIndex, 8);
    EXPECT_LT(figure->getScale(), headScale);
    press(CCCreateCareer::kTagPageUp);
    press(CCCreateCareer::kTagPageUp);
    ASSERT_TRUE(play("wait 0.5\n"));
    tapCell(parts, CCCreateCareer::kTagFirstPart + 2);
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_FLOAT_EQ(figure->getScale(), headScale);
    // Two pages and two dots for seven options; one page, no dot, for six.
    w->changeRightItem(4);
    EXPECT_EQ(w->iFaceRightPageNum, 2);
    EXPECT_NE(pageNode()->getChildByTag(CCCreateCareer::kTagRightBoard)->getChildByTag(CCCreateCareer::kTagFirstOptionDot + 1), nullptr);
    w->changeRightItem(1);
    EXPECT_EQ(w->iFaceRightPageNum, 1);
    EXPECT_EQ(pageNode()->getChildByTag(CCCreateCareer::kTagRightBoard)->getChildByTag(CCCreateCareer::kTagFirstOptionDot), nullptr);
    // The last hairstyle is "none": the index past the pictures.
    w->changeRightItem(0);
    w->touchRightFaceSelectItem(14);
    EXPECT_EQ(w->arrBody[0], 14);
    EXPECT_EQ(figure->getBody()[0], 14);
    // A random look never draws "none".
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::seed(uint32_t(seed));
        press(CCCreateCareer::kTagRandomLook);
        EXPECT_LT(w->arrBody[0], 14);
        EXPECT_LT(w->arrBody[7], 8);
        EXPECT_LT(w->arrBody[8], 5);
    }
}

TEST_F(WizardTest, ThePositionBarsMoveToTheTemplatesValues) {
    openWizard(CCCreateCareer::kModeCreate, 2);
    CCCreateCareer* w = wizard();
    tapNode(pageNode()->getChildByTag(CCCreateCareer::kTagFirstPosition + 2));
    // The bars move over time, so their values and labels are read after the wait.
    ASSERT_TRUE(play("wait 0.5\n"));
    EXPECT_EQ(w->iPosIndex, 2);
    engine::Node* board = pageNode()->getChildByTag(CCCreateCareer::kTagAttributeBoard);
    const int expected[3] = {53, 63, 73};  // model 3003
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->arrBarValue[i], expected[i]);
        auto* value = dynamic_cast<engine::TextLabel*>(board->getChildByTag(CCCreateCareer::kTagFirstBarValue + i));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getString(), std::to_string(expected[i]));
    }
}

TEST_F(WizardTest, APositionChangeNeedsTheSlotFilledAgainAfterEachNewPosition) {
    auto* app = GameApp::getInstance();
    // The role's value and the player's card id are both 9, tying the cached player to the role.
    app->roleInfo->iRoleValue22 = 9;
    app->careerPlayerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
    app->careerPlayerInfo->cardId = 9;
    // Model 3002 gives the old position index 3002 - 3001 = 1. In the look below, the twelfth
    // value is logo id 29, which becomes index 28.
    app->careerPlayerInfo->modelId = 3002;
    app->careerPlayerInfo->bUsed = 2;
    app->careerPlayerInfo->sLook = "[1,2,3,4,5,6,7,8,1,2,3,29,10,]";
    openWizard(CCCreateCareer::kModeChange, 2);
    CCCreateCareer* w = wizard();
    EXPECT_EQ(w->iOldPosIndex, 1);
    EXPECT_EQ(w->iTeamIndex, 28);
    press(CCCreateCareer::kTagForward);
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{"请先填补空位！"});
    w->removeChild(childOf<CCDialog>(w));
    // The slot picker's pick, then another position: the pick no longer fits.
    w->setValue(42);
    tapNode(pageNode()->getChildByTag(CCCreateCareer::kTagFirstPosition + 4));
    frames(2);
    // The earlier pick of 42 must be gone, since it was made for another position, and -1 stands
    // for no card.
    EXPECT_EQ(w->iCardID, -1);
}

}  // namespace
