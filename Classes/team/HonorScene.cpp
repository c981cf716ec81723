/*
 * Shows a club's four honour counts as large green numbers, each over its own picture. The first
 * entry sends the request; update then polls for the answer and hands it to initHonor, which
 * builds the row. Until then just the background from init is on screen.
 */
#include "team/HonorScene.h"

#include <string>

#include "director/Director.h"
#include "label/TextLabel.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/RawRecords.h"
#include "public/toolkit/GameUtil.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kOwnClub = -1;
constexpr float kHonourStep = 200;
constexpr float kHonourDrop = 20;
constexpr float kCounterRise = 90;
const engine::Rgb kCounterColour(174, 255, 0);

}  // namespace

HonorScene* HonorScene::createWithId(int id) { return engine::createAutoreleased<HonorScene>(id); }

bool HonorScene::init(int id) {
    if (!engine::Layer::init()) return false;
    clubId = id;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* back = engine::Sprite::create("dialog_bg1.png")) {
        back->setPosition(win.width / 2, win.height / 2 - 60);
        addChild(back);
    }
    return true;
}

void HonorScene::onEnter() {
    MoreSceneFrame::takeTouches(this, false);
    Layer::onEnter();
    scheduleUpdate();
    // A node can be entered again, so touches and polling are restored on each entry while the
    // request goes out once.
    if (entered) return;
    entered = true;
    getHonor(clubId);
}

void HonorScene::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    Layer::onExit();
}

void HonorScene::getHonor(int id) {
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestHonours);
    request->addBytes(unsigned(id), 4);
    // The flag byte tells the two cases apart: -1 sends FF FF FF FF and 0, club 57 sends its id
    // and 1.
    request->addBytes(id != kOwnClub ? 1 : 0, 1);
    ModeRequests::send(this, std::move(request));
}

void HonorScene::initHonor(const MSG_HONOR_RESPONSE& record) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int k = 0; k < kHonours; ++k) {
        // Clearing the tag first lets a repeated answer replace the row; the counter is a child of
        // its picture and goes with it.
        removeChildByTag(kTagHonour + k);
        engine::Sprite* picture = engine::Sprite::create("honor_" + std::to_string(k + 1) + ".png");
        if (!picture) continue;
        // The 1.5 centres four pictures: the offsets from the middle are -300, -100, 100 and 300.
        picture->setPosition(win.width / 2 + (float(k) - 1.5f) * kHonourStep, win.height / 2 - kHonourDrop);
        addChild(picture, 1, kTagHonour + k);
        engine::TextLabel* counter = engine::TextLabel::create(std::to_string(record.arrValue[k]), GameUtil::getTTF(), 40);
        if (!counter) continue;
        counter->setColor(kCounterColour);
        counter->setPosition(picture->getContentSize().width / 2, kCounterRise);
        picture->addChild(counter);
        GameUtil::createStroke(counter, engine::Rgb::BLACK, false, 2);
    }
}

void HonorScene::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestHonours});
    if (!reply) return;
    if (const auto* honours = dynamic_cast<const MSG_HONOR_RESPONSE*>(reply.get())) initHonor(*honours);
}
