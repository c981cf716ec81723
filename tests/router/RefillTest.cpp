/*
 * Runs the energy refill pop-up against a loopback server and checks the bytes it sends, its
 * quantity buttons, and what each reply changes in the shared game state. A request goes out from
 * the pop-up, the server answers with the fixture's listReply or useReply, and untilAnswered()
 * runs frames until the answer has been handled. The results are then read from GameApp, from the
 * energy bar on the opener's layer and from the scene dump. A test that needs another reply must
 * set it before the step that sends the request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FrameBuilder.h"
#include "LoopbackServer.h"
#include "ScreenFixture.h"
#include "WaitFor.h"
#include "app/GameApp.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "net/CCQueue.h"
#include "net/NetConfig.h"
#include "net/records/CardRecords.h"
#include "node/Layer.h"
#include "public/toolkit/AddEnergyLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "game/results/ResultScreens.h"

namespace {

using Bytes = LoopbackServer::Bytes;

// 32 characters, which take up 32 bytes of each request; the expected request lengths below count
// them.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Joins the parts in the order given, so an expected request reads field by field like the bytes
// on the wire.
Bytes request(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes u8(unsigned v) { return {uint8_t(v)}; }
// High byte first, in u32 as well: 22000 becomes 0x55, 0xF0.
Bytes u16(unsigned v) { return {uint8_t(v >> 8), uint8_t(v)}; }
Bytes u32(unsigned v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes key() { return Bytes(kKey.begin(), kKey.end()); }

// The body is a 16-bit item count, then a 32-bit id and a 16-bit quantity for each item.
Bytes itemList(std::vector<std::pair<unsigned, unsigned>> items) {
    FrameBuilder f(22000);
    f.u16(unsigned(items.size()));
    for (auto& [id, count] : items) f.u32(id).u16(count);
    return f.frame();
}
// The body is a 32-bit result code followed by the titles as text; a result of 0 means the drinks
// were used.
Bytes useResult(unsigned result, const std::string& titles = "") {
    return FrameBuilder(22002).u32(result).text16(titles).frame();
}

struct Opener : CCDialogDelegate {
    void closeDialog(int button, int source) override { calls.emplace_back(button, source); }
    std::vector<std::pair<int, int>> calls;
};

class RefillTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"dialog_bg.png", "sort_btn.png", "sort_btn_h.png", "minus.png", "plus.png",
                              "bg_buynum.png", "btnOrange97.png", "btn_close.png", "toolkuang.png", "ET144.png",
                              "home_diamond.png", "line.png", "teaminfo_pro_bg.png", "teaminfo_xingdong_top.png"}) {
            addPicture(p, 60, 40);
        }
        addPicture("dialog_bg.png", 640, 440);
        start();
        registerResultScreens();
        // The message id sits in bytes 2 and 3, after the two length bytes. Id 22000 gets the item
        // list and anything else gets the use result; a request under 4 bytes counts as id 0. The
        // lambda reads the reply members at the time of each request, so changing them between
        // steps takes effect.
        server = std::make_unique<LoopbackServer>([this](const Bytes& req) {
            const unsigned id = req.size() >= 4 ? (req[2] << 8 | req[3]) : 0;
            return LoopbackServer::whole(id == 22000 ? listReply : useReply);
        });
        GameApp* app = GameApp::getInstance();
        app->setServer("127.0.0.1", server->port());
        app->setSessionKey(kKey);
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iEnergy = 100;
        app->roleInfo = std::move(role);
        // Energy was just brought up to date: nothing regenerates during the test.
        app->energyTime = GameUtil::getTimes();
        app->energyRemain = 0;
        screen = engine::Layer::create();
        running()->addChild(screen, 0, 10000);
        // The bar goes on the layer that opens the pop-up, so a test can check that it is brought
        // up to date after a refill.
        GameUtil::createEnergyBar(screen, nullptr, nullptr, engine::Vec2(100, 600), false);
    }
    void TearDown() override {
        // Requests must end while the server is still there to answer them, and before the base
        // class resets the singletons they use.
        waitIdle();
        server.reset();
        ScreenTest::TearDown();
    }

    static void waitIdle() {
        testutil::waitFor("the requests to end", [] { return CCQueue::shareCCQueue()->requestsInFlight() == 0; });
    }
    // Frames until the pop-up's wait layer is gone (the reply or the failure is in).
    void untilAnswered() {
        // Each poll runs a frame, because the pop-up changes only as the host's frames run. A
        // pop-up that has closed counts as answered, and so does one with no wait layer at all, as
        // when the list is cached.
        testutil::waitFor("the pop-up's answer", [this] {
            frames(1);
            return !popup() || !popup()->getChildByTag(21000);
        });
        frames(1);
    }

    // The delegate is set before the layer joins the scene. The first frame gives the pop-up the
    // chance to send its request before the wait begins, and the last wait lets the opening finish
    // so that taps land.
    AddEnergyLayer* open() {
        AddEnergyLayer* layer = AddEnergyLayer::createLayer();
        layer->pDelegate = &opener;
        screen->addChild(layer, 100, 20000);
        frames(1);
        untilAnswered();
        EXPECT_TRUE(play("wait 0.2\n"));
        return layer;
    }
    AddEnergyLayer* popup() const { return dynamic_cast<AddEnergyLayer*>(screen->getChildByTag(20000)); }
    void press(int tag) { ASSERT_TRUE(play("tap 10000/20000/2000/1000/" + std::to_string(tag) + "\n")); }
    // Needs an open pop-up: popup() returns null once it has closed, and the result is used here
    // without a check.
    std::string shown(int tag) const {
        auto* l = dynamic_cast<engine::TextLabel*>(popup()->getChildByTag(2000)->getChildByTag(tag));
        return l ? l->getString() : "(none)";
    }
    // Looks for a dialog and for the text separately in the dump, so the text may belong to any
    // node. An earlier toast with the same words would match as well, which is why the row loops
    // wait for it to go.
    bool toastShown(const std::string& text) const {
        return dump().find("CCDialog") != std::string::npos && dump().find("text=\"" + text + "\"") != std::string::npos;
    }
    // Returns -1 when item 10144 is not in the list, which keeps "not listed" apart from "none
    // left". The list itself must exist.
    int cachedDrinks() const {
        for (const MSG_TOOLINFO_RESPONSE& t : GameApp::getInstance()->propsList->arrTool) {
            if (t.toolId == 10144) return t.toolNum;
        }
        return -1;
    }

    // Declared before the server, so the replies its handler reads are destroyed after it.
    Bytes listReply = itemList({{10001, 3}, {10144, 10}});
    Bytes useReply = useResult(0);
    std::unique_ptr<LoopbackServer> server;
    engine::Layer* screen = nullptr;
    Opener opener;
};

TEST_F(RefillTest, FetchesTheItemsThenUsesTheChosenDrinks) {
    AddEnergyLayer* layer = open();
    ASSERT_EQ(server->requests().size(), 1u);
    // The leading length counts the whole request: 2 + 2 + 32 + 1 = 37.
    EXPECT_EQ(server->requests()[0], request({u16(37), u16(22000), key(), u8(0)}));
    EXPECT_EQ(layer->iOwnNum, 10);
    EXPECT_EQ(layer->iUseNum, 1);
    // One drink is chosen at first and gives 5 energy, so the preview reads 100 + 5.
    EXPECT_EQ(shown(AddEnergyLayer::kTagEnergyValue), "105");

    // 100 of 120: four drinks fill it; plus stops there.
    press(AddEnergyLayer::kTagMax);
    EXPECT_EQ(layer->iUseNum, 4);
    press(AddEnergyLayer::kTagPlus);
    EXPECT_EQ(layer->iUseNum, 4);
    EXPECT_EQ(shown(AddEnergyLayer::kTagQuantity), "4");
    EXPECT_EQ(shown(AddEnergyLayer::kTagEnergyValue), "120");
    // Four presses from 4 go 3, 2, 1 and then stay at 1, so the choice cannot fall to 0 while
    // drinks are owned.
    press(AddEnergyLayer::kTagMinus);
    press(AddEnergyLayer::kTagMinus);
    press(AddEnergyLayer::kTagMinus);
    press(AddEnergyLayer::kTagMinus);
    EXPECT_EQ(layer->iUseNum, 1);
    press(AddEnergyLayer::kTagPlus);
    press(AddEnergyLayer::kTagPlus);
    ASSERT_EQ(layer->iUseNum, 3);

    press(AddEnergyLayer::kTagOk);
    untilAnswered();
    ASSERT_EQ(server->requests().size(), 2u);
    // Here the length is 2 + 2 + 32 + 4 + 2 = 42, with the item id before the quantity.
    EXPECT_EQ(server->requests()[1], request({u16(42), u16(22002), key(), u32(10144), u16(3)}));
    EXPECT_EQ(popup(), nullptr);
    // The reply carries no new totals, so these come from the pop-up's own sums: 100 + 3 x 5 = 115
    // energy and 10 - 3 = 7 drinks.
    EXPECT_EQ(GameApp::getInstance()->roleInfo->iEnergy, 115);
    EXPECT_EQ(cachedDrinks(), 7);
    auto* bar = dynamic_cast<engine::TextLabel*>(screen->getChildByTag(GameUtil::kTagEnergyText));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getString(), "115/120");
    EXPECT_TRUE(toastShown("使用成功！")) << dump();
}

TEST_F(RefillTest, EachReplyCodeAndACachedList) {
    struct Row {
        const char* name;
        int energy;
        unsigned result;
        int useMax;  // MAX chooses
        int energyAfter;
        int drinksAfter;
        const char* toast;
    };
    // MAX takes the smaller of what fills the bar and what is owned, but at least 1. From 100 it
    // is 20 / 5 = 4; from 50 it would be 70 / 5 = 14, held to the 10 owned. Results 5 and 7 leave
    // energy and drinks as they were. At 130 a drink is spent, 10 to 9, without pulling the energy
    // down to 120.
    const Row rows[] = {
        {"used", 100, 0, 4, 120, 6, "使用成功！"},
        {"already full: at least one", 120, 5, 1, 120, 10, "您的体力已满。"},
        {"above the maximum is not lowered", 130, 0, 1, 130, 9, "使用成功！"},
        {"refused", 50, 7, 10, 50, 10, "使用物品错误"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list is cached: no item request goes out.
        auto list = std::make_unique<MSG_TOOLINFO_LIST>();
        list->arrTool.push_back({0, 10144, 10});
        GameApp::getInstance()->propsList = std::move(list);
        GameApp::getInstance()->roleInfo->iEnergy = row.energy;
        // Each row adds a use request to the log, so the check compares with the number before
        // opening and not with a fixed one.
        const size_t before = server->requests().size();
        useReply = useResult(row.result, "[]");
        AddEnergyLayer* layer = open();
        EXPECT_EQ(server->requests().size(), before);
        press(AddEnergyLayer::kTagMax);
        EXPECT_EQ(layer->iUseNum, row.useMax);
        press(AddEnergyLayer::kTagOk);
        untilAnswered();
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(GameApp::getInstance()->roleInfo->iEnergy, row.energyAfter);
        EXPECT_EQ(cachedDrinks(), row.drinksAfter);
        EXPECT_TRUE(toastShown(row.toast)) << dump();
        play("wait 2\n");  // the toast goes
    }
}

TEST_F(RefillTest, TitlesTheUseEarnedShowTheBannerOverTheOpener) {
    struct Row {
        const char* titles;
        bool banner;
    };
    // Both an empty text and an empty list mean that no title was earned. Each row uses one drink,
    // so the four rows take the energy from 100 to 120 and the drinks from 10 to 6.
    const Row rows[] = {{"", false}, {"[]", false}, {"[7]", true}, {"[3,5]", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.titles);
        useReply = useResult(0, row.titles);
        open();
        press(AddEnergyLayer::kTagOk);
        untilAnswered();
        TitleGetLayer* banner = nullptr;
        // The pop-up has closed by now, so the banner is looked for among the children of the
        // layer that opened it.
        for (engine::Node* child : screen->getChildren()) {
            if (auto* b = dynamic_cast<TitleGetLayer*>(child)) banner = b;
        }
        EXPECT_EQ(banner != nullptr, row.banner) << dump();
        if (banner) {
            EXPECT_EQ(banner->getZOrder(), 10);
            banner->removeFromParent();
        }
        play("wait 2\n");  // the toast goes
    }
}

TEST_F(RefillTest, NoDrinksTheDiamondRefillAndTheClose) {
    // A list without item 10144 counts as owning none of it. It has to be set before open(), which
    // fetches it.
    listReply = itemList({{10001, 3}});
    GameApp::getInstance()->roleInfo->iRoleValue6 = 2;
    AddEnergyLayer* layer = open();
    EXPECT_EQ(layer->iOwnNum, 0);
    EXPECT_EQ(layer->iUseNum, 0);
    auto* ok = dynamic_cast<MyMenuItem*>(popup()->getChildByTag(2000)->getChildByTag(1000)->getChildByTag(1001));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    press(AddEnergyLayer::kTagPlus);
    press(AddEnergyLayer::kTagMax);
    EXPECT_EQ(layer->iUseNum, 0);
    press(AddEnergyLayer::kTagOk);
    // The one request is the item list; tapping the disabled OK sent nothing.
    EXPECT_EQ(server->requests().size(), 1u);
    // Two refills bought: the next costs 100.
    EXPECT_NE(dump().find("text=\"x100\""), std::string::npos) << dump();
    press(AddEnergyLayer::kTagDiamondRefill);
    // The refill for diamonds is left to the opener, which is told with the pair 0 and 999, and
    // the pop-up closes.
    EXPECT_EQ(opener.calls, (std::vector<std::pair<int, int>>{{0, 999}}));
    EXPECT_EQ(popup(), nullptr);

    GameApp::getInstance()->roleInfo->iRoleValue6 = 0;
    open();
    EXPECT_NE(dump().find("text=\"免费补满\""), std::string::npos) << dump();
    press(AddEnergyLayer::kTagClose);
    EXPECT_EQ(popup(), nullptr);
    // Still the single call from the diamond button: the close button removes the pop-up without
    // telling the opener.
    EXPECT_EQ(opener.calls.size(), 1u);
}

TEST_F(RefillTest, ANetworkFailureShowsTheNetworkDialog) {
    // Set before opening, so that the item request itself fails.
    server->setResetOnAccept(true);
    AddEnergyLayer* layer = open();
    ASSERT_EQ(popup(), layer);
    EXPECT_EQ(layer->getChildByTag(21000), nullptr);
    EXPECT_NE(layer->getChildByTag(1234567), nullptr);
    // The pop-up stays open with the network dialog on it, and the queue's failure flag is already
    // down, so the same failure is not reported twice.
    EXPECT_FALSE(CCQueue::shareCCQueue()->getBeFailed());
}

}  // namespace
