#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Retained.h"
#include "DetailFixture.h"
#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ReplyGate.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "menu/Menu.h"
#include "net/CCQueue.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/cards/CareerHubDelegate.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"

namespace {

using Bytes = LoopbackServer::Bytes;
using Screen = PlayerCardDetailListLayerNew;

// Has 32 characters, and the request frames carry it in full between the message id and the body.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// The career hub as the screen sees it.
class Hub : public engine::Layer, public CareerHubDelegate {
public:
    static Hub* create() { return engine::createAutoreleased<Hub>(); }
    const char* describe() const override { return "Hub"; }
    // The hub only counts its calls, so a test can tell both that the screen handed over to it and
    // how often.
    void showChooseLine() override { ++chooseLine; }
    void showCareerPlayer() override { ++careerPlayer; }
    int chooseLine = 0;
    int careerPlayer = 0;
};

// Sets up a role, a career record, a two-card bag and a server for each test, and offers helpers
// that drive the menu and its dialogs. The career record, the second card and the added model all
// share the number 3002.
class ScreenTest : public detailtest::DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        // Has to be added before writeModels(), which writes the table out. Its type 255 is the
        // menu kind expected for the club's own career card.
        models.push_back({"3002", "<key>name</key><string>生涯</string><key>type</key><integer>255</integer>"
                                  "<key>p_pos</key><integer>4</integer>"});
        writeModels();
        open();
        // The handler waits at the gate and reads reply only afterwards, so a test sets reply
        // before it confirms a request. The handler uses this fixture, which therefore has to
        // outlive the server.
        server = std::make_unique<LoopbackServer>([this](const Bytes&) {
            gate.pass();
            return LoopbackServer::whole(FrameBuilder(55027).u8(reply).frame());
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        // A step at which the menu is offered; the tutorial row of the creator test goes back to 6
        // and expects no buttons.
        app->guideStep = 10;
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        auto record = career();
        record->modelId = 3002;
        app->careerPlayerInfo = std::move(record);
        auto cards = std::make_unique<MSG_CARDINFO_LIST>();
        cards->arrCard.push_back(player(150));
        cards->arrCard.push_back(player(3002));
        cards->arrCard.back().bCareerCard = 1;
        cards->iNum = 2;
        app->allCardList = std::move(cards);
        hub = Hub::create();
        running()->addChild(hub, 1, kTagHub);
    }
    // The order matters: the gate is opened first, as a reply still held there would keep its
    // request in flight and the wait would not end. Then the server goes, and only after it the
    // base fixture.
    void TearDown() override {
        gate.open();
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
        server.reset();
        DetailTest::TearDown();
    }

    // Adds the screen under the given parent, or under owner when there is none, with a fixed tag
    // by which current() finds it again.
    Screen* show(Screen* screen, engine::Node* parent = nullptr) {
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        (parent ? parent : owner)->addChild(screen, 5, kTagScreen);
        play("wait 0.5\n");
        return screen;
    }
    Screen* current(engine::Node* parent = nullptr) const {
        return dynamic_cast<Screen*>((parent ? parent : owner)->getChildByTag(kTagScreen));
    }
    // Walks the button tags from 1 up to the button count, so the order is that of the menu. A
    // screen without a menu gives an empty list, a button without a label gives an empty text.
    std::vector<std::string> captions(Screen* s) const {
        std::vector<std::string> out;
        engine::Node* menu = s->getChildByTag(Screen::kTagMenu);
        for (int i = 1; menu && i <= s->getButtonCount(); ++i) {
            auto* b = dynamic_cast<engine::TextLabel*>(menu->getChildByTag(i)->getChildByTag(MyMenuItem::kTagCaption));
            out.push_back(b ? b->getString() : "");
        }
        return out;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks that
    // follow in the test still run.
    void press(Screen* s, int tag) {
        engine::Node* menu = s->getChildByTag(Screen::kTagMenu);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->getChildByTag(tag), nullptr);
        tapNode(menu->getChildByTag(tag));
    }
    void openMenu(Screen* s) {
        press(s, Screen::kTagToggle);
        // The toggle ignores taps while its arrow turns, and the buttons need the same time to fan
        // out.
        play("wait 0.5\n");
    }
    // The newest dialog of the screen and its text.
    CCDialog* lastDialog(Screen* s) const {
        CCDialog* found = nullptr;
        // Goes through all children without stopping at the first match, so with several dialogs
        // open the last one in child order is taken.
        for (engine::Node* c : s->getChildren()) {
            if (auto* d = dynamic_cast<CCDialog*>(c)) found = d;
        }
        return found;
    }
    std::string dialogText(Screen* s) const {
        CCDialog* d = lastDialog(s);
        if (!d) return "(none)";
        // Skips the captions of the OK and cancel buttons and takes the first other text. "(none)"
        // means that no dialog is open, an empty result that there is one without a message.
        for (const std::string& t : texts(d)) {
            if (t != "确定" && t != "取消") return t;
        }
        return "";
    }
    void confirm(Screen* s) {
        CCDialog* d = lastDialog(s);
        ASSERT_NE(d, nullptr);
        // A toast is not confirmed by a button, so it fails here and its text tells what appeared
        // instead of the question.
        ASSERT_NE(d->iShowMode, CCDialog::DIALOG_SHOWMODE_TOAST) << dialogText(s);
        tapNode(d->getChildByTag(CCDialog::kTagBackground)->getChildByTag(CCDialog::kTagMenu)->getChildByTag(CCDialog::kTagOk));
    }
    // Child 21000 is present while a request is pending. Each poll advances one frame, so that the
    // reply can be handled, and the wait ends when that child or the whole screen is gone. If the
    // reply or a dialog may remove the screen, the caller has to retain it, as it is still read
    // here.
    void untilAnswered(Screen* s) {
        testutil::waitFor("the reply", [&] {
            frames(1);
            return !current(s->getParent()) || !s->getChildByTag(21000);
        });
        frames(1);
    }
    // Relies on SetUp adding the career card second.
    MSG_CARDINFO_RESPONSE& careerCard() { return GameApp::getInstance()->allCardList->arrCard[1]; }

    static constexpr int kTagScreen = 600;
    static constexpr int kTagHub = 700;
    unsigned reply = 0;
    ReplyGate gate;
    std::unique_ptr<LoopbackServer> server;
    Hub* hub = nullptr;
};

// Checks which buttons each kind of card and each way of opening leads to. The two career bag rows
// call the creator identically and differ only in the parent, so the choice must be made after the
// screen is added, not in the creator.
TEST_F(ScreenTest, EachCreatorOffersItsMenu) {
    struct Row {
        const char* name;
        std::function<Screen*()> make;
        bool overHub;
        int guide;
        std::vector<std::string> captions;
        int menuKind;
    };
    const Row rows[] = {
        {"own player", [] { auto c = player(150); return Screen::createWithList(&c, true, false); }, false, 10, {"升级", "进化", "技能", "换人"}, 0},
        {"own trainer", [] { auto c = trainer(600, 0); return Screen::createWithList(&c, true, false); }, false, 10, {"更换", "升级", "进化", "强化", "战术"}, -1},
        {"own career card", [] { auto c = player(3002); return Screen::createWithList(&c, true, false); }, false, 10, {"换人", "返回生涯"}, 255},
        {"another club's card", [] { auto c = player(150); return Screen::createWithListOther(&c, false, false, 1, 2, 3, -1); }, false, 10, {}, 0},
        {"a card given to the club dungeon", [] { auto c = player(150); c.iDivisionUse = 1; return Screen::createWithList(&c, true, false); }, false, 10, {}, 0},
        {"a team-training wildcard", [] { auto c = player(11010); return Screen::createWithList(&c, true, false); }, false, 10, {}, 0},
        {"during the tutorial", [] { auto c = player(150); return Screen::createWithList(&c, true, false); }, false, 6, {}, 0},
        {"another club's career player", [] { auto c = player(3002); auto r = career(); return Screen::createPlayerDetailWithMsg(&c, r.get(), false, false, 1, 2, 3, -1); }, false, 10, {}, 0},
        {"career bag over the hub", [] { auto c = player(150); return Screen::createInCareer(&c, false); }, true, 10, {"换人"}, 0},
        {"career bag over another screen", [] { auto c = player(150); return Screen::createInCareer(&c, false); }, false, 10, {}, 0},
        {"career detail with its menu", [] { return Screen::createCareerDetail(nullptr, GameApp::getInstance()->careerPlayerInfo.get(), true); }, true, 10, {"属性", "技能", "进化", "特训", "返回生涯"}, 255},
        {"career detail without", [] { return Screen::createCareerDetail(nullptr, GameApp::getInstance()->careerPlayerInfo.get(), false); }, true, 10, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the screen is made, because the tutorial step decides whether there is a menu
        // at all.
        GameApp::getInstance()->guideStep = row.guide;
        engine::Node* parent = row.overHub ? static_cast<engine::Node*>(hub) : owner;
        Screen* s = show(row.make(), parent);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->getPanel(), nullptr);
        EXPECT_TRUE(s->getPanel()->isEmbedded());
        EXPECT_EQ(captions(s), row.captions);
        EXPECT_EQ(s->getMenuKind(), row.menuKind);
        s->removeFromParent(true);
    }
}

TEST_F(ScreenTest, ToggleFansTheButtonsOutAndIgnoresATapWhileTurning) {
    auto c = player(150);
    Screen* s = show(Screen::createWithList(&c, true, false));
    engine::Node* menu = s->getChildByTag(Screen::kTagMenu);
    engine::Node* backdrop = s->getChildByTag(Screen::kTagBackdrop);
    // Taken while the menu is closed, as the place from which the buttons start and to which they
    // return.
    const float baseY = menu->getChildByTag(1)->getPositionY();
    EXPECT_FALSE(menu->getChildByTag(1)->isVisible());
    press(s, Screen::kTagToggle);
    EXPECT_TRUE(s->isMenuOpen());
    EXPECT_TRUE(backdrop->isVisible());
    press(s, Screen::kTagToggle);  // the arrow is still turning
    EXPECT_TRUE(s->isMenuOpen());
    play("wait 0.5\n");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(menu->getChildByTag(i)->isVisible());
        // Button 4 stays at the base and the others stack above it 90 apart, so button 1 ends at 3
        // * 90 = 270 above.
        EXPECT_FLOAT_EQ(menu->getChildByTag(i)->getPositionY(), baseY + float(4 - i) * 90);
    }
    press(s, Screen::kTagToggle);
    play("wait 0.5\n");
    EXPECT_FALSE(s->isMenuOpen());
    EXPECT_FALSE(menu->getChildByTag(1)->isVisible());
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_FLOAT_EQ(menu->getChildByTag(1)->getPositionY(), baseY);
}

