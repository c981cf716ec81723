/*
 * Gives the club profile's pages their common building blocks: sending requests under a wait
 * layer, showing dialogs, and placing labels, pictures, scroll views and arrows. It holds no state
 * of its own; whether a request is under way is read from the wait layer's presence on the node. A
 * request is built in order: request starts it, the caller appends its fields, and send puts the
 * length on and hands it over.
 */
#include "team/TeamPageSupport.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr float kStrokeWidth = 2;
}  // namespace

std::unique_ptr<CCMutableData> TeamPageSupport::request(int id) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(id), 2);
    SocketClient::addSessionKey(*request);
    return request;
}

void TeamPageSupport::send(std::unique_ptr<CCMutableData> request, engine::Node* waitOn, int z) {
    if (waitOn) showWait(waitOn, z);
    // The length is taken after the caller's last field and before the head itself is added, so it
    // does not count the head. Fields appended later would not be covered.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void TeamPageSupport::sendForClub(int id, int clubId, engine::Node* waitOn) {
    std::unique_ptr<CCMutableData> asked = request(id);
    // The own club's -1 goes out as 0. Another id keeps its 32 bits through the cast, so one that
    // became negative as an int is sent as the server's unsigned value.
    asked->addBytes(static_cast<unsigned>(clubId == -1 ? 0 : clubId), 4);
    send(std::move(asked), waitOn);
}

bool TeamPageSupport::waiting(const engine::Node* node) {
    return node && node->getChildByTag(LoadingLayer::kTag) != nullptr;
}

void TeamPageSupport::showWait(engine::Node* node, int z) {
    // A node that already waits keeps its one layer, so two requests in a row do not stack two
    // under the same tag.
    if (!node || waiting(node)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) node->addChild(wait, z, LoadingLayer::kTag);
}

void TeamPageSupport::toast(engine::Node* node, const std::string& text, int z) {
    if (!node) return;
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) node->addChild(dialog, z);
}

CCDialog* TeamPageSupport::message(engine::Node* node, const std::string& text, CCDialogDelegate* delegate, int z) {
    if (!node) return nullptr;
    CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN);
    if (!dialog) return nullptr;
    dialog->pDelegate = delegate;
    node->addChild(dialog, z);
    return dialog;
}

void TeamPageSupport::goHome() {
    if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
}

engine::TextLabel* TeamPageSupport::label(engine::Node* parent, const std::string& text, const char* font, float size,
                                          const Vec2& at, float ax, const engine::Rgb& color, int z, int tag) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    // An ax of 0 makes `at` the label's left edge, 0.5 its middle and 1 its right edge; the height
    // is centred on `at` in each case.
    label->setAnchorPoint(Vec2(ax, 0.5f));
    label->setPosition(at);
    label->setColor(color);
    if (parent) parent->addChild(label, z, tag);
    return label;
}

engine::TextLabel* TeamPageSupport::stroked(engine::Node* parent, const std::string& text, float size, const Vec2& at,
                                            const engine::Rgb& stroke, int z) {
    engine::TextLabel* made = label(parent, text, GameUtil::getTTF(), size, at, 0.5f, engine::Rgb::WHITE, z);
    if (made) GameUtil::createStroke(made, stroke, false, kStrokeWidth);
    return made;
}

engine::Sprite* TeamPageSupport::sprite(engine::Node* parent, const std::string& file, const Vec2& at, int z, int tag) {
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) return nullptr;
    picture->setPosition(at);
    if (parent) parent->addChild(picture, z, tag);
    return picture;
}

void TeamPageSupport::sparkle(engine::Node* parent, const std::string& file, const Vec2& at, float scale,
                              float duration, int z) {
    if (!parent) return;
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) return;
    particles->setPosition(at);
    particles->setScale(scale);
    particles->setDuration(duration);
    parent->addChild(particles, z);
    // The removal is second in the sequence, so the node leaves its parent once the half-second
    // fade is over.
    particles->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                                  engine::RemoveFromParent::create()));
}

Vec2 TeamPageSupport::centre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

void TeamPageSupport::takeTouches(engine::Layer* layer) {
    // Mode, priority and swallowing are set before touches are switched on, so that the layer does
    // not register with other values. Without swallowing, a touch can go on to other listeners.
    layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
    layer->setTouchPriority(kPriorityBlocker);
    layer->setSwallowsTouches(false);
    layer->setTouchEnabled(true);
}

engine::ScrollView* TeamPageSupport::scrollView(engine::Node* parent, const engine::Size& size, const Vec2& at,
                                                bool horizontal, engine::ScrollViewListener* listener, int tag) {
    engine::ScrollView* view = engine::ScrollView::create(size);
    view->setPosition(at);
    view->setDirection(horizontal ? engine::ScrollView::Direction::Horizontal : engine::ScrollView::Direction::Vertical);
    // The same priority as in takeTouches; the order between a page and its lists rests on the two
    // being equal.
    view->setTouchPrority(kPriorityBlocker);
    if (listener) view->setListener(listener);
    parent->addChild(view, 1, tag);
    return view;
}

engine::Menu* TeamPageSupport::arrowMenu(engine::Node* parent, int menuTag, int leftTag, int rightTag, int lightTag,
                                         const Vec2& left, const Vec2& right, engine::RefCounted* target,
                                         engine::MenuHandler handler) {
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the parent's origin, left and right are plain parent coordinates.
    menu->setPosition(0, 0);
    parent->addChild(menu, 1, menuTag);
    const struct {
        const char* face;
        const char* light;
        int tag;
        Vec2 at;
    } arrows[] = {{"btn_left_bg.png", "btn_left_top.png", leftTag, left}, {"btn_right_bg.png", "btn_right_top.png", rightTag, right}};
    for (const auto& a : arrows) {
        MyMenuItem* item = MyMenuItem::createWithFileName(a.face, target, handler);
        // An arrow whose item cannot be made is left out, so code that looks one up by tag has to
        // expect null.
        if (!item) continue;
        item->setPosition(a.at);
        sprite(item, a.light, Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2), 1, lightTag);
        menu->addChild(item, 0, a.tag);
    }
    return menu;
}

void TeamPageSupport::markTab(engine::Node* tab, const std::string& file, int tag) {
    if (!tab) return;
    // Anchor and position are both zero, so the mark's corner lands on the tab's. An earlier mark
    // is not removed here; the caller takes it off first.
    if (engine::Sprite* mark = sprite(tab, file, Vec2(0, 0), 1, tag)) mark->setAnchorPoint(Vec2(0, 0));
}
