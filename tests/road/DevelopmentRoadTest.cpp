#include "RoadFixture.h"

#include "../engine/ImageFixtures.h"

#include <algorithm>

#include "player/DevelopmentTab.h"
#include "player/PlayerFosterLayer.h"
#include "player/PlayerUpLayer.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

// The hub's menu bar (a pager) holds the development button.
const std::string kHubToFoster = "9999999/8989/1/1001";

// Player development from the hub: a level-60 club past the lessons opens
// 培养 and levels up a line-up card with two cards outside the line-up; the
// client's lists and the stand-in's club agree on the result.
class DevelopmentRoadTest : public RoadTest {
public:
    static constexpr uint32_t kFirst = kClub * 100 + 1;

    // Five starters (the first the target), a full bench, two cards outside.
    static Scenario withSquad() {
        return scenarioWithClub("club 5001 1 1 新球会\nrole 60 500 60 60 100000 20\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n"
                                "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n"
                                "card 251 1\ncard 252 1\n");
    }
    PlayerFosterLayer* hub() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<PlayerFosterLayer*>(scene->getChildByTag(PlayerFosterLayer::kTagLayer)) : nullptr;
    }
    PlayerUpLayer* upTab() const {
        return hub() ? dynamic_cast<PlayerUpLayer*>(hub()->getChildByTag(PlayerFosterLayer::kTagTab)) : nullptr;
    }
    engine::Node* picker() const { return upTab() ? upTab()->getChildByTag(DevelopmentTab::kTagPicker) : nullptr; }
    void pressUp(int tag) { pressNode(upTab()->getChildByTag(PlayerUpLayer::kTagMenu)->getChildByTag(tag)); }
};

TEST_F(DevelopmentRoadTest, ALineupCardLevelledWithTwoOthersAgreesInTheListsAndOnTheServer) {
    // The material picker takes touches on its backdrop only: it is drawn at its size.
    folder.write("art/player_bg1.png", imagefixture::png(880, 520));
    artRoots = {folder.path() + "art"};
    startServer(withSquad());
    startClient();
    toHub();
    tap(kHubToFoster);
    EXPECT_TRUE(play("wait 1\n"));
    ASSERT_NE(upTab(), nullptr) << dump();

    // The target from the server's list, then the two materials.
    pressUp(DevelopmentTab::kTagTargetSlot);
    pick(dynamic_cast<PlayerSelectLayer*>(picker()), kFirst);
    ASSERT_NE(upTab()->target(), nullptr) << dump();
    EXPECT_EQ(upTab()->target()->cardId, kFirst);
    engine::Node* row = upTab()->getChildByTag(DevelopmentTab::kTagRow);
    ASSERT_NE(row, nullptr);
    engine::Node* slot = nullptr;
    for (engine::Node* page : static_cast<engine::ScrollView*>(row)->getContainer()->getChildren()) {
        for (engine::Node* child : page->getChildren()) {
            if (!slot && child->getTag() == DevelopmentTab::kTagMaterialSlot) slot = child;
        }
    }
    pressNode(slot);
    auto* materials = dynamic_cast<PlayerExpLayer*>(picker());
    pick(materials, kFirst + 10);
    pick(materials, kFirst + 11);
    pressNode(materials->getChildByTag(PlayerExpLayer::kTagMenu)->getChildByTag(PlayerExpLayer::kTagConfirm));
    // Two fresh cards: 2 x 1000 experience for 2 x 1000 gold.
    auto text = [this](int tag) {
        auto* l = dynamic_cast<engine::TextLabel*>(upTab()->getChildByTag(tag));
        return l ? l->getString() : std::string("(none)");
    };
    EXPECT_EQ(text(PlayerUpLayer::kTagGain), "2000");
    EXPECT_EQ(text(PlayerUpLayer::kTagGold), "2000");
    pressUp(DevelopmentTab::kTagSubmit);
    EXPECT_TRUE(play("wait 2\n"));
    ASSERT_FALSE(upTab()->busy()) << dump();
    EXPECT_EQ(upTab()->target()->iLevel, 6);  // 2000 reaches level 6's start (1500), not level 7's (2100)

    // The server's club.
    const StandInServer::ClubState server = club();
    const int target = StandInServer::cardIndex(server, kFirst);
    ASSERT_GE(target, 0);
    EXPECT_EQ(server.cards[size_t(target)].level, 6);
    EXPECT_EQ(server.cards[size_t(target)].experience, 2000u);
    EXPECT_EQ(server.club.role.coins, 100000 - 2000);
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 10), -1);
    EXPECT_EQ(StandInServer::cardIndex(server, kFirst + 11), -1);
    EXPECT_EQ(server.cards.size(), 10u);

    // The client: its gold, the patched line-up, and the card list as the
    // next picker opening reloads it.
    EXPECT_EQ(role()->iMoney, 100000 - 2000);
    const MSG_CARDINFO_RESPONSE* inLine = cached(GameApp::getInstance()->lineList.get(), kFirst);
    ASSERT_NE(inLine, nullptr);
    EXPECT_EQ(inLine->iLevel, 6);
    EXPECT_DOUBLE_EQ(inLine->exp, 2000);
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    pressUp(DevelopmentTab::kTagTargetSlot);
    const MSG_CARDINFO_LIST* all = GameApp::getInstance()->allCardList.get();
    ASSERT_NE(all, nullptr) << dump();
    EXPECT_EQ(all->arrCard.size(), 10u);
    const MSG_CARDINFO_RESPONSE* listed = cached(all, kFirst);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->iLevel, 6);
    EXPECT_DOUBLE_EQ(listed->exp, 2000);
    EXPECT_EQ(cached(all, kFirst + 10), nullptr);
    EXPECT_EQ(cached(all, kFirst + 11), nullptr);
}

}  // namespace
