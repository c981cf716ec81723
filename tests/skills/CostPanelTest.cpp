/*
 * Tests the refresh cost panel by itself on a bare layer: what draw() shows for a free, a gold and
 * a diamond refresh, and what charge() then takes from the player. The panel is attached to the
 * layer, menu and button that fresh() built, and has to be before it draws. Results are read back
 * by tag from those nodes, and the balances from GameApp.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../router/ScreenFixture.h"
#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "node/Layer.h"
#include "player/RefreshCostPanel.h"
#include "public/toolkit/MyMenuItem.h"

namespace skillstest {
namespace {

// The panel drawn by itself on a layer with a refresh button, as the
// synthesis screens hold it.
class CostPanelTest : public screentest::ScreenTest {
public:
    // Kept clear of 100 and 1004, which fresh() gives to the menu and the button.
    static constexpr RefreshCostPanel::Tags kTags{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16};

    void SetUp() override {
        ScreenTest::SetUp();
        // Title 7 takes 10 percent off through reward 5, the number the tests pass to
        // goldPriceForTitle().
        addTable("TitleModel.plist", {{"7", "<key>ID</key><integer>7</integer><key>rewards1</key><string>5|10</string>"}});
        addPicture("sort_btn.png", 160, 60);
        for (const char* name : {"xuanzekuang.png", "img_selectb.png", "shuaxin.png", "home_gold.png", "home_diamond.png", "xian.png"})
            addPicture(name, 30, 30);
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iMoney = 50000;
        role->iDiamond = 150;
        GameApp::getInstance()->roleInfo = std::move(role);
        start();
        layer = engine::Layer::create();
        running()->addChild(layer);
        fresh();
    }
    // An empty layer with only the menu and its refresh button.
    void fresh() {
        // Removes the old menu and button with everything drawn on them, so a panel attached
        // earlier must not be used again.
        layer->removeAllChildren();
        menu = engine::Menu::create();
        menu->setPosition(0, 0);
        layer->addChild(menu, 0, 100);
        button = MyMenuItem::createWithFileName("sort_btn.png");
        button->setPosition(400, 300);
        menu->addChild(button, 0, 1004);
    }
    std::string text(engine::Node* in, int tag) const {
        auto* label = in ? dynamic_cast<engine::TextLabel*>(in->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "(none)";
    }
    // The mark is a child of the chosen box, so a missing box reads as unmarked.
    bool marked(int box) const {
        engine::Node* b = menu->getChildByTag(box);
        return b && b->getChildByTag(kTags.mark);
    }

    engine::Layer* layer = nullptr;
    engine::Menu* menu = nullptr;
    MyMenuItem* button = nullptr;
};

TEST_F(CostPanelTest, FreeOfferThenThePriceOfTheChosenCurrency) {
    struct Row {
        const char* name;
        int title;
        bool free, gold;
        const char* offer;
        const char* price;
        bool boxes, goldMarked, diamondMarked;
    };
    const Row rows[] = {
        {"the day's free refresh: no boxes, no price", 0, true, true, "当日首次免费刷新", "(none)", false, false, false},
        {"gold without a title", 0, false, true, "(none)", "x 20000", true, true, false},
        {"gold with a 10 % title", 7, false, true, "(none)", "x 18000", true, true, false},
        {"diamonds", 7, false, false, "(none)", "x 100", true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the price is asked for below: 20000 without a title, and 20000 less 10
        // percent, 18000, with title 7.
        GameApp::getInstance()->roleInfo->iRoleValue13 = uint32_t(row.title);
        fresh();
        RefreshCostPanel panel;
        panel.attach(layer, menu, button, kTags, RefreshCostPanel::goldPriceForTitle(5), nullptr, nullptr);
        panel.setPayWithGold(row.gold);
        panel.draw(row.free);
        EXPECT_EQ(text(layer, kTags.consume), "消耗: ");
        EXPECT_EQ(text(layer, kTags.freeText), row.offer);
        EXPECT_EQ(text(button, kTags.priceText), row.price);
        EXPECT_EQ(menu->getChildByTag(kTags.goldBox) != nullptr, row.boxes);
        EXPECT_EQ(marked(kTags.goldBox), row.goldMarked);
        EXPECT_EQ(marked(kTags.diamondBox), row.diamondMarked);
        // The currency follows the choice even when the refresh is free and no box is shown.
        EXPECT_EQ(panel.currency(), row.gold ? 1 : 2);
    }
}

TEST_F(CostPanelTest, ChargesWhatItShowsAndRedrawsWithoutDoublingTheBoxes) {
    RefreshCostPanel panel;
    panel.attach(layer, menu, button, kTags, RefreshCostPanel::goldPriceForTitle(5), nullptr, nullptr);
    panel.draw(true);
    // The free text has to go and the boxes appear. A second paid draw follows, so boxes that were
    // added without removing the old ones would be counted twice.
    panel.draw(false);
    panel.setPayWithGold(false);
    panel.draw(false);
    int boxes = 0;
    for (engine::Node* child : menu->getChildren()) boxes += child->getTag() == kTags.goldBox;
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(marked(kTags.diamondBox));
    EXPECT_FALSE(marked(kTags.goldBox));
    EXPECT_EQ(text(layer, kTags.freeText), "(none)");
    GameApp& app = *GameApp::getInstance();
    // Diamonds are chosen, so 150 less 100 leaves 50 and the gold stays untouched.
    panel.charge(app);
    EXPECT_EQ(app.getDiamond(), 50);
    EXPECT_EQ(app.getMoney(), 50000);
    panel.setPayWithGold(true);
    // Goes by the currency set last, without a redraw in between: 50000 less 20000 leaves 30000.
    panel.charge(app);
    EXPECT_EQ(app.getMoney(), 30000);
}

}  // namespace
}  // namespace skillstest
