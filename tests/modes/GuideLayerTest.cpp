/*
 * Tests the dialog that lists which open clubs drop a given item. The guide is added to a small
 * opener layer, a wait layer covers it while request 41001 runs, and the opener's update() caches
 * the reply and tells the guide to fill itself. openGuide() runs this whole sequence, holding the
 * reply back long enough to see the wait layer. The tests then read rows, captions and buttons by
 * tag, or press a button to reach the map or close the dialog.
 */
#include "MapFixture.h"
#include "modes/MainGameGuideLayer.h"
#include "modes/ModeScreens.h"
#include "modes/TeamSprite.h"
#include "net/ReplyPoller.h"
#include "node/Layer.h"

namespace {

using namespace maptest;

// The least opener the guide needs: it polls 41001 behind its wait layer,
// caches the record and lets its child 5000 fill itself.
class Opener : public engine::Layer {
public:
    static Opener* create() { return engine::createAutoreleased<Opener>(); }
    void onEnter() override {
        engine::Layer::onEnter();
        scheduleUpdate();
    }
    // Ownership passes from the polled reply to the cache only after the cast succeeds; release()
    // keeps the record from being deleted twice. Another reply, or none, ends the call early. The
    // record is cached before setLayerShow(), which is handed no data of its own.
    void update(float) override {
        std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {41001});
        auto* teams = dynamic_cast<MSG_TEAMLIST_RESPONSE*>(reply.get());
        if (!teams) return;
        reply.release();
        GameApp::getInstance()->teamInfo.reset(teams);
        if (auto* guide = dynamic_cast<MainGameGuideLayer*>(getChildByTag(MainGameGuideLayer::kTagSelf))) guide->setLayerShow();
    }
};

class GuideLayerTest : public MapTest {
protected:
    // Clubs 3, 15, 28 and 40 drop item 10050 (the first and third as material 1),
    // club 45 alone drops 10060.
    std::string clubBody(int n) override {
        std::string body = MapTest::clubBody(n);
        if (n == 3 || n == 28) body += "<key>material1</key><integer>10050</integer>";
        if (n == 15 || n == 40) body += "<key>material1</key><integer>10001</integer><key>material2</key><integer>10050</integer>";
        if (n == 45) body += "<key>material2</key><integer>10060</integer>";
        return body;
    }
    MainGameGuideLayer* openGuide(int item) {
        // A count of 30 followed by one star byte for each club: clubs 1 to 30 are open, so 40 and
        // 45 are not.
        Bytes frame = FrameBuilder(41001).u16(30).append(Bytes(30, 1)).frame();
        reply(41001, frame);
        opener = Opener::create();
        running()->addChild(opener, 0, 10000);
        // The progress record is held until the wait layer has been seen.
        gate.shut();
        MainGameGuideLayer* guide = MainGameGuideLayer::createLayerByToolID(item);
        opener->addChild(guide, 5, MainGameGuideLayer::kTagSelf);
        frames(1);
        EXPECT_NE(opener->getChildByTag(LoadingLayer::kTag), nullptr);
        // The wait layer's order of 10 puts it above the guide, which is added at 5.
        if (opener->getChildByTag(LoadingLayer::kTag)) EXPECT_EQ(opener->getChildByTag(LoadingLayer::kTag)->getZOrder(), 10);
        gate.open();
        // Each check runs a frame, since the opener polls for the reply only in update().
        testutil::waitFor("the progress record", [this] {
            frames(1);
            return !opener->getChildByTag(LoadingLayer::kTag);
        });
        frames(1);
        return guide;
    }
    engine::Node* panel(MainGameGuideLayer* guide) const { return guide->getChildByTag(MainGameGuideLayer::kTagPanel); }
    std::string text(engine::Node* node, int tag) const {
        auto* l = dynamic_cast<engine::TextLabel*>(node->getChildByTag(tag));
        return l ? l->getString() : "(none)";
    }
    Opener* opener = nullptr;
};

