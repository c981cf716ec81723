/*
 * Builds a black layer at alpha 200, so the match stays visible beneath, and stores score, mode
 * and report pointer unchanged; the report is not freed here.
 */
#include "game/ThreeWinOrOverScene.h"

ThreeWinOrOverScene* ThreeWinOrOverScene::createWinOrOver(int score, int mode, void* report) {
    return engine::createInitialised<ThreeWinOrOverScene>(
        [&](ThreeWinOrOverScene* layer) { return layer->initWithInfo(score, mode, report); });
}

bool ThreeWinOrOverScene::initWithInfo(int score, int mode, void* report) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    iMode = mode;
    iScore = score;
    pReport = report;
    return true;
}
