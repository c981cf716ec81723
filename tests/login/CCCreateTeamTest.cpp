/*
 * Plays the team-creation screen from the drawn cards through the logo and the name to the 10003
 * request, then checks the hub or the dialog that its answer leads to. The draw and the random
 * names come from two plist files written into the test resources, so a test rewrites them before
 * it opens the screen. Taps and frames run on the test's side while the loopback server answers
 * through a callback, and the mutex guards the reply they share. Expected requests are built byte
 * by byte with the small helpers and compared with what the server recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../detail/DetailFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ReplyGate.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "login/CCCreateTeam.h"
#include "menu/MenuItem.h"
#include "net/CCQueue.h"
#include "net/records/LoginRecords.h"
#include "net/records/ReplyDecoder.h"
#include "platform/Random.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "sprite/Sprite.h"
#include "widgets/InputBox.h"
#include "widgets/ScrollView.h"

namespace {

using Bytes = LoopbackServer::Bytes;

// Concatenates the parts in the order given, so a whole request can be written as one nested
// expression.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes u8(unsigned v) { return {uint8_t(v)}; }
// High byte first: 10003 becomes 0x27, 0x13.
Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes raw(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The prefix counts bytes, not characters: the four ideographs of 王者之队 take twelve bytes in UTF-8,
// so the prefix is 12.
Bytes text16(const std::string& s) { return join({u16(unsigned(s.size())), raw(s)}); }
// The id follows the two-byte length. A request too short to hold one gives 0, which matches no id
// used here.
unsigned idOf(const Bytes& request) { return request.size() >= 4 ? unsigned(request[2] << 8 | request[3]) : 0; }

// Sent raw, without a length prefix, so its fixed size of 32 bytes matters to the fields behind
// it.
const std::string kSessionKey = "SESSIONKEY0123456789abcdefghijkl";  // 32
// Stored in the login club list by openScreen and expected back in the creation request.
constexpr unsigned kAccount = 777001;
// Tags a layer in the stand-alone hub scene, so a test can tell that the hub was opened.
constexpr int kHubMark = 9999999;

// The tiers as lists per position key; a missing key is no list at all.
using Tier = std::map<int, std::vector<int>>;

// A position with no models still writes its key and an empty array, which is a different input
// from a position left out of the map.
std::string tierXml(const Tier& tier) {
    std::string xml = "<dict>";
    for (const auto& [position, models] : tier) {
        xml += "<key>" + std::to_string(position) + "</key><array>";
        for (int m : models) xml += "<string>" + std::to_string(m) + "</string>";
        xml += "</array>";
    }
    return xml + "</dict>";
}

// Tier t, position p: models t0p and t5p (101, 151 for tier 1 position 1).
Tier tierOf(int t) {
    Tier tier;
    // The ids can be decoded again: 253 / 100 is tier 2 and 253 % 50 is position 3. The draw check
    // relies on this.
    for (int p = 1; p <= 5; ++p) tier[p] = {t * 100 + p, t * 100 + 50 + p};
    return tier;
}

// The team-creation screen on a fixed-step host, a loopback game server
// answering 10003 with a result byte the test sets, and a seeded random source.
class CreateTeamTest : public detailtest::DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        // A fixed seed makes the draws repeatable, so a check that a re-roll differs gives the
        // same result on each run.
        engine::Random::seed(2024);
        for (const char* p : {"createteam_bg.png", "create_light.png", "train_line.png", "btn_rbtn_bg.png",
                              "btn_lbtn_bg.png", "create_namebg_1.png", "create_namebg.png", "img_point_1_1.png",
                              "img_point_2_1.png"}) {
            addPicture(p, 120, 60);
        }
        addPicture("btn_yellow_1.png", 160, 70);
        addPicture("btn_green_1.png", 160, 70);
        addPicture("create_btn_random.png", 60, 60);
        addPicture("create_playerbg.png", 900, 300);
        addPicture("create_teamlogo_bg.png", 1000, 400);
        for (int id : CCCreateTeam::kLogoIds) addPicture(fmt("team_logo%d.png", id), 200, 200);
        writePlayers({{1, tierOf(1)}, {2, tierOf(2)}, {3, tierOf(3)}});
        writeNames({"飞龙", "猛虎"}, {"队", "会"});
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            // The gate can hold this callback, so it is passed before the lock is taken. Waiting
            // with the mutex held would also block a test that wants to set the reply.
            if (idOf(req) == 10003) replyGate.pass();
            std::lock_guard<std::mutex> lock(mutex);
            if (idOf(req) == 10003 && !holdReply) return LoopbackServer::whole(reply);
            // Other requests, and creations while holdReply is set, stay open without an answer.
            return LoopbackServer::never();
        });
        auto local = std::make_unique<LocalHostServices>();
        // This id comes back as the device text near the end of the creation request.
        local->setUUID("device-1");
        HostServices::setInstance(std::move(local));
        // Replaces the real hub with a scene that holds only a marked layer, so the jump can be
        // checked without loading the hub's own data.
        JumpTable::setScene(JumpTable::kHomeHub, [] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(engine::Layer::create(), 0, kHubMark);
            return scene;
        });
    }
    void TearDown() override {
        // The order matters from here on. A callback still held at the gate has to be let through
        // before the server is destroyed.
        replyGate.open();
        server.reset();
        // Requests must have ended before the director and the host services that the program runs
        // on are taken down.
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        engine::Random::reset();
        runner.reset();
        engine::Director::destroyInstance();
        DetailTest::TearDown();
        HostServices::destroyInstance();
    }

    // Replaces the whole file, so a tier missing from the map is missing from the plist too.
    void writePlayers(const std::map<int, Tier>& tiers) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
        for (const auto& [t, tier] : tiers) xml += "<key>" + std::to_string(t) + "</key>" + tierXml(tier);
        resources.write("CreatePlayer.plist", xml + "</dict></plist>");
    }
    // Key 1 holds the first halves and key 2 the second halves of a random name, such as 飞龙 and 队
    // for 飞龙队. Two empty lists make the name box start blank.
    void writeNames(const std::vector<std::string>& first, const std::vector<std::string>& second) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
        for (const auto& [key, parts] : {std::make_pair("1", first), std::make_pair("2", second)}) {
            xml += std::string("<key>") + key + "</key><array>";
            for (const std::string& p : parts) xml += "<string>" + p + "</string>";
            xml += "</array>";
        }
        resources.write("TeamName.plist", xml + "</dict></plist>");
    }
    void setResult(unsigned result) {
        // The server callback reads the reply under the same lock.
        std::lock_guard<std::mutex> lock(mutex);
        reply = FrameBuilder(10003).u8(result).frame();
    }

    // The screen as a validated session without a club reaches it.
    void openScreen() {
        // The port, the session key and the account must be in place before the creation is sent,
        // because the request goes to that port and carries the other two.
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kSessionKey);
        app->loginClubList = std::make_unique<MSG_LOGINCLUBLIST>();
        app->loginClubList->iUserId = kAccount;
        start([] { return CCCreateTeam::scene(); });
        frames(2);
    }
    // Null once another scene, such as the hub, is running.
    CCCreateTeam* screen() const { return dynamic_cast<CCCreateTeam*>(running()->getChildByTag(CCCreateTeam::kTag)); }
    // Searches only the step now shown, so a node of another step gives null. The screen itself
    // must exist.
    engine::Node* stepNode(int tag) const {
        engine::Node* step = screen()->getChildByTag(CCCreateTeam::kTagStep);
        return step ? step->getChildByTag(tag) : nullptr;
    }
    // Null except on the name step.
    engine::InputBox* box() const { return dynamic_cast<engine::InputBox*>(stepNode(CCCreateTeam::kTagNameBox)); }
    // The view sits one level below the step node, inside a child that is not looked up by a tag
    // of its own, so each child is tried.
    engine::ScrollView* carousel() const {
        engine::Node* step = screen()->getChildByTag(CCCreateTeam::kTagStep);
        for (engine::Node* c : step->getChildren()) {
            if (auto* v = dynamic_cast<engine::ScrollView*>(c->getChildByTag(CCCreateTeam::kTagCarousel))) return v;
        }
        return nullptr;
    }

    // Leads to the following step, and on the name step it submits the team.
    void next() { EXPECT_TRUE(play("tap 10000/1001/1002\nframes 1\n")) << err.str(); }
    void back() { EXPECT_TRUE(play("tap 10000/1001/1003\nframes 1\n")) << err.str(); }
    // The player step and the name step both have their random button at this path, so one helper
    // serves both.
    void random() { EXPECT_TRUE(play("tap 10000/2000/2001/1006\nframes 1\n")) << err.str(); }
    // A sideways swipe over the carousel; negative is to the left.
    void swipe(int dx) {
        // Centres the movement on x = 480: a swipe of -200 starts at 580 and ends at 380.
        drag(480 - dx / 2, 300, dx);
        frames(1);
    }
    // Types into the name box after opening it with a touch; the box is
    // emptied first.
    void typeName(const std::string& name) {
        tapNode(box());
        std::string script;
        // Twenty presses are enough to clear the longest text used here, which has sixteen
        // characters.
        for (int i = 0; i < 20; ++i) script += "key backspace\n";
        EXPECT_TRUE(play(script + "type " + name + "\n")) << err.str();
    }
    // Frames until the answer to 10003 (or its failure) was handled.
    void awaitAnswer() {
        testutil::waitFor("the 10003 answer", [this] {
            // The frame has to run inside the poll, since a queued answer is only handled when the
            // screen gets a frame.
            frames(1);
            CCCreateTeam* s = screen();
            // Waits for the request to end, the queue to be emptied and the wait layer to go. A
            // missing screen counts as done because success replaces it. If no request was sent
            // the condition holds at once, which the rejected names depend on.
            return CCQueue::shareCCQueue()->requestsInFlight() == 0 && CCQueue::shareCCQueue()->size() == 0 &&
                   (!s || !s->getChildByTag(LoadingLayer::kTag));
        });
        frames(2);
    }
    // Covers all creations since the server started, so the count carries on when a test submits
    // several times.
    std::vector<Bytes> creates() const {
        std::vector<Bytes> out;
        for (const Bytes& r : server->requests()) {
            if (idOf(r) == 10003) out.push_back(r);
        }
        return out;
    }
    std::vector<CCDialog*> dialogs() const {
        std::vector<CCDialog*> out;
        for (engine::Node* c : screen()->getChildren()) {
            if (auto* d = dynamic_cast<CCDialog*>(c)) out.push_back(d);
        }
        return out;
    }
    std::vector<std::string> dialogTexts() const {
        std::vector<std::string> out;
        for (CCDialog* d : dialogs()) {
            for (const std::string& t : texts(d)) {
                // Leaves out the label of the confirm button, so only the messages remain.
                if (t != "确定") out.push_back(t);
            }
        }
        return out;
    }
    void closeDialogs() {
        // The loop runs over a copy of the list, so a dialog that leaves the screen when closed
        // does not disturb it.
        for (CCDialog* d : dialogs()) {
            // Each lookup passes a null on to the next, so a break anywhere in the path ends in
            // the one assertion below.
            engine::Node* ok = d->getChildByTag(CCDialog::kTagBackground);
            ok = ok ? ok->getChildByTag(CCDialog::kTagMenu) : nullptr;
            ok = ok ? ok->getChildByTag(CCDialog::kTagOk) : nullptr;
            ASSERT_NE(ok, nullptr);
            tapNode(ok);
        }
        frames(1);
    }
    // Ids in card order: the five starters first, then the two bench players.
    std::vector<int> drawnModels() const {
        std::vector<int> out;
        for (const MSG_CARDINFO_RESPONSE& c : screen()->cards()) out.push_back(c.modelId);
        return out;
    }
    static std::string dotImage(engine::Node* dot) {
        auto* sprite = dynamic_cast<engine::Sprite*>(dot);
        if (!sprite || !sprite->getTexture()) return "";
        const std::string& key = sprite->getTexture()->getKey();
        // Cuts the directory off the texture key, so the result is the bare file name; a key
        // without a slash is returned whole.
        return key.substr(key.rfind('/') == std::string::npos ? 0 : key.rfind('/') + 1);
    }

    std::mutex mutex;
    // Success unless a test sets another result.
    Bytes reply = FrameBuilder(10003).u8(0).frame();
    // Set before the screen opens to keep a creation waiting without an answer.
    bool holdReply = false;
    ReplyGate replyGate;  // before the server, which it outlives
    std::unique_ptr<LoopbackServer> server;
};

// Every draw: one tier-1 starter of colour 3, two tier-2 of colour 2, two
// tier-3 of colour 1, each at its own position; two bench players of tier 3
// whose models differ from all others; level 1 and the model's skills.
void expectSoundDraw(const std::array<MSG_CARDINFO_RESPONSE, CCCreateTeam::kCardCount>& cards) {
    std::map<int, int> colours;
    std::set<int> seen;
    for (size_t i = 0; i < cards.size(); ++i) {
        const MSG_CARDINFO_RESPONSE& c = cards[i];
        const int tier = c.modelId / 100;
        const int position = c.modelId % 50;
        // Starters of tiers 1, 2 and 3 get colours 3, 2 and 1, which is 4 minus the tier. The
        // bench has colour 1.
        EXPECT_EQ(c.color, i < 5 ? 4 - tier : 1) << "card " << i;
        EXPECT_EQ(c.iLevel, 1);
        // A generated card has no training bonus for its detail to show.
        EXPECT_EQ(c.iBuffAdd, 0) << "card " << i;
        if (i < 5) {
            EXPECT_EQ(position, int(i) + 1) << "card " << i;
            ++colours[c.color];
        } else {
            EXPECT_EQ(tier, 3);
        }
        // The set spans all seven cards, so a bench model may not repeat a starter either.
        EXPECT_TRUE(seen.insert(c.modelId).second) << "model " << c.modelId << " twice";
    }
    // Maps each colour to its number of starters; the bench is not counted.
    EXPECT_EQ(colours, (std::map<int, int>{{1, 2}, {2, 2}, {3, 1}}));
}

TEST_F(CreateTeamTest, TheThreeStepsSendTheCreationAndOpenTheHub) {
    // Model 101 has two innate skills; the generated card carries them at level 1.
    models.push_back({"101", "<key>name</key><string>甲</string><key>skill1</key><integer>7</integer>"
                             "<key>skill2</key><integer>8</integer>"});
    // Must come before the screen opens, because the first draw already copies the skills into its
    // cards.
    writeModels();
    openScreen();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->step(), CCCreateTeam::kStepPlayers);
    expectSoundDraw(screen()->cards());
    engine::Node* panel = stepNode(CCCreateTeam::kTagPlayerPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChildren().size(), 7u);
    for (const MSG_CARDINFO_RESPONSE& c : screen()->cards()) {
        if (c.modelId != 101) continue;
        EXPECT_EQ(c.iSkNum, 2);
        EXPECT_EQ(std::vector<int>(c.skId, c.skId + 3), (std::vector<int>{7, 8, 0}));
        // The third level is 1 as well, although that place has no skill id.
        EXPECT_EQ(std::vector<int>(c.sk, c.sk + 3), (std::vector<int>{1, 1, 1}));
    }

    // The re-roll draws again, as soundly.
    const std::vector<int> first = drawnModels();
    random();
    EXPECT_NE(drawnModels(), first);
    expectSoundDraw(screen()->cards());

    next();
    EXPECT_EQ(screen()->step(), CCCreateTeam::kStepLogo);
    swipe(-200);
    // Gives the carousel time to settle, since a swipe made while it still moves is dropped.
    frames(30);
    swipe(-200);
    frames(30);
    EXPECT_EQ(screen()->logoIndex(), 2);

    next();
    EXPECT_EQ(screen()->step(), CCCreateTeam::kStepName);
    ASSERT_NE(box(), nullptr);
    const std::set<std::string> drawn = {"飞龙队", "飞龙会", "猛虎队", "猛虎会"};
    EXPECT_EQ(drawn.count(box()->getText()), 1u) << box()->getText();
    EXPECT_TRUE(dump().find("\"Play\"") != std::string::npos);
    typeName("王者之队");

    // Taken before submitting, because the screen and its cards are gone once the hub has opened.
    const std::vector<int> sent = drawnModels();
    std::vector<int> colours;
    for (const MSG_CARDINFO_RESPONSE& c : screen()->cards()) colours.push_back(c.color);
    // The answer is held until the wait layer has been seen.
    replyGate.shut();
    next();
    EXPECT_NE(screen()->getChildByTag(LoadingLayer::kTag), nullptr);
    replyGate.open();
    awaitAnswer();

    ASSERT_EQ(creates().size(), 1u);
    Bytes cards;
    // Four bytes per card: the model in two, then the position from 1 to 7, then the colour. Seven
    // cards make 28 bytes.
    for (size_t i = 0; i < 7; ++i) cards = join({cards, u16(unsigned(sent[i])), u8(unsigned(i + 1)), u8(unsigned(colours[i]))});
    const Bytes body = join({u16(10003), raw(kSessionKey), u32(kAccount), u8(17), text16("王者之队"), cards,
                             text16("device-1"), u16(2)});
    // The length prefix counts itself. The body here is 2 + 32 + 4 + 1 + 14 + 28 + 10 + 2 = 93
    // bytes, so the prefix is 95.
    EXPECT_EQ(creates()[0], join({u16(unsigned(body.size() + 2)), body}));
    ASSERT_NE(running()->getChildByTag(kHubMark), nullptr);
}

TEST_F(CreateTeamTest, OnlyNamesOfFourToSixteenGb2312BytesOfLettersDigitsAndIdeographsAreSent) {
    writeNames({}, {});
    // Result 1 leaves the screen on the name step, so the next row can be typed after an accepted
    // name as well.
    setResult(1);
    openScreen();
    next();
    next();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getText(), "");
    // The limit counts GB2312 bytes, two for an ideograph, not the three of UTF-8. Eight
    // ideographs are therefore just allowed at 16, though the request carries them as 24 bytes.
    const struct {
        const char* name;
        bool sent;
    } rows[] = {
        {"王", false},                 // 2 bytes
        {"abc", false},                // 3 bytes
        {"abcd", true},                // 4 bytes
        {"王者", true},                // 4 bytes
        {"八个汉字八个汉字", true},    // 16 bytes
        {"九个汉字九个汉字九", false}, // 18 bytes
        {"abcdefghijklmnop", true},    // 16 letters
        {"队a1b2", true},              // a mix within 16 bytes
        {"ab cd", false},              // a space
        {"abcd!", false},              // punctuation
        {"王者,队", false},            // a Chinese punctuation mark
    };
    size_t sentSoFar = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        typeName(row.name);
        next();
        awaitAnswer();
        if (row.sent) {
            ASSERT_EQ(creates().size(), ++sentSoFar);
            const Bytes frame = creates().back();
            const Bytes name = text16(row.name);
            // Searching for the name together with its length prefix also catches a name that was
            // cut short or sent in another encoding.
            EXPECT_TRUE(std::search(frame.begin(), frame.end(), name.begin(), name.end()) != frame.end());
            EXPECT_EQ(dialogTexts(), std::vector<std::string>{"创建失败,球队名重复"});
        } else {
            // A bad format is caught on the screen, so the number of requests stays as it was.
            EXPECT_EQ(creates().size(), sentSoFar);
            EXPECT_EQ(dialogTexts(), std::vector<std::string>{"球队名格式错误"});
        }
        // dialogTexts collects every open dialog, so one left open would show up in the next row's
        // comparison.
        closeDialogs();
    }
}

TEST_F(CreateTeamTest, GoingBackRollsNewPlayersAndKeepsTheLogoAndTheTypedName) {
    openScreen();
    const auto backVisible = [this] {
        // The button and the picture under it are separate nodes and must be shown and hidden
        // together.
        return screen()->getChildByTag(CCCreateTeam::kTagMenu)->getChildByTag(CCCreateTeam::kTagBack)->isVisible() &&
               screen()->getChildByTag(CCCreateTeam::kTagBackBase)->isVisible();
    };
    EXPECT_FALSE(backVisible());
    back();  // hidden on the first step: nothing
    EXPECT_EQ(screen()->step(), CCCreateTeam::kStepPlayers);

    const std::vector<int> first = drawnModels();
    next();
    EXPECT_TRUE(backVisible());
    swipe(-200);
    frames(30);
    EXPECT_EQ(screen()->logoIndex(), 1);
    next();
    typeName("自定名字");  // typed, not confirmed with return
    back();
    EXPECT_EQ(screen()->step(), CCCreateTeam::kStepLogo);
    EXPECT_EQ(screen()->logoIndex(), 1);
    // Logo 0 lies at offset 359.5 and each further logo moves the content 179.75 to the left, so
    // logo 1 gives 179.75. The step reopens directly at the chosen logo.
    EXPECT_FLOAT_EQ(carousel()->getContentOffset().x, 359.5f - 179.75f);
    back();
    EXPECT_EQ(screen()->step(), CCCreateTeam::kStepPlayers);
    // Returning to the first step draws new cards, while the logo and the name are kept.
    EXPECT_NE(drawnModels(), first);
    expectSoundDraw(screen()->cards());
    next();
    next();
    EXPECT_EQ(screen()->logoIndex(), 1);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getText(), "自定名字");
    // The random-name button replaces it.
    random();
    EXPECT_NE(box()->getText(), "自定名字");
    // The stored club name has to follow the box, not only the text on display.
    EXPECT_EQ(screen()->clubName(), box()->getText());
}

TEST_F(CreateTeamTest, TheCarouselMovesOneLogoASwipeWithinItsEnds) {
    openScreen();
    next();
    engine::ScrollView* view = carousel();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 359.5f);
    const struct {
        int dx;
        // Zero leaves the carousel in motion when the next row swipes.
        int settleFrames;
        int index;
    } rows[] = {
        {200, 30, 0},   // right on the first logo: nothing
        {-200, 30, 1},  // left: the next logo
        {-10, 30, 1},   // too short to count
        {-200, 0, 2},   // left again...
        {-200, 30, 2},  // ...and once more while the carousel still moves: dropped
        {200, 30, 1},   // right: back one
        {-200, 30, 2}, {-200, 30, 3}, {-200, 30, 4}, {-200, 30, 5}, {-200, 30, 6}, {-200, 30, 7},
        {-200, 30, 7},  // left on the last logo: nothing
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "swipe " << row.dx << " to " << row.index);
        swipe(row.dx);
        frames(row.settleFrames);
        EXPECT_EQ(screen()->logoIndex(), row.index);
    }
    // Lets the last movement finish before the exact positions are compared.
    frames(30);
    // Seven steps from the start: 359.5 - 1258.25 = -898.75.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 359.5f - 7 * 179.75f);
    engine::Node* content = view->getContainer();
    for (int i = 0; i < 8; ++i) {
        engine::Node* logo = content->getChildByTag(CCCreateTeam::kTagFirstLogo + i);
        ASSERT_NE(logo, nullptr);
        // The chosen logo stands higher and larger than the others, and its page dot uses the
        // other picture.
        EXPECT_FLOAT_EQ(logo->getPositionY(), i == 7 ? 150.0f : 50.0f) << "logo " << i;
        EXPECT_FLOAT_EQ(logo->getScaleX(), i == 7 ? 0.7f : 0.4f) << "logo " << i;
        EXPECT_EQ(dotImage(view->getParent()->getChildByTag(4000 + i)), i == 7 ? "img_point_2_1.png" : "img_point_1_1.png");
    }
}

// Bench models should differ from all others, which a short tier makes impossible. The draw must
// then still finish, with a repeated model or with model 0, instead of searching without end.
TEST_F(CreateTeamTest, ABenchTierWithTooFewModelsStillEndsTheDraw) {
    const struct {
        const char* what;
        bool present;
        Tier tier3;
        std::set<int> allowed;  // what a tier-3 card may hold
    } rows[] = {
        {"one model everywhere", true, {{1, {300}}, {2, {300}}, {3, {300}}, {4, {300}}, {5, {300}}}, {300}},
        {"one model at one position", true, {{1, {300}}}, {300, 0}},
        {"empty lists", true, {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}}, {0}},
        {"no tier at all", false, {}, {0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::map<int, Tier> tiers = {{1, tierOf(1)}, {2, tierOf(2)}};
        // Without this entry the key for tier 3 is not written at all, unlike the row with empty
        // lists.
        if (row.present) tiers[3] = row.tier3;
        writePlayers(tiers);
        // Started without the server and account settings, because this case never submits a team.
        start([] { return CCCreateTeam::scene(); });
        ASSERT_NE(screen(), nullptr);
        int tier3Cards = 0;
        for (const MSG_CARDINFO_RESPONSE& c : screen()->cards()) {
            if (c.color != 1) continue;
            ++tier3Cards;
            EXPECT_EQ(row.allowed.count(c.modelId), 1u) << c.modelId;
        }
        // Colour 1 belongs to two starters and both bench players, whatever model they were given.
        EXPECT_EQ(tier3Cards, 4);
        // The next row needs a fresh screen that draws from the rewritten file. The runner goes
        // before the director, as in TearDown.
        runner.reset();
        engine::Director::destroyInstance();
    }
}

TEST_F(CreateTeamTest, EachAnswerLeadsWhereItShould) {
    const struct {
        const char* what;
        Bytes reply;  // empty: the server closes without a reply
        std::vector<std::string> texts;
        bool hub;
    } rows[] = {
        {"created", FrameBuilder(10003).u8(0).frame(), {}, true},
        {"name taken", FrameBuilder(10003).u8(1).frame(), {"创建失败,球队名重复"}, false},
        {"players refused", FrameBuilder(10003).u8(2).frame(), {"创建失败,球员验证失败"}, false},
        {"sensitive name", FrameBuilder(10003).u8(3).frame(), {"创建失败,名字含有敏感字"}, false},
        {"code 4", FrameBuilder(10003).u8(4).frame(), {"其他错误"}, false},
        {"code 200", FrameBuilder(10003).u8(200).frame(), {"其他错误"}, false},
        {"session over", FrameBuilder(10100).u8(1).frame(), {"您的登录已过期,请重新登录"}, false},
        {"banned", FrameBuilder(10100).u8(2).frame(), {"您的账号因异常操作已被封号。"}, false},
        {"no answer", {}, {"请检查网络环境"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        {
            std::lock_guard<std::mutex> lock(mutex);
            reply = row.reply;
        }
        openScreen();
        next();
        next();
        // The third step submits with the random name already in the box, so no typing is needed.
        next();
        awaitAnswer();
        if (row.hub) {
            EXPECT_NE(running()->getChildByTag(kHubMark), nullptr);
        } else {
            ASSERT_NE(screen(), nullptr);
            // Every failure has to remove the wait layer, or the player could not try again.
            EXPECT_EQ(screen()->getChildByTag(LoadingLayer::kTag), nullptr);
            EXPECT_EQ(dialogTexts(), row.texts);
        }
        runner.reset();
        engine::Director::destroyInstance();
    }
}

TEST_F(CreateTeamTest, AnAnswerWithoutTheWaitLayerIsStillTaken) {
    openScreen();
    const Bytes frame = FrameBuilder(10003).u8(1).frame();
    // Puts the decoded answer straight into the queue, so it arrives with no request out and no
    // wait layer on the screen. One frame must be enough to take it.
    for (auto& record : decodeReplyFrame(frame.data(), frame.size())) CCQueue::shareCCQueue()->pushMsg(std::move(record));
    frames(1);
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{"创建失败,球队名重复"});
    // A failure flag with no request out opens no dialog.
    closeDialogs();
    CCQueue::shareCCQueue()->setBeFailed(true);
    frames(1);
    EXPECT_TRUE(dialogTexts().empty());
}

TEST_F(CreateTeamTest, ATouchOnACardOpensItsDetailWithoutActions) {
    openScreen();
    engine::Node* card = stepNode(CCCreateTeam::kTagPlayerPanel)->getChildByTag(100 + 3);
    ASSERT_NE(card, nullptr);
    tapNode(card);
    PlayerCardDetailListLayerNew* detail = nullptr;
    for (engine::Node* c : screen()->getChildren()) {
        // The detail is added directly to the screen and is recognised by its type.
        if (auto* d = dynamic_cast<PlayerCardDetailListLayerNew*>(c)) detail = d;
    }
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getZOrder(), 5);
    EXPECT_EQ(detail->getButtonCount(), 0);
}

TEST_F(CreateTeamTest, ASecondPlayWhileWaitingSendsNothingMore) {
    // Keeps the first creation unanswered, so the screen is still waiting when the button is
    // tapped again.
    holdReply = true;
    openScreen();
    next();
    next();
    next();
    // The previous tap submitted the team; this one falls into the wait.
    next();
    testutil::waitFor("the request", [this] { return !creates().empty(); });
    // Leaves time for a second request to reach the server before the count is checked.
    frames(5);
    EXPECT_EQ(creates().size(), 1u);
}

}  // namespace
