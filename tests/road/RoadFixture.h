#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostRunner.h"
#include "HostScript.h"
#include "Scenario.h"
#include "Singletons.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "net/CCQueue.h"
#include "net/PollingUi.h"
#include "net/records/CardRecords.h"
#include "label/TextLabel.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"

namespace roadtest {

// The account and club of server/scenario.txt, which server/road.txt plays.
constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;

// Tag paths of the buttons the tests press, as server/road.txt presses them.
const std::string kHubToMap = "9999999/9999/1007";
const std::string kMapFirstClub = "10000/1005/1001";
const std::string kMapBack = "10000/1005/1000";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole client as the desktop host runs it (the library's own start,
// placeholder art, the sample tables, a fresh writable folder whose settings
// name the server) against an in-process stand-in server on free loopback
// ports, through real sockets. The fixed-step clock never waits for the
// network: after each command the test runs frames until no request is out
// and no reply or failure waits for a screen.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override { testutil::resetSingletons(); }
    void TearDown() override { stopAll(); }

    // Client and server gone, as at the start: a table's next row begins here.
    void stopAll() {
        if (runner) settleRequests();
        runner.reset();
        testutil::resetSingletons();
        standIn.reset();
        out.str("");
        err.str("");
    }

    // The scenario run.sh plays, with lines of the test's own after it.
    static Scenario scenario(const std::string& extra = "") {
        Scenario out;
        std::string error;
        EXPECT_TRUE(Scenario::parse(readFile(std::string(ROAD_SOURCE_DIR) + "/server/scenario.txt") + extra, out, error))
            << error;
        return out;
    }
    // The scenario run.sh plays with its club line replaced: the road's club
    // already with its team, standing and cards.
    static Scenario scenarioWithClub(const std::string& lines) {
        std::string text = readFile(std::string(ROAD_SOURCE_DIR) + "/server/scenario.txt");
        const std::string clubLine = "club 5001 1 0 新球会\n";
        const std::size_t at = text.find(clubLine);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, clubLine.size(), lines);
        Scenario out;
        std::string error;
        EXPECT_TRUE(Scenario::parse(text, out, error)) << error;
        return out;
    }
    void startServer(Scenario world, StandInServer::Options options = {}) {
        standIn = std::make_unique<StandInServer>(std::move(world), options);
        ASSERT_TRUE(standIn->listening()) << standIn->startError();
        ports.gatePort = standIn->gatePort();
        ports.gamePort = standIn->gamePort();
        ports.crossPort = standIn->crossPort();
    }
    // A server on the same ports as the last one, resuming from `snapshot`
    // when one is named: the server is back after a crash.
    void restartServer(Scenario world, const std::string& snapshot = "") {
        StandInServer::Options options;
        options.gatePort = ports.gatePort;
        options.gamePort = ports.gamePort;
        options.crossPort = ports.crossPort;
        options.snapshotPath = snapshot;
        standIn.reset();
        startServer(std::move(world), options);
    }

    // The settings file run.sh writes, then the library's start.
    void startClient() {
        const std::string name = "writable-" + std::to_string(++clients);
        const std::string writable = folder.path() + name;
        folder.write(name + "/settings.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                     "<key>GATE_HOST</key><string>127.0.0.1</string><key>GATE_PORT</key><integer>" +
                         std::to_string(ports.gatePort) + "</integer></dict></plist>\n");
        host::HostOptions options;
        options.writablePath = writable;
        options.searchRoots = artRoots;
        options.searchRoots.insert(options.searchRoots.end(), {ROAD_SAMPLE_DATA, ROAD_SOURCE_DIR});
        options.placeholderImages = true;
        options.followScenes = true;
        options.printDumps = false;  // as ./run.sh runs it: dumps only with --dump
        runner = std::make_unique<host::HostRunner>(options, host::libraryHooks(), out, err);
        runner->start();
        settle();
    }

    // Runs script lines one command at a time, settling after each; false
    // when a command failed (err says which).
    bool play(const std::string& script) {
        std::vector<host::Command> commands;
        std::string error;
        EXPECT_TRUE(host::parseScript(script, commands, error)) << error;
        bool ok = true;
        for (const host::Command& command : commands) {
            if (!runner->run({command})) ok = false;
            settle();
        }
        return ok;
    }
    // The start of the road: the welcome scene, then logIn().
    void toHub() {
        EXPECT_TRUE(play("wait 2\n")) << err.str();
        logIn();
    }
    // From the login screen: the announcement, the partner login with the
    // scenario's account, the session, first team creation when the club has
    // no team yet, and the hub with its records.
    void logIn() {
        EXPECT_TRUE(play("tap 10000/20000/2000/2001/1000\n"  // the announcement
                         "tap 10000/1004/1000\n"             // start: the partner login, the club list
                         "token player-1 partner-token-1 玩家一 channel-1\n"
                         "tap 10000/1004/1000\n"             // start: the session
                         "wait 1\n"))
            << err.str();
        if (screen() == "CCCreateTeam") {
            // The drawn players, the logo, the drawn name: Play.
            EXPECT_TRUE(play("tap 10000/1001/1002\ntap 10000/1001/1002\ntap 10000/1001/1002\nwait 1\n")) << err.str();
        }
        ASSERT_EQ(screen(), "HomePageScene") << dump();
    }
    bool playFile(const std::string& relative) { return play(readFile(std::string(ROAD_SOURCE_DIR) + "/" + relative)); }
    void tap(const std::string& path) { EXPECT_TRUE(play("tap " + path + "\n")) << err.str() << dump(); }

