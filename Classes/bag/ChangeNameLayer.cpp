/*
 * Runs the team rename screen from name entry to the server's answer. init builds the fixed art
 * and buttons, onEnter slides the layer in, and only when the slide ends does showSelf add the
 * input box, so code asking for nameBox must accept null. sNewName holds the name between the box,
 * the random draw and the request. confirm sends it under a wait layer, update polls for the
 * answer, and renamed either leaves for the home hub, lets the player try again, or shows an error
 * whose closing can leave too.
 */
#include "bag/ChangeNameLayer.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "base/Retained.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/DevelopmentRecords.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "public/toolkit/AlwaysPollingUi.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/NameValidator.h"
#include "public/toolkit/PanelSlide.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Helvetica";
constexpr float kFontSize = 30;
constexpr int kZWait = 5;
constexpr int kZDialog = 10;
// The team-rename block of the shared result texts covers statuses 1-8.
constexpr int kRenameTexts = 8;

}  // namespace

ChangeNameLayer* ChangeNameLayer::create() { return engine::createAutoreleased<ChangeNameLayer>(); }

bool ChangeNameLayer::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    pNameDict = engine::PlistReader::readDictionaryFromFile("TeamName.plist");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::Sprite* back = engine::Sprite::create("createteam_bg.png")) {
        back->setPosition(cx, cy);
        addChild(back);
    }
    if (engine::Sprite* light = engine::Sprite::create("create_light.png")) {
        light->setAnchorPoint(Vec2(0.5f, 1));
        light->setPosition(cx, win.height);
        addChild(light);
        light->runAction(engine::Forever::create(
            engine::Sequence::create(engine::FadeTo::create(2, 180), engine::FadeTo::create(2, 255))));
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (engine::Sprite* line = engine::Sprite::create("train_line.png")) {
        line->setAnchorPoint(Vec2(0.5f, 0));
        line->setPosition(cx, 0);
        // Stretches the line across the screen: a 480 wide picture on a 960 wide screen gets scale
        // 2. The width check avoids dividing by zero.
        if (line->getContentSize().width > 0) line->setScaleX(win.width / line->getContentSize().width);
        addChild(line);
    }
    if (engine::Sprite* right = engine::Sprite::create("btn_rbtn_bg.png")) {
        right->setAnchorPoint(Vec2(1, 0));
        right->setPosition(win.width, 0);
        addChild(right);
    }
    if (MyMenuItem* ok = MyMenuItem::createWithFileName("btn_yellow_1.png", this, MENU_HANDLER(ChangeNameLayer::doMenu))) {
        ok->setAnchorPoint(Vec2(1, 0));
        ok->setPosition(win.width - 7, 5);
        ok->addString("确定");
        menu->addChild(ok, 0, kTagConfirm);
    }
    if (engine::Sprite* left = engine::Sprite::create("btn_lbtn_bg.png")) {
        left->setAnchorPoint(Vec2(0, 0));
        left->setPosition(0, 0);
        addChild(left);
    }
    if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green_1.png", this, MENU_HANDLER(ChangeNameLayer::doMenu))) {
        back->setAnchorPoint(Vec2(0, 0));
        back->setPosition(7, 5);
        back->addString("返回");
        menu->addChild(back, 0, kTagBack);
    }
    engine::Layer* names = engine::Layer::create();
    addChild(names, 1, kTagNameLayer);
    if (engine::Sprite* panel = engine::Sprite::create("create_namebg_1.png")) {
        panel->setAnchorPoint(Vec2(0.5f, 0));
        panel->setPosition(cx, cy - 65);
        names->addChild(panel);
    }
    if (engine::TextLabel* title = engine::TextLabel::create("请输入球队名称", "Arial-BoldMT", 30)) {
        title->setPosition(cx, cy + 170);
        names->addChild(title, 1);
    }
    if (engine::TextLabel* hint = engine::TextLabel::create("可输入8个汉字", kFont, kFontSize)) {
        hint->setAnchorPoint(Vec2(0, 0.5f));
        hint->setPosition(cx - 280, cy + 110);
        names->addChild(hint, 1);
    }
    if (engine::Sprite* field = engine::Sprite::create("create_namebg.png")) {
        field->setPosition(cx, cy + 30);
        names->addChild(field, 1);
    }
    // The draw button gets a menu of its own inside the name layer, at order 3 so that it lies
    // above the field at 1 and the input box at 2.
    if (engine::Menu* random = engine::Menu::create()) {
        random->setPosition(0, 0);
        names->addChild(random, 3);
        if (MyMenuItem* draw =
                MyMenuItem::createWithFileName("create_btn_random.png", this, MENU_HANDLER(ChangeNameLayer::doMenu))) {
            draw->setPosition(cx + 250, cy + 50);
            random->addChild(draw, 0, kTagRandom);
        }
    }
    return true;
}

// Looked up by tag at each call rather than kept as a pointer; null until showSelf has added the
// box.
engine::InputBox* ChangeNameLayer::nameBox() const {
    engine::Node* names = getChildByTag(kTagNameLayer);
    return names ? dynamic_cast<engine::InputBox*>(names->getChildByTag(kTagNameBox)) : nullptr;
}

void ChangeNameLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(-128);
    // Touches are not swallowed, because onTouchBegan claims each one and the buttons still have
    // to get theirs.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    // Touch and update are switched on at each entry because onExit switches them off, but the
    // slide runs for the first entry only.
    if (m_entered) return;
    m_entered = true;
    // The callback holds a reference, so the layer is still alive when the slide ends and showSelf
    // runs.
    engine::Retained<ChangeNameLayer> self(this);
    PanelSlide::slideIn(this, [self] { self->showSelf(); });
}

void ChangeNameLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    engine::Layer::onExit();
}

