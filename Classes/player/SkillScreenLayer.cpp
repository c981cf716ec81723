/*
 * Starts and stops touch handling and the frame updates of a skill screen as it enters and leaves
 * the stage, and builds the requests and widgets its derived screens use. A request is built in a
 * fixed order: newRequest writes the id and session key, the screen appends its own fields, and
 * send adds the length and passes it on. Replies are picked up by the derived screen, which can
 * hand an item list to storeItems.
 */
#include "player/SkillScreenLayer.h"

#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

namespace {
const engine::Rgb kCountOutline{0, 37, 88};
}  // namespace

void SkillScreenLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
}

void SkillScreenLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    engine::Layer::onExit();
}

std::unique_ptr<CCMutableData> SkillScreenLayer::newRequest(int id) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(unsigned(id), 2);
    SocketClient::addSessionKey(*request);
    return request;
}

void SkillScreenLayer::showWait(int z) {
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, z, LoadingLayer::kTag);
}

// The length head goes in last because it is taken from getLength; fields added after it would not
// be counted. The request is moved into sendData, so the caller has nothing left to append to.
void SkillScreenLayer::send(std::unique_ptr<CCMutableData> request, int waitZ) {
    showWait(waitZ);
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void SkillScreenLayer::requestItems(int type, int waitZ) {
    std::unique_ptr<CCMutableData> request = newRequest(kRequestItems);
    request->addBytes(unsigned(type), 1);
    send(std::move(request), waitZ);
}

// The cast comes before release, so a reply of another type stays with the caller. On a match the
// object changes owner once: reply lets go of it, and slot takes it and deletes the list it held
// before.
bool SkillScreenLayer::storeItems(std::unique_ptr<MSG_HEAD>& reply, std::unique_ptr<MSG_TOOLINFO_LIST>& slot) {
    auto* list = dynamic_cast<MSG_TOOLINFO_LIST*>(reply.get());
    if (!list) return false;
    reply.release();
    slot.reset(list);
    return true;
}

// Positions are offsets from centre, so a screen must set centre first. An image that gives no
// item is skipped, leaving no child with that tag.
void SkillScreenLayer::addButtons(engine::Menu* menu, const std::vector<Button>& buttons, engine::MenuHandler handler) {
    for (const Button& b : buttons) {
        MyMenuItem* item = MyMenuItem::createWithFileName(b.image, this, handler);
        if (!item) continue;
        item->setPosition(centre + b.at);
        item->addString(b.caption);
        item->setVisible(b.shown);
        menu->addChild(item, 0, b.tag);
    }
}

engine::ScrollView* SkillScreenLayer::pagedView(const engine::Size& page, engine::ScrollViewListener* listener) {
    engine::ScrollView* view = engine::ScrollView::create(page);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    view->setListener(listener);
    return view;
}

engine::Sprite* SkillScreenLayer::itemIcon(const ToolInfo& tool, const char* fallback) {
    engine::Sprite* icon = tool.sImg.empty() ? nullptr : engine::Sprite::create(tool.sImg);
    return icon ? icon : engine::Sprite::create(fallback);
}

void SkillScreenLayer::addCount(engine::Node* cell, int count, int tag) {
    engine::TextLabel* label = engine::TextLabel::create(textformat::formatted("%d", count), "Helvetica", 20);
    if (!label) return;
    label->setAnchorPoint(engine::Vec2(1, 0));
    label->setPosition(cell->getContentSize().width - 10, 5);
    GameUtil::createStroke(label, kCountOutline, false, 2);
    cell->addChild(label, 2, tag);
}
