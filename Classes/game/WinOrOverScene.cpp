/*
 * Builds a black layer at alpha 200 and keeps score, mode and report pointer as given; the score's
 * meaning depends on the mode.
 */
#include "game/WinOrOverScene.h"

WinOrOverScene* WinOrOverScene::createWinOrOver(int score, int mode, void* report) {
    return engine::createInitialised<WinOrOverScene>(
        [&](WinOrOverScene* layer) { return layer->initWithInfo(score, mode, report); });
}

bool WinOrOverScene::initWithInfo(int score, int mode, void* report) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 200))) return false;
    iMode = mode;
    iScore = score;
    pReport = report;
    return true;
}