TEST_F(GuideLayerTest, ListsTheNewestOpenClubsThatDropTheItemAndTheNextOne) {
    MainGameGuideLayer* guide = openGuide(10050);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], request(41001));
    engine::Node* p = panel(guide);
    engine::Node* menu = p->getChildByTag(MainGameGuideLayer::kTagMenu);
    // Club 15 is found through material 2, the others through material 1. Club 40 drops the item
    // too but is still closed, so it gets no row and becomes the next one. Rows step down by 92,
    // to 316, 224 and 132, with each button 3 higher.
    const int newestFirst[] = {28, 15, 3};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(newestFirst[r]);
        engine::Node* row = p->getChildByTag(MainGameGuideLayer::kTagFirstRow + r);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getPositionY(), 316 - 92 * r);
        engine::Node* go = menu->getChildByTag(10000 + newestFirst[r]);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->getPositionY(), 316 - 92 * r + 3);
    }
    EXPECT_EQ(p->getChildByTag(MainGameGuideLayer::kTagNone), nullptr);
    EXPECT_EQ(text(p, MainGameGuideLayer::kTagNext), "下一关即将挑战");
    EXPECT_EQ(p->getChildByTag(MainGameGuideLayer::kTagNext)->getPosition(), engine::Vec2(90, 55));
    EXPECT_EQ(text(p, MainGameGuideLayer::kTagNext + 1), "新秀赛第");
    // The number counts within the tier: club 40 is 40 - 30 = 10 in the second one.
    EXPECT_EQ(text(p, MainGameGuideLayer::kTagNext + 2), "10");
    EXPECT_EQ(p->getChildByTag(MainGameGuideLayer::kTagNext + 2)->getColor(), engine::Rgb(255, 255, 0));
    EXPECT_EQ(text(p, MainGameGuideLayer::kTagNext + 3), "关");
}

TEST_F(GuideLayerTest, AnItemNoOpenClubDropsShowsTheEmptyBlock) {
    MainGameGuideLayer* guide = openGuide(10060);
    engine::Node* p = panel(guide);
    EXPECT_EQ(p->getChildByTag(MainGameGuideLayer::kTagFirstRow), nullptr);
    EXPECT_EQ(text(p, MainGameGuideLayer::kTagNone), "暂时没有可挑战的比赛");
    // Without rows the caption sits 20 higher than it does under a filled list. Club 45 is shown
    // as 45 - 30 = 15.
    EXPECT_EQ(p->getChildByTag(MainGameGuideLayer::kTagNext)->getPosition(), engine::Vec2(90, 75));
    EXPECT_EQ(text(p, MainGameGuideLayer::kTagNext + 2), "15");
}

TEST_F(GuideLayerTest, ChallengeOpensTheMapOnThatClubWithItsPanel) {
    // The challenge button leaves this dialog for the map, so the mode screens are registered
    // before it is pressed.
    registerModeScreens();
    activity();
    MainGameGuideLayer* guide = openGuide(10050);
    touch(panel(guide)->getChildByTag(MainGameGuideLayer::kTagMenu)->getChildByTag(10028));
    testutil::waitFor("the map", [this] {
        frames(1);
        return map() != nullptr;
    });
    frames(2);
    EXPECT_EQ(map()->shown().difficulty, 0);
    // Club 28 has index 27, and the chests after clubs 10 and 20 push it two pages on, to 29.
    EXPECT_EQ(map()->iCurPage, 29);
    EXPECT_EQ(map()->shown().teamIndex, 27);
    EXPECT_TRUE(map()->shown().detailsOpen);
    auto* card = dynamic_cast<TeamSprite*>(map()->pScrollView->getContainer()->getChildByTag(10028));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->bShow);
    // The requested club is cleared once the map has opened on it.
    EXPECT_EQ(GameApp::getInstance()->entryTeam, -1);
}

TEST_F(GuideLayerTest, CloseRemovesTheDialog) {
    MainGameGuideLayer* guide = openGuide(10050);
    // Only the guide goes away; the opener stays and is asked for the child.
    touch(panel(guide)->getChildByTag(MainGameGuideLayer::kTagMenu)->getChildByTag(MainGameGuideLayer::kTagClose));
    EXPECT_EQ(opener->getChildByTag(MainGameGuideLayer::kTagSelf), nullptr);
}

}  // namespace