bool ChangeNameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (engine::InputBox* box = nameBox()) {
        // In the box's own space a touch is inside when it lies between 0 and the box size on both
        // axes, edges included.
        const Vec2 local = box->convertToNodeSpace(touch->getLocation());
        const engine::Size size = box->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) box->openKeyboard();
    }
    return true;
}

void ChangeNameLayer::showSelf() {
    engine::Node* names = getChildByTag(kTagNameLayer);
    // A box that already exists is left alone, which keeps a second call from adding another under
    // the same tag.
    if (!names || nameBox()) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::InputBox* box = engine::InputBox::create(engine::Size(600, 86), nullptr);
    if (!box) return;
    box->setFont(kFont, kFontSize);
    box->setMaxLength(kNameChars);
    box->setReturnType(engine::InputBox::ReturnType::Go);
    box->setPlaceHolder("输入8位俱乐部名称");
    box->setPosition(win.width / 2 + 10, win.height / 2 + 30);
    box->setListener(this);
    // The layer takes every touch and opens the box's keyboard itself.
    box->setTouchEnabled(false);
    names->addChild(box, 2, kTagNameBox);
    // A name already held goes back into the box; otherwise the player starts from a random one.
    if (!sNewName.empty()) {
        box->setText(sNewName);
    } else {
        doRandomName();
    }
}

void ChangeNameLayer::removeSelf() { removeFromParent(); }

void ChangeNameLayer::inputBoxEditingBegan(engine::InputBox*) {}
// The edited text is taken over when editing ends; confirm reads the box again, so it does not
// depend on this call.
void ChangeNameLayer::inputBoxEditingEnded(engine::InputBox* box) { sNewName = box->getText(); }
void ChangeNameLayer::inputBoxTextChanged(engine::InputBox*, const std::string&) {}
void ChangeNameLayer::inputBoxReturned(engine::InputBox*) {}

void ChangeNameLayer::doRandomName() {
    sNewName = NameValidator::randomTeamName(pNameDict);
    if (engine::InputBox* box = nameBox()) box->setText(sNewName);
}

bool ChangeNameLayer::valName() {
    engine::InputBox* box = nameBox();
    return NameValidator::isTeamName(box ? box->getText() : sNewName);
}

void ChangeNameLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
    case kTagConfirm: confirm(); return;
    case kTagBack: back(); return;
    case kTagRandom: doRandomName(); return;
    default: return;
    }
}

void ChangeNameLayer::confirm() {
    // Copied before the check, because the request is built from sNewName while valName reads the
    // box.
    if (engine::InputBox* box = nameBox()) sNewName = box->getText();
    if (!valName()) {
        // No delegate is set here, so closing this warning does not lead to closeDialog and the
        // player stays on the screen.
        if (CCDialog* refused = CCDialog::creatWithModel("球队名格式错误", CCDialog::DIALOG_SHOWMODE_WARN)) {
            addChild(refused, kZDialog);
        }
        return;
    }
    // The wait layer doubles as the lock: while it is up, another tap on confirm sends nothing.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(kRequestRename), 2);
    SocketClient::addSessionKey(*request);
    request->addBytes(static_cast<unsigned>(kRenameCard), 4);
    request->addBytes(1, 2);
    // The length counts bytes, not characters: eight Chinese characters in UTF-8 give 24. It must
    // match the bytes added next.
    request->addBytes(static_cast<unsigned>(sNewName.size()), 2);
    request->addString(sNewName.data(), static_cast<int>(sNewName.size()));
    // Comes last because it needs the length of the finished body.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void ChangeNameLayer::back() {
    // Stops a touch during the slide from opening the keyboard.
    setTouchEnabled(false);
    engine::Retained<ChangeNameLayer> self(this);
    PanelSlide::slideOut(this, kTagBlocker, [self] { self->removeSelf(); });
}

void ChangeNameLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestRename}, AlwaysPollingUi::shared());
    // The cast gives null both when no reply has come and when it has another type; either way
    // nothing happens this frame.
    auto* result = dynamic_cast<MSG_USETOOLVALIDATE_RESPONSE*>(reply.get());
    if (result) renamed(int(result->iResult), result->sText);
}

void ChangeNameLayer::renamed(int result, const std::string& titles) {
    if (result == 0) {
        // The cached items and role info date from before the rename, so both are cleared before
        // the home scene is built.
        pApp->cleanPropsList();
        pApp->cleanRoleInfo();
        goHome();
        return;
    }
    if (titles.size() > 2) {
        if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kZDialog);
    }
    // Refusals the player can cure by choosing another name: they get a toast, iErrorCode stays
    // untouched and the screen remains open.
    const char* toast = result == 4   ? "创建失败,球队名长度错误"
                        : result == 5 ? "创建失败,球队名重复"
                        : result == 6 ? "创建失败,名字含有敏感字"
                        : result == 8 ? "创建失败,无法修改成相同的名字"
                                      : nullptr;
    if (toast) {
        if (CCDialog* dialog = CCDialog::creatWithModel(toast, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZDialog);
        return;
    }
    iErrorCode = result;
    // Statuses 1, 2, 3 and 7 arrive here with a shared text, 3 reading index 2; anything else,
    // such as 9, is shown by number.
    const std::string text = result >= 1 && result <= kRenameTexts ? std::string(arrResultText[result - 1])
                                                                   : textformat::formatted("数据验证错误%d", result);
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZDialog);
    }
}

void ChangeNameLayer::closeDialog(int, int) {
    // A status of 0 or below keeps the player on this screen.
    if (iErrorCode <= 0) return;
    pApp->cleanPropsList();
    goHome();
}

void ChangeNameLayer::goHome() {
    // When the router yields no scene, the current one stays.
    if (engine::Scene* hub = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(hub);
}
