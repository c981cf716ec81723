/*
 * Builds the score board as one sprite hung from the top edge of the window, with scores, logos,
 * names and levels as its children. Children are placed from the board's own width, so they move
 * with it. The away team is on the left and the home team on the right, and tags let other code
 * find the labels that change.
 */
#include "game/replay/ReplayLayout.h"

#include "director/Director.h"
#include "game/replay/GameClock.h"
#include "label/CharMapLabel.h"
#include "net/records/MatchRecords.h"
#include "public/toolkit/TextFormat.h"

using textformat::formatted;

void ReplayLayout::addScoreBoard(engine::Node* scene, const MSG_GAMEINFO_RESPONSE_LIST& report) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* board = addPicture(scene, "game_time.png", engine::Vec2(win.width / 2, win.height), 0,
                                       engine::Vec2(0.5f, 1));
    if (board == nullptr) return;
    board->setTag(GameClock::kTagBoard);
    const float w = board->getContentSize().width;
    // Index 0 is the first team, on the left: on a board 600 wide its score sits at 205 and the
    // second at 395.
    const int scoreTags[2] = {GameClock::kTagFirstScore, GameClock::kTagSecondScore};
    for (int team = 0; team < 2; ++team) {
        if (engine::CharMapLabel* score = engine::CharMapLabel::create("0", "score_image.png", 31, 30, '0')) {
            score->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            score->setPosition(w / 2 + (team == 0 ? -95.0f : 95.0f), 60);
            board->addChild(score, 0, scoreTags[team]);
        }
    }
    addPicture(board, "game_meter_ball.png", engine::Vec2(w / 2, 28), 0);
    addPicture(board, formatted("team_slogo_%d.png", report.iAwayLogo), engine::Vec2(w / 2 - 180, 60), 0);
    addPicture(board, formatted("team_slogo_%d.png", report.iHomeLogo), engine::Vec2(w / 2 + 180, 60), 0);
    addText(board, report.sHomeName, 20, engine::Vec2(w / 2 + 220, 70), engine::Vec2(0, 0.5f), kTagSecondName);
    addText(board, formatted("Lv:%d", report.iHomeLevel), 20, engine::Vec2(w / 2 + 220, 50), engine::Vec2(0, 0.5f));
    // Anchored at the right end, so a long away name grows outwards, away from the logo.
    addText(board, report.sAwayName, 20, engine::Vec2(w / 2 - 220, 70), engine::Vec2(1, 0.5f));
    addText(board, formatted("Lv:%d", report.iAwayLevel), 20, engine::Vec2(w / 2 - 220, 50), engine::Vec2(1, 0.5f));
}
