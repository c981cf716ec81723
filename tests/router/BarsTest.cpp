/*
 * Checks the top bar, the energy bar, the session-end dialog and the host calls of GameUtil by
 * building them on a bare layer and reading back node positions, texts and cached values. SetUp
 * fixes everything the layout depends on: picture sizes, the clock and the role record, so the
 * expected numbers can be worked out by hand. Tests change the role record or the clock and then
 * ask GameUtil to refresh, since the widgets take their values from GameApp rather than from
 * arguments. Lookups go by tag, and pointers to nodes are borrowed from the scene tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenFixture.h"
#include "app/GameApp.h"
#include "app/HostServices.h"
#include "app/LocalHostServices.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "public/toolkit/CCDialog.h"
#include "net/records/CardRecords.h"
#include "node/Layer.h"
#include "platform/Clock.h"
#include "public/toolkit/GameUtil.h"
#include "widgets/ProgressNode.h"

namespace {

// A mode screen with an energy bar whose drink button opens the refill.
class ModeScreen : public engine::Layer {
public:
    static ModeScreen* create() { return engine::createAutoreleased<ModeScreen>(); }
    void addEnergy(engine::RefCounted*) { ++refillsAsked; }
    int refillsAsked = 0;
};

// Holds a blank layer on the running scene and a role with level 5, 12345 coins, 88 diamonds and
// 60 energy. The expected texts in the tests come from these values.
class BarsTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The clock source reports milliseconds while the tests count in seconds. It captures the
        // fixture and reads the member at call time, so adding to now moves the game's time at
        // once.
        engine::Clock::setSource([this] { return now * 1000; });
        // Picture sizes feed the expected coordinates: the coin icon takes 30 across, the diamond
        // icon 20, and the 200 by 30 energy background sets the size of the touch area.
        addPicture("img_coin_1.png", 30, 20);
        addPicture("home_diamond.png", 20, 20);
        addPicture("teaminfo_pro_bg.png", 200, 30);
        addPicture("teaminfo_xingdong_top.png", 190, 20);
        addPicture("dialog_bg.png", 600, 400);
        addPicture("home_drink_1.png", 50, 50);
        addPicture("home_drink_2.png", 30, 30);
        addPicture("sort_btn.png", 100, 50);
        start();
        screen = engine::Layer::create();
        running()->addChild(screen);
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iLevel = 5;
        role->iMoney = 12345;
        role->iDiamond = 88;
        role->iEnergy = 60;
        GameApp::getInstance()->roleInfo = std::move(role);
    }
    void TearDown() override {
        // The clock source points into this fixture, so it has to be dropped before the object is
        // destroyed.
        engine::Clock::reset();
        ScreenTest::TearDown();
    }

    // Looked up on each use instead of being stored, so a test never holds a pointer to a bar that
    // a later call has replaced. Null when the layer has no bar.
    engine::Node* bar() const { return screen->getChildByTag(GameUtil::kTagTopBar); }
    // A missing child or one that is not a label gives "(none)", so the comparison fails with a
    // readable value. The parent itself must not be null.
    std::string text(engine::Node* parent, int tag) const {
        auto* label = dynamic_cast<engine::TextLabel*>(parent->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    // Gives -1 for a missing item, a value no expected position uses. The bar must exist, as it is
    // not checked here.
    float x(int tag) const {
        engine::Node* n = bar()->getChildByTag(tag);
        return n ? n->getPositionX() : -1;
    }

    int64_t now = 1781092800;
    engine::Layer* screen = nullptr;
};

TEST_F(BarsTest, TopBarGroupsRunRightToLeft) {
    struct Item {
        int tag;
        const char* text;  // null: a picture
        // Right edge of the item, because the items are anchored at (1, 0.5).
        float x;
    };
    struct Row {
        const char* name;
        // In the order of createTopInfo's four switches.
        bool coins, diamonds, salary, power;
        std::vector<Item> items;
    };
    // Widths on the label metric at size 24: digits and ':' 12, CJK 24.
    const Row rows[] = {
        {"power only", false, false, false, true,
         {{GameUtil::kTagTopPower, "0", 945}, {GameUtil::kTagTopPowerCaption, "实力:", 928}}},
        {"everything", true, true, true, true,
         {{GameUtil::kTagTopCoins, "12345", 945},
          {GameUtil::kTagTopCoinIcon, nullptr, 880},
          {GameUtil::kTagTopDiamonds, "88", 830},
          {GameUtil::kTagTopDiamondIcon, nullptr, 801},
          {GameUtil::kTagTopSalary, "0/2400", 761},
          {GameUtil::kTagTopSalaryCaption, "工资帽:", 684},
          {GameUtil::kTagTopPower, "0", 580},
          {GameUtil::kTagTopPowerCaption, "实力:", 563}}},
        {"diamonds and salary", false, true, true, false,
         {{GameUtil::kTagTopDiamonds, "88", 945},
          {GameUtil::kTagTopDiamondIcon, nullptr, 916},
          {GameUtil::kTagTopSalary, "0/2400", 876},
          {GameUtil::kTagTopSalaryCaption, "工资帽:", 799}}},
        {"nothing: an empty bar", false, false, false, false, {}},
    };
    // Each x follows from the item to its right: 5 between a value and its icon or caption, 20
    // between groups. With everything shown, coins end at 945; "12345" is 60 wide, so the icon
    // ends at 945 - 60 - 5 = 880; the icon is 30 wide, so diamonds end at 880 - 30 - 20 = 830.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Called again on the same node: one bar, its items replaced.
        GameUtil::createTopInfo(screen, row.coins, row.diamonds, row.salary, row.power);
        ASSERT_NE(bar(), nullptr);
        // The rows share one layer and go from 2 items to 8, 4 and 0, so a leftover bar or item
        // from the row before would break these counts.
        EXPECT_EQ(screen->getChildrenCount(), 1u);
        EXPECT_EQ(bar()->getPosition(), engine::Vec2(0, 605));
        EXPECT_EQ(bar()->getContentSize(), engine::Size(960, 35));
        EXPECT_EQ(bar()->getChildrenCount(), row.items.size());
        for (const Item& item : row.items) {
            SCOPED_TRACE(item.tag);
            engine::Node* n = bar()->getChildByTag(item.tag);
            ASSERT_NE(n, nullptr);
            if (item.text) { EXPECT_EQ(text(bar(), item.tag), item.text); }
            EXPECT_EQ(n->getPosition(), engine::Vec2(item.x, 17.5f));
            EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(1, 0.5f));
        }
    }
    frames(1);
    EXPECT_NE(dump().find("ColorLayer tag=89999991"), std::string::npos);
}

TEST_F(BarsTest, ChangeTopInfoRefreshesValuesAndLayout) {
    GameUtil::createTopInfo(screen, true, true, false, false);
    GameApp::getInstance()->roleInfo->iMoney = 7;
    GameApp::getInstance()->roleInfo->iDiamond = 123456;
    GameUtil::changeTopInfo(screen);
    EXPECT_EQ(text(bar(), GameUtil::kTagTopCoins), "7");
    EXPECT_EQ(text(bar(), GameUtil::kTagTopDiamonds), "123456");
    EXPECT_EQ(x(GameUtil::kTagTopCoins), 945);
    // The shorter coin text pulls the rest to the right: 945 - 12 - 5 = 928 for the icon, then 928
    // - 30 - 20 = 878 for the diamonds. Their six digits take 72, which puts the diamond icon at
    // 878 - 72 - 5 = 801.
    EXPECT_EQ(x(GameUtil::kTagTopCoinIcon), 928);
    EXPECT_EQ(x(GameUtil::kTagTopDiamonds), 878);
    EXPECT_EQ(x(GameUtil::kTagTopDiamondIcon), 801);
    // Groups not on the bar stay off it; a node without a bar is left alone.
    EXPECT_EQ(bar()->getChildrenCount(), 4u);
    engine::Node* other = engine::Node::create();
    GameUtil::changeTopInfo(other);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(BarsTest, EnergyBarShowsAndFollowsTheEnergy) {
    GameApp* app = GameApp::getInstance();
    // Stamping the present time leaves nothing elapsed, and the 100 seconds carried are short of a
    // point, so the energy stays at 60 of 120.
    app->energyTime = int(now);
    app->energyRemain = 100;
    GameUtil::createEnergyBar(screen, nullptr, nullptr, engine::Vec2(300, 500), false);
    auto* progress = dynamic_cast<engine::ProgressNode*>(screen->getChildByTag(GameUtil::kTagEnergyProgress));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getPosition(), engine::Vec2(300, 500));
    // A midpoint at the left edge with change along x only makes the bar fill from left to right.
    EXPECT_EQ(progress->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(progress->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(progress->getPercentage(), 50);
    EXPECT_EQ(text(screen, GameUtil::kTagEnergyText), "60/120");
    // The text sits at the middle of the 200 wide bar: 300 + 200 / 2 = 400.
    EXPECT_EQ(screen->getChildByTag(GameUtil::kTagEnergyText)->getPosition(), engine::Vec2(400, 500));

    struct Row {
        int64_t later;
        int energyBefore;
        const char* shown;
        float percent;
        int remainAfter;
    };
    // A point takes 300 seconds, counted with the remainder carried in. In the first row 1000 +
    // 100 = 1100 seconds give 3 points and leave 200, and 63 / 120 is 52.5 percent. Two days would
    // give 576 points, far past the maximum.
    const Row rows[] = {
        {1000, 60, "63/120", 52.5f, 200},     // 3 points, 200 s carried over
        {2 * 86400, 10, "120/120", 100, 0},    // capped however long the absence
        {900, 130, "130/120", 100, 0},         // above the maximum: kept, the points dropped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // Stamped before the clock moves, so the time elapsed is exactly the row's own and nothing
        // leaks in from the row before.
        app->energyTime = int(now);
        app->energyRemain = row.later == 1000 ? 100 : 0;
        app->roleInfo->iEnergy = row.energyBefore;
        now += row.later;
        GameUtil::updateEnergy(screen);
        EXPECT_EQ(text(screen, GameUtil::kTagEnergyText), row.shown);
        EXPECT_FLOAT_EQ(progress->getPercentage(), row.percent);
        EXPECT_EQ(app->energyRemain, row.remainAfter);
    }
}

TEST_F(BarsTest, TheDrinkButtonAndTheWholeBarAskForARefill) {
    ModeScreen* mode = ModeScreen::create();
    running()->addChild(mode, 1, 10000);
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, item positions inside it can be compared as screen positions.
    menu->setPosition(0, 0);
    mode->addChild(menu, 1, 1);
    GameUtil::createEnergyBar(mode, menu, MENU_HANDLER(ModeScreen::addEnergy), engine::Vec2(300, 500), true);
    engine::Node* drink = menu->getChildByTag(GameUtil::kTagEnergyDrink);
    engine::Node* area = menu->getChildByTag(GameUtil::kTagEnergyTouch);
    ASSERT_NE(drink, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(drink->getPosition(), engine::Vec2(960 - 50, 505));
    // Both items are placed from the right edge of the 960 wide screen, not from the bar's x of
    // 300. The area starts at 750 and, anchored on its left, reaches 950.
    EXPECT_EQ(area->getPosition(), engine::Vec2(960 - 200 - 10, 500));
    EXPECT_EQ(area->getContentSize(), engine::Size(200, 30));
    EXPECT_EQ(area->getAnchorPoint(), engine::Vec2(0, 0.5f));
    // The path is layer tag, menu tag, item tag. Both taps must reach the same handler, hence a
    // count of 2.
    ASSERT_TRUE(play("tap 10000/1/99999993\ntap 10000/1/99999994\n"));
    EXPECT_EQ(mode->refillsAsked, 2);
    // Without the button the bar only shows.
    engine::Menu* other = engine::Menu::create();
    GameUtil::createEnergyBar(mode, other, MENU_HANDLER(ModeScreen::addEnergy), engine::Vec2(300, 400), false);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(BarsTest, TheSessionEndDialogSaysWhy) {
    struct Row {
        int code;
        const char* text;
    };
    // Code 2 alone has its own text; the other codes tried, 255 among them, share the
    // expired-login message.
    const Row rows[] = {{2, "您的账号因异常操作已被封号。"},
                        {0, "您的登录已过期,请重新登录"},
                        {1, "您的登录已过期,请重新登录"},
                        {255, "您的登录已过期,请重新登录"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        GameUtil::showTokenWrong(screen, row.code);
        ASSERT_FALSE(screen->getChildren().empty());
        auto* dialog = dynamic_cast<CCDialog*>(screen->getChildren().back());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->iShowMode, CCDialog::DIALOG_SHOWMODE_SESSION);
        EXPECT_EQ(dialog->getZOrder(), 99);
        frames(1);
        EXPECT_NE(dump().find(std::string("text=\"") + row.text + "\""), std::string::npos) << dump();
        // Removed before the next row, so that the last child is again the dialog that row opened.
        dialog->removeFromParent();
    }
}

TEST_F(BarsTest, HostCallsForAddresses) {
    auto host = std::make_unique<LocalHostServices>();
    // Kept as a plain pointer because ownership moves to HostServices on the next line; the test
    // still needs it to steer the host and read its calls.
    LocalHostServices* local = host.get();
    HostServices::setInstance(std::move(host));
    GameUtil::openAddress("https://example.org/notice?a=1&b=2");
    EXPECT_EQ(local->calls().back(),
              (LocalHostServices::Call{"openAddressByUrl", {"https://example.org/notice?a=1&b=2"}}));

    // The address is asked for until the host has one, then kept.
    local->setAvailable("getAddress", false);
    // An empty answer must not be stored, or the later call would never ask the host again.
    EXPECT_EQ(GameUtil::getAddress(), "");
    local->setAvailable("getAddress", true);
    local->setAddress("10.0.0.7");
    EXPECT_EQ(GameUtil::getAddress(), "10.0.0.7");
    local->setAddress("10.0.0.8");
    // The host's address has changed by now, yet the first one is still returned: it comes from
    // deviceAddress, which is filled once.
    EXPECT_EQ(GameUtil::getAddress(), "10.0.0.7");
    EXPECT_EQ(GameApp::getInstance()->deviceAddress, "10.0.0.7");
}

}  // namespace
