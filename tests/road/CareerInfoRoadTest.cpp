#include "RoadFixture.h"

#include "career/CareerCountScene.h"
#include "career/CareerInfoScene.h"
#include "career/CareerInfoTabLayer.h"
#include "career/HomeCareerScene.h"
#include "net/NetConfig.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/DetailFactories.h"

namespace {

using namespace roadtest;
using Tabs = CareerInfoTabLayer;

// The club's career player with three career cards, two of them in his
// lineup, and his statistics.
const std::string kCareerLines =
    "career 5001 3002 3 10 0 1 10 [1,1,1,2,1,1,1,1,1,1,1,3,23,] 阿龙\n"
    "careercard 5001 1201 3 5 1\n"
    "careercard 5001 1202 2 6 0\n"
    "careercard 5001 1203 5 7 4\n"
    "careerstats 5001 2 90000 456 5 123 0 10 999 41 12 3 0 255 1000 0 7 4000000000 1\n";

class CareerInfoRoadTest : public RoadTest {
protected:
    Tabs* container() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<Tabs*>(scene->getChildByTag(Tabs::kTagLayer)) : nullptr;
    }
    engine::Node* pageBack() const {
        engine::Node* page = container() ? container()->getChildByTag(Tabs::kTagPage) : nullptr;
        return page ? page->getChildByTag(2000) : nullptr;
    }
    static std::string text(engine::Node* on, int tag) {
        auto* l = on ? dynamic_cast<engine::TextLabel*>(on->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
};

// The own career information from the server's records: the page, the
// statistics with the running career clock, a national period's overlay
// from the cross listener, and the way back to the career hub.
TEST_F(CareerInfoRoadTest, TheInformationShowsTheServersCareerPlayer) {
    startServer(scenario(kCareerLines));
    startClient();
    toHub();
    NetConfig::setCrossHost("127.0.0.1");
    NetConfig::setNationalPort(standIn->crossPort());
    EXPECT_TRUE(play("route 1025\nwait 1\n")) << err.str();
    ASSERT_EQ(screen(), "HomeCareerScene") << dump();
    // The hub's player information button.
    tap("9999999/" + std::to_string(HomeCareerScene::kTagMenu) + "/" + std::to_string(HomeCareerScene::kPlayerInfo));
    EXPECT_TRUE(play("wait 1\n")) << err.str();
    ASSERT_NE(container(), nullptr) << dump();
    const StandInServer::ClubState state = club();

    // The page's record is the server's: name, level, the cards in a slot.
    auto* info = dynamic_cast<CareerInfoScene*>(container()->getChildByTag(Tabs::kTagPage));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->reply(), nullptr);
    EXPECT_EQ(text(pageBack(), CareerInfoScene::kTagName), state.career.name);
    EXPECT_EQ(text(pageBack(), CareerInfoScene::kTagLevel), std::to_string(state.career.level));
    EXPECT_EQ(info->reply()->careerInfo->cardId, StandInServer::careerPlayerId(state));
    std::vector<int> slots;
    for (int i = 0; i < CareerInfoScene::kSlots; ++i) {
        engine::Node* slot = pageBack()->getChildByTag(CareerInfoScene::kTagFirstSlot + i);
        ASSERT_NE(slot, nullptr);
        slots.push_back(slot->getChildByTag(CareerInfoScene::kTagSlotName) != nullptr);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 1, 0, 0}));

    // "统计": the career clock starts from the server's seconds and runs.
    tap("统计");
    auto* count = dynamic_cast<CareerCountScene*>(container()->getChildByTag(Tabs::kTagPage));
    ASSERT_NE(count, nullptr) << dump();
    EXPECT_GE(count->clockSeconds(), 90000);
    EXPECT_LT(count->clockSeconds(), 90000 + 60);
    const int before = count->clockSeconds();
    EXPECT_TRUE(play("wait 3\n"));
    EXPECT_GE(count->clockSeconds(), before + 3);
    EXPECT_EQ(text(pageBack(), CareerCountScene::kTagHitRate), "45.6%");

    // A national period's statistics, as the card detail opens them, from the cross listener.
    DetailFactories::Args args;
    args.a = 3001;
    args.b = 1;
    engine::Node* national = DetailFactories::create(DetailFactories::kCareerNationalInfo, args);
    ASSERT_NE(national, nullptr);
    container()->addChild(national, 4);
    EXPECT_TRUE(play("wait 1\n"));
    engine::Node* nationalPage = national->getChildByTag(Tabs::kTagPage);
    ASSERT_NE(nationalPage, nullptr);
    EXPECT_EQ(text(nationalPage->getChildByTag(2000), CareerCountScene::kTagName), "远方球员");
    EXPECT_EQ(text(nationalPage->getChildByTag(2000), CareerCountScene::kTagHitRate), "45.6%");
    national->removeFromParent();

    // Close: back to the career hub.
    tap("10000/" + std::to_string(Tabs::kTagMenu) + "/" + std::to_string(Tabs::kTagClose));
    EXPECT_TRUE(play("wait 1\n"));
    EXPECT_EQ(screen(), "HomeCareerScene") << dump();
}

}  // namespace
