#include "team/TeamPageSupport.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "net/CCMutableData.h"
#include "net/SocketClient.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"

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
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

bool TeamPageSupport::waiting(const engine::Node* node) {
    return node && node->getChildByTag(LoadingLayer::kTag) != nullptr;
}

void TeamPageSupport::showWait(engine::Node* node, int z) {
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
    particles->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                                  engine::RemoveFromParent::create()));
}

Vec2 TeamPageSupport::centre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}