    // Frames of the fixed clock while the loopback replies arrive: until,
    // for kQuietFrames in a row, no request is out, no reply is queued, no
    // failure is waiting and no screen shows its wait layer. The quiet run
    // lets a scene change asked for by the last reply take place and the
    // new screen send its first request.
    static constexpr int kQuietFrames = 10;
    void settle() {
        int quiet = 0;
        testutil::waitFor("the client to settle", [this, &quiet] {
            if (auto* local = dynamic_cast<LocalHostServices*>(HostServices::getInstance())) local->waitForAnswers();
            runner->runFrames(1);
            CCQueue* queue = CCQueue::shareCCQueue();
            const bool idle = queue->requestsInFlight() == 0 && queue->size() == 0 && !queue->getBeFailed() && !waiting();
            quiet = idle ? quiet + 1 : 0;
            return quiet >= kQuietFrames;
        });
    }
    // A wait layer on the running scene or on one of its screens.
    static bool waiting() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr) return false;
        if (scene->getChildByTag(PollingUi::kTagWaitLayer) != nullptr) return true;
        for (engine::Node* screen : scene->getChildren()) {
            if (screen->getChildByTag(PollingUi::kTagWaitLayer) != nullptr) return true;
        }
        return false;
    }
    static void settleRequests() {
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
    }

    // A finger down and up on the centre of a node, then half a second.
    void pressNode(engine::Node* node) {
        ASSERT_NE(node, nullptr) << dump();
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        const std::string x = std::to_string(int(at.x)), y = std::to_string(int(at.y));
        EXPECT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 2\nwait 0.5\n"));
    }
    // A drag by dx along a paged view's top edge, clear of its buttons and cards.
    void dragView(engine::Node* view, float dx) {
        const engine::Vec2 at = view->convertToWorldSpace(engine::Vec2(400, view->getContentSize().height - 15));
        const std::string a = std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
        const std::string b = std::to_string(int(at.x + dx)) + " " + std::to_string(int(at.y));
        EXPECT_TRUE(play("down " + a + "\nframes 1\nmove " + b + "\nframes 1\nup " + b + "\nwait 1\n"));
    }
    std::string dump() const { return runner ? runner->dump() : std::string(); }
    bool shows(const std::string& text) const { return dump().find("\"" + text + "\"") != std::string::npos; }
    // The running scene's main layer, by its class.
    std::string screen() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return "(none)";
        return scene->getChildren().front()->describe();
    }
    // The scenes named as they were entered, in order.
    std::vector<std::string> scenesEntered() const {
        std::vector<std::string> names;
        std::istringstream lines(out.str());
        const std::string mark = "scene entered: ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(mark, 0) == 0) names.push_back(line.substr(mark.size(), line.find(" at ") - mark.size()));
        }
        return names;
    }
    // The dialog on top of the running screen, or null.
    static CCDialog* dialog() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        CCDialog* top = nullptr;
        if (scene == nullptr) return nullptr;
        for (engine::Node* screen : scene->getChildren()) {
            for (engine::Node* child : screen->getChildren()) {
                if (auto* d = dynamic_cast<CCDialog*>(child)) top = d;
            }
        }
        return top;
    }
    static std::string dialogText() {
        CCDialog* d = dialog();
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        if (panel == nullptr) return "(no dialog)";
        for (engine::Node* child : panel->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "";
    }
    // A finger on the centre of one of the top dialog's buttons.
    void pressDialog(int button = CCDialog::kTagOk) {
        CCDialog* d = dialog();
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        engine::Node* menu = panel ? panel->getChildByTag(CCDialog::kTagMenu) : nullptr;
        engine::Node* item = menu ? menu->getChildByTag(button) : nullptr;
        ASSERT_NE(item, nullptr) << dump();
        const engine::Size& size = item->getContentSize();
        const engine::Vec2 at = item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string x = std::to_string(at.x), y = std::to_string(at.y);
        EXPECT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n")) << err.str();
    }
    // Presses the card of that id in an open picker, turning its pages.
    template <typename Picker>
    void pick(Picker* p, uint32_t cardId) {
        ASSERT_NE(p, nullptr) << dump();
        const MSG_CARDINFO_LIST* list = GameApp::getInstance()->allCardList.get();
        ASSERT_NE(list, nullptr);
        const std::vector<int> shown = p->offeredIndices();
        int index = -1;
        for (int i : shown) {
            if (list->arrCard[size_t(i)].cardId == cardId) index = i;
        }
        ASSERT_GE(index, 0) << cardId << " is not offered";
        const int page = int(std::find(shown.begin(), shown.end(), index) - shown.begin()) / Picker::kCardsPerPage;
        for (int turns = 0; p->iCurPage != page && turns < 10; ++turns) dragView(p->pScrollView, p->iCurPage < page ? -300 : 300);
        ASSERT_EQ(p->iCurPage, page) << dump();
        pressNode(p->pScrollView->getContainer()->getChildByTag(Picker::kTagCard + index));
    }
    static const MSG_CARDINFO_RESPONSE* cached(const MSG_CARDINFO_LIST* list, uint32_t id) {
        if (!list) return nullptr;
        for (const MSG_CARDINFO_RESPONSE& c : list->arrCard) {
            if (c.cardId == id) return &c;
        }
        return nullptr;
    }
    StandInServer::ClubState club() const {
        StandInServer::ClubState state;
        EXPECT_TRUE(standIn->findClub(kAccount, kClub, state));
        return state;
    }
    static const MSG_ROLEINFO_RESPONSE* role() { return GameApp::getInstance()->roleInfo.get(); }

    testutil::TempDir folder;
    std::unique_ptr<StandInServer> standIn;
    StandInServer::Options ports;  // where the last server listened
    int clients = 0;               // each client start gets a fresh writable folder
    // Folders of art a test draws itself (a picture whose size a touch
    // depends on), searched before the sample data.
    std::vector<std::string> artRoots;
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<host::HostRunner> runner;
};

}  // namespace roadtest
