#include "RoadFixture.h"

#include "net/records/DevelopmentRecords.h"
#include "player/EvaluationInputLayer.h"
#include "player/PlayerEvaluationItem.h"
#include "player/PlayerEvaluationLayer.h"
#include "player/PlayerEvaluationScene.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/toolkit/DetailFactories.h"
#include "widgets/ScrollView.h"

namespace {

using namespace roadtest;

constexpr int kHubTag = 9999999;
constexpr int kHubPages = 3001;
// The overlay is added under this tag and later looked up by it to prove that it has gone.
constexpr int kOverlayTag = 777;

// The review wall of a line-up card, opened over the card's detail screen
// from the hub through the detail screen's row: a post, then a praise. The
// reloaded wall and the stand-in's store agree.
class ReviewRoadTest : public RoadTest {
public:
    // A finger down and up on the centre of a node.
    void press(engine::Node* node) {
        // The assertion ends only this helper, so a null node is reported with the scene dump and
        // the test goes on to its own next check.
        ASSERT_NE(node, nullptr) << dump();
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        const std::string x = std::to_string(at.x), y = std::to_string(at.y);
        EXPECT_TRUE(play("down " + x + " " + y + "\nframes 1\nup " + x + " " + y + "\nframes 1\n")) << err.str();
    }
    // Searches direct children only and returns the first of the type, or null when there is none
    // or the parent is null.
    template <typename T>
    static T* childOf(engine::Node* from) {
        if (!from) return nullptr;
        for (engine::Node* child : from->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // A missing step turns the rest of the walk into null, so a broken path ends in the assertion
    // in press or in the caller's null check. An empty path gives back the start node.
    static engine::Node* at(engine::Node* from, std::initializer_list<int> path) {
        for (int tag : path) from = from ? from->getChildByTag(tag) : nullptr;
        return from;
    }
};

TEST_F(ReviewRoadTest, APostThenAPraiseAgreeOnTheWallAndTheServersStore) {
    startServer(scenario("review 101 2 老球迷 防守一流\n"));
    // Taken before the client starts, as the base for the store's total at the end.
    const size_t before = standIn->reviews().size();
    startClient();
    toHub();
    engine::Node* hub = engine::Director::getInstance()->getRunningScene()->getChildByTag(kHubTag);
    auto* pages = dynamic_cast<engine::ScrollView*>(hub ? hub->getChildByTag(kHubPages) : nullptr);
    ASSERT_NE(pages, nullptr) << dump();
    engine::Node* firstCard = nullptr;
    for (engine::Node* card : pages->getContainer()->getChildren()) {
        // Line-up cards are tagged 10000 plus their place in the line-up, so lower tags are passed
        // over and the lowest remaining one is the first card, whatever the order of the children.
        // Tag 10000 gives index 0 in the line-up list, from which the model is read below.
        if (card->getTag() >= 10000 && (!firstCard || card->getTag() < firstCard->getTag())) firstCard = card;
    }
    press(firstCard);
    auto* detail = childOf<PlayerCardDetailListLayerNew>(hub);
    ASSERT_NE(detail, nullptr) << dump();

    // The detail screen's review row, as its review button would open it.
    const int model = GameApp::getInstance()->lineList->arrCard[size_t(firstCard->getTag() - 10000)].modelId;
    DetailFactories::Args args;
    args.a = model;
    // The detail screen is both the overlay's delegate and its parent, which is why closing can be
    // checked on it.
    args.delegate = detail;
    engine::Node* overlay = DetailFactories::create(DetailFactories::kPlayerEvaluation, args);
    ASSERT_NE(overlay, nullptr);
    detail->addChild(overlay, 10, kOverlayTag);
    EXPECT_TRUE(play("wait 1\n"));
    auto* wall = dynamic_cast<PlayerEvaluationLayer*>(
        at(overlay, {PlayerEvaluationScene::kTagFrame, PlayerEvaluationScene::kTagWall}));
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->list(), nullptr);
    size_t seeded = 0;
    // Only reviews of this card's model belong on its wall. Counting them in the store keeps the
    // test right whether or not the first card is model 101, the one the scenario's extra line
    // reviews.
    for (const StandInServer::Review& r : standIn->reviews()) seeded += r.model == uint32_t(model) ? 1 : 0;
    EXPECT_EQ(wall->list()->arrItem.size(), seeded);
    const int diamonds = role()->iDiamond;

    // A post: the input dialog, a text, submit.
    press(at(wall, {PlayerEvaluationLayer::kTagBackdrop, PlayerEvaluationLayer::kTagMenu, PlayerEvaluationLayer::kTagPost}));
    auto* input = dynamic_cast<EvaluationInputLayer*>(wall->getChildByTag(PlayerEvaluationLayer::kTagInput));
    ASSERT_NE(input, nullptr);
    // The field is pressed before typing so that it is the one to receive the text.
    press(at(input, {EvaluationInputLayer::kTagPanel, EvaluationInputLayer::kTagField}));
    EXPECT_TRUE(play("type 传球很准\n"));
    press(at(input, {EvaluationInputLayer::kTagPanel, EvaluationInputLayer::kTagMenu, EvaluationInputLayer::kTagSubmit}));
    EXPECT_TRUE(play("wait 1\n"));
    EXPECT_EQ(wall->getChildByTag(PlayerEvaluationLayer::kTagInput), nullptr);
    // Must hold before the first item is read. The wall puts the new review at the front, while
    // the store appends it at the back.
    ASSERT_EQ(wall->list()->arrItem.size(), seeded + 1);
    const MSG_PLAYEREVALUATION_ITEM& mine = wall->list()->arrItem[0];
    EXPECT_EQ(mine.sText, "传球很准");
    EXPECT_EQ(mine.sAuthor, club().club.name);
    EXPECT_EQ(wall->reviewsUsed(), 1);
    // This post costs no diamonds, on the client or on the server.
    EXPECT_EQ(role()->iDiamond, diamonds);
    EXPECT_EQ(club().reviewPosts, 1u);
    EXPECT_EQ(club().club.role.diamonds, diamonds);

    // A praise of the new review.
    const uint32_t id = mine.iReviewId;
    // The id was copied out first, so the checks after the praise don't lean on a reference into
    // the wall's list.
    PlayerEvaluationItem* row = wall->reviewView(id);
    ASSERT_NE(row, nullptr);
    press(at(row, {PlayerEvaluationItem::kTagMenu, PlayerEvaluationItem::kTagHeart}));
    EXPECT_TRUE(play("wait 1\n"));
    EXPECT_EQ(row->praiseCount(), 1);
    EXPECT_EQ(wall->praisesUsed(), 1);
    EXPECT_EQ(club().reviewPraises, 1u);
    const std::vector<StandInServer::Review> stored = standIn->reviews();
    // The post added one review; the praise only raised that review's counter, so the total grows
    // by one and not by two.
    ASSERT_EQ(stored.size(), before + 1);
    EXPECT_EQ(stored.back().id, id);
    EXPECT_EQ(stored.back().model, uint32_t(model));
    EXPECT_EQ(stored.back().praises, 1u);
    EXPECT_EQ(stored.back().text, "传球很准");

    // Closing the overlay hands the detail screen its menu back.
    press(at(overlay, {PlayerEvaluationScene::kTagFrame, PlayerEvaluationScene::kTagMenu, PlayerEvaluationScene::kTagClose}));
    EXPECT_EQ(detail->getChildByTag(kOverlayTag), nullptr);
}

}  // namespace
