// The shooting game's frame: the clock, the end of the game and its report,
// the pause menu with auto-training, and the server's verdicts.
#include <cstdio>

#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "game/results/WinOrOverScene.h"
#include "label/CharMapLabel.h"
#include "modes/PauseLayer.h"
#include "modes/SignleGameScene.h"
#include "modes/TrainGameScene.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/LoadingLayer.h"

void SignleGameScene::onEnter() {
    engine::Layer::onEnter();
    // The backdrop of an auto-training: its coins are the server's, credited once.
    if (!bLive && iScore > 0 && !bCredited) {
        bCredited = true;
        GameApp::getInstance()->chgMoney(iScore);
        showResult(iScore);
    }
}

// ---- The clock ----

std::string SignleGameScene::getTimeBySec(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void SignleGameScene::showClock() {
    if (auto* clock = dynamic_cast<engine::CharMapLabel*>(getChildByTag(kTagClock))) {
        clock->setString(getTimeBySec(iSecondsLeft));
    }
}

void SignleGameScene::timeMeter(float) {
    if (iSecondsLeft > 0) {
        --iSecondsLeft;
        showClock();
    }
    if (iSecondsLeft == 0) endGame();
}

// The world stops, every ball still out counts, the throws go to the
// server; the wave timer runs on until the verdict (its baskets stand still).
void SignleGameScene::endGame() {
    bEnded = true;
    showWait();
    unscheduleUpdate();
    checkLastBall();
    sendResult();
    iSecondsLeft = -1;
}

void SignleGameScene::showWait() {
    if (getChildByTag(kTagWaitLayer)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZOverlay, kTagWaitLayer);
}

std::unique_ptr<CCMutableData> SignleGameScene::resultRequest(int secondsGranted,
                                                              const std::vector<BallSprite::Report>& balls) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kRequestResult, 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(static_cast<unsigned int>(secondsGranted) & 0xFF, 1);
    const std::size_t count = std::min(balls.size(), std::size_t(kMaxReportedBalls));
    request->addBytes(static_cast<unsigned int>(count), 1);
    for (std::size_t i = 0; i < count; ++i) {
        request->addBytes(balls[i].second, 1);
        request->addBytes(balls[i].target[0], 1);
        request->addBytes(balls[i].target[1], 1);
    }
    request->addHeadLength(static_cast<unsigned int>(request->getLength()));
    return request;
}

void SignleGameScene::sendResult() {
    SocketClient::sendData(resultRequest(iSecondsGranted, vFinished));
    vFinished.clear();
}

void SignleGameScene::sendByAuto() {
    showWait();
    SocketClient::sendInfoById(kRequestAuto);
}

// ---- Pause ----

void SignleGameScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kTagPause) return;
    // Once the game is over the menu would only offer a second try's spending.
    if (!bLive || bEnded || getChildByTag(kTagPauseLayer)) return;
    // Held first, so that the menu added after it stays live.
    pauseTree();
    if (PauseLayer* menu = PauseLayer::create()) {
        menu->pDelegate = this;
        addChild(menu, kZOverlay, kTagPauseLayer);
    }
}

void SignleGameScene::doPauseMenu(int buttonTag) {
    switch (buttonTag) {
    case PauseLayer::kTagAuto:
        // The game is given up for the server's average; it stays held.
        bEnded = true;
        unscheduleAll();
        sendByAuto();
        break;
    case PauseLayer::kTagGoOn:
        resumeTree();
        break;
    default:
        break;
    }
}

// OK on the network dialog: a game that has ended has nothing left to wait
// for, so it goes back to the entry, which asks for the tries again.
void SignleGameScene::closeDialog(int, int) {
    if (!bEnded) return;
    if (engine::Scene* entry = TrainGameScene::scene()) engine::Director::getInstance()->replaceScene(entry);
}

// ---- Verdicts ----

void SignleGameScene::visit() {
    engine::Layer::visit();
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestResult, kRequestAuto}, pollingUi);
    if (reply) onResult(std::move(reply));
}

void SignleGameScene::onResult(std::unique_ptr<MSG_HEAD> reply) {
    GameApp* app = GameApp::getInstance();
    unscheduleAll();
    if (reply->getMsId() == kRequestResult) {
        const auto* result = dynamic_cast<const MSG_RECVSINGLE_RESPONSE*>(reply.get());
        stopAllActions();
        int coins = 0;
        if (result && result->iResult == 0) {
            coins = result->iMoney;
            app->chgMoney(coins);
        }
        showResult(coins);
        if (result) showTitles(result->sText);
        return;
    }
    const auto* autoResult = dynamic_cast<const MSG_INT16_RESPONSE*>(reply.get());
    const int coins = autoResult ? autoResult->iMoney : 0;
    app->chgMoney(coins);
    showResult(coins);
    if (autoResult) showTitles(autoResult->sText);
}

void SignleGameScene::showResult(int coins) {
    if (WinOrOverScene* result = WinOrOverScene::createWinOrOver(coins, WinOrOverScene::kModeMiniGame, nullptr)) {
        result->setPosition(0, 0);
        addChild(result, kZOverlay, kTagResult);
    }
}

void SignleGameScene::showTitles(const std::string& text) {
    if (text.size() <= 2) return;
    if (TitleGetLayer* titles = TitleGetLayer::createWithID(text)) addChild(titles, kZTitles);
}
