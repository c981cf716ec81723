/*
 * Drives a development bench of ten players through its own menu buttons and checks what its ticks
 * do to them. Each test starts on a bench just put on stage, looks it up through bench(), presses
 * buttons by tag and then runs frames until the tick counter reaches the step of interest. A play
 * has to be started before the counter moves, and a reset replaces the bench, so a pointer taken
 * before it must be fetched again.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "game/dev/GameMainScene.h"
#include "game/replay/PlayerSprite.h"
#include "login/WelcomeScene.h"

using engine::Vec2;

namespace {

class GameMainSceneTest : public editortest::EditorTest {
protected:
    // The pictures go in before open(), which calls the scene factory at once.
    void SetUp() override {
        EditorTest::SetUp();
        for (const char* picture : {"image6.png", "image7.png", "image11.png", "image1.jpg"}) image(picture, 40, 80);
        open(&GameMainScene::scene);
    }
    GameMainScene* bench() const { return editor<GameMainScene>(); }
    // Ticks of the bench run every other frame of the host's 1/60 s step.
    void ticks(int n) { frames(2L * n); }
};

TEST_F(GameMainSceneTest, SetUpPutsTenPlayersOnCourt) {
    GameMainScene* s = bench();
    ASSERT_NE(s, nullptr);
    struct Row {
        int index;
        Vec2 at;
        int direction;
    };
    const float w = kWinWidth;
    const float h = kWinHeight;
    // Only the first and last player of each side are checked: 0 and 4 face 1 on the right, 5 and
    // 9 face -1 on the left.
    const Row rows[] = {{0, {w - 80, h / 2 - 100}, 1}, {4, {w - 400, h / 2 - 50}, 1},
                        {5, {100, h / 2 - 100}, -1},   {9, {150, h / 2 - 50}, -1}};
    for (const Row& r : rows) {
        auto* p = dynamic_cast<PlayerSprite*>(s->getChildByTag(GameClass::kTagFirstPlayer + r.index));
        ASSERT_NE(p, nullptr) << r.index;
        EXPECT_EQ(p->getPosition(), r.at) << r.index;
        EXPECT_EQ(p->iNowDirection, r.direction) << r.index;
        // The order grows as y falls: a player at h/2 - 100 gets h/2 + 100, ahead of the h/2 + 50
        // of one standing at h/2 - 50.
        EXPECT_EQ(p->getZOrder(), int(h - r.at.y)) << r.index;
        EXPECT_FLOAT_EQ(p->getScale(), 0.7f);
    }
    EXPECT_EQ(s->pHandler, s->pAtt[0]);
    EXPECT_NE(s->pAtt[0]->heldBall(), nullptr);
    EXPECT_EQ(s->pTarget, nullptr);
}

TEST_F(GameMainSceneTest, APlayRunsItsStepsByTickAndASecondPressDoesNothing) {
    GameMainScene* s = bench();
    ASSERT_NE(s, nullptr);
    ticks(3);
    EXPECT_EQ(s->iTick, 0) << "no play, no ticks";

    ASSERT_TRUE(press(GameMainScene::kTagMenu, 1));
    EXPECT_EQ(s->iPlay, 1);
    // The opening pass goes to the third attacker while the others run.
    EXPECT_EQ(s->pHandler, s->pAtt[2]);
    EXPECT_EQ(s->pAtt[1]->iActionCode, 2005);
    const int started = s->iTick;

    ASSERT_TRUE(press(GameMainScene::kTagMenu, 2));
    EXPECT_EQ(s->iPlay, 1);
    // Play 1's first step comes at tick 10: the first attacker's slow dribble.
    while (s->iTick < 9) ticks(1);
    // Checked at tick 9, so the dribble is pinned to tick 10 and not merely to some earlier time.
    EXPECT_NE(s->pAtt[0]->iActionCode, 2001);
    while (s->iTick < 10) ticks(1);
    EXPECT_EQ(s->pAtt[0]->iActionCode, 2001);
    // With the counter at 10, this holds only if it stood at 1 or less after the first press.
    EXPECT_GE(s->iTick - started, 9);
    while (s->iTick < 13) ticks(1);
    EXPECT_EQ(s->pDef[0]->iActionCode, 2001);
    // Later ticks do nothing more, and the play stays running.
    while (s->iTick < 120) ticks(1);
    EXPECT_EQ(s->iPlay, 1);
}

TEST_F(GameMainSceneTest, EveryPlayRunsToItsEnd) {
    struct Row {
        int play;
        int lastTick;
    };
    const Row rows[] = {{2, 95}, {3, 63}};
    for (const Row& r : rows) {
        // A press is ignored while a play is running, so play 3 can start only on a bench that has
        // been reset after play 2.
        ASSERT_TRUE(press(GameMainScene::kTagMenu, GameMainScene::kTagReset));
        frames(2);
        GameMainScene* s = bench();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(press(GameMainScene::kTagMenu, r.play));
        // Play 2 opens with the pass to the second attacker.
        if (r.play == 2) { EXPECT_EQ(s->pHandler, s->pAtt[1]); }
        while (s->iTick < r.lastTick + 30) ticks(1);
        EXPECT_EQ(s->iPlay, r.play);
        if (r.play == 3) {
            // The first attacker starts out facing 1, so play 3 must have turned him round.
            EXPECT_EQ(s->pAtt[0]->iNowDirection, -1);
            EXPECT_TRUE(s->pAtt[0]->isFlipX());
        }
    }
}

TEST_F(GameMainSceneTest, ResetBuildsAFreshBenchAndCloseGoesToTheWelcomeScene) {
    GameMainScene* first = bench();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(press(GameMainScene::kTagMenu, 3));
    ASSERT_TRUE(press(GameMainScene::kTagMenu, GameMainScene::kTagReset));
    frames(2);
    GameMainScene* fresh = bench();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    // Play 3 was running on the old bench; the new one starts idle.
    EXPECT_EQ(fresh->iPlay, 0);

    image("CloseNormal.png", 20, 20);
    image("CloseSelected.png", 20, 20);
    ASSERT_TRUE(press(GameMainScene::kTagMenu, GameMainScene::kTagReset));
    frames(2);
    ASSERT_TRUE(press(GameMainScene::kTagMenu, GameMainScene::kTagClose));
    frames(2);
    bool welcome = false;
    // The welcome scene is a child of the running scene, not the running scene itself, hence the
    // search.
    for (engine::Node* child : running()->getChildren()) welcome |= dynamic_cast<WelcomeScene*>(child) != nullptr;
    EXPECT_TRUE(welcome);
}

}  // namespace
