/*
 * Drives two exchanges that start on the map: claiming a chest with request 52001 and refilling
 * energy for diamonds with request 50004. A test plants the server's reply and the cached records,
 * opens the map, presses the button and waits for the answer. It then compares the requests sent,
 * the text shown and the cached records. Some presses are refused locally and must send nothing.
 * Certain refusals by the server drop the role record once OK is pressed and lead back to the hub.
 */
#include "MapFixture.h"
#include "modes/PrizeSprite.h"
#include "public/toolkit/AddEnergyLayer.h"

namespace {

using namespace maptest;

class ClaimRefillTest : public MapTest {
protected:
    // Lands on chest 0 of tier 0 (page 10) with eleven clubs open.
    void openOnFirstChest(uint32_t status7, uint32_t got7) {
        // Clubs 1-10 fill pages 0-9 and their chest is page 10, so club 11 sits on page 11. With
        // club 11 newly opened, the map stops at the chest before it.
        progress(11);
        activity(0, 0, status7, got7);
        GameApp::getInstance()->newTeamFlag = true;
        openMap();
        ASSERT_EQ(map()->iCurPage, 10);
    }
    // Searches the map's direct children by type; nullptr means that the refill dialog is not
    // open.
    AddEnergyLayer* refill() const {
        for (engine::Node* child : map()->getChildren()) {
            if (auto* layer = dynamic_cast<AddEnergyLayer*>(child)) return layer;
        }
        return nullptr;
    }
    void refillWithDiamonds() {
        GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        press(GameUtil::kTagEnergyDrink);
        ASSERT_NE(refill(), nullptr) << dump();
        touch(refill()->getChildByTag(AddEnergyLayer::kTagBackground)
                  ->getChildByTag(AddEnergyLayer::kTagMenu)
                  ->getChildByTag(AddEnergyLayer::kTagDiamondRefill));
        // Also reached by rows that are refused locally, where no request is under way.
        untilAnswered();
    }
};

TEST_F(ClaimRefillTest, TheChestsOwnFlagsAnswerBeforeAnyRequest) {
    struct Row {
        const char* name;
        uint32_t status7, got7;
        const char* toast;
    };
    // The first row has both bits set, so the claimed bit has to win over the reachable one.
    const Row rows[] = {
        {"already claimed", 1, 1, "已领取过，无法继续领取。"},
        {"not reachable", 0, 0, "未达到领取条件。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openOnFirstChest(row.status7, row.got7);
        press(MainGameScene::kTagClaim);
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(shows(row.toast)) << dump();
    }
}

TEST_F(ClaimRefillTest, EachClaimReply) {
    struct Row {
        unsigned code;
        const char* text;
        bool stamped;
        int pageAfter;
        bool home;  // OK on the dialog goes home without the role record
    };
    // Code 1 is a refusal, yet it stamps the chest, since the server says it was claimed before.
    // Only code 0 also moves on, from page 10 to club 11 on page 11.
    const Row rows[] = {
        {0, "领取成功", true, 11, false},
        {1, "已领取过，无法继续领取", true, 10, false},
        {2, "未达到领取条件", false, 10, false},
        {7, "数据验证错误7", false, 10, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // A row that goes home leaves no role record behind, so any row placed after it needs a
        // new one.
        if (!role()) GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
        reply(52001, shortReply(52001, row.code));
        openOnFirstChest(1, 0);
        const size_t before = sent().size();
        // The chest's own button claims like the map's.
        touch(chest(0));
        untilAnswered();
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back(), request(52001, u16(200)));
        EXPECT_TRUE(shows(row.text)) << dump();
        EXPECT_EQ(chest(0)->getChildByTag(PrizeSprite::kTagClaimed) != nullptr, row.stamped);
        // The claimed bit reaches the cached record.
        EXPECT_EQ(GameApp::getInstance()->actInfo->getInfoItem(7)->getBeGet(0), row.stamped);
        // Success discards the cached item list; the refusals keep it.
        EXPECT_EQ(GameApp::getInstance()->propsList == nullptr, row.code == 0);
        ASSERT_TRUE(play("wait 1\n"));
        EXPECT_EQ(map()->iCurPage, row.pageAfter);
        if (row.home) {
            pressOk();
            EXPECT_EQ(role(), nullptr);
            frames(5);
            EXPECT_TRUE(atHub());
        }
    }
}

TEST_F(ClaimRefillTest, AClaimedFullChestOpensTheNextTierWhenItsFirstClubIsNewest) {
    reply(52001, shortReply(52001, 0));
    progress(61);
    // Bit 1 of the first mask is the full chest of tier 1. That chest follows 30 clubs and two
    // segment chests, hence page 32, and its id is 100 + 1 = 101. Club 61 is the first of tier 2,
    // so the claim leads to page 0 there.
    activity(1u << 1, 0, 0, 0);
    GameApp::getInstance()->newTeamFlag = true;
    openMap();
    ASSERT_EQ(map()->shown().difficulty, 1);
    ASSERT_EQ(map()->iCurPage, 32);
    press(MainGameScene::kTagClaim);
    untilAnswered();
    EXPECT_EQ(sent().back(), request(52001, u16(101)));
    EXPECT_EQ(map()->shown().difficulty, 2);
    EXPECT_EQ(map()->iCurPage, 0);
    EXPECT_TRUE(GameApp::getInstance()->actInfo->getInfoItem(0)->getBeGet(1));
}

TEST_F(ClaimRefillTest, TheDiamondRefill) {
    struct Row {
        const char* name;
        int bought, diamonds, energy;
        bool sends;
        unsigned result;
        const char* text;
        int diamondsAfter, boughtAfter, energyAfter;
        bool home;
    };
    // Two refills bought make the next cost 100: 150 diamonds drop to 50, and 99 are refused
    // without a request. Success fills energy to 120. The last three rows pass the local checks,
    // so the refusal comes from the server and no value changes.
    const Row rows[] = {
        {"the first refill is free", 0, 0, 50, true, 0, "购买成功", 0, 1, 120, false},
        {"priced by the refills bought", 2, 150, 50, true, 0, "购买成功", 50, 3, 120, false},
        {"too few diamonds", 2, 99, 50, false, 0, "钻石不足", 99, 2, 50, false},
        {"already full", 1, 100, 120, false, 0, "您的体力已满", 100, 1, 120, false},
        {"refused: no diamonds", 1, 100, 50, true, 1, "验证失败:钻石不足", 100, 1, 50, true},
        {"refused: full", 1, 100, 50, true, 2, "行动力已满", 100, 1, 50, true},
        {"refused otherwise", 1, 100, 50, true, 5, "数据验证错误5", 100, 1, 50, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto fresh = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        fresh->iEnergyBuyCount = uint16_t(row.bought);
        fresh->iDiamond = row.diamonds;
        fresh->iEnergy = row.energy;
        GameApp::getInstance()->roleInfo = std::move(fresh);
        reply(50004, FrameBuilder(50004).u8(row.result).text16("[]").frame());
        progress(5);
        activity();
        openMap();
        const size_t before = sent().size();
        refillWithDiamonds();
        ASSERT_EQ(sent().size(), before + (row.sends ? 1 : 0));
        if (row.sends) { EXPECT_EQ(sent().back(), request(50004)); }
        EXPECT_TRUE(shows(row.text)) << dump();
        // These reads must come before OK is pressed, because the refusal rows lose the role
        // record at that point.
        EXPECT_EQ(role()->iDiamond, row.diamondsAfter);
        EXPECT_EQ(role()->iEnergyBuyCount, row.boughtAfter);
        EXPECT_EQ(role()->iEnergy, row.energyAfter);
        if (row.home) {
            EXPECT_EQ(map()->shown().reaction, MainGameScene::ErrorReaction::DropRoleRecord);
            pressOk();
            EXPECT_EQ(role(), nullptr);
            frames(5);
            EXPECT_TRUE(atHub());
        }
    }
}

}  // namespace
