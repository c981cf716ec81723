/*
 * Takes a new account from the login screen through team creation to the hub, against a
 * StandInServer seeded from a short scenario text. The fixture writes the pictures and property
 * lists for the creation scene, starts the server and makes the login lead to CCCreateTeam. The
 * test points NetConfig at the server's gate, plays taps and keys, and checks both ends: the
 * client's scene tree and the club as the server holds it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoginFixture.h"
#include "Scenario.h"
#include "StandInServer.h"
#include "login/CCCreateTeam.h"
#include "net/NetSession.h"
#include "widgets/InputBox.h"

namespace {

using namespace logintest;

// The login screen and first team creation against the stand-in server,
// through real sockets: the partner login the host answers is the account
// the scenario seeds.
class StandInRoadTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The login opens this scene for a club without a team; here it is the real creation
        // screen.
        LoginScene::setTeamCreationScene([] { return CCCreateTeam::scene(); });
        for (const char* p : {"createteam_bg.png", "create_light.png", "train_line.png", "btn_rbtn_bg.png",
                              "btn_lbtn_bg.png", "btn_yellow_1.png", "btn_green_1.png", "create_namebg_1.png",
                              "create_namebg.png", "create_btn_random.png", "create_playerbg.png",
                              "create_teamlogo_bg.png"}) {
            addPicture(p, 160, 70);
        }
        std::string tier;
        // Key p holds the texts p1 and p2, so 3 holds "31" and "32". The same five keys are used
        // under each of the outer keys 1 to 3.
        for (int p = 1; p <= 5; ++p) tier += "<key>" + std::to_string(p) + "</key><array><string>" + std::to_string(p) +
                                              "1</string><string>" + std::to_string(p) + "2</string></array>";
        resources.write("CreatePlayer.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                              "<key>1</key><dict>" + tier + "</dict><key>2</key><dict>" + tier +
                                              "</dict><key>3</key><dict>" + tier + "</dict></dict></plist>");
        // One word per list leaves a single possible draw, 飞龙 and 队, which is just the name the
        // scenario marks as taken.
        resources.write("TeamName.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                          "<key>1</key><array><string>飞龙</string></array>"
                                          "<key>2</key><array><string>队</string></array></dict></plist>");
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                    "account user-9 " + kPartnerToken + " " + std::to_string(kAccount) + "\n"
                                    "club 5001 1 0 A队\n"
                                    "taken 飞龙队\n",
                                    scenario, error))
            << error;
        standIn = std::make_unique<StandInServer>(std::move(scenario));
        // A failed ASSERT in SetUp makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(standIn->listening());
    }
    void TearDown() override {
        // The server goes last, so a connection the client still holds keeps its other end through
        // the base tear-down.
        LoginTest::TearDown();
        standIn.reset();
    }

    // Null as soon as another scene runs, so it also answers whether the creation screen is still
    // there.
    CCCreateTeam* creation() const { return dynamic_cast<CCCreateTeam*>(running()->getChildByTag(CCCreateTeam::kTag)); }
    void press(const std::string& path) {
        EXPECT_TRUE(play("tap " + path + "\n")) << err.str();
        settle();
    }

    // A touch on the centre of a node.
    void touch(engine::Node* node) {
        // The zero point is relative to the node's anchor, so this is the centre for nodes
        // anchored in their middle.
        const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
        const std::string x = std::to_string(int(at.x)), y = std::to_string(int(at.y));
        // The frame between down and up lets the press be handled before the release.
        EXPECT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n")) << err.str();
    }

    std::unique_ptr<StandInServer> standIn;
};

TEST_F(StandInRoadTest, ANewAccountLogsInCreatesItsTeamAndReachesTheHub) {
    answerLogins();
    NetConfig::setGateHost("127.0.0.1");
    NetConfig::setGatePort(standIn->gatePort());
    start([] { return LoginScene::scene(); });
    // Passes the half second the login screen waits before it asks the gate.
    EXPECT_TRUE(play("wait 0.6\n"));
    settle();
    ASSERT_NE(login(), nullptr);
    tap("10000/20000/2000/2001/1000");  // the announcement
    tap("10000/1004/1000");             // start: the partner login, then the club list
    EXPECT_EQ(login()->chosenClubId(), 5001u);
    tap("10000/1004/1000");             // start: the session
    ASSERT_NE(creation(), nullptr) << dump();
    EXPECT_EQ(NetSession::get().key.size(), 32u);

    // Two presses lead to the step with the name box; the third, further down, sends the name.
    press("10000/1001/1002");
    press("10000/1001/1002");
    auto* box = dynamic_cast<engine::InputBox*>(
        creation()->getChildByTag(CCCreateTeam::kTagStep)->getChildByTag(CCCreateTeam::kTagNameBox));
    ASSERT_NE(box, nullptr);
    // The drawn name is one the server already knows.
    EXPECT_EQ(box->getText(), "飞龙队");
    press("10000/1001/1002");
    ASSERT_NE(creation(), nullptr);
    EXPECT_TRUE(shows("创建失败,球队名重复")) << dump();
    StandInServer::ClubState club;
    // The server is asked as well: a refused name must leave the club without a team.
    ASSERT_TRUE(standIn->findClub(kAccount, 5001, club));
    EXPECT_FALSE(club.club.hasTeam);

    // Its OK, then a name of the user's own.
    engine::Node* dialog = nullptr;
    // The dialog is found by its class name, among the direct children of the creation screen.
    for (engine::Node* c : creation()->getChildren()) {
        if (std::string(c->describe()) == "CCDialog") dialog = c;
    }
    ASSERT_NE(dialog, nullptr);
    touch(dialog->getChildByTag(4)->getChildByTag(1000)->getChildByTag(1001));
    touch(box);
    // Three backspaces for the three characters of 飞龙队: one key press removes a character, not one
    // of its nine UTF-8 bytes.
    EXPECT_TRUE(play("key backspace\nkey backspace\nkey backspace\ntype 王者之队\nkey return\n")) << err.str();
    press("10000/1001/1002");
    ASSERT_NE(running()->getChildByTag(kHubMark), nullptr) << dump();
    ASSERT_TRUE(standIn->findClub(kAccount, 5001, club));
    EXPECT_TRUE(club.club.hasTeam);
    EXPECT_EQ(club.club.name, "王者之队");
    EXPECT_EQ(club.cards.size(), 7u);
}

}  // namespace