// Replaces the factory of every registered destination with one that records its arguments, then
// checks what each button asks for. No real target screen is built.
TEST_F(ScreenTest, ButtonsReachTheRegisteredFactories) {
    struct Call {
        int destination = -1;
        DetailFactories::Args args;
        uint32_t cardId = 0;  // the card is borrowed only for the call
    };
    Call heard;
    for (const DetailFactories::Row& r : DetailFactories::rows()) {
        DetailFactories::setFactory(r.destination, [&heard, r](const DetailFactories::Args& a) -> engine::Node* {
            heard.destination = r.destination;
            heard.args = a;
            heard.cardId = a.card ? a.card->cardId : 0;
            // Returns a scene or a plain layer as the row demands; in both cases the running scene
            // has to be replaced in the end.
            return r.scene ? static_cast<engine::Node*>(engine::Scene::create()) : engine::Layer::create();
        });
    }
    struct Row {
        const char* name;
        bool trainerCard;
        int button;
        int destination;
        int a;
    };
    // For the two foster destinations the number passed is the button minus one: button 5 asks for
    // tab 4. The lineup button passes 150, the number the card was made with.
    const Row rows[] = {
        {"level-up tab", false, 1, DetailFactories::kPlayerFoster, 0},
        {"evolution tab", false, 2, DetailFactories::kPlayerFoster, 1},
        {"skills tab", false, 3, DetailFactories::kPlayerFoster, 2},
        {"lineup slot of this card", false, 4, DetailFactories::kLineupByCard, 150},
        {"trainer choice", true, 1, DetailFactories::kTrainerFoster, 0},
        {"trainer tactics", true, 5, DetailFactories::kTrainerFoster, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        heard = Call();
        // Held, so that a scene made after it goes cannot take its address.
        const engine::Retained<engine::Scene> before(running());
        auto c = row.trainerCard ? trainer(600, 0) : player(150);
        Screen* s = show(Screen::createWithList(&c, true, false));
        openMenu(s);
        press(s, row.button);
        // The factory is called during the tap itself, so its arguments can be checked at once;
        // the scene change needs the frames below.
        EXPECT_EQ(heard.destination, row.destination);
        EXPECT_EQ(heard.args.a, row.a);
        EXPECT_EQ(heard.cardId, c.cardId);
        frames(2);
        EXPECT_NE(running(), before.get());  // the scene named replaced the running one
        // Back to a scene with the owner for the next row.
        running()->addChild(owner = cardstest::Owner::create(), 0, kTagOwner);
    }
}

// Covers the local checks behind the move button. In career mode each running cool-down blocks the
// move with its own text; with the club, a card still in the lineup does. Otherwise a question
// appears, and nothing is sent before it is confirmed.
TEST_F(ScreenTest, CareerMoveAlertsBeforeAnyRequest) {
    struct Row {
        const char* name;
        int careerModel;
        int skillCd, strengthCd, doubleCd;  // seconds from now
        int cardUsed;
        const char* text;
    };
    const Row rows[] = {
        {"skill cool-down", 1, 100, 0, 0, 0, "您有尚未结束的技能CD，不能归队!"},
        {"special training", 1, 0, 100, 0, 0, "您有尚未结束的特训CD，不能归队!"},
        {"double experience", 1, 0, 0, 100, 0, "生涯赛双倍经验时间未结束，不能归队!"},
        {"ready to join the club", 1, 0, 0, 0, 0, "确定生涯球员暂停生涯比赛归队参加传统比赛？"},
        {"still in the lineup", 0, 0, 0, 0, 3, "请将生涯球员替换下阵容后再返回生涯模式进行训练。"},
        {"ready for career mode", 0, 0, 0, 0, 0, "暂时不需要生涯球员进行传统比赛，返回生涯模式进行训练？"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MSG_ROLEINFO_RESPONSE* role = GameApp::getInstance()->roleInfo.get();
        const uint32_t now = uint32_t(GameUtil::getNowServerTime());
        role->iCareerModel = uint8_t(row.careerModel);
        // Zero stands for no cool-down. The others end 100 seconds after the server time read for
        // this row, far enough ahead not to run out during the test.
        role->iSkillUpTime2 = row.skillCd ? now + uint32_t(row.skillCd) : 0;
        role->iStrengthTime = row.strengthCd ? now + uint32_t(row.strengthCd) : 0;
        role->iCareerDoubleTime = row.doubleCd ? now + uint32_t(row.doubleCd) : 0;
        careerCard().bUsed = uint8_t(row.cardUsed);
        auto c = player(3002);
        Screen* s = show(Screen::createWithList(&c, true, false));
        openMenu(s);
        press(s, 2);
        EXPECT_EQ(dialogText(s), row.text);
        EXPECT_EQ(s->getChildByTag(21000), nullptr);
        s->removeFromParent(true);
    }
    EXPECT_TRUE(server->requests().empty());
}

// Confirms the move once for each result code and checks the request, the cached role and card,
// the caption and the dialog. Only result 0 changes the cache: towards career mode the card's slot
// goes from 0 to 4, back to the club from 9 to 0. The refusals leave mode and slot as they were.
TEST_F(ScreenTest, CareerMoveRepliesChangeTheCacheAndTheScreen) {
    struct Row {
        const char* name;
        int careerModel;  // before
        unsigned result;
        int careerModelAfter;
        int cardUsedAfter;
        const char* caption;  // of the move button afterwards
        const char* text;
        bool okCloses;
    };
    const Row rows[] = {
        {"to career mode", 0, 0, 1, 4, "归队", "球员成功返回生涯模式。", false},
        {"back with the club", 1, 0, 0, 0, "返回生涯", "球员归队成功。", false},
        {"no career player", 0, 1, 0, 0, "返回生涯", "您没有生涯球员。", true},
        {"same state", 0, 2, 0, 0, "返回生涯", "与当前状态相同无需设置。", false},
        {"levelling", 1, 3, 1, 9, "归队", "球员在升级或强化中，不能归队。", false},
        {"5v5 lineup", 0, 4, 0, 0, "返回生涯", "球员在5v5阵容中，不能回生涯。", false},
        {"3v3 lineup", 0, 5, 0, 0, "返回生涯", "球员在3v3阵容中，不能回生涯。", false},
        {"club dungeon", 0, 6, 0, 0, "返回生涯", "球员捐献球会副本，不能回生涯。", false},
        {"double experience", 1, 7, 1, 9, "归队", "生涯赛双倍经验未结束，不能归队。", false},
        {"anything else", 0, 9, 0, 0, "返回生涯", "系统错误，请重试。", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameApp::getInstance()->roleInfo->iCareerModel = uint8_t(row.careerModel);
        // With the club the card must be out of the lineup for the move to be offered.
        const int usedBefore = row.careerModel == 0 ? 0 : 9;
        careerCard().bUsed = uint8_t(usedBefore);
        careerCard().iCareerUsed = usedBefore;
        reply = row.result;
        const size_t sent = server->requests().size();
        auto c = player(3002);
        Screen* s = show(Screen::createWithList(&c, true, false));
        // Results 1 and 9 close the screen on OK, and its pointer is still used after that, so the
        // test holds a reference until the end of the row.
        s->retain();
        openMenu(s);
        press(s, 2);
        // Shut before the confirmation, so the reply cannot arrive before the pending state has
        // been seen.
        gate.shut();
        confirm(s);
        ASSERT_NE(s->getChildByTag(21000), nullptr);
        gate.open();
        untilAnswered(s);
        ASSERT_EQ(server->requests().size(), sent + 1);
        // The body is one byte naming the mode to switch to, the opposite of the present one.
        const Bytes target = {uint8_t(row.careerModel == 0 ? 1 : 0)};
        // The length covers the whole frame: 2 bytes of length, 2 of message id, 32 of key and 1
        // of body make 37. The id goes high byte first, so 55027 becomes 214, 243.
        Bytes expected = {0, 37, uint8_t(55027 >> 8), uint8_t(55027 & 0xff)};
        expected.insert(expected.end(), kKey.begin(), kKey.end());
        expected.insert(expected.end(), target.begin(), target.end());
        EXPECT_EQ(server->requests().back(), expected);
        EXPECT_EQ(GameApp::getInstance()->roleInfo->iCareerModel, row.careerModelAfter);
        if (row.result == 0) {
            EXPECT_EQ(careerCard().bUsed, row.cardUsedAfter);
            EXPECT_EQ(careerCard().iCareerUsed, row.cardUsedAfter);
        } else {
            EXPECT_EQ(careerCard().bUsed, usedBefore);
        }
        // The move button is the last of the menu, and its caption names the way back from the
        // mode now in force.
        EXPECT_EQ(captions(s).back(), row.caption);
        EXPECT_EQ(dialogText(s), row.text);
        if (row.okCloses) {
            confirm(s);
            EXPECT_EQ(current(), nullptr);
        } else {
            EXPECT_EQ(current(), s);
            s->removeFromParent(true);
        }
        s->release();
    }
}

// With the club, the training buttons only explain why they are refused, and the stored tab stays
// 0. Once the move has succeeded, the same menu works without being rebuilt by the test: button 3
// stores tab 2 under key 25 and leaves the hub's scene.
TEST_F(ScreenTest, CareerDetailTrainsOnlyInCareerModeAndRedrawsTheHubAfterAMove) {
    GameApp* app = GameApp::getInstance();
    app->roleInfo->iCareerModel = 0;
    Screen* s = show(Screen::createCareerDetail(nullptr, app->careerPlayerInfo.get(), true), hub);
    openMenu(s);
    press(s, 2);
    EXPECT_EQ(dialogText(s), "球员已归队，不能进行培养!");
    EXPECT_EQ(app->storedInt(25), 0);

    reply = 0;
    press(s, 5);
    confirm(s);
    untilAnswered(s);
    EXPECT_EQ(app->roleInfo->iCareerModel, 1);
    // Exactly one call: the screen asks its hub to redraw after the reply.
    EXPECT_EQ(hub->careerPlayer, 1);
    EXPECT_EQ(captions(s).back(), "归队");

    press(s, 3);
    EXPECT_EQ(app->storedInt(25), 2);
    frames(2);
    EXPECT_EQ(running()->getChildByTag(kTagHub), nullptr);  // the router's scene replaced the hub's
}

TEST_F(ScreenTest, CareerBagHandsTheSlotToTheHubAndCloses) {
    auto c = player(150);
    Screen* s = show(Screen::createInCareer(&c, false), hub);
    // Pressed without opening a menu first, as the single button of the career bag can be tapped
    // right away.
    press(s, 1);
    EXPECT_EQ(hub->chooseLine, 1);
    EXPECT_EQ(current(hub), nullptr);
}

TEST_F(ScreenTest, ATouchOutsideTheCardClosesTheWholeScreen) {
    auto c = player(150);
    show(Screen::createWithList(&c, false, false));
    // The point lies outside the embedded card. The touch has to take down the surrounding screen
    // too, not just the panel in it.
    tapAt(50, 50);
    EXPECT_EQ(current(), nullptr);
}

TEST_F(ScreenTest, ANetworkFailureShowsItsDialogAboveTheScreensOwn) {
    // The server resets each connection it accepts, so the request fails without any result byte.
    server->setResetOnAccept(true);
    GameApp::getInstance()->roleInfo->iCareerModel = 0;
    auto c = player(3002);
    Screen* s = show(Screen::createWithList(&c, true, false));
    openMenu(s);
    press(s, 2);
    confirm(s);
    untilAnswered(s);
    engine::Node* d = s->getChildByTag(CCDialog::TAG_DIALOG);
    ASSERT_NE(d, nullptr);
    // Z-order 99 puts the failure message above the screen's other children, and dialogText()
    // below has to find this dialog and not the question confirmed before.
    EXPECT_EQ(d->getZOrder(), 99);
    EXPECT_EQ(dialogText(s), "请检查网络环境");
}

}  // namespace
